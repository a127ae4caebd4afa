// The view's send entry points on its windows (the transfer window and the
// window it holds, the file choice, the failure message; the frames
// themselves are the sequences' own tests in tests/link), and the whole road
// over TCP against the device emulator: start-up connect, version,
// information read, a bulk read of all presets, a PC preset file load that
// clicks cannot cut and a store-as-preset.
#include "QMX540View.h"

#include "DeviceLink.h"
#include "HidDevice.h"

#include "ByteOrder.h"
#include "DataDefine.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "FileBytes.h"
#include "FileCommands.h"
#include "FrameBuilder.h"
#include "GradientProgressCtrl.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "OutputMap.h"
#include "QMX540Doc.h"
#include "ShellTestSupport.h"
#include "StandInHid.h"
#include "Sync.h"
#include "TestReset.h"
#include "TextFields.h"
#include "Units.h"
#include "UpgradeDlg.h"
#include "ViewCommands.h"
#include "ViewGlobals.h"
#include "ViewTestSupport.h"
#include "WindowEnable.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <cstring>
#include <functional>

namespace {

using namespace std::chrono_literals;
using devsim::Bytes;

// The view with the file commands answered by the test.
class TestView : public CQMX540View {
public:
    using CQMX540View::CQMX540View;
    bool OnChooseAllPresetsFile() override
    {
        queuedWhenAsked.push_back(DeviceLink().m_ktvCommand.GetCount());
        return chooseFile;
    }
    int SaveAllPresetsFile() override
    {
        ++saves;
        return 1;
    }
    // A menu opened is counted and closed without a choice.
    QAction* RunPopupMenu(QMenu&, const QPoint&) override
    {
        ++menusShown;
        return nullptr;
    }

    bool chooseFile = true;
    std::vector<int> queuedWhenAsked;
    int saves = 0;
    int menusShown = 0;
};

class TransferViewTest : public viewtest::ViewTest<TestView> {
protected:
    int Range() const { return g_pDisplayDlg->Progress()->GetRangeUpper(); }
    // A click on a control of the shown view as the window system brings it:
    // a modal dialog or a disabled view stops it as it stops a person's.
    static void ClickAsTheUser(QWidget* control)
    {
        QWidget* window = control->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(window, control->rect().center()));
    }
};

// --- The sequences on the view's windows -----------------------------------------------

class ViewSequences : public TransferViewTest {
protected:
    void SetUp() override
    {
        TransferViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView());
        g_linkType = LinkType::Usb;
        view->DeviceLink().m_bConnected = 1;
    }
};

TEST_F(ViewSequences, AReadOfAllPresetsAsksTheViewForTheFileShowsItsRangeAndSavesWhenDone)
{
    view->ReadAllPresets();
    EXPECT_EQ(view->queuedWhenAsked, std::vector<int>{0});
    EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), 96);
    EXPECT_EQ(Range(), 96);
    EXPECT_TRUE(g_pDisplayDlg->isVisible());
    EXPECT_FALSE(IsWindowEnabled(view.get()));

    // The read ends with the file written and the transfer over.
    view->Post(WM_ALLPRESETS_RECEIVED, PRESET_COUNT, 0);
    Deliver();
    EXPECT_EQ(view->saves, 1);
    EXPECT_EQ(g_bTransferActive, 0);
}

// While its transfer window shows, a transfer holds the window it runs from:
// the machine-preset dialog for the device's presets, else the main view,
// where a click would cut the transfer or start a second one.
TEST_F(ViewSequences, EveryTransferHoldsTheMainViewOrTheMachinePresetDialogItRunsFrom)
{
    struct Transfer {
        const char* name;
        bool fromPresetDialog;
        std::function<void()> start;
    };
    const Transfer transfers[] = {
        {"the read after the version", false,
         [this] {
             view->RequestDeviceInfo(true);
             view->ReadCurrentData(0);
         }},
        {"a PC preset file's send", false, [this] { view->SendCurrentAsPreset(0, false); }},
        {"the lock's reset", false, [this] { view->SendCurrentAsPreset(0, true); }},
        {"an all-presets file's send", false, [this] { view->SendAllPresets(); }},
        {"Save All Presets' read", false, [this] { view->ReadAllPresets(); }},
        {"a machine preset's load", true, [this] { view->ReadCurrentData(2); }},
        {"a machine preset's save", true, [this] { view->SendCurrentAsPreset(2, true); }},
    };
    for (const Transfer& transfer : transfers) {
        SCOPED_TRACE(transfer.name);
        QWidget presetDialog;
        g_pProgramDlg = transfer.fromPresetDialog ? &presetDialog : nullptr;
        transfer.start();
        EXPECT_TRUE(g_pDisplayDlg->isVisible());
        EXPECT_EQ(IsWindowEnabled(view.get()), transfer.fromPresetDialog);
        EXPECT_EQ(IsWindowEnabled(&presetDialog), !transfer.fromPresetDialog);

        g_bTransferActive = 0;
        ASSERT_TRUE(viewtest::WaitFor([] { return !g_pDisplayDlg->isVisible(); }));
        EXPECT_TRUE(IsWindowEnabled(view.get()));
        EXPECT_TRUE(IsWindowEnabled(&presetDialog));
        g_pProgramDlg = nullptr;
        view->DeviceLink().m_ktvCommand.ClearQueue();
    }
}

// A firmware update runs in its own modal dialog with its own bar: the main
// view and its menus take no click meanwhile either.
TEST_F(ViewSequences, TheFirmwareUpdateDialogHoldsTheMainViewAndItsMenus)
{
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    bool menuShown = true;
    bool connected = false;
    shelltest::AnswerNextModal<CUpgradeDlg>([&](QDialog& dialog) {
        ClickAsTheUser(FindCtrl(view.get(), CQMX540View::IDC_PRESET_MENU));
        ClickAsTheUser(view->ConnectButton());
        menuShown = view->menusShown != 0;
        connected = view->IsConnected();
        dialog.reject();
    });
    view->Commands().OnMenuCommand(CQMX540View::ID_FIRMWARE_UPDATE);
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(connected);
}

TEST_F(ViewSequences, AWifiResetRunsTheTransferWindowsOwnBar)
{
    view->SendSystemCommand(SYS_WIFI_RESET, 0);
    EXPECT_EQ(g_bTransferActive, 1);
    EXPECT_TRUE(g_pDisplayDlg->isVisible());
}

TEST_F(ViewSequences, WithoutALinkTheTransfersThatNeedOneNameTheLinkTypeInTheirMessage)
{
    struct LinkCase {
        LinkType type;
        const char* text;
    };
    const LinkCase links[] = {
        {LinkType::None, nullptr},
        {LinkType::Usb, viewtest::kUsbFailureChinese},
        {LinkType::Network, "连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!"},
    };
    view->DeviceLink().m_bConnected = 0;
    g_bChinese = 1;
    for (const LinkCase& link : links) {
        SCOPED_TRACE(static_cast<int>(link.type));
        g_linkType = link.type;
        boxes.Clear();
        view->ReadCurrentData(2);
        EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), 0);
        EXPECT_EQ(boxes.Texts(), link.text ? QStringList{QString::fromUtf8(link.text)} : QStringList{});
    }
}

// --- Over TCP against the emulator ----------------------------------------------------

constexpr int kPatienceMs = 20000;

bool WaitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kPatienceMs);
}

Bytes Region(const uint8_t* image, int offset, int size)
{
    return Bytes(image + offset, image + offset + size);
}

Bytes Region(const Bytes& image, int offset, int size)
{
    return Bytes(image.begin() + offset, image.begin() + offset + size);
}

// Every channel block the bulk transfers carry: (offset, size).
std::vector<std::pair<int, int>> ChannelBlocks()
{
    std::vector<std::pair<int, int>> blocks;
    for (int k = 0; k < MUSIC_COUNT; ++k)
        blocks.emplace_back(MusicOffset(k), MUSIC_SIZE);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        blocks.emplace_back(OutputOffset(k), OUTPUT_SIZE);
    return blocks;
}

// The start-up finds no USB device; the poll finds the emulator, the view
// connects, the version is accepted and the device's data read (StartUp
// with StartLink::Tcp).
class ViewOverTcp : public TransferViewTest {
protected:
    void SetUp() override
    {
        TransferViewTest::SetUp();
        // Each preset of the emulator distinct in every block. Uniform bytes
        // keep every crossover a valid one, so nothing corrects them on arrival.
        for (int p = 0; p <= PRESET_COUNT; ++p) {
            int fill = 0x21 + 7 * p;
            for (const auto& [offset, size] : ChannelBlocks())
                sim.SetImageBytes(p, offset, Bytes(size, static_cast<uint8_t>(fill++)));
        }
        // The status the emulator reports agrees with its input and master
        // blocks, as a device's does: a report that lands after a transfer
        // then cannot move the master byte away from what the device holds.
        const Bytes input = sim.System(SYS_SOURCE_SET);
        Bytes status(DEVICE_STATUS_COUNT, 0);
        std::copy(input.begin(), input.end(), status.begin());
        status[14] = sim.System(SYS_SYSTEM_DATA)[SYS_MASTER_ENABLE];
        sim.SetSystem(SYS_STATUS, status);
        MakeView();
    }
    // On a document connected to the emulator: a PC preset file saved from
    // the view, the device then holding other data and answering slowly,
    // and the file's load started and under way. Returns the file's image.
    Bytes StartASlowPresetFileLoad(const QTemporaryDir& dir)
    {
        const std::string file = (dir.path() + QStringLiteral("/club.qvas")).toStdString();
        view->Files()->SetChooser([file](FileCommands::Kind, bool, const std::string&) { return std::optional(file); });
        EXPECT_EQ(view->SavePresetFile(), 1);
        const std::optional<std::vector<uint8_t>> saved = ReadFileBytes(file, PRESET_FILE_SIZE);
        if (!saved || saved->size() != PRESET_FILE_SIZE) {
            ADD_FAILURE() << "the file was not saved";
            return {};
        }
        for (const auto& [offset, size] : ChannelBlocks())
            sim.SetImageBytes(0, offset, Bytes(size, 0x5A));
        sim.SetDelay(40ms);
        const size_t before = sim.ReceivedFrames().size();
        view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_PRESET_FILE);
        EXPECT_TRUE(WaitFor([&] { return sim.ReceivedFrames().size() >= before + 3; }));
        EXPECT_EQ(g_bTransferActive, 1);
        EXPECT_TRUE(g_pDisplayDlg->isVisible());
        return Bytes(saved->end() - IMAGE_SIZE, saved->end());
    }
    // The load has run to its end: every block of the file is on the
    // device, and its master is on again.
    void ExpectTheWholeFileOnTheDevice(const Bytes& fileImage)
    {
        ASSERT_TRUE(WaitForQuiet());
        ASSERT_TRUE(view->IsConnected());
        ASSERT_TRUE(WaitFor([&] { return Region(sim.System(SYS_SYSTEM_DATA), 0, 8) == Bytes(g_sysMaster, g_sysMaster + 8); }));
        EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], 1);
        const Bytes device = sim.Image(0);
        for (const auto& [offset, size] : ChannelBlocks())
            EXPECT_EQ(Region(device, offset, size), Region(fileImage, offset, size)) << offset;
        EXPECT_TRUE(boxes.Texts().isEmpty());
    }
};

// A close of a window as the window manager or a taskbar asks for it.
void CloseFromOutside(QWidget& window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Delivered as the window system delivers it (sendEvent would make it
    // the program's own).
    QCoreApplication::instance()->notify(window.windowHandle(), &close);
}

TEST_F(ViewOverTcp, StartUpConnectsChecksTheVersionAndStoresEveryBlockOfTheInformationRead)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    EXPECT_TRUE(boxes.Texts().isEmpty());

    CommandLock lock(g_csCommand);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_deviceVersion), VERSION_TEXT_SIZE), "MPQV-CV1.00");
    const Bytes current = sim.Image(0);
    for (const auto& [offset, size] : ChannelBlocks())
        EXPECT_EQ(Region(g_curPresetImage, offset, size), Region(current, offset, size)) << offset;
    for (int p = 1; p <= PRESET_COUNT; ++p)
        EXPECT_EQ(FixedToCString(PresetImage(p) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE), "Preset " + std::to_string(p));
    EXPECT_EQ(Bytes(g_sysInput, g_sysInput + 8), sim.System(SYS_SOURCE_SET));
    EXPECT_EQ(Bytes(g_sysMaster, g_sysMaster + 8), sim.System(SYS_SYSTEM_DATA));
    EXPECT_EQ(Bytes(g_sysOutputMap, g_sysOutputMap + 8), sim.System(SYS_SPK_TYPE_A));
    EXPECT_EQ(Bytes(g_sysOutputMap + 8, g_sysOutputMap + 16), sim.System(SYS_SPK_TYPE_B));
    EXPECT_EQ(g_curPresetNo, sim.System(SYS_CUR_PRESET)[0]);
}

// The connect button's look follows the link, not whether edits are sent:
// a language switch in the middle of a read keeps the connected look.
TEST_F(ViewOverTcp, ALanguageSwitchKeepsTheConnectedLookWhileEditsAreNotSent)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    const int connectedLook = view->ConnectButton()->CurrentBitmapId();
    g_editFlag = 0;
    view->SetLanguage(true);
    view->SetLanguage(true);
    EXPECT_EQ(view->ConnectButton()->CurrentBitmapId(), connectedLook);
}

// The main view connected to the emulator, for a person to look at.
TEST_F(ViewOverTcp, GalleryMainViewConnectedInBothLanguages)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    // The transfer window gives the view back once its last tick has run.
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(view.get()); }));
    const QString dir = QStringLiteral(GALLERY_DIR "/main");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        view->SetLanguage(false);
        // The buttons take their new pictures' sizes at their first drawing,
        // as when the view paints after the switch; the picture is the second.
        view->grab();
        EXPECT_TRUE(view->grab().save(dir + (chinese ? "/main_view_connected_cn.png" : "/main_view_connected_en.png")));
    }
}

TEST_F(ViewOverTcp, ABulkReadOfAllSixPresetsFillsTheStoreWithTheDevicesPresets)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    view->ReadAllPresets();
    ASSERT_TRUE(WaitFor([&] { return view->saves == 1 && g_bTransferActive == 0; }));

    CommandLock lock(g_csCommand);
    for (int p = 1; p <= PRESET_COUNT; ++p) {
        const Bytes device = sim.Image(p);
        for (const auto& [offset, size] : ChannelBlocks())
            EXPECT_EQ(Region(PresetImage(p), offset, size), Region(device, offset, size)) << p << " " << offset;
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// With a slow device, a click on Disconnect and on the Presets button while
// a PC preset file is being sent does nothing: the load runs to its end,
// every block of the file reaches the device, the master is on again, and
// no second load starts. Once the transfer has ended the view takes clicks.
TEST_F(ViewOverTcp, DuringASlowPresetFileLoadAClickOnDisconnectOrPresetsDoesNothing)
{
    MakeView(On::Document);
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Bytes fileImage = StartASlowPresetFileLoad(dir);
    ASSERT_FALSE(fileImage.empty());
    QWidget* presetsButton = FindCtrl(view.get(), CQMX540View::IDC_PRESET_MENU);
    ClickAsTheUser(view->ConnectButton());
    ClickAsTheUser(presetsButton);
    EXPECT_EQ(view->menusShown, 0);

    ASSERT_NO_FATAL_FAILURE(ExpectTheWholeFileOnTheDevice(fileImage));
    ASSERT_NO_FATAL_FAILURE(WaitForViewGivenBack());
    ClickAsTheUser(presetsButton);
    EXPECT_EQ(view->menusShown, 1);
}

// The main window closed from outside (the window manager's close, Alt+F4,
// a taskbar) while a PC preset file is being sent stays open and the load
// runs to its end; once the transfer is over such a close closes it.
TEST_F(ViewOverTcp, DuringASlowPresetFileLoadACloseOfTheMainWindowFromOutsideIsRefused)
{
    MakeView(On::Document);
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    QMainWindow frame;
    ShowInFrame(frame);
    // The view goes back to its fixture before the frame goes.
    const auto leaveFrame = qScopeGuard([this] { view->setParent(nullptr); });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Bytes fileImage = StartASlowPresetFileLoad(dir);
    ASSERT_FALSE(fileImage.empty());
    CloseFromOutside(frame);
    EXPECT_TRUE(frame.isVisible());

    ASSERT_NO_FATAL_FAILURE(ExpectTheWholeFileOnTheDevice(fileImage));
    EXPECT_TRUE(frame.isVisible());
    ASSERT_NO_FATAL_FAILURE(WaitForViewGivenBack());
    CloseFromOutside(frame);
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(ViewOverTcp, AStoreAsPresetLandsInTheDevicesPreset)
{
    ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    {
        CommandLock lock(g_csCommand);
        for (const auto& [offset, size] : ChannelBlocks())
            std::fill_n(g_curPresetImage + offset, size, static_cast<uint8_t>(0x60 + offset % 13));
        CStringToFixed(PresetImage(4) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Stage left");
    }
    view->SendCurrentAsPreset(4, false);
    ASSERT_TRUE(WaitFor([&] { return g_bTransferActive == 0 && view->DeviceLink().m_ktvCommand.GetCount() <= 1; }));
    ASSERT_TRUE(WaitFor([&] { return Region(sim.System(SYS_SYSTEM_DATA), 0, 8) ==
                                     Bytes(g_sysMaster, g_sysMaster + 8); }));

    const Bytes device = sim.Image(4);
    CommandLock lock(g_csCommand);
    for (const auto& [offset, size] : ChannelBlocks())
        EXPECT_EQ(Region(device, offset, size), Region(g_curPresetImage, offset, size)) << offset;
    EXPECT_EQ(FixedToCString(device.data() + PRESET_NAME_OFFSET, PRESET_NAME_SIZE), "Stage left");
    EXPECT_TRUE(view->IsConnected());
}

} // namespace
