// The firmware update dialog on an offscreen display, driven by clicks, with
// a stand-in for the main view: which link it opens and where the opening
// runs, the link menu, the connection poll's last attempt, and Cancel.
#include "ContrastRatio.h"
#include "Drawing.h"
#include "Firmware.h"
#include "GradientProgressCtrl.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Net_Socket.h"
#include "ProgressPercentText.h"
#include "Prompt.h"
#include "TestReset.h"
#include "TransparentStatic.h"
#include "UpData_Thread.h"
#include "UpgradeDlg.h"
#include "controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kPatienceMs = 20000;

// The main view as the dialog sees it. The attempts' results are set by the
// test; what was called, and on which thread, is recorded.
class FakeView : public UpgradeHost {
public:
    int StopLinkForUpdate() override
    {
        ++stops;
        return 0;
    }
    std::vector<std::string> ListUsbDevices() override { return usbPaths; }
    bool IsNetworkReachable() override { return reachable; }
    bool ChooseFirmwareFile() override
    {
        g_strFirmwareFile = "/images/chosen.bin";
        return true;
    }
    bool LoadUpdateFile(int) override
    {
        loadedFile = g_strFirmwareFile;
        g_fwTotalSteps = 120;
        return loads;
    }
    void StartUpdateTransfer() override
    {
        ++transfersStarted;
        barUpperAtStart = g_pUpdateProgress.load() ? g_pUpdateProgress.load()->GetUpper() : -1;
    }
    void CancelUpdateLink() override
    {
        pausedDuringCancel = g_bLinkPaused.load();
        ++cancels;
    }
    int ConnectUsbForUpdate(const std::string& path) override
    {
        Record("usb " + path);
        Hold();
        return opens;
    }
    int ConnectNetworkForUpdate() override
    {
        Record("network");
        Hold();
        return opens;
    }
    int ReconnectForUpdate(bool keepTrying) override
    {
        Record(keepTrying ? "quiet" : "last");
        return 0;
    }
    void DiscardUpdateLink() override { Record("discard"); }

    std::vector<std::string> Attempts()
    {
        std::lock_guard lock(mutex);
        return attempts;
    }
    bool OffWindowThread()
    {
        std::lock_guard lock(mutex);
        return !attemptedOnWindowThread;
    }
    // While held, an open takes until it is let go (at most kHoldLimit).
    void HoldOpens(bool hold)
    {
        std::lock_guard lock(mutex);
        holding = hold;
        released.notify_all();
    }
    bool OpenUnderWay()
    {
        std::lock_guard lock(mutex);
        return openUnderWay;
    }

    std::vector<std::string> usbPaths;
    bool reachable = false;
    bool loads = true;
    std::atomic<int> opens{1};
    int stops = 0;
    int transfersStarted = 0;
    int barUpperAtStart = 0;
    int cancels = 0;
    int pausedDuringCancel = -1;
    std::string loadedFile;

private:
    static constexpr auto kHoldLimit = 5s;

    void Record(const std::string& what)
    {
        std::lock_guard lock(mutex);
        attempts.push_back(what);
        attemptedOnWindowThread |= QThread::currentThread() == qApp->thread();
    }
    void Hold()
    {
        std::unique_lock lock(mutex);
        openUnderWay = true;
        released.wait_for(lock, kHoldLimit, [&] { return !holding; });
        openUnderWay = false;
    }
    std::mutex mutex;
    std::condition_variable released;
    std::vector<std::string> attempts;
    bool attemptedOnWindowThread = false;
    bool holding = false;
    bool openUnderWay = false;
};

// The link menu answers with the entry the test picks, by its text.
class TestUpgradeDlg : public CUpgradeDlg {
public:
    using CUpgradeDlg::CUpgradeDlg;
    QStringList shown;
    QString pick;

protected:
    int TrackPopupMenu(QMenu& menu, const QPoint&) override
    {
        int command = 0;
        for (const QAction* action : menu.actions()) {
            shown << action->text();
            if (action->text() == pick)
                command = action->data().toInt();
        }
        return command;
    }
};

class UpgradeDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateSharedDrawingObjects();
        ResetAllProgramState();
        g_strFirmwareFile = "/images/update.bin";
        InstallPrompt([this](const std::string& text, int type, int code) {
            prompts.push_back({text, type, code});
            return answer;
        });
    }
    void TearDown() override
    {
        ResetAllProgramState();
    }
    static QPushButton* Button(QWidget& dlg, int id) { return static_cast<QPushButton*>(FindCtrl(&dlg, id)); }
    static void Click(QWidget& dlg, int id) { QTest::mouseClick(Button(dlg, id), Qt::LeftButton); }

    struct Prompt {
        std::string text;
        int type;
        int code;
    };
    FakeView view;
    std::vector<Prompt> prompts;
    int answer = IDOK;
};

TEST_F(UpgradeDlgTest, WhileOpenItIsTheUpdateDisplayAndShowsTheFileAndItsTexts)
{
    g_bChinese = 1;
    {
        TestUpgradeDlg dlg(view);
        EXPECT_EQ(g_pUpdateProgress.load(), static_cast<UpdateProgressSink*>(&dlg));
        EXPECT_EQ(g_pUpdateStatus.load(), static_cast<UpdateStatusSink*>(&dlg));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("设备固件更新"));
        EXPECT_EQ(Button(dlg, CUpgradeDlg::IDC_CANCEL)->text(), QStringLiteral("退出"));
        EXPECT_EQ(dlg.size(), QSize(397, 160));
        auto* edit = static_cast<QLineEdit*>(FindCtrl(&dlg, CUpgradeDlg::IDC_EDIT_FILE));
        EXPECT_EQ(edit->text(), QStringLiteral("/images/update.bin"));

        dlg.show();
        Click(dlg, CUpgradeDlg::IDC_BROWSE);
        EXPECT_EQ(edit->text(), QStringLiteral("/images/chosen.bin"));
    }
    EXPECT_EQ(g_pUpdateProgress.load(), nullptr);
    EXPECT_EQ(g_pUpdateStatus.load(), nullptr);
}

// Where a press of each mouse button puts the focus: the file field and the
// push buttons take it on their left press only; the tip text, the bar and
// the dialog itself on none.
TEST_F(UpgradeDlgTest, APressFocusesTheFieldAndTheButtonsOnTheirLeftPressOnly)
{
    TestUpgradeDlg dlg(view);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    const struct {
        const char* name;
        int id;
        bool focusedByLeft;
    } cases[] = {
        {"file field", CUpgradeDlg::IDC_EDIT_FILE, true}, {"browse", CUpgradeDlg::IDC_BROWSE, true},
        {"update", CUpgradeDlg::IDC_UPDATE, true},        {"quit", CUpgradeDlg::IDC_CANCEL, true},
        {"tip text", CUpgradeDlg::IDC_STATIC_TIP, false}, {"bar", CUpgradeDlg::IDC_PROGRESS, false},
        {"the dialog", 0, false},
    };
    for (const auto& c : cases) {
        QWidget* control = c.id ? FindCtrl(&dlg, c.id) : &dlg;
        ASSERT_TRUE(control) << c.name;
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            const bool focused = b == Qt::LeftButton && c.focusedByLeft;
            EXPECT_EQ(FocusAfterPress(&dlg, control, b, QPoint(3, 3)), focused ? control : &dlg)
                << c.name << ", button " << b;
        }
    }
}

TEST_F(UpgradeDlgTest, UpdateOpensTheOnlyDeviceOffTheWindowThreadThenSetsTheBarAndStartsTheTransfer)
{
    view.usbPaths = {"/dev/hidraw3"};
    TestUpgradeDlg dlg(view);
    dlg.show();
    auto* edit = static_cast<QLineEdit*>(FindCtrl(&dlg, CUpgradeDlg::IDC_EDIT_FILE));
    edit->setText(QStringLiteral("/images/typed.bin"));

    Click(dlg, CUpgradeDlg::IDC_UPDATE);
    EXPECT_EQ(view.loadedFile, "/images/typed.bin") << "the edit's text is the file";
    EXPECT_EQ(g_linkType.load(), LinkType::Usb);
    EXPECT_EQ(view.stops, 2) << "the link is released before the choice and again before the open";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.transfersStarted > 0; }, kPatienceMs));

    EXPECT_EQ(view.Attempts(), std::vector<std::string>{"usb /dev/hidraw3"});
    EXPECT_TRUE(view.OffWindowThread());
    EXPECT_EQ(view.barUpperAtStart, 120) << "the bar's range is set before the worker moves it";
    EXPECT_EQ(dlg.Progress()->GetCurrentPos(), 0);
    EXPECT_EQ(g_statusFlags[SF_FW_POLL_RUNNING], 0);
    EXPECT_TRUE(prompts.empty());
}

TEST_F(UpgradeDlgTest, UpdateDoesNothingWhileThePollOrTheUpdateRuns)
{
    view.usbPaths = {"/dev/hidraw3"};
    for (int flag : {SF_FW_POLL_RUNNING, SF_FIRMWARE_MODE}) {
        SCOPED_TRACE(flag);
        g_statusFlags[flag] = 1;
        TestUpgradeDlg dlg(view);
        g_statusFlags[flag] = 1;   // the dialog's start clears the poll flag
        dlg.show();
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        EXPECT_EQ(view.stops, 0);
        EXPECT_TRUE(view.loadedFile.empty());
        g_statusFlags[flag] = 0;
    }
}

TEST_F(UpgradeDlgTest, WithNoDeviceAndNoNetworkItSaysSoAndOpensNothing)
{
    TestUpgradeDlg dlg(view);
    dlg.show();
    Click(dlg, CUpgradeDlg::IDC_UPDATE);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "No connection can be opened");
    EXPECT_EQ(prompts[0].code, PROMPT_TIMED);
    EXPECT_EQ(view.loadedFile, "/images/update.bin") << "the file is checked first";
    EXPECT_EQ(view.stops, 1) << "the current link was released all the same";
    EXPECT_TRUE(view.Attempts().empty());
    EXPECT_EQ(g_statusFlags[SF_FW_POLL_RUNNING], 0);
}

// A file that will not load ends Update before anything else: the link is
// not released, no link is chosen or opened.
TEST_F(UpgradeDlgTest, AFileThatWillNotLoadIsRefusedBeforeTheLinkIsReleased)
{
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        bool reachable;
    };
    const Case cases[] = {
        {"nothing to open", {}, false},
        {"one device", {"/dev/a"}, false},
        {"the network", {}, true},
        {"two devices and the network", {"/dev/a", "/dev/b"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeView host;
        host.usbPaths = c.paths;
        host.reachable = c.reachable;
        host.loads = false;
        TestUpgradeDlg dlg(host);
        dlg.pick = QStringLiteral("USB1");
        dlg.show();
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        EXPECT_EQ(host.loadedFile, "/images/update.bin");
        EXPECT_EQ(host.stops, 0);
        EXPECT_TRUE(dlg.shown.isEmpty()) << "no link menu";
        EXPECT_TRUE(prompts.empty()) << "the loader alone tells the user";
        EXPECT_EQ(g_statusFlags[SF_FW_POLL_RUNNING], 0);
        EXPECT_EQ(g_linkType.load(), LinkType::None);
        EXPECT_TRUE(host.Attempts().empty());
    }
}

TEST_F(UpgradeDlgTest, TheLinkMenuOffersTheDevicesAndTheDeviceAddressAndOpensTheChoice)
{
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        bool reachable;
        QStringList offered;
        QString pick;
        std::string opened;
        LinkType linkType;
    };
    const QString address = QString::fromUtf8(DEFAULT_DEVICE_IP);
    const Case cases[] = {
        {"one device and the network", {"/dev/a"}, true, {"USB", address}, address, "network", LinkType::Network},
        {"one device and the network, USB chosen", {"/dev/a"}, true, {"USB", address}, "USB", "usb /dev/a",
         LinkType::Usb},
        {"three devices", {"/dev/a", "/dev/b", "/dev/c"}, false, {"USB1", "USB2", "USB3"}, "USB2", "usb /dev/b",
         LinkType::Usb},
        {"two devices and the network", {"/dev/a", "/dev/b"}, true, {"USB1", "USB2", address}, "USB1", "usb /dev/a",
         LinkType::Usb},
        {"the network alone", {}, true, {}, {}, "network", LinkType::Network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeView host;
        host.usbPaths = c.paths;
        host.reachable = c.reachable;
        TestUpgradeDlg dlg(host);
        dlg.pick = c.pick;
        dlg.show();
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        EXPECT_EQ(dlg.shown, c.offered);
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.transfersStarted > 0; }, kPatienceMs));
        EXPECT_EQ(host.Attempts(), std::vector<std::string>{c.opened});
        EXPECT_EQ(g_linkType.load(), c.linkType);
    }
}

// The tip tells the failure in the language the dialog speaks.
TEST_F(UpgradeDlgTest, TheTwentyFirstFailedAttemptShowsTheFailureAndTheUpdateCanBeStartedAgain)
{
    const struct {
        int chinese;
        const char* tip;
    } cases[] = {{0, "The firmware update failed"}, {1, "固件更新失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        g_bChinese = c.chinese;
        FakeView host;
        host.usbPaths = {"/dev/a"};
        host.opens = 0;
        TestUpgradeDlg dlg(host, nullptr, 1ms);
        dlg.show();
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        EXPECT_EQ(g_statusFlags[SF_FW_POLL_RUNNING], 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.Tip()->text().isEmpty(); }, kPatienceMs));

        EXPECT_EQ(dlg.Tip()->text(), QString::fromUtf8(c.tip));
        std::vector<std::string> expected{"usb /dev/a"};
        expected.insert(expected.end(), CUpData_Thread::QUIET_ATTEMPTS, "quiet");
        expected.push_back("last");
        EXPECT_EQ(host.Attempts(), expected);
        EXPECT_EQ(host.transfersStarted, 0);
        EXPECT_EQ(g_statusFlags[SF_FW_POLL_RUNNING], 0);
        EXPECT_EQ(g_linkType.load(), LinkType::None) << "no link came of it";

        host.opens = 1;
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.transfersStarted == 1; }, kPatienceMs));
    }
}

TEST_F(UpgradeDlgTest, CancelDuringTheUpdateAsksAndOnlyYesAbortsIt)
{
    struct Case {
        const char* what;
        bool closeBox;
    };
    for (const Case& c : {Case{"Cancel button", false}, Case{"close box", true}}) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        FakeView host;
        TestUpgradeDlg dlg(host);
        dlg.show();
        g_statusFlags[SF_FIRMWARE_MODE] = 1;
        auto cancel = [&] {
            if (c.closeBox)
                dlg.close();
            else
                Click(dlg, CUpgradeDlg::IDC_CANCEL);
        };

        answer = IDNO;
        cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.size() == 1; }, kPatienceMs));
        EXPECT_EQ(prompts[0].text,
                  "Update is not completed, will be forced to exit the damaged equipment, whether to exit?");
        EXPECT_EQ(prompts[0].type, MB_YESNO);
        EXPECT_EQ(prompts[0].code, WARNING_CAPTION_CN);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(host.cancels, 0);

        answer = IDYES;
        cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, kPatienceMs));
        EXPECT_EQ(host.cancels, 1);
        EXPECT_EQ(host.pausedDuringCancel, 1) << "the worker's waits end before the link goes";
        EXPECT_EQ(g_bLinkPaused, 0);
        EXPECT_EQ(g_pUpdateStatus.load(), nullptr);
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
    }
}

// The update goes on while the question is open. Yes ends one still running
// as a failure; one that finished meanwhile has told the user so, and Yes
// only closes the dialog.
TEST_F(UpgradeDlgTest, YesToTheQuitQuestionLooksAtTheUpdateAsItStandsOnceAnswered)
{
    struct Case {
        const char* what;
        bool finishesUnderTheQuestion;
        std::vector<std::string> told;
        int cancels;
    };
    const Case cases[] = {
        {"finished while the question was open", true, {"Update successfully"}, 0},
        {"still running when Yes came", false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeView host;
        TestUpgradeDlg dlg(host);
        dlg.show();
        g_statusFlags[SF_FIRMWARE_MODE] = 1;
        std::vector<std::string> told;
        InstallPrompt([&](const std::string& text, int, int) {
            if (text.rfind("Update is not completed", 0) != 0) {
                told.push_back(text);
                return IDOK;
            }
            // The update's end arrives while the question waits for its answer.
            if (c.finishesUnderTheQuestion) {
                g_statusFlags[SF_FIRMWARE_MODE] = 0;
                ShowPrompt("Update successfully", MB_OK, PROMPT_TIMED);
            }
            return IDYES;
        });

        Click(dlg, CUpgradeDlg::IDC_CANCEL);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, kPatienceMs));
        EXPECT_EQ(host.cancels, c.cancels) << "aborted, with its failure message";
        EXPECT_EQ(told, c.told);
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
    }
}

// Quit while the poll runs gives up what the update's attempts left, the
// link type with it; before any update it leaves the link alone.
TEST_F(UpgradeDlgTest, CancelOutsideTheUpdateClosesAtOnceStopsThePollAndGivesItsLinkUp)
{
    {
        TestUpgradeDlg dlg(view);
        dlg.show();
        Click(dlg, CUpgradeDlg::IDC_CANCEL);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(view.Attempts().empty());
    }
    view.usbPaths = {"/dev/a"};
    view.opens = 0;
    TestUpgradeDlg dlg(view, nullptr, 1h);
    dlg.show();
    Click(dlg, CUpgradeDlg::IDC_UPDATE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.Attempts().empty(); }, kPatienceMs));

    Click(dlg, CUpgradeDlg::IDC_CANCEL);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(view.cancels, 0);
    EXPECT_EQ(g_statusFlags[SF_FW_POLL_RUNNING], 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !CUpData_Thread::IsAttemptRunning(); }, kPatienceMs));
    EXPECT_EQ(view.Attempts(), (std::vector<std::string>{"usb /dev/a", "discard"}));
}

// The window never waits for the poll: Quit while a connection attempt runs
// closes the dialog at once, the attempt runs to its end on its own, and the
// device it opened late is closed again, told to nobody. Until then a new
// dialog's Update leaves the link to it.
TEST_F(UpgradeDlgTest, QuitDuringAConnectionAttemptLeavesTheWindowAnsweringAndTheLateDeviceIsClosedAgain)
{
    view.reachable = true;
    view.HoldOpens(true);
    {
        TestUpgradeDlg dlg(view);
        dlg.show();
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.OpenUnderWay(); }, kPatienceMs));
        Click(dlg, CUpgradeDlg::IDC_CANCEL);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_TRUE(view.OpenUnderWay()) << "the dialog went while its attempt still ran";
    EXPECT_TRUE(CUpData_Thread::IsAttemptRunning());
    {
        FakeView other;
        other.reachable = true;
        TestUpgradeDlg dlg(other);
        dlg.show();
        Click(dlg, CUpgradeDlg::IDC_UPDATE);
        EXPECT_EQ(other.stops, 0);
        EXPECT_TRUE(other.loadedFile.empty());
    }

    view.HoldOpens(false);   // the device opens, after all
    ASSERT_TRUE(QTest::qWaitFor([&] { return !CUpData_Thread::IsAttemptRunning(); }, kPatienceMs));
    EXPECT_EQ(view.Attempts(), (std::vector<std::string>{"network", "discard"}));
    EXPECT_EQ(view.transfersStarted, 0);
}

TEST_F(UpgradeDlgTest, TheUpdateBarShowsItsPercentageOverTheRampUntilItIsSwitchedOff)
{
    TestUpgradeDlg dlg(view);
    dlg.show();
    CGradientProgressCtrl* bar = dlg.Progress();
    bar->SetRange(0, 200);
    const auto shownText = [&]() -> ProgressPercentText* {
        for (QObject* child : bar->children())
            if (auto* text = dynamic_cast<ProgressPercentText*>(child); text && text->isVisible())
                return text;
        return nullptr;
    };
    ASSERT_NE(shownText(), nullptr) << "switched on when the dialog starts";

    const struct {
        int pos;
        const char* text;
    } cases[] = {{0, "0%"}, {50, "25%"}, {199, "99%"}, {200, "100%"}, {500, "100%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        dlg.SetPos(c.pos);
        QTest::qWait(1);   // the bar takes its position by a posted message
        ASSERT_NE(shownText(), nullptr);
        EXPECT_EQ(shownText()->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(shownText()->geometry(), bar->rect());
        const QImage withText = bar->grab().toImage();
        dlg.SetShowPercent(false);
        EXPECT_EQ(shownText(), nullptr);
        EXPECT_NE(bar->grab().toImage(), withText) << "the figure is drawn over the ramp";
        dlg.SetShowPercent(true);
    }
}

// The bar paints when its ramp moves; the figure over it is painted whenever
// it changes, though the ramp stays where it was.
TEST_F(UpgradeDlgTest, TheUpdateBarsPercentageIsPaintedWhenItChangesWithinOnePixelOfTheRamp)
{
    TestUpgradeDlg dlg(view);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CGradientProgressCtrl* bar = dlg.Progress();
    bar->resize(250, bar->height());   // 1 % of it ends halfway through a pixel
    bar->SetRange(0, 100000);
    dlg.SetPos(999);
    QTest::qWait(1);   // the bar takes its position by a posted message
    auto* figure = bar->findChild<ProgressPercentText*>();
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->Text(), QStringLiteral("0%"));
    const QRect ramp = bar->RampRect();
    int figurePaints = 0;
    EventCounter countFigurePaints(figure, QEvent::Paint, figurePaints);

    std::thread([&dlg] { dlg.SetPos(1000); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return figurePaints > 0; }, kPatienceMs));
    EXPECT_EQ(bar->RampRect(), ramp);
    EXPECT_EQ(figure->Text(), QStringLiteral("1%"));
}

// The figure stands at the bar's centre: on the empty bar, on the ramp, or
// across the fill's edge. Its pixels are those the text changes; each is held
// against the bar's own pixel under it, and on each side of the edge the
// text's colour (its strongest pixel) reads at 4.5:1.
TEST_F(UpgradeDlgTest, TheUpdateBarsPercentageReadsOnBothSidesOfTheFill)
{
    TestUpgradeDlg dlg(view);
    dlg.show();
    CGradientProgressCtrl* bar = dlg.Progress();
    bar->SetRange(0, 120);
    const auto picture = [&](bool figure) {
        dlg.SetShowPercent(figure);
        return bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage emptyBar = picture(false);
    const QRgb empty = emptyBar.pixel(emptyBar.rect().center());
    // Each case: the position, whether the figure stands on the empty bar and
    // on the ramp.
    const struct {
        int pos;
        bool onEmpty;
        bool onRamp;
    } cases[] = {{0, true, false}, {57, true, true}, {60, true, true}, {63, true, true}, {120, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        dlg.SetPos(c.pos);
        QTest::qWait(1);   // the bar takes its position by a posted message
        const QImage bare = picture(false);
        const QImage shown = picture(true);
        double onEmpty = 0;
        double onRamp = 0;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x) {
                const QRgb under = bare.pixel(x, y);
                if (shown.pixel(x, y) == under)
                    continue;
                double& side = under == empty ? onEmpty : onRamp;
                side = std::max(side, readability::Contrast(shown.pixel(x, y), under));
            }
        if (c.onEmpty) {
            EXPECT_GE(onEmpty, readability::kReadable);
        } else {
            EXPECT_EQ(onEmpty, 0.0);
        }
        if (c.onRamp) {
            EXPECT_GE(onRamp, readability::kReadable);
        } else {
            EXPECT_EQ(onRamp, 0.0);
        }
    }
}

// The parser sets the tip for every reply of the data, from the worker: the
// window is handed a text only when it changes, and shows the last one.
TEST_F(UpgradeDlgTest, TheWorkersTipTextReachesTheWindowOnlyWhenItChanges)
{
    TestUpgradeDlg dlg(view);
    dlg.show();
    // What the worker hands the window for the tip: a call queued for the label.
    int handed = 0;
    EventCounter countHanded(dlg.Tip(), QEvent::MetaCall, handed);

    std::thread worker([&dlg] {
        for (int reply = 0; reply < 100; ++reply)
            dlg.SetText("Programming Do not interrupt");
        dlg.SetText("Update successfully");
    });
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Tip()->text() == QStringLiteral("Update successfully"); },
                                kPatienceMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(handed, 2);
}

TEST_F(UpgradeDlgTest, GalleryPictures)
{
    const QString dir = QStringLiteral(GALLERY_DIR "/windows");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        TestUpgradeDlg dlg(view);
        dlg.show();
        dlg.Progress()->SetRange(0, 120);
        dlg.SetPos(45);
        dlg.SetText(Tr("数据传输中 请勿中断", "Programming Do not interrupt"));
        QTest::qWait(1);   // the bar takes its position by a posted message
        EXPECT_TRUE(dlg.grab().save(dir + (chinese ? "/upgrade_cn.png" : "/upgrade_en.png")));
    }
}

} // namespace
