// The control panel, its password box and the access code they check.
#include "AccessCode.h"
#include "AddSet_Dlg.h"
#include "Add_PW_Dlg.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "DisplayDlg.h"
#include "Language.h"
#include "PassWordEdit.h"
#include "SendSequences.h"
#include "ShellGlobals.h"
#include "ShellTestSupport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <chrono>

namespace {

// Fixture for AccessCode alone: each test starts with empty settings and a clock that returns the
// fixture's now.
class AccessCodeTest : public StartUpTest {
protected:
    AccessCodeTest()
    {
        OpenSettings()->clear();
        // Tests move time by adding to now instead of sleeping. It starts at the clock's epoch, so
        // every entry in a test happens at time zero until the test advances it.
        AccessCode::SetClock([this] { return now; });
    }
    ~AccessCodeTest() override
    {
        // Shell globals are reset before settings are cleared again, so no stored hash or failure
        // count carries into the next test.
        ResetShellGlobals();
        OpenSettings()->clear();
    }
    AccessCode::Clock::time_point now{};
};

} // namespace

TEST_F(AccessCodeTest, OnlyTwoLowerCaseLettersAndFourDigitsCanBeConfigured)
{
    struct Case {
        const char* code;
        bool wellFormed;
    };
    // Only the first two cases are well formed. The rest cover upper case, a digit in a letter
    // slot, five and seven characters, empty, a space, and full-width digits, which Unicode counts
    // as digits but ASCII does not.
    const Case cases[] = {{"ab1234", true},  {"zz0000", true},   {"AB1234", false}, {"a12345", false},
                          {"ab123", false},  {"ab12345", false}, {"", false},       {"ab12 4", false},
                          {"ab１２３４", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Configure's result and IsConfigured must agree in each case; settings are cleared after
        // every case, so a refused code shows that nothing was stored.
        EXPECT_EQ(AccessCode::Configure(QString::fromUtf8(c.code)), c.wellFormed);
        EXPECT_EQ(AccessCode::IsConfigured(), c.wellFormed);
        OpenSettings()->clear();
    }
}

TEST_F(AccessCodeTest, WithNoCodeConfiguredEveryEntryIsRefused)
{
    // With no stored hash, Check refuses whatever the entry, including an empty one.
    for (const char* entry : {"", "ab1234", "aa0000"})
        EXPECT_EQ(AccessCode::Check(QString::fromLatin1(entry)), AccessCode::Answer::Refused) << entry;
}

TEST_F(AccessCodeTest, TheSettingsKeepASaltedHashNeverTheCode)
{
    ASSERT_TRUE(AccessCode::Configure(QStringLiteral("qk2718")));
    const QString firstHash = OpenSettings()->value(QStringLiteral("Access/Hash")).toString();
    // A second settings object is synced so that the file on disk holds what Configure wrote; the
    // raw bytes are then searched.
    std::unique_ptr<QSettings> settings = OpenSettings();
    settings->sync();
    QFile ini(settings->fileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    EXPECT_FALSE(stored.contains("qk2718"));
    // Neither the whole code nor its digit part may appear anywhere in the file's bytes.
    EXPECT_FALSE(stored.contains("2718"));
    // A new salt each time: the same code gives another hash.
    ASSERT_TRUE(AccessCode::Configure(QStringLiteral("qk2718")));
    EXPECT_NE(OpenSettings()->value(QStringLiteral("Access/Hash")).toString(), firstHash);
    // The code is still accepted after a new salt, so Check must hash the entry with the salt
    // stored alongside the hash.
    EXPECT_EQ(AccessCode::Check(QStringLiteral("qk2718")), AccessCode::Answer::Accepted);
}

TEST_F(AccessCodeTest, RepeatedWrongEntriesPauseEveryEntryForAWhile)
{
    ASSERT_TRUE(AccessCode::Configure(QStringLiteral("qk2718")));
    // The comparison is case-sensitive; the right entry that follows also empties the failure
    // count, so the loop below starts from zero.
    EXPECT_EQ(AccessCode::Check(QStringLiteral("QK2718")), AccessCode::Answer::Refused);   // case counts
    EXPECT_EQ(AccessCode::Check(QStringLiteral("qk2718")), AccessCode::Answer::Accepted);  // and resets the count
    // kMaxFailures wrong entries in a row are enough to start the pause.
    for (int i = 0; i < AccessCode::kMaxFailures; ++i)
        EXPECT_EQ(AccessCode::Check(QStringLiteral("qk0000")), AccessCode::Answer::Refused);
    // While paused, even the right code is answered Paused, not Accepted.
    EXPECT_EQ(AccessCode::Check(QStringLiteral("qk2718")), AccessCode::Answer::Paused);
    // All failures happened at time zero. At kPause minus one second the pause still holds; at
    // exactly kPause the right code is accepted again.
    now += AccessCode::kPause - std::chrono::seconds(1);
    EXPECT_EQ(AccessCode::Check(QStringLiteral("qk2718")), AccessCode::Answer::Paused);
    now += std::chrono::seconds(1);
    EXPECT_EQ(AccessCode::Check(QStringLiteral("qk2718")), AccessCode::Answer::Accepted);
}

// --- The password box and the panel --------------------------------------------------------

namespace {

// Fixture for the panel and its password box on a shell view, with qk2718 configured before each
// test.
class ControlPanelTest : public shelltest::ShellViewTest {
protected:
    void SetUp() override
    {
        ShellViewTest::SetUp();
        ASSERT_TRUE(AccessCode::Configure(QStringLiteral("qk2718")));
    }
    void TearDown() override
    {
        ResetShellGlobals();
        ShellViewTest::TearDown();
    }
    // The edit is filled by key clicks and ended with Return, so the box's own key handling runs
    // the check as it does for a user.
    static void Type(QDialog& box, const char* code)
    {
        auto* edit = static_cast<CPassWordEdit*>(FindCtrl(&box, Add_PW_Dlg::IDC_PASSWORD));
        QTest::keyClicks(edit, QString::fromLatin1(code));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void Press(AddSet_Dlg& panel, int id) { QTest::mouseClick(panel.Button(id), Qt::LeftButton); }
};

} // namespace

TEST_F(ControlPanelTest, EnterInThePasswordBoxChecksTheCodeAndTheBoxAlwaysEndsAsOk)
{
    struct Case {
        int chinese;
        const char* entry;
        int codeOk;
        const char* box;
    };
    // The right code shows no message. A wrong code shows the message in the language g_bChinese
    // selects.
    const Case cases[] = {
        {0, "qk2718", 1, nullptr},
        {0, "qk2719", 0, "Password error!"},
        {1, "qk2710", 0, "密码错误!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Failures are reset in each case so that earlier wrong entries can never push a later
        // case into the pause.
        AccessCode::ResetFailures();
        boxes.Clear();
        g_bChinese = c.chinese;
        Add_PW_Dlg box;
        box.show();
        Type(box, c.entry);
        EXPECT_EQ(box.m_bCodeOk, c.codeOk);
        // The box is accepted whether the code matched or not; only m_bCodeOk tells the two apart.
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.Texts(), c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList{});
        // The check only reads the entry.
        EXPECT_EQ(static_cast<QLineEdit*>(FindCtrl(&box, Add_PW_Dlg::IDC_PASSWORD))->text(), QString(c.entry));
    }
}

TEST_F(ControlPanelTest, EnterOnTheFocusedOkButtonChecksTheCodeAsTheButtonDoes)
{
    g_bChinese = 0;
    Add_PW_Dlg box;
    box.show();
    // The code is typed without Return; the Return below goes to the focused OK button instead of
    // the edit.
    QTest::keyClicks(FindCtrl(&box, Add_PW_Dlg::IDC_PASSWORD), QStringLiteral("qk2718"));
    QWidget* ok = FindCtrl(&box, Add_PW_Dlg::IDC_OK);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(box.m_bCodeOk, 1);
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(ControlPanelTest, ControlKeysTypeNothingInThePasswordBox)
{
    Add_PW_Dlg box;
    box.show();
    auto* edit = static_cast<CPassWordEdit*>(FindCtrl(&box, Add_PW_Dlg::IDC_PASSWORD));
    // The clipboard holds text that would show up in the edit if any paste got through.
    QGuiApplication::clipboard()->setText(QStringLiteral("abc123"));
    QTest::keyClicks(edit, QStringLiteral("qk"));
    // Paste and undo are control characters, which the box drops.
    for (const Qt::Key key : {Qt::Key_V, Qt::Key_Z, Qt::Key_A, Qt::Key_V})
        QTest::keyClick(edit, key, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("qk"));
    // Backspace still deletes.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
}

TEST_F(ControlPanelTest, TheAcceptedCodeClosesThePanelAndAWrongOneKeepsItOpen)
{
    g_bChinese = 0;
    AddSet_Dlg panel(view.get());
    panel.show();
    EXPECT_EQ(g_pAddSetDlg, &panel);
    // AnswerNextModal runs the lambda in the next modal box, here the one the password button
    // opens. A wrong code leaves the panel shown and locked.
    shelltest::AnswerNextModal([](QDialog& box) { Type(box, "zz9999"); });
    Press(panel, AddSet_Dlg::IDC_PASSWORD);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.IsUnlocked(), 0);
    shelltest::AnswerNextModal([](QDialog& box) { Type(box, "qk2718"); });
    Press(panel, AddSet_Dlg::IDC_PASSWORD);
    // Only the accepted code hides the panel, with Accepted as its result and IsUnlocked set to 1.
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.IsUnlocked(), 1);
    EXPECT_EQ(panel.result(), QDialog::Accepted);
}

TEST_F(ControlPanelTest, EnterAndEscapeNeverCloseThePanel)
{
    AddSet_Dlg panel(view.get());
    panel.show();
    // Return and Enter would press a default button and Escape would reject in a plain QDialog;
    // here none of them closes the panel.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(&panel, key);
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(ControlPanelTest, TabAndShiftTabLeaveTheFocusOnItsButton)
{
    AddSet_Dlg panel(view.get());
    panel.show();
    CBitButton* connect = panel.Button(AddSet_Dlg::IDC_CONNECT);
    connect->setFocus();
    ASSERT_EQ(panel.focusWidget(), connect);
    // Neither Tab nor Backtab moves the focus away from the connect button.
    QTest::keyClick(connect, Qt::Key_Tab);
    EXPECT_EQ(panel.focusWidget(), connect);
    QTest::keyClick(connect, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(panel.focusWidget(), connect);
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(ControlPanelTest, ThePresetModeStartsHiddenAndItsButtonsSwapWhatIsShown)
{
    AddSet_Dlg panel(view.get());
    panel.show();
    EXPECT_EQ(panel.PresetMode(), 0);
    // Buttons in presetSide are shown only in preset mode and those in otherSide only outside it.
    // The loop enters and then leaves the mode, checking both sides each time.
    const int presetSide[] = {2822, 2827, AddSet_Dlg::IDC_HIDE_PRESETS};
    const int otherSide[] = {AddSet_Dlg::IDC_PASSWORD, AddSet_Dlg::IDC_SHOW_PRESETS, AddSet_Dlg::IDC_LANGUAGE};
    for (bool mode : {true, false}) {
        Press(panel, mode ? AddSet_Dlg::IDC_SHOW_PRESETS : AddSet_Dlg::IDC_HIDE_PRESETS);
        for (int id : presetSide)
            EXPECT_EQ(panel.Button(id)->isVisible(), mode) << id;
        for (int id : otherSide)
            EXPECT_EQ(panel.Button(id)->isVisible(), !mode) << id;
    }
}

TEST_F(ControlPanelTest, PresetsOneToSixAreRecalledWhileConnectedAndOtherButtonsDoNothing)
{
    g_bChinese = 0;
    AddSet_Dlg panel(view.get());
    panel.SetPresetMode(true);
    // Without a link, a preset recall shows a failure message and queues nothing.
    panel.OnPreset(2);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Connection failure!")});
    EXPECT_EQ(Queued(), 0);
    boxes.Clear();
    PretendConnected();
    // While connected, these numbers queue nothing and show no message, unlike 6 below.
    for (int preset : {7, 10, 0, 11}) {
        panel.OnPreset(preset);
        EXPECT_EQ(Queued(), 0) << preset;
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
    panel.OnPreset(6);
    EXPECT_GT(Queued(), 0);
    // Preset 6 is stored as index 5.
    EXPECT_EQ(panel.CurrentPreset(), 5);
    EXPECT_EQ(panel.Button(2827)->GetCheck(), 1);
    // The device reports another preset: the highlight follows; a lost link clears it.
    view->DeviceLink().m_ktvCommand.ClearQueue();
    SendWindowMessage(&panel, WM_PRESET_RECEIVED, 3, 0);
    EXPECT_EQ(panel.Button(2827)->GetCheck(), 0);
    EXPECT_EQ(panel.Button(2824)->GetCheck(), 1);
    EXPECT_EQ(Queued(), 0);
    // Connect is checked by hand so that the lost link's unchecking of it can be seen.
    panel.Button(AddSet_Dlg::IDC_CONNECT)->SetCheck(1);
    SendWindowMessage(&panel, WM_LINK_LOST, 0, 0);
    EXPECT_EQ(panel.Button(2824)->GetCheck(), 0);
    EXPECT_EQ(panel.Button(AddSet_Dlg::IDC_CONNECT)->GetCheck(), 0);
}

TEST_F(ControlPanelTest, CloseWaitsForATransferAndLeavesTheTransferWindowToTheView)
{
    AddSet_Dlg panel(view.get());
    panel.show();
    ASSERT_NE(g_pDisplayDlg, nullptr);
    CDisplayDlg* transfer = g_pDisplayDlg;
    transfer->show();
    // While the transfer window is visible, Close leaves the panel open.
    Press(panel, AddSet_Dlg::IDC_CLOSE);
    EXPECT_TRUE(panel.isVisible());
    transfer->hide();
    Press(panel, AddSet_Dlg::IDC_CLOSE);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.result(), QDialog::Rejected);
    // Closing the panel leaves g_pDisplayDlg pointing at the same transfer window.
    EXPECT_EQ(g_pDisplayDlg, transfer);
}

TEST_F(ControlPanelTest, TheLanguageButtonSwitchesTheLanguageAndTheViewsTexts)
{
    g_bChinese = 0;
    AddSet_Dlg panel(view.get());
    panel.show();
    EXPECT_EQ(panel.Button(AddSet_Dlg::IDC_LANGUAGE)->GetCheck(), 0);
    // Each press toggles g_bChinese and the button's check, swaps the password button's bitmap,
    // and sets g_strLanguage.
    Press(panel, AddSet_Dlg::IDC_LANGUAGE);
    EXPECT_EQ(g_bChinese, 1);
    EXPECT_EQ(panel.Button(AddSet_Dlg::IDC_LANGUAGE)->GetCheck(), 1);
    EXPECT_EQ(panel.Button(AddSet_Dlg::IDC_PASSWORD)->CurrentBitmapId(), 924);
    EXPECT_EQ(g_strLanguage, "Chinese");
    Press(panel, AddSet_Dlg::IDC_LANGUAGE);
    EXPECT_EQ(g_bChinese, 0);
    EXPECT_EQ(panel.Button(AddSet_Dlg::IDC_PASSWORD)->CurrentBitmapId(), 927);
}
