// Drives the standard file dialogs as a person does: a name put into the
// file-name box and Enter, and waiting until the list shows every entry's
// kind. Also writes the files the dialogs are shown.
#pragma once

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace filedialogtest {

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(WriteFileBytes(path.toStdString(), std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

// How the name goes into the box: typed key by key, or pasted whole (typed,
// each '/' already moves the dialog).
enum class Entry { Typed, Pasted };

// Puts a name into the dialog's file-name box and presses Enter; a message
// box that comes is answered (closed, if no answer is given) and its text kept.
inline QString EnterName(QFileDialog& dialog, const QString& name, const std::function<void(QMessageBox&)>& answer = {},
                         Entry entry = Entry::Typed)
{
    // Kept beyond this call: without a box the timer fires later.
    const auto message = std::make_shared<QString>();
    QTimer::singleShot(0, [message, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *message = box->text();
            if (answer)
                answer(*box);
            else
                box->close();
        }
    });
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_NE(edit, nullptr);
    if (!edit)
        return *message;
    edit->clear();
    if (entry == Entry::Typed)
        QTest::keyClicks(edit, name);
    else
        edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
    return *message;
}

// Whether the list shows an entry and every entry's kind (its third column),
// each entry's icon asked for as the list asks for it.
inline bool EveryKindListed(const QListView& list)
{
    const int rows = list.model()->rowCount(list.rootIndex());
    for (int row = 0; row < rows; ++row) {
        const QModelIndex entry = list.model()->index(row, 0, list.rootIndex());
        list.model()->data(entry, Qt::DecorationRole);
        if (list.model()->data(entry.siblingAtColumn(2), Qt::DisplayRole).toString().isEmpty())
            return false;
    }
    return rows > 0;
}

// The names the dialog lists, once its list shows every entry's kind.
inline QStringList ListedNames(QFileDialog& dialog)
{
    QStringList names;
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    EXPECT_NE(list, nullptr);
    if (!list)
        return names;
    EXPECT_TRUE(QTest::qWaitFor([&] { return EveryKindListed(*list); }));
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
        names << list->model()->index(row, 0, list->rootIndex()).data().toString();
    return names;
}

} // namespace filedialogtest
