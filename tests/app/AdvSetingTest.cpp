// The advanced settings: address and port, the WiFi module's factory reset,
// the input source, the levels, the auxiliary display, the channel list with
// the limiter, and the calls the link and the view make through g_pAdvSeting.
#include "Adv_Seting.h"

#include "BitButton.h"
#include "COM_EXT_LIMStatic.h"
#include "DataDefine.h"
#include "DisplayDlg.h"
#include "Firmware.h"
#include "HeaderCtrlCl.h"
#include "FrameRequest.h"
#include "InputRoute.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "LinkFlags.h"
#include "ListCtrlCl.h"
#include "Net_Socket.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputMap.h"
#include "MsgBox.h"
#include "Prompt.h"
#include "ShellGlobals.h"
#include "ShellTestSupport.h"
#include "Skins.h"
#include "WindowEnable.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Replaces the popup of the source menu so no modal menu opens. It records each action's data,
// text and enabled state in shown, then returns the action whose data equals choice. It returns
// nullptr, as a dismissed menu would, when no action matches.
class TestAdvSeting : public Adv_Seting {
public:
    using Adv_Seting::Adv_Seting;
    QAction* RunSourceMenu(QMenu& menu, const QPoint&) override
    {
        shown.clear();
        for (QAction* a : menu.actions())
            shown.push_back({a->data().toInt(), a->text(), a->isEnabled()});
        for (QAction* a : menu.actions())
            if (a->data().toInt() == choice)
                return a;
        return nullptr;
    }
    // One menu action as it was offered: the command id from its data, its caption, and whether it
    // could be picked.
    struct Item {
        int id;
        QString text;
        bool enabled;
    };
    std::vector<Item> shown;
    // The command id RunSourceMenu picks; tests set it to Adv_Seting::ID_SOURCE_FIRST plus a
    // source number before the menu is opened.
    int choice = 0;
};

// The view, data, message-box recorder and queue helpers used below come from ShellViewTest; this
// fixture adds the dialog under test and ways to reach its controls.
class AdvSetingTest : public shelltest::ShellViewTest {
protected:
    // The dialog was built on view.get() and data.get(), so it is destroyed first, before the
    // shell globals are reset and the base fixture tears down what it stands on.
    void TearDown() override
    {
        dialog.reset();
        ResetShellGlobals();
        ShellViewTest::TearDown();
    }
    // Builds a fresh dialog each time, replacing any earlier one, so a language case reopens it to
    // pick up g_bChinese. It is shown and made the active window, so key clicks and focus changes
    // reach its controls.
    TestAdvSeting& Open()
    {
        dialog = std::make_unique<TestAdvSeting>(view.get(), data.get());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }
    // An unchecked static_cast: the caller must name the control's real class for that id, or the
    // pointer is wrong.
    template <class Control = QWidget>
    Control* Ctrl(int id) const
    {
        return static_cast<Control*>(dialog->Control(id));
    }
    QString Cell(int row, int column) const
    {
        return Ctrl<CListCtrlCl>(Adv_Seting::IDC_CHANNELS)->GetItemText(row, column);
    }
    // Focus and select-all first, so the typed keys replace the whole text instead of appending.
    // Going key by key also passes the text through the edit's own checks, which the port test
    // relies on.
    void TypeInto(int id, const QString& text)
    {
        auto* edit = Ctrl<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<TestAdvSeting> dialog;
};

} // namespace

// With no dialog open, the view's preset call must simply do nothing. Once the dialog is open, a
// received preset moves the selection from channel 3 back to channel 0. Destroying the dialog then
// clears g_pAdvSeting.
TEST_F(AdvSetingTest, ThePointerFollowsTheDialogsLifeAndTheViewsCallsReachItOnlyThen)
{
    EXPECT_EQ(CurrentAdvSeting(), nullptr);
    // With no dialog the link's and the view's calls have nothing to reach.
    view->OnPresetReceived(0);
    Open();
    EXPECT_EQ(CurrentAdvSeting(), dialog.get());
    dialog->OnChannelClick(3);
    ASSERT_EQ(dialog->SelectedChannel(), 3);
    view->OnPresetReceived(0);
    EXPECT_EQ(dialog->SelectedChannel(), 0);
    dialog.reset();
    EXPECT_EQ(g_pAdvSeting, nullptr);
}

TEST_F(AdvSetingTest, ShowsItsTextsInEachLanguage)
{
    struct Case {
        int chinese;
        const char* caption;
        const char* headings[4];
        const char* position1;   // output 1's speaker position
    };
    // The fourth column has an empty heading in both languages; the other three headings and the
    // caption follow g_bChinese.
    const Case cases[] = {
        {1, "高级", {"通道", "通道设置", "编辑", ""}, nullptr},
        {0, "Advanced Setting", {"Channel", "Channel Map", "Edit", ""}, nullptr},
    };
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        Open();
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        auto* list = Ctrl<CListCtrlCl>(Adv_Seting::IDC_CHANNELS);
        ASSERT_EQ(list->columnCount(), 4);
        ASSERT_EQ(list->GetItemCount(), Adv_Seting::kChannels);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(list->GetHeaderCtrl()->HeadingTexts().value(col), QString::fromUtf8(c.headings[col]));
        for (int row = 0; row < Adv_Seting::kChannels; ++row) {
            // Rows are named CH1 onwards, and the second column gives the speaker position of the
            // output each row is mapped to.
            EXPECT_EQ(Cell(row, 0), QStringLiteral("CH%1").arg(row + 1));
            EXPECT_EQ(Cell(row, 1), QString::fromUtf8(SpeakerPositionName(MapPosition(row))));
        }
        EXPECT_EQ(Cell(0, 2), QString::fromUtf8(Tr("编辑", "Edit")));
        // The cancel button's picture is expected to follow the language.
        EXPECT_EQ(Ctrl<CBitButton>(IDCANCEL)->CurrentBitmapId(), c.chinese ? 793 : 790);
    }
}

TEST_F(AdvSetingTest, ApplyStoresOnlyADottedAddressAndAPortOfOneTo65535)
{
    struct Case {
        const char* ip;
        const char* port;
        bool stored;
    };
    const Case cases[] = {
        {"192.168.4.20", "9000", true},
        {"10.10.100.254", "1", true},
        {"10.0.0.1", "0", false},
        {"10.0.0.1", "", false},
        {"10.0.0", "8899", false},
        {"256.1.1.1", "8899", false},
        {"10.0.0.1; reboot", "8899", false},
        {"host.example", "8899", false},
    };
    g_bChinese = 0;
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + " " + c.port);
        // Each case starts from the same address and no stored Net group, so a refused case can be
        // recognised by the old values staying and no key being written.
        SetDeviceAddress("10.10.100.254", 8899);
        OpenSettings()->remove(QStringLiteral("Net"));
        boxes.Clear();
        Ctrl<QLineEdit>(Adv_Seting::IDC_ADDRESS)->setText(QString::fromLatin1(c.ip));
        Ctrl<QLineEdit>(Adv_Seting::IDC_PORT)->setText(QString::fromLatin1(c.port));
        // Enabled before the call, so the stored case can check that Apply is left as it was
        // afterwards.
        Ctrl(Adv_Seting::IDC_APPLY)->setEnabled(true);
        dialog->OnApply();
        if (c.stored) {
            EXPECT_EQ(GetDeviceIp(), c.ip);
            EXPECT_EQ(QString::number(g_nDevicePort), QString::fromLatin1(c.port));
            EXPECT_EQ(OpenSettings()->value(QStringLiteral("Net/DeviceIp")).toString(), QString::fromLatin1(c.ip));
            EXPECT_EQ(OpenSettings()->value(QStringLiteral("Net/DevicePort")).toString(), QString::fromLatin1(c.port));
            EXPECT_TRUE(boxes.Texts().isEmpty());
            // Apply only stores: the button stays as it was.
            EXPECT_TRUE(Ctrl(Adv_Seting::IDC_APPLY)->isEnabled());
        } else {
            EXPECT_EQ(GetDeviceIp(), "10.10.100.254");
            EXPECT_EQ(g_nDevicePort, 8899);
            EXPECT_FALSE(OpenSettings()->contains(QStringLiteral("Net/DeviceIp")));
            // A refused entry is reported in exactly one box.
            EXPECT_EQ(boxes.Texts().size(), 1);
        }
    }
}

TEST_F(AdvSetingTest, ThePortEditClampsWhatIsTypedAndApplyWakesOnAChange)
{
    Open();
    EXPECT_EQ(Ctrl<QLineEdit>(Adv_Seting::IDC_PORT)->text(), QStringLiteral("8899"));
    EXPECT_FALSE(Ctrl(Adv_Seting::IDC_APPLY)->isEnabled());
    // Typed past the top, the port is expected to become 65535 at once. Typed below the bottom, 0
    // becomes 1 only when focus moves to the address.
    TypeInto(Adv_Seting::IDC_PORT, QStringLiteral("70000"));
    EXPECT_EQ(Ctrl<QLineEdit>(Adv_Seting::IDC_PORT)->text(), QStringLiteral("65535"));
    EXPECT_TRUE(Ctrl(Adv_Seting::IDC_APPLY)->isEnabled());
    TypeInto(Adv_Seting::IDC_PORT, QStringLiteral("0"));
    Ctrl(Adv_Seting::IDC_ADDRESS)->setFocus();
    EXPECT_EQ(Ctrl<QLineEdit>(Adv_Seting::IDC_PORT)->text(), QStringLiteral("1"));
    // The module's defaults come back after its reset.
    dialog->ShowAddress();
    EXPECT_EQ(Ctrl<QLineEdit>(Adv_Seting::IDC_PORT)->text(), QStringLiteral("8899"));
    EXPECT_FALSE(Ctrl(Adv_Seting::IDC_APPLY)->isEnabled());
    TypeInto(Adv_Seting::IDC_ADDRESS, QStringLiteral("10.10.100.25"));
    EXPECT_TRUE(Ctrl(Adv_Seting::IDC_APPLY)->isEnabled());
}

// Answering IDNO shows one box and queues nothing. Answering IDOK puts SYS_WIFI_RESET at the head
// of the queue and leaves the dialog disabled.
TEST_F(AdvSetingTest, LoadDefaultAsksFirstAndFollowsTransfers)
{
    PretendConnected();
    Open();
    boxes.answer = IDNO;
    dialog->OnLoadDefault();
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(Queued(), 0);
    boxes.answer = IDOK;
    dialog->OnLoadDefault();
    EXPECT_EQ(HeadSubType(), SYS_WIFI_RESET);
    // The transfer window holds the dialog while the module restarts.
    EXPECT_FALSE(IsWindowEnabled(dialog.get()));
    dialog->EnableLinkButton(false);
    // isEnabledTo rather than isEnabled: the dialog is disabled here, which would make isEnabled
    // false for every child whatever its own flag.
    EXPECT_FALSE(Ctrl(Adv_Seting::IDC_LOAD_DEFAULT)->isEnabledTo(dialog.get()));
    dialog->EnableLinkButton(true);
    EXPECT_TRUE(Ctrl(Adv_Seting::IDC_LOAD_DEFAULT)->isEnabledTo(dialog.get()));
}

// An update starts and stops the worker as every link does: the dialog's
// link button follows.
TEST_F(AdvSetingTest, TheLinkButtonFollowsTheWorkerOfAFirmwareUpdate)
{
    // Starting an update enables the link button and sets SF_FIRMWARE_MODE. The posted FW_END
    // result disables the button again and clears the flag.
    Open();
    QWidget* button = Ctrl(Adv_Seting::IDC_LOAD_DEFAULT);
    dialog->EnableLinkButton(false);
    view->StartUpdateTransfer();
    EXPECT_TRUE(button->isEnabledTo(dialog.get()));
    EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 1);

    view->Post(WM_FWUPDATE_DONE, 0, FW_END);
    // WM_FWUPDATE_DONE arrives as a posted event, so it is delivered here, before the checks read
    // its effect.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(button->isEnabledTo(dialog.get()));
    EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 0);
}

// The toggle starts checked. Each click flips it (1 to 0, then back to 1), and the global, the
// check mark and Line_Set/Line_Set are expected to agree after every click.
TEST_F(AdvSetingTest, TheAuxiliaryDisplayToggleIsStoredInTheLineSetting)
{
    Open();
    ASSERT_EQ(g_bAuxDisplay, 1);
    EXPECT_EQ(Ctrl<CBitButton>(Adv_Seting::IDC_AUX_DISPLAY)->GetCheck(), 1);
    for (int expected : {0, 1}) {
        QTest::mouseClick(Ctrl<CBitButton>(Adv_Seting::IDC_AUX_DISPLAY), Qt::LeftButton);
        EXPECT_EQ(g_bAuxDisplay, expected);
        EXPECT_EQ(Ctrl<CBitButton>(Adv_Seting::IDC_AUX_DISPLAY)->GetCheck(), expected);
        EXPECT_EQ(OpenSettings()->value(QStringLiteral("Line_Set/Line_Set")).toString(), QString::number(expected));
    }
}

TEST_F(AdvSetingTest, ChoosingAnotherInputSourceQueuesItAndTheCurrentOneNothing)
{
    PretendConnected();
    g_bChinese = 0;
    Open();
    // Every input row is marked available except the third. Variant 1 is current, so the first
    // choice below, ID_SOURCE_FIRST + 1, picks the source already in use and must queue nothing.
    for (int& flag : g_inputRouteTables.m_currentRow)
        flag = 1;
    g_inputRouteTables.m_currentRow[2] = 0;
    g_inputRouteTables.m_nVariant = 1;
    dialog->choice = Adv_Seting::ID_SOURCE_FIRST + 1;
    // Sends the command the source button's click would, so the menu handler runs without a mouse
    // press.
    SendWindowMessage(dialog.get(), WM_COMMAND, MakeWParam(Adv_Seting::IDC_SOURCE_BUTTON, BN_CLICKED), 0);
    // Seven sources are offered, from S/PDIF to OFF. The third is disabled because its row flag is
    // 0.
    ASSERT_EQ(dialog->shown.size(), 7u);
    EXPECT_EQ(dialog->shown[0].text, QStringLiteral("S/PDIF"));
    EXPECT_EQ(dialog->shown[6].text, QStringLiteral("OFF"));
    EXPECT_FALSE(dialog->shown[2].enabled);
    EXPECT_TRUE(dialog->shown[3].enabled);
    EXPECT_EQ(Queued(), 0);
    struct Case {
        int n;
        uint8_t byte;
    };
    // Choosing source 3 stores the byte 3, while the last source, 6 (OFF), stores 255. In both
    // cases SYS_SOURCE_SET is queued and the button picture follows the variant.
    for (const Case& c : {Case{3, 3}, Case{6, 255}}) {
        // The queue is emptied for each case, so HeadSubType reads the message of this choice
        // alone.
        view->DeviceLink().m_ktvCommand.ClearQueue();
        dialog->choice = Adv_Seting::ID_SOURCE_FIRST + c.n;
        // The box's own press opens the same menu.
        QTest::mouseClick(Ctrl(Adv_Seting::IDC_SOURCE_COMBO), Qt::LeftButton);
        EXPECT_EQ(g_inputRouteTables.m_nVariant, c.n);
        EXPECT_EQ(g_sysMisc[SYS_MISC_ROUTE_VARIANT], c.byte);
        EXPECT_EQ(HeadSubType(), SYS_SOURCE_SET);
        EXPECT_EQ(Ctrl<CBitButton>(Adv_Seting::IDC_SOURCE_BUTTON)->CurrentBitmapId(), 3220 + c.n);
    }
}

// Limiter values set on output 2 before opening. Clicking channel 2 moves the Edit mark from row 0
// to row 2 and fills both threshold edits, the attack and release edits, and the limiter display.
TEST_F(AdvSetingTest, AChannelClickShowsItsLimiterAndTheSameChannelChangesNothing)
{
    data->GetOut(2).SetLimThreshold(250);
    data->GetOut(2).SetLimAttack(40);
    data->GetOut(2).SetLimRelease(900);
    g_bChinese = 0;
    Open();
    EXPECT_EQ(dialog->SelectedChannel(), 0);
    dialog->OnChannelClick(2);
    EXPECT_EQ(dialog->SelectedChannel(), 2);
    EXPECT_EQ(Cell(0, 2), QString());
    EXPECT_EQ(Cell(2, 2), QStringLiteral("Edit"));
    EXPECT_EQ(Ctrl<CNumEdit>(Adv_Seting::IDC_THRESHOLD)->GetValue(), 250);
    EXPECT_EQ(Ctrl<CNumEdit>(Adv_Seting::IDC_THRESHOLD2)->GetValue(), 250);
    EXPECT_EQ(Ctrl<CNumEdit>(Adv_Seting::IDC_ATTACK)->GetValue(), 40);
    EXPECT_EQ(Ctrl<CNumEdit>(Adv_Seting::IDC_RELEASE)->GetValue(), 900);
    EXPECT_EQ(dialog->Limiter()->GetChannel(), 2);
    EXPECT_EQ(dialog->Limiter()->ShownThreshold(), 250);
    // A click on the channel already selected changes nothing.
    data->GetOut(2).SetLimThreshold(100);
    Ctrl<CNumEdit>(Adv_Seting::IDC_THRESHOLD)->SetHighlight(true);
    dialog->OnChannelClick(2);
    EXPECT_EQ(Ctrl<CNumEdit>(Adv_Seting::IDC_THRESHOLD)->GetValue(), 250);
    EXPECT_TRUE(Ctrl<CNumEdit>(Adv_Seting::IDC_THRESHOLD)->IsHighlight());
}

TEST_F(AdvSetingTest, LinkedOutputsAreMarkedWhileLeftRightLinkingIsOn)
{
    g_bChinese = 0;
    g_lrLinkActive = 1;
    // Outputs are paired, 1 and 2, then 3 and 4, and so on. The partner row of the selected
    // channel (row 1 for row 0, row 5 for row 4) is expected to carry both Edit and Link, while
    // the selected row carries no Link.
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        g_linkGroup[i] = i / 2;   // outputs pair up: 1+2, 3+4 ...
    Open();
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Edit"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("Link"));
    dialog->OnChannelClick(4);
    EXPECT_EQ(Cell(1, 3), QString());
    EXPECT_EQ(Cell(0, 2), QString());
    EXPECT_EQ(Cell(5, 2), QStringLiteral("Edit"));
    EXPECT_EQ(Cell(5, 3), QStringLiteral("Link"));
    EXPECT_EQ(Cell(4, 3), QString());
}

TEST_F(AdvSetingTest, AThresholdTypedInEitherEditReachesTheOutputAndTheOtherEdit)
{
    Open();
    dialog->OnChannelClick(1);
    struct Case {
        int edit;
        int other;
        int value;
    };
    // A value committed from either threshold edit, by the command the edit sends, reaches output
    // 1, the other edit and the limiter display.
    for (const Case& c : {Case{Adv_Seting::IDC_THRESHOLD, Adv_Seting::IDC_THRESHOLD2, 123},
                          Case{Adv_Seting::IDC_THRESHOLD2, Adv_Seting::IDC_THRESHOLD, 321}}) {
        Ctrl<CNumEdit>(c.edit)->SetValue(c.value);
        SendWindowMessage(dialog.get(), WM_COMMAND, MakeWParam(c.edit, BN_CLICKED), 0);
        EXPECT_EQ(data->GetOut(1).GetLimThreshold(), c.value);
        EXPECT_EQ(Ctrl<CNumEdit>(c.other)->GetValue(), c.value);
        EXPECT_EQ(dialog->Limiter()->ShownThreshold(), c.value);
    }
    Ctrl<CNumEdit>(Adv_Seting::IDC_RELEASE)->SetValue(1500);
    SendWindowMessage(dialog.get(), WM_COMMAND, MakeWParam(Adv_Seting::IDC_RELEASE, BN_CLICKED), 0);
    EXPECT_EQ(data->GetOut(1).GetLimRelease(), 1500);
}

TEST_F(AdvSetingTest, TheSystemLevelWritesBothItsBytesOnlyWhenItChanges)
{
    PretendConnected();
    Open();
    // Bytes 3 and 7 both hold the system level. Committing 40, which equals byte 3, leaves byte 7
    // at 99, so nothing is written. Committing 55 writes both bytes and sets SF_SEND_MASTER.
    g_sysMaster[3] = 40;
    g_sysMaster[7] = 99;
    Ctrl<CNumEdit>(Adv_Seting::IDC_SYSTEM_LEVEL)->SetValue(40);
    SendWindowMessage(dialog.get(), WM_COMMAND, MakeWParam(Adv_Seting::IDC_SYSTEM_LEVEL, BN_CLICKED), 0);
    EXPECT_EQ(g_sysMaster[7], 99);
    Ctrl<CNumEdit>(Adv_Seting::IDC_SYSTEM_LEVEL)->SetValue(55);
    SendWindowMessage(dialog.get(), WM_COMMAND, MakeWParam(Adv_Seting::IDC_SYSTEM_LEVEL, BN_CLICKED), 0);
    EXPECT_EQ(g_sysMaster[3], 55);
    EXPECT_EQ(g_sysMaster[7], 55);
    EXPECT_EQ(g_statusFlags[SF_SEND_MASTER], 1);
}

// RefreshAll re-reads the source level from g_sysMisc[3] and the system level from g_sysMaster[3],
// here 80 and 30. It leaves Apply alone and returns the selection to channel one.
TEST_F(AdvSetingTest, RefreshAllReadsTheBytesTheDialogOpenedWithAndGoesBackToChannelOne)
{
    g_sysMisc[3] = 70;
    g_sysMaster[5] = 5;
    g_sysMaster[3] = 12;
    Open();
    EXPECT_EQ(Ctrl<CNumEdit>(Adv_Seting::IDC_SOURCE_LEVEL)->GetValue(), 70);
    dialog->OnChannelClick(6);
    g_sysMisc[3] = 80;
    g_sysMaster[3] = 30;
    Ctrl(Adv_Seting::IDC_APPLY)->setEnabled(true);
    dialog->RefreshAll();
    EXPECT_EQ(Ctrl<CNumEdit>(Adv_Seting::IDC_SOURCE_LEVEL)->GetValue(), 80);
    EXPECT_EQ(Ctrl<CNumEdit>(Adv_Seting::IDC_SYSTEM_LEVEL)->GetValue(), 30);
    EXPECT_TRUE(Ctrl(Adv_Seting::IDC_APPLY)->isEnabled()) << "Apply stays as it was";
    // A byte beyond its spin's range is reported in the program's box, and
    // shown at the range's end.
    InstallMessageBoxService();
    data->GetOut(0).SetLimRelease(500);
    boxes.Clear();
    // A value of 200 is beyond the spin's range; it is reported as "Set Pos Error!" and shown as
    // 100.
    g_sysMaster[3] = 200;
    dialog->RefreshAll();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Set Pos Error!")});
    EXPECT_EQ(Ctrl<CNumEdit>(Adv_Seting::IDC_SYSTEM_LEVEL)->GetValue(), 100);
    EXPECT_EQ(dialog->SelectedChannel(), 0);
    EXPECT_EQ(Cell(6, 2), QString());
    EXPECT_EQ(Cell(0, 2), QString::fromUtf8(Tr("编辑", "Edit")));
}

TEST_F(AdvSetingTest, FocusMovesThroughItsOrderAndWrapsAtBothEnds)
{
    Open();
    struct Case {
        int from;
        int step;
        int to;
    };
    // The order wraps: forward from 2778 gives 2731, and back from 2731 gives 2778. An id outside
    // the order, such as 1234, is treated as 2731: forward gives 2791 and back gives 2778.
    const Case cases[] = {
        {2731, 1, 2791}, {2778, 1, 2731}, {2731, -1, 2778}, {2741, 1, 2759}, {1234, 1, 2791}, {1234, -1, 2778},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialog->FocusNeighbour(c.from, c.step), c.to) << c.from << " " << c.step;
    // Enter in the address goes to the port; Escape closes nothing.
    Ctrl(Adv_Seting::IDC_ADDRESS)->setFocus();
    QTest::keyClick(Ctrl(Adv_Seting::IDC_ADDRESS), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Ctrl(Adv_Seting::IDC_PORT));
    // Escape leaves the dialog open, and WM_SLIDER_MOVED is expected to return 1.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(SendWindowMessage(dialog.get(), WM_SLIDER_MOVED, 0, 0), 1);
}

// The dialog takes its background's size, so a control beyond the picture
// would stand on nothing, or outside the window once it has a frame.
TEST_F(AdvSetingTest, EveryShownControlStandsOnTheBackgroundInBothLanguages)
{
    Open();
    // Each visible direct child that has a control id must lie inside both backgrounds'
    // rectangles, whose sizes come from the catalogue.
    for (const int background : {Adv_Seting::IDB_BACK_CN, Adv_Seting::IDB_BACK_EN}) {
        const QRect picture(QPoint(0, 0), LoadBitmap(background).size());
        for (const QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->isVisible() && CtrlId(control) != 0) {
                EXPECT_TRUE(picture.contains(control->geometry())) << "control " << CtrlId(control) << " on "
                                                                   << background;
            }
    }
}

// Saves a grab of the dialog in each language, as advanced_cn.png and advanced_en.png under
// GALLERY_DIR/shell. A threshold of 260 is set on output 0 first, so the selected channel's
// limiter shows a set value in the grab.
TEST_F(AdvSetingTest, GalleryAdvancedSettings)
{
    const QString dir = QStringLiteral(GALLERY_DIR "/shell");
    QDir().mkpath(dir);
    data->GetOut(0).SetLimThreshold(260);
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        Open();
        EXPECT_TRUE(dialog->grab().save(dir + QStringLiteral("/advanced_%1.png").arg(chinese ? "cn" : "en")));
    }
}
