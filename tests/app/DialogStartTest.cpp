// A dialog's start runs once per opening: a minimise and restore (the
// window system's own hide and show) runs nothing of it again and keeps what
// the user typed, selected and focused and the answer; a second exec() of
// the same dialog runs it again, so the dialog then looks as a new one does.
#include "QMX540View.h"

#include "All_Link_Dlg.h"
#include "BitButton.h"
#include "CH_Link_Dlg.h"
#include "ChangeGroupNum.h"
#include "CurSYSDlg.h"
#include "Drawing.h"
#include "GridCtrl.h"
#include "KTV_Data.h"
#include "PhaseSettingDlg.h"
#include "ProgramDlg.h"
#include "QMX540Doc.h"
#include "ReMap_Dlg.h"
#include "SaveData_Dlg.h"
#include "SaveDlg.h"
#include "ShellTestSupport.h"
#include "Sync.h"
#include "TextFields.h"
#include "UnEncryption.h"
#include "WarnDlg.h"
#include "WindowSystemShows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What the user sees of a dialog: its caption; each control's text, check,
// picture, shown and enabled state and an edit's selection; a grid's focus
// cell; the control that has the focus.
std::string Look(QDialog& dialog)
{
    QStringList parts{dialog.windowTitle()};
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        const int id = CtrlId(w);
        if (id == 0)
            continue;
        QString part = QString::number(id) + (w->isVisibleTo(&dialog) ? " shown" : " hidden")
                       + (w->isEnabled() ? "" : " off");
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            part += " '" + edit->text() + "' selected '" + edit->selectedText() + "'";
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            part += " '" + button->text() + "'" + (button->isChecked() ? " checked" : "");
        else if (auto* label = qobject_cast<QLabel*>(w))
            part += " '" + label->text() + "'";
        if (auto* picture = dynamic_cast<CBitButton*>(w))
            part += " picture " + QString::number(picture->CurrentBitmapId());
        if (auto* grid = dynamic_cast<CGridCtrl*>(w))
            part += QStringLiteral(" focus cell %1,%2").arg(grid->GetFocusCell().row).arg(grid->GetFocusCell().col);
        parts << part;
    }
    QWidget* focus = dialog.focusWidget();
    parts << "focus " + (focus ? QString::number(CtrlId(focus)) : QStringLiteral("none"));
    return parts.join('\n').toStdString();
}

// A minimise and a restore of the window; what it was told of them.
std::string MinimiseAndRestore(QWidget& window)
{
    ShowsAndHides events(window);
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    return events.Seen().toStdString();
}

// Runs the dialog modally, as its opener does; during runs once it is up
// and active, and the dialog is cancelled after it unless during ended it.
void Open(QDialog& dialog, const std::function<void(QDialog&)>& during)
{
    shelltest::AnswerNextModal([&during](QDialog& shown) {
        QApplication::setActiveWindow(&shown);
        during(shown);
        if (shown.isVisible())
            shown.reject();
    });
    dialog.exec();
}

void Type(QDialog& dialog, const QString& text)
{
    QTest::keyClicks(dialog.focusWidget(), text);
}

void Press(QDialog& dialog, Qt::Key key)
{
    QTest::keyClick(dialog.focusWidget(), key);
}

void Click(QDialog& dialog, int id)
{
    QTest::mouseClick(FindCtrl(&dialog, id), Qt::LeftButton);
}

void SetStoredName(int preset, const std::string& name)
{
    CommandLock lock(g_csCommand);
    CStringToFixed(PresetImage(preset) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, name);
}

class DialogStart : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView(StartLink::None, On::Document));
        for (int p = 1; p <= PRESET_COUNT; ++p)
            SetStoredName(p, "Preset " + std::to_string(p));
    }
    CKTV_Data& Data() { return doc->m_ktvData; }

    // One dialog as its opener sets it up; what the user does in it; what
    // the opener changes before it opens the dialog again; how the user ends
    // it after a minimise and restore, and the answer that then gives.
    struct Case {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<void(QDialog&)> change;
        std::function<void(QDialog&)> reopen;
        std::function<void(QDialog&)> end;
        std::function<QString(QDialog&)> answer;
        QString expected;
    };

    template <class Dialog>
    static Dialog& As(QDialog& dialog)
    {
        return static_cast<Dialog&>(dialog);
    }

    std::vector<Case> Cases()
    {
        const auto toChinese = [](QDialog&) { g_bChinese = 1; };
        return {
            {"preset name",
             [] {
                 auto d = std::make_unique<CSaveDlg>();
                 d->m_nPreset = 2;
                 return d;
             },
             [](QDialog& d) { Type(d, QStringLiteral("Kick")); },
             [](QDialog& d) { As<CSaveDlg>(d).m_nPreset = 3; },
             [](QDialog& d) { Press(d, Qt::Key_Return); },
             [](QDialog& d) { return As<CSaveDlg>(d).m_strName; }, QStringLiteral("Kick")},
            {"lock",
             [] { return std::make_unique<CUnEncryption>(); },
             [](QDialog& d) { Type(d, QStringLiteral("123456")); },
             [](QDialog& d) { As<CUnEncryption>(d).m_nMode = 1; },
             [](QDialog& d) { Press(d, Qt::Key_Return); },
             [](QDialog& d) { return As<CUnEncryption>(d).m_strPassword; }, QStringLiteral("123456")},
            {"output map reset",
             [] { return std::make_unique<CReMap_Dlg>(); },
             [](QDialog& d) { Press(d, Qt::Key_Tab); },
             toChinese,
             [](QDialog& d) { Press(d, Qt::Key_Space); },
             [](QDialog& d) { return QString::number(As<CReMap_Dlg>(d).m_nResult); },
             QString::number(CReMap_Dlg::Default)},
            {"exit question",
             [] { return std::make_unique<CSaveData_Dlg>(); },
             [](QDialog& d) { Press(d, Qt::Key_Tab); },
             toChinese,
             [](QDialog& d) { Press(d, Qt::Key_Space); },
             [](QDialog& d) { return QString::number(As<CSaveData_Dlg>(d).m_nResult); }, QString::number(IDNO)},
            {"warning",
             [] {
                 auto d = std::make_unique<CWarnDlg>();
                 d->m_strMessage = QStringLiteral("first");
                 return d;
             },
             [](QDialog&) {},
             [](QDialog& d) { As<CWarnDlg>(d).m_strMessage = QStringLiteral("second"); },
             [](QDialog& d) { Press(d, Qt::Key_Space); },
             [](QDialog& d) { return QString::number(d.result()); }, QString::number(QDialog::Accepted)},
            {"machine preset",
             [this] {
                 auto d = std::make_unique<CProgramDlg>();
                 d->m_pView = view->FilesHost();
                 return d;
             },
             [](QDialog& d) {
                 Press(d, Qt::Key_Down);
                 Press(d, Qt::Key_Down);
             },
             [](QDialog& d) { As<CProgramDlg>(d).m_nMode = CProgramDlg::Delete; },
             [](QDialog& d) { Click(d, CProgramDlg::IDC_QUIT); },
             [](QDialog& d) { return QString::number(d.result()); }, QString::number(QDialog::Rejected)},
            {"channel pair",
             [] {
                 auto d = std::make_unique<CCH_Link_Dlg>();
                 d->m_nPair = 0;
                 return d;
             },
             [](QDialog& d) { Click(d, CCH_Link_Dlg::IDC_SECOND); },
             [](QDialog& d) {
                 As<CCH_Link_Dlg>(d).m_nChoice = 0;
                 As<CCH_Link_Dlg>(d).m_nPair = 1;
             },
             [](QDialog& d) { Click(d, IDOK); },
             [](QDialog& d) { return QString::number(As<CCH_Link_Dlg>(d).m_nChoice); }, QStringLiteral("1")},
            {"left/right link direction",
             [] { return std::make_unique<CAll_Link_Dlg>(); },
             [](QDialog& d) { Click(d, CAll_Link_Dlg::IDC_RIGHT_TO_LEFT); },
             [](QDialog& d) {
                 As<CAll_Link_Dlg>(d).m_nSyncMode = 0;
                 g_bChinese = 1;
             },
             [](QDialog& d) { Click(d, IDOK); },
             [](QDialog& d) { return QString::number(As<CAll_Link_Dlg>(d).m_nSyncMode); }, QStringLiteral("1")},
            {"link group",
             [] { return std::make_unique<CChangeGroupNum>(); },
             [](QDialog& d) { Press(d, Qt::Key_Tab); },
             [](QDialog& d) { As<CChangeGroupNum>(d).m_bEnable1 = 0; },
             [](QDialog& d) { Press(d, Qt::Key_Space); },
             [](QDialog& d) { return QString::number(As<CChangeGroupNum>(d).m_nGroup); }, QStringLiteral("2")},
            {"dynamics",
             [this] {
                 auto d = std::make_unique<CCurSYSDlg>();
                 d->SetData(&Data());
                 return d;
             },
             [](QDialog& d) { Press(d, Qt::Key_Tab); },
             [this](QDialog&) { Data().GetOut(0).SetLimAttack(50); },
             [](QDialog& d) { d.reject(); },
             [](QDialog& d) { return QString::number(d.result()); }, QString::number(QDialog::Rejected)},
            {"phase",
             [this] { return std::make_unique<CPhaseSettingDlg>(nullptr, &Data().GetOut(0), 0, QStringLiteral("CH1")); },
             [](QDialog& d) { Press(d, Qt::Key_Tab); },
             [this](QDialog&) { Data().GetOut(0).SetLimAttack(90); },
             [](QDialog& d) { d.reject(); },
             [](QDialog& d) { return QString::number(d.result()); }, QString::number(QDialog::Rejected)},
        };
    }
};

TEST_F(DialogStart, AMinimiseAndRestoreKeepWhatTheUserDidInEveryDialogAndItsAnswer)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.dialog);
        const std::unique_ptr<QDialog> dialog = c.make();
        Open(*dialog, [&c](QDialog& d) {
            c.change(d);
            const std::string done = Look(d);
            // As the window system tells them.
            EXPECT_EQ(MinimiseAndRestore(d), "window system's hide, window system's show");
            EXPECT_EQ(Look(d), done);
            c.end(d);
        });
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(c.answer(*dialog).toStdString(), c.expected.toStdString());
    }
}

// The opener's new settings, the language and the data are read again, and
// the first focus is given again: the dialog looks as a new one would.
TEST_F(DialogStart, ASecondOpeningRunsTheStartAgainInEveryDialog)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.dialog);
        g_bChinese = 0;
        const std::unique_ptr<QDialog> reused = c.make();
        Open(*reused, c.change);
        c.reopen(*reused);
        std::string again;
        Open(*reused, [&again](QDialog& d) { again = Look(d); });

        const std::unique_ptr<QDialog> fresh = c.make();
        c.reopen(*fresh);
        std::string first;
        Open(*fresh, [&first](QDialog& d) { first = Look(d); });
        EXPECT_EQ(again, first);
    }
}

} // namespace
