// An edit's text limit as the framework's edit keeps it: what the user puts
// in is cut to what fits, counted in GBK bytes and in whole characters; what
// the program puts in is shown whole; a character filter still decides first.
#include "EditLimit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTest>

#include <algorithm>

namespace {

// How the user puts text in.
enum class Way { Paste, Type, Commit };

void PutIn(QLineEdit& edit, Way way, const QString& text)
{
    switch (way) {
    case Way::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::Type:
        QTest::keyClicks(&edit, text);
        break;
    case Way::Commit: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(&edit, &commit);
        break;
    }
    }
}

// The ways the user pastes the clipboard.
enum class PasteBy { CtrlV, ShiftInsert, Menu };

void Paste(QLineEdit& edit, PasteBy by, const QString& text)
{
    QApplication::clipboard()->setText(text);
    switch (by) {
    case PasteBy::CtrlV:
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteBy::ShiftInsert:
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteBy::Menu: {
        const QPoint at = edit.rect().center();
        QContextMenuEvent open(QContextMenuEvent::Mouse, at, edit.mapToGlobal(at));
        QCoreApplication::sendEvent(&edit, &open);
        auto* menu = edit.findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(),
                                        [](const QAction* a) { return a->text().startsWith(QStringLiteral("&Paste")); });
        ASSERT_NE(paste, actions.end());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*paste).center());
        QCoreApplication::processEvents();
        break;
    }
    }
}

TEST(EditLimitTest, WhatTheUserPutsInIsCutToWhatFitsInWholeCharacters)
{
    struct Case {
        int limit;
        const char* before;   // the program's text
        int caret;            // -1: at the end
        int selected;         // characters after the caret selected
        Way way;
        const char* putIn;
        const char* after;
    };
    const Case cases[] = {
        {13, "Preset 1", -1, 0, Way::Paste, "Preset 1", "Preset 1Prese"},
        {13, "Preset 1", 0, 0, Way::Paste, "Preset 1", "PresePreset 1"},
        {6, "abcd", -1, 0, Way::Paste, "12345", "abcd12"},
        {6, "abcdef", -1, 0, Way::Paste, "12", "abcdef"},
        {6, "abcdef", 2, 2, Way::Paste, "12345", "ab12ef"},
        {6, "abcdef", 0, 6, Way::Paste, "123456789", "123456"},
        // GBK: two bytes a Chinese character, never one of them alone.
        {8, "abc", -1, 0, Way::Paste, "低音炮低音炮", "abc低音"},
        {8, "abcd", -1, 0, Way::Paste, "低音炮", "abcd低音"},
        {8, "abcde", -1, 0, Way::Paste, "低音炮", "abcde低"},
        {8, "abcdefg", -1, 0, Way::Paste, "低", "abcdefg"},
        {8, "abcdefg", -1, 0, Way::Paste, "低x", "abcdefg"},
        {8, "abcdefg", -1, 0, Way::Paste, "x低", "abcdefgx"},
        {8, "", -1, 0, Way::Commit, "低音炮低音炮", "低音炮低"},
        {6, "abcd", -1, 0, Way::Type, "123", "abcd12"},
        {6, "abcd", 1, 0, Way::Type, "123", "a12bcd"},
    };
    for (const Case& c : cases) {
        QLineEdit edit;
        LimitText(&edit, c.limit);
        edit.setText(QString::fromUtf8(c.before));
        edit.show();
        edit.setFocus();
        if (c.caret >= 0)
            edit.setSelection(c.caret, c.selected);
        PutIn(edit, c.way, QString::fromUtf8(c.putIn));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.after)) << c.before << " + " << c.putIn;
    }
}

TEST(EditLimitTest, TheProgramsTextIsShownWholeAndMayOnlyBeShortened)
{
    QLineEdit edit;
    LimitText(&edit, 6);
    edit.setText(QStringLiteral("-60.0dB"));
    EXPECT_EQ(edit.text(), QStringLiteral("-60.0dB"));
    edit.show();
    edit.setFocus();
    edit.end(false);
    PutIn(edit, Way::Type, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("-60.0dB"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("-60.0d"));
    EXPECT_TRUE(edit.hasAcceptableInput());
    // A selection replaced by what is typed: it goes once there is room.
    edit.setText(QStringLiteral("1234567"));
    edit.setSelection(0, 2);
    PutIn(edit, Way::Type, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("934567"));
}

TEST(EditLimitTest, AnEditsOwnFilterDecidesBeforeTheLimitCuts)
{
    QLineEdit edit;
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9a-z]*")), &edit));
    LimitText(&edit, 4);
    edit.show();
    edit.setFocus();
    PutIn(edit, Way::Paste, QStringLiteral("ab-cd"));
    EXPECT_EQ(edit.text(), QString());
    PutIn(edit, Way::Paste, QStringLiteral("abcdef"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcd"));
    LimitText(&edit, 5);
    EXPECT_EQ(TextLimit(&edit), 5);
    PutIn(edit, Way::Type, QStringLiteral("xy"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdx"));
}

// A paste cut to the limit is one step of the edit's undo, as any paste:
// Ctrl+Z gives the text as it was before the paste, what was typed before
// it included, and the selection it replaced back.
TEST(EditLimitTest, AnUndoAfterACutPasteGivesTheTextBeforeThePaste)
{
    struct Case {
        int limit;
        const char* program;   // the program's text
        const char* typed;     // typed after it, at the end
        int selectFrom;        // -1: nothing selected, the caret at the end
        int selected;
        const char* paste;
        const char* pasted;
        const char* undone;
    };
    const Case cases[] = {
        {13, "Preset 2", "X", -1, 0, "Preset 2X", "Preset 2XPres", "Preset 2X"},
        {6, "ab", "cd", 2, 2, "12345", "ab1234", "abcd"},
        {6, "abcd", "", -1, 0, "低音炮", "abcd低", "abcd"},
        {6, "abc", "de", -1, 0, "12", "abcde1", "abcde"},
    };
    for (const PasteBy by : {PasteBy::CtrlV, PasteBy::ShiftInsert, PasteBy::Menu}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(by) << ": " << c.program << " + " << c.typed
                                            << " + " << c.paste);
            QLineEdit edit;
            LimitText(&edit, c.limit);
            edit.setText(QString::fromUtf8(c.program));
            edit.show();
            edit.setFocus();
            edit.end(false);
            QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
            if (c.selectFrom >= 0)
                edit.setSelection(c.selectFrom, c.selected);
            Paste(edit, by, QString::fromUtf8(c.paste));
            EXPECT_EQ(edit.text().toStdString(), c.pasted);
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit.text().toStdString(), c.undone);
        }
    }
}

TEST(EditLimitTest, ACutPasteStillCountsAsTheUsersEdit)
{
    QLineEdit edit;
    LimitText(&edit, 3);
    edit.show();
    edit.setFocus();
    int edited = 0;
    QObject::connect(&edit, &QLineEdit::textEdited, [&] { ++edited; });
    PutIn(edit, Way::Paste, QStringLiteral("12345"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    EXPECT_GE(edited, 1);
    EXPECT_EQ(edit.cursorPosition(), 3);
}

}
