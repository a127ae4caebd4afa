// Every dialog's first focus: its template's first visible, enabled tab
// stop, or the control its own initialisation chose, whatever the set-up or
// Qt's own default-button rule did meanwhile. Each dialog is opened as the
// program opens it, from the view's command where one opens it.
#include "QMX540View.h"

#include "AboutDlg.h"
#include "Add_PW_Dlg.h"
#include "All_Link_Dlg.h"
#include "CH_Link_Dlg.h"
#include "CVersionDlg.h"
#include "ChangeGroupNum.h"
#include "DataViewDlg.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "FileHost.h"
#include "InputNoise.h"
#include "InputNoiseDlg.h"
#include "JoDeSet_Dlg.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "LockDataDlg.h"
#include "MessageBox.h"
#include "PhaseSettingDlg.h"
#include "QMX540Doc.h"
#include "ProgramDlg.h"
#include "Prompt.h"
#include "ReMap_Dlg.h"
#include "SaveData_Dlg.h"
#include "SaveDlg.h"
#include "ShellTestSupport.h"
#include "UnEncryption.h"
#include "UpgradeDlg.h"
#include "ViewCommands.h"
#include "WarnDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

constexpr int kNoControl = -1;   // the focus is on no control: the dialog itself

// The id of the control that has the focus once the dialog is the active
// window; kNoControl when none of its controls has it.
int FocusedControlOf(QDialog& dialog)
{
    QApplication::setActiveWindow(&dialog);
    QWidget* focus = QApplication::focusWidget();
    return focus && dialog.isAncestorOf(focus) ? CtrlId(focus) : kNoControl;
}

// Runs a dialog modally as its opener does; the id of its first focus.
int FirstFocusOfModal(const std::function<void()>& open)
{
    int focused = -2;
    shelltest::AnswerNextModal([&focused](QDialog& dialog) {
        focused = FocusedControlOf(dialog);
        dialog.reject();
    });
    open();
    return focused;
}

template <class Dialog>
int FirstFocusOf(Dialog& dialog)
{
    return FirstFocusOfModal([&dialog] { dialog.exec(); });
}

// A dialog that needs nothing from its opener.
template <class Dialog>
int FirstFocusOfA()
{
    Dialog dialog;
    return FirstFocusOf(dialog);
}

// The view on a document, as the program builds it, with no device.
class DialogFocus : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView(StartLink::None, On::Document));
    }
    ViewCommands& Commands() { return view->Commands(); }
    CKTV_Data& Data() { return doc->m_ktvData; }
};

struct Case {
    const char* dialog;
    std::function<int()> open;
    int focus;
};

TEST_F(DialogFocus, EveryDialogStartsOnItsFirstTabStopOrTheControlItsInitialisationChose)
{
    const Case cases[] = {
        // Reached from the view.
        {"about", [this] { return FirstFocusOfModal([&] { Commands().OnAbout(); }); },
         CVersionDlg::IDC_QUIT},
        // Its default is Cancel, so Enter never confirms the reset.
        {"factory reset", [this] { return FirstFocusOfModal([&] { Commands().OnFactoryReset(); }); },
         IDCANCEL},
        {"machine preset, connected",
         [this] {
             viewtest::PretendConnected(*view);
             return FirstFocusOfModal([&] { Commands().OnMenuCommand(CQMX540View::ID_LOAD_MACHINE_PRESET); });
         },
         CProgramDlg::IDC_ACTION},
        {"machine preset without a device: its action is off",
         [this] {
             CProgramDlg dialog;
             dialog.m_pView = view->FilesHost();
             return FirstFocusOf(dialog);
         },
         CProgramDlg::IDC_GRID},
        {"noise gate", [this] { return FirstFocusOfModal([&] { Commands().OnAdvancedSettings(); }); },
         CInputNoiseDlg::IDC_NOISE_GATE},
        {"firmware update",
         [this] {
             return FirstFocusOfModal([&] { Commands().OnMenuCommand(CQMX540View::ID_FIRMWARE_UPDATE); });
         },
         CUpgradeDlg::IDC_EDIT_FILE},
        {"preset name",
         [] {
             CSaveDlg dialog;
             dialog.m_nPreset = 1;
             return FirstFocusOf(dialog);
         },
         CSaveDlg::IDC_NAME},
        {"lock",
         [] {
             CUnEncryption dialog;
             dialog.m_nMode = 0;
             return FirstFocusOf(dialog);
         },
         CUnEncryption::IDC_PASSWORD},
        {"unlock",
         [] {
             CUnEncryption dialog;
             dialog.m_nMode = 1;
             return FirstFocusOf(dialog);
         },
         CUnEncryption::IDC_PASSWORD},
        {"left/right link direction", &FirstFocusOfA<CAll_Link_Dlg>, IDOK},
        {"output map reset", &FirstFocusOfA<CReMap_Dlg>, CReMap_Dlg::IDC_EMPTIED},
        {"message box, OK and Cancel",
         [] {
             CMessageBoxDlg box(QStringLiteral("text"), MB_OKCANCEL, QString(), 0);
             return FirstFocusOf(box);
         },
         IDOK},
        {"message box, Yes and No",
         [] {
             CMessageBoxDlg box(QStringLiteral("text"), MB_YESNO, QString(), 0);
             return FirstFocusOf(box);
         },
         IDOK},
        {"message box, Quit alone",
         [] {
             CMessageBoxDlg box(QStringLiteral("text"), 6, QString(), 0);
             return FirstFocusOf(box);
         },
         IDCANCEL},
        // No window of the program opens these.
        {"about (template 100)", &FirstFocusOfA<CAboutDlg>, IDOK},
        {"warning", &FirstFocusOfA<CWarnDlg>, IDOK},
        // Its initialisation focuses the edit.
        {"password", &FirstFocusOfA<Add_PW_Dlg>, Add_PW_Dlg::IDC_PASSWORD},
        {"exit question", &FirstFocusOfA<CSaveData_Dlg>, CSaveData_Dlg::IDC_YES},
        {"parameter report",
         [this] {
             CDataViewDlg dialog;
             dialog.m_pData = &Data();
             return FirstFocusOf(dialog);
         },
         CDataViewDlg::IDC_PRINT},
        {"data log",
         [] {
             CLockDataDlg dialog(nullptr);
             return FirstFocusOf(dialog);
         },
         CLockDataDlg::IDC_EDIT_SENT},
        {"noise threshold", &FirstFocusOfA<CInputNoise>, CInputNoise::IDC_NOISE_GATE},
        {"channel pair",
         [] {
             CCH_Link_Dlg dialog;
             dialog.m_nPair = 0;
             return FirstFocusOf(dialog);
         },
         IDOK},
        {"link group",
         [] {
             CChangeGroupNum dialog;
             dialog.m_bEnable1 = dialog.m_bEnable2 = dialog.m_bEnable3 = dialog.m_bEnable4 = 1;
             return FirstFocusOf(dialog);
         },
         CChangeGroupNum::IDC_GROUP1},
        {"link group with group 1 off",
         [] {
             CChangeGroupNum dialog;
             dialog.m_bEnable2 = dialog.m_bEnable3 = dialog.m_bEnable4 = 1;
             dialog.m_bEnable1 = 0;
             return FirstFocusOf(dialog);
         },
         CChangeGroupNum::IDC_GROUP2},
        {"joint debug",
         [this] {
             CJoDeSet_Dlg dialog(nullptr);
             dialog.m_pStrip = view->OutStrip(0);
             dialog.m_bNewGroup = 1;
             return FirstFocusOf(dialog);
         },
         CJoDeSet_Dlg::IDC_LEFT_LIST},
        {"phase",
         [this] {
             CPhaseSettingDlg dialog(nullptr, &Data().GetOut(0), 0, QStringLiteral("CH1"));
             return FirstFocusOf(dialog);
         },
         CPhaseSettingDlg::IDC_POLARITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        view->DeviceLink().m_bConnected = 0;
        EXPECT_EQ(c.open(), c.focus);
    }
}

// A dialog without a tab stop: the dialog itself has the focus.
TEST_F(DialogFocus, TheTransferWindowWithoutATabStopTakesNoControlsFocus)
{
    g_bTransferActive = 1;
    g_pDisplayDlg->ShowTransfer(1);
    EXPECT_EQ(FocusedControlOf(*g_pDisplayDlg), kNoControl);
    g_bTransferActive = 0;
    g_pDisplayDlg->HideTransfer();
}

// The framework makes a modeless dialog once: shown again, it keeps the
// focus it had, where a modal one starts on its first tab stop at each run.
TEST_F(DialogFocus, TheDataLogShownAgainKeepsTheFocusItHad)
{
    CLockDataDlg log(nullptr);
    log.ShowLog();
    EXPECT_EQ(FocusedControlOf(log), CLockDataDlg::IDC_EDIT_SENT);
    FindCtrl(&log, CLockDataDlg::IDC_EDIT_SMALL2)->setFocus();
    log.hide();
    log.ShowLog();
    EXPECT_EQ(FocusedControlOf(log), CLockDataDlg::IDC_EDIT_SMALL2);
    log.hide();
}

} // namespace
