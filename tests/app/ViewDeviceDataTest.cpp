// What the main view makes of the data the device sends: the speaker
// positions (duplicates removed and the correction written back), the input
// status, the preset-name notice; and USB devices coming and going. The
// device is the emulator behind a stand-in USB device.
#include "QMX540View.h"

#include "DeviceLink.h"

#include "BitButton.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "DeviceSim.h"
#include "Drawing.h"
#include "Firmware.h"
#include "FrameRequest.h"
#include "GainDlg.h"
#include "InputRoute.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MixInPutCom.h"
#include "MsgBox.h"
#include "OutRoute_Dlg.h"
#include "OutputMap.h"
#include "Prompt.h"
#include "SpeakerGroups.h"
#include "StandInHid.h"
#include "Sync.h"
#include "TestReset.h"
#include "TextFields.h"
#include "TransferProgress.h"
#include "ViewTestSupport.h"
#include "ViewGlobals.h"
#include "WindowEvent.h"
#include "XPButton.h"
#include "controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <array>
#include <cstring>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using devsim::Bytes;
using devsim::DeviceSim;
using devsim::Frame;
using viewtest::WaitFor;
using Positions = std::array<int, MAP_OUTPUTS>;

// Takes a snapshot of the view's map position for each of the MAP_OUTPUTS outputs, read through
// MapPosition under g_csCommand so the link's thread cannot change them mid-copy.
Positions MapPositions()
{
    CommandLock lock(g_csCommand);
    Positions p{};
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        p[k] = MapPosition(k);
    return p;
}

// Copies g_sysOutputMap, the bytes as received. Tests compare this with MapPositions to see
// whether a correction made to the map was also copied back into the received bytes.
Positions SystemPositions()
{
    CommandLock lock(g_csCommand);
    Positions p{};
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        p[k] = g_sysOutputMap[k];
    return p;
}

// Picks out the write frames the emulator received for the system block on one channel. Tests
// count them to show that a correction went to the device exactly once.
std::vector<Frame> SystemWrites(const DeviceSim& sim, int subType)
{
    std::vector<Frame> writes;
    for (const Frame& f : sim.ReceivedFrames())
        if (f.command == devsim::kWrite && f.block == devsim::kSystemBlock && f.channel == subType)
            writes.push_back(f);
    return writes;
}

class ViewDeviceData : public viewtest::ViewTest<> {
protected:
    // The message-box service is installed before StartView so that boxes shown while the view
    // starts are also captured. ASSERT_NO_FATAL_FAILURE stops SetUp if the view cannot start.
    void SetUp() override
    {
        ViewTest::SetUp();
        // The model's own messages (a name too long) come through the same box.
        InstallMessageBoxService();
        ASSERT_NO_FATAL_FAILURE(StartView());
    }

    // Deliver drains the posted message at once, so the handler's effects can be checked right
    // after the call.
    void PostAndDeliver(unsigned msg, intptr_t wParam, intptr_t lParam)
    {
        view->Post(msg, wParam, lParam);
        Deliver();
    }
    // Up as far as the view knows, without a worker behind it.
    void PretendConnected()
    {
        // No worker runs, so frames the view produces stay counted in m_ktvCommand instead of
        // being sent. This lets tests check the queue length.
        g_linkType = LinkType::Usb;
        view->DeviceLink().m_bConnected = 1;
    }
    // Read under the lock because the link sets and clears g_strHidPath. It is empty once the link
    // is stopped.
    std::string OpenPath() const
    {
        CommandLock lock(g_csCommand);
        return g_strHidPath;
    }
    void SetReceivedPositions(const Positions& positions)
    {
        // Each value is narrowed to uint8_t, so only 0..255 arrive unchanged; the tests use small
        // values.
        CommandLock lock(g_csCommand);
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            g_sysOutputMap[k] = static_cast<uint8_t>(positions[k]);
    }
};

// --- Speaker positions ------------------------------------------------------------------

TEST_F(ViewDeviceData, RepeatedPositionsFromTheDeviceAreClearedAndTheCorrectionIsWrittenBack)
{
    // Outputs 1 and 3 share 1; output 9 repeats output 2's 7; output 11 holds
    // no position at all.
    sim.SetSystem(SYS_SPK_TYPE_A, {1, 7, 1, 18, 0, 0, 0, 0});
    // Bytes 0..3 of this second half are outputs 9..12. The 7 repeats output 2, and 40 is the
    // value output 11 must lose.
    sim.SetSystem(SYS_SPK_TYPE_B, {7, 23, 40, 0, 0, 0, 0, 0});
    // The first two bytes give source 3 and mode 1, which the checks for g_curInput and
    // g_inputMode expect.
    sim.SetSystem(SYS_SOURCE_SET, {3, 1, 60, 60, 60, 60, 60, 60});
    // Byte 4 of the master bytes is the mute-all flag, checked as g_sysMaster[4] at the end.
    sim.SetSystem(SYS_SYSTEM_DATA, {60, 0, 55, 0, 1, 1, 0, 0});   // mute-all set
    Bytes status(DEVICE_STATUS_COUNT, 60);
    status[0] = 3;
    sim.SetSystem(SYS_STATUS, status);

    // Connecting reads these blocks from the emulator, so the correction happens as part of the
    // connect.
    ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());

    const Bytes half1 = {1, 7, 0, 18, 0, 0, 0, 0};
    const Bytes half2 = {0, 23, 0, 0, 0, 0, 0, 0};
    // The write-back travels over the link thread, so the emulator's stored halves are polled.
    // Output 3's repeated 1 becomes 0, output 9's repeated 7 becomes 0, and output 11's 40 becomes
    // 0.
    ASSERT_TRUE(WaitFor([&] { return sim.System(SYS_SPK_TYPE_A) == half1 && sim.System(SYS_SPK_TYPE_B) == half2; }));
    // Exactly one write per half: the corrected halves are not sent again.
    EXPECT_EQ(SystemWrites(sim, SYS_SPK_TYPE_A).size(), 1u);
    EXPECT_EQ(SystemWrites(sim, SYS_SPK_TYPE_B).size(), 1u);

    // The first eight values are half1 and the last four are the first four bytes of half2, since
    // only 12 outputs exist.
    const Positions expected = {1, 7, 0, 18, 0, 0, 0, 0, 0, 23, 0, 0};
    EXPECT_EQ(MapPositions(), expected);
    EXPECT_EQ(SystemPositions(), expected);
    // The lock is held for the rest of the test because the remaining checks all read shared
    // globals.
    CommandLock lock(g_csCommand);
    // The map's states follow the corrected positions.
    for (int position : {1, 7, 18, 23})
        EXPECT_EQ(g_outputMap[position], STATE_CHOSEN) << position;
    // The input side as the device reported it: mode 1's table, row of source 3.
    EXPECT_EQ(g_curInput, 3);
    EXPECT_EQ(g_inputMode, 1);
    // The current route row must equal the table row for mode 1 and source 3, matching g_inputMode
    // and g_curInput.
    EXPECT_TRUE(std::equal(g_inputRouteTables.m_currentRow, g_inputRouteTables.m_currentRow + ROUTE_FLAGS,
                           g_inputRouteTables.Row(1, 3)));
    EXPECT_EQ(g_sysMaster[4], 0) << "mute-all is cleared";
}

TEST_F(ViewDeviceData, ThePositionsOfOutputs9To12ChangeOnlyWithTheirOwnFrame)
{
    {
        CommandLock lock(g_csCommand);
        // These are the positions outputs 9..12 held before the new data. The first-half message
        // must leave them as they are.
        const int earlier[4] = {22, 23, 0, 24};
        for (int k = 8; k < MAP_OUTPUTS; ++k)
            MapPosition(k) = static_cast<uint8_t>(earlier[k - 8]);
    }
    // First half: output 3 repeats output 2's 1, and output 4 holds 30. Second half: output 9
    // repeats 1, output 10 repeats output 1's 22, output 11 holds 7, and output 12 holds 30.
    SetReceivedPositions({22, 1, 1, 30, 0, 0, 0, 0, /* 9..12: */ 1, 22, 7, 30});

    // wParam 0 marks the first half's frame. Outputs 3 and 4 are cleared, while the received bytes
    // of outputs 9..12 stay raw.
    PostAndDeliver(WM_OUTMAP_RECEIVED, 0, 0);
    // Output 9 keeps 22 although output 1 now has it: its own frame decides.
    EXPECT_EQ(MapPositions(), (Positions{22, 1, 0, 0, 0, 0, 0, 0, 22, 23, 0, 24}));
    EXPECT_EQ(SystemPositions(), (Positions{22, 1, 0, 0, 0, 0, 0, 0, 1, 22, 7, 30}));

    // wParam 1 handles the second half. Outputs 9 and 10 lose their repeats of outputs 2 and 1,
    // output 12's 30 is cleared, and only the 7 survives.
    PostAndDeliver(WM_OUTMAP_RECEIVED, 1, 0);
    const Positions settled = {22, 1, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0};
    EXPECT_EQ(MapPositions(), settled);
    EXPECT_EQ(SystemPositions(), settled);
    // Without a link the corrections are not sent; the name frame joins the
    // queue, once for each half.
    EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), 2);
    EXPECT_EQ(viewtest::HeadSubType(*view), SYS_PRESET_NAME);
    CommandLock lock(g_csCommand);
    // The model's outputs must carry the same settled positions as the map and the received bytes.
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        EXPECT_EQ(data->GetOut(k).GetOutputMapPosition(), settled[k]) << "output " << k + 1;
}

// The speaker groups the delay edits step together follow the positions at
// once, not only at the next received preset.
TEST_F(ViewDeviceData, TheSpeakerGroupsFollowTheReceivedPositions)
{
    // Outputs 5 and 6 (indices 4 and 5) become the front-left tweeter and woofer. Only those two
    // slots of the group are expected to be filled, and every other slot is -1.
    SetReceivedPositions({0, 0, 0, 0, POS_FL_TWEETER, POS_FL_WOOFER, 0, 0, 0, 0, 0, 0});
    PostAndDeliver(WM_OUTMAP_RECEIVED, 1, 0);
    CommandLock lock(g_csCommand);
    const FrontSpeakerGroup& front = g_speakerGroups.frontLeft;
    for (int k = 0; k < MAP_OUTPUTS; ++k)
        EXPECT_EQ(front.member[k], k == 4 || k == 5 ? k : -1) << "output " << k + 1;
}

TEST_F(ViewDeviceData, TheRecheckQueuesBothPositionFramesOnlyWhenItRemovedARepeatAndKeepsTheLockOnRequest)
{
    // received: positions put in place before the recheck. keepLock: the argument passed.
    // framesQueued and lockAfter: what the queue and the lock flag must show afterwards.
    struct Case {
        Positions received;
        bool keepLock;
        int framesQueued;
        int lockAfter;
    };
    // The first two cases have no repeat, so nothing is queued and only keepLock decides the lock.
    // In the third case, output 12's 3 repeats output 3, so it is cleared and both position frames
    // are queued.
    const Case cases[] = {
        {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 0},
        {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 0, 1},
        {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 3}, true, 2, 1},
    };
    // With the link seen as up, the recheck's frames collect in m_ktvCommand, which each case
    // empties first.
    PretendConnected();
    for (const Case& c : cases) {
        view->DeviceLink().m_ktvCommand.ClearQueue();
        // The lock flag is set before every call, so lockAfter shows whether RecheckOutputMap
        // cleared it.
        g_outputMapLocked = 1;
        SetReceivedPositions(c.received);
        view->RecheckOutputMap(c.keepLock);
        EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), c.framesQueued);
        EXPECT_EQ(g_outputMapLocked, c.lockAfter);
        // Output 12 ends at 0 in every case: it is either 0 already or cleared as the repeat.
        EXPECT_EQ(MapPositions()[11], 0);
    }
}

// --- Tweeter crossovers ----------------------------------------------------------------

// A tweeter output's crossover that arrives out of range is shown in range,
// and the device gets what is shown: the view and the device never disagree.
TEST_F(ViewDeviceData, ATweeterCrossoverBroughtIntoRangeOnArrivalIsWrittenBackToTheDevice)
{
    // Output 1 a front-left tweeter, output 2 full range; both arrive with a
    // 10 Hz high-pass switched off and a 15 Hz low-pass.
    sim.SetSystem(SYS_SPK_TYPE_A, {1, 12, 15, 18, 0, 0, 0, 0});
    // Outputs 1 and 2 get the same out-of-range crossover. Output 1's position 1 makes it a
    // tweeter, and output 2's position 12 does not.
    const Bytes outOfRange = {10, 0, 0, 8, 15, 0, 0, 0};
    for (int output : {0, 1})
        sim.SetImageBytes(0, OutputOffset(output) + OUT_XOVER, outOfRange);

    ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());

    // Slices ITEM_SIZE bytes of the output's crossover from the emulator's image 0.
    // programCrossover slices the same span from g_curPresetImage under the lock.
    auto deviceCrossover = [&](int output) {
        const Bytes image = sim.Image(0);
        return Bytes(image.begin() + OutputOffset(output) + OUT_XOVER,
                     image.begin() + OutputOffset(output) + OUT_XOVER + ITEM_SIZE);
    };
    auto programCrossover = [](int output) {
        CommandLock lock(g_csCommand);
        const uint8_t* at = g_curPresetImage + OutputOffset(output) + OUT_XOVER;
        return Bytes(at, at + ITEM_SIZE);
    };
    // 20 Hz high-pass at 12 dB/oct, 20 kHz low-pass.
    const Bytes inRange = {20, 0, 0, 1, 0x20, 0x4E, 0, 0};
    EXPECT_EQ(programCrossover(0), inRange);
    // The corrected bytes reach the device asynchronously, so the check polls.
    EXPECT_TRUE(WaitFor([&] { return deviceCrossover(0) == inRange; }));
    // The full-range output keeps the out-of-range bytes on both sides, so only a tweeter's
    // crossover is brought into range.
    EXPECT_EQ(programCrossover(1), outOfRange);
    EXPECT_EQ(deviceCrossover(1), outOfRange);
}

// --- Input status ----------------------------------------------------------------------

TEST_F(ViewDeviceData, TheDevicesStatusReportsReachTheInputAndMasterBytes)
{
    Bytes status(DEVICE_STATUS_COUNT, 0);
    status[0] = 3;
    // Levels 12..17 go in bytes 2..7, and byte 14 carries master enable 1 against the 0 in the
    // system data.
    for (int i = 2; i <= 7; ++i)
        status[i] = static_cast<uint8_t>(10 + i);
    status[14] = 1;
    sim.SetSystem(SYS_STATUS, status);
    sim.SetSystem(SYS_SYSTEM_DATA, {60, 0, 55, 0, 0, 1, 0, 0});   // master enable 0

    ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());

    // Byte 0 copies the source and byte 1 stays 0. Bytes 2..7 copy the six levels.
    const std::array<uint8_t, 8> expected = {3, 0, 12, 13, 14, 15, 16, 17};
    ASSERT_TRUE(WaitFor([&] {
        CommandLock lock(g_csCommand);
        return std::equal(expected.begin(), expected.end(), g_sysInput) && g_sysMaster[SYS_MASTER_ENABLE] == 1;
    }));
}

TEST_F(ViewDeviceData, AStatusReportIsIgnoredWhileDisconnectedOrGuardedAndOnlyWhatItCarriesIsApplied)
{
    // source: report byte 0. byteCount: report length passed as lParam. input and masterEnable:
    // expected globals afterwards.
    struct Case {
        const char* what;
        bool connected;
        bool guarded;
        int source;
        int byteCount;
        std::array<uint8_t, 8> input;   // g_sysInput afterwards
        int masterEnable;
    };
    // Before each report: source 1, mode 0, levels 60, master enable 0. The
    // report: the given source, levels 20..25, master enable 1.
    const Case cases[] = {
        {"whole report", true, false, 3, DEVICE_STATUS_COUNT, {3, 0, 20, 21, 22, 23, 24, 25}, 1},
        {"link down", false, false, 3, DEVICE_STATUS_COUNT, {1, 0, 60, 60, 60, 60, 60, 60}, 0},
        {"user's change guarded", true, true, 3, DEVICE_STATUS_COUNT, {1, 0, 60, 60, 60, 60, 60, 60}, 0},
        {"no master enable in it", true, false, 3, 14, {3, 0, 60, 60, 60, 60, 60, 60}, 0},
        {"unknown source type", true, false, 9, DEVICE_STATUS_COUNT, {1, 0, 20, 21, 22, 23, 24, 25}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            CommandLock lock(g_csCommand);
            const uint8_t before[8] = {1, 0, 60, 60, 60, 60, 60, 60};
            std::memcpy(g_sysInput, before, sizeof before);
            g_sysMaster[SYS_MASTER_ENABLE] = 0;
            g_deviceStatus[0] = c.source;
            // 18 + i for i = 2..7 gives the levels 20..25.
            for (int i = 2; i <= 7; ++i)
                g_deviceStatus[i] = 18 + i;
            g_deviceStatus[14] = 1;
        }
        // The connection flag is switched per case to cover the link-down case.
        view->DeviceLink().m_bConnected = c.connected ? 1 : 0;
        if (c.guarded)
            view->StartInputChangeGuard();

        PostAndDeliver(WM_INPUTSTATUS_RECEIVED, 0, c.byteCount);

        CommandLock lock(g_csCommand);
        EXPECT_TRUE(std::equal(c.input.begin(), c.input.end(), g_sysInput));
        EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], c.masterEnable);
        // Firing the guard's timer by hand ends a guard the case may have started, so the next
        // case begins unguarded.
        view->OnTimer(CQMX540View::IDT_INPUT_GUARD);
    }
}

TEST_F(ViewDeviceData, TheGuardEndsWithItsTimerAndTheNextReportApplies)
{
    PretendConnected();
    view->StartInputChangeGuard();
    // Until its timer fires, the guard marks an input change as busy, and a report with source 2
    // must not overwrite the source.
    EXPECT_TRUE(view->IsInputChangeBusy());
    {
        CommandLock lock(g_csCommand);
        g_deviceStatus[0] = 2;
    }
    PostAndDeliver(WM_INPUTSTATUS_RECEIVED, 0, DEVICE_STATUS_COUNT);
    EXPECT_EQ(g_sysInput[0], 1);

    // FireTimer ends the guard. The same report then applies, moving the source from 1 to 2.
    FireTimer(view.get());
    EXPECT_FALSE(view->IsInputChangeBusy());
    PostAndDeliver(WM_INPUTSTATUS_RECEIVED, 0, DEVICE_STATUS_COUNT);
    EXPECT_EQ(g_sysInput[0], 2);
}

TEST_F(ViewDeviceData, AStatusReportAskedForBeforeAMuteClickDoesNotUndoIt)
{
    PretendConnected();
    QWidget* mute = FindCtrl(view->GainStrip(), CGainDlg::IDC_MUTE);
    // Runs once from master enable 1 and once from 0. The model byte and the device's reported
    // byte both start at `before`.
    for (const int before : {1, 0}) {
        SCOPED_TRACE(before ? "mute" : "unmute");
        {
            CommandLock lock(g_csCommand);
            g_sysMaster[SYS_MASTER_ENABLE] = before;
            g_deviceStatus[14] = before;
        }
        // The check is set opposite to `before`, so the click moves both the check and master
        // enable to the other state.
        view->GainStrip()->SetMuteCheck(!before);
        QTest::mouseClick(mute, Qt::LeftButton);
        // The device answered the poll before it had the click: the old byte.
        PostAndDeliver(WM_INPUTSTATUS_RECEIVED, 0, DEVICE_STATUS_COUNT);
        {
            CommandLock lock(g_csCommand);
            // The report still carries the old `before` byte, but master enable must keep the
            // value the click gave it.
            EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], !before);
        }
        EXPECT_EQ(view->GainStrip()->GetMuteCheck(), before == 1);
        // Ends any guard the click left running before the next round.
        view->OnTimer(CQMX540View::IDT_INPUT_GUARD);
    }
}

TEST_F(ViewDeviceData, TheMixerPageKeepsItsMarkedInputUntilThePageIsToggled)
{
    PretendConnected();
    QWidget* mixerButton = FindCtrl(view.get(), CQMX540View::IDC_MIXER);
    QTest::mouseClick(mixerButton, Qt::LeftButton);
    ASSERT_TRUE(view->MixPage()->isVisibleTo(view.get()));
    // Input 3 is marked while the page is shown, to see which later steps clear the mark.
    view->MixPage()->SetHiliteInput(3);
    // Each step shows the page again, as a received preset or a loaded file does.
    PostAndDeliver(WM_PRESET_RECEIVED, 0, 0);
    EXPECT_EQ(view->MixPage()->HiliteInput(), 3);
    PostAndDeliver(WM_APPLY_LOCKSTATE, 0, 0);
    EXPECT_EQ(view->MixPage()->HiliteInput(), 3);
    ASSERT_TRUE(view->MixPage()->isVisibleTo(view.get()));
    // The toggle brings it back unmarked.
    QTest::mouseClick(mixerButton, Qt::LeftButton);
    QTest::mouseClick(mixerButton, Qt::LeftButton);
    ASSERT_TRUE(view->MixPage()->isVisibleTo(view.get()));
    EXPECT_EQ(view->MixPage()->HiliteInput(), 0);
}

TEST_F(ViewDeviceData, TheMasterStripShowsTheLockStateAsSoonAsItChanges)
{
    view->show();
    QWidget* strip = view->GainStrip();
    // The picture's top edge, where no control of the strip lies (a field's
    // blinking caret would make two grabs differ).
    const auto onScreen = [&] {
        QCoreApplication::processEvents();
        const QPoint at = strip->mapTo(view.get(), QPoint());
        return strip->screen()->grabWindow(view->winId(), at.x(), at.y(), strip->width(), 4).toImage();
    };
    for (const bool chinese : {false, true}) {
        g_bChinese = chinese;
        for (const bool locked : {true, false}) {
            SCOPED_TRACE(testing::Message() << (chinese ? "chinese " : "english ") << (locked ? "locked" : "open"));
            g_bDataLocked = locked;
            // After the message, the picture grabbed must already match a forced repaint. That
            // shows the handler repainted the strip for the new lock state and language.
            PostAndDeliver(WM_APPLY_LOCKSTATE, 0, 0);
            // What the strip shows is what it paints for the state it is in now.
            const QImage shown = onScreen();
            strip->repaint();
            EXPECT_EQ(shown, onScreen());
        }
    }
}

TEST_F(ViewDeviceData, ChoosingTheSourceStoresItAndSendsItUnmutingFirstWhenMuted)
{
    struct Case {
        int muteAll;
        int framesQueued;
    };
    PretendConnected();
    // Without mute-all one frame is queued. With mute-all set, two are queued: the unmute, then
    // the source. In both cases the flag ends at 0.
    for (const Case& c : {Case{0, 1}, Case{1, 2}}) {
        view->DeviceLink().m_ktvCommand.ClearQueue();
        g_sysMaster[4] = static_cast<uint8_t>(c.muteAll);
        view->SetInputSource(2, true);
        EXPECT_EQ(g_sysInput[0], 2);
        EXPECT_EQ(g_sysMaster[4], 0);
        EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), c.framesQueued);
    }
    view->DeviceLink().m_ktvCommand.ClearQueue();
    // With false the source is stored but nothing is queued. The mute-all flag is already 0 from
    // the loop.
    view->SetInputSource(2, false);
    EXPECT_EQ(view->DeviceLink().m_ktvCommand.GetCount(), 0);
}

// --- Preset name ------------------------------------------------------------------------

TEST_F(ViewDeviceData, ThePresetNameNoticeHasTheNextScanSendTheNameAsTheCurrentData)
{
    g_curPresetNo = 3;
    // The notice does not send anything itself. It marks the name as pending to go out as the
    // current data.
    PostAndDeliver(WM_PRESETNAME_SENT, 0, 0);
    EXPECT_EQ(g_bPresetNamePending, PresetNameRequest::AsCurrentData);

    CommandLock lock(g_csCommand);
    // The next scan returns the name write first, setting g_curPresetNo to 0 and clearing the
    // pending mark. Only the following scan returns the current-preset write.
    EXPECT_EQ(data->SendNextChange(), FrameRequest::SystemWrite(SYS_PRESET_NAME));
    EXPECT_EQ(g_curPresetNo, 0);
    EXPECT_EQ(g_bPresetNamePending, PresetNameRequest::None);
    EXPECT_EQ(data->SendNextChange(), FrameRequest::SystemWrite(SYS_CUR_PRESET));
}

TEST_F(ViewDeviceData, AReceivedPresetShowsItsNameOnThePresetNameButton)
{
    struct Case {
        const char* name;
        int preset;
        int chinese;
        const char* shown;   // empty: unchecked
    };
    // Only preset 0 named "Custom" in Chinese is shown translated. A stored preset keeps its name,
    // and an empty name leaves the button blank and unchecked.
    const Case cases[] = {
        {"Front stage", 0, 0, "Front stage"},
        {"Front stage", 4, 1, "Front stage"},
        {"Custom", 0, 1, "自定义"},   // the default name of the current data, in Chinese
        {"Custom", 0, 0, "Custom"},
        {"Custom", 2, 1, "Custom"},    // a stored preset keeps its name
        {"", 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.name << "' preset " << c.preset << " chinese " << c.chinese);
        // A known text is set first, so every case proves the received preset replaced it.
        view->ShowPresetName(QStringLiteral("before"));
        {
            CommandLock lock(g_csCommand);
            // The name is written into the fixed-size field of the current image that the received
            // preset is read from.
            CStringToFixed(g_curPresetImage + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, c.name);
        }
        g_curPresetNo = static_cast<uint8_t>(c.preset);
        g_bChinese = c.chinese;
        PostAndDeliver(WM_PRESET_RECEIVED, c.preset, 0);
        EXPECT_EQ(view->PresetNameButton()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(view->PresetNameButton()->GetCheck(), *c.shown ? 1 : 0);
    }
}

TEST_F(ViewDeviceData, ATypedPresetNameKeepsItsSingleByteCharactersAndReachesTheDevice)
{
    struct Case {
        const char* typed;
        const char* stored;   // null: refused, the old name stays
    };
    // Multibyte characters are dropped and the spaces around them stay, so "Bass  Mix" has two
    // spaces. A name left empty becomes "Custom". A name too long is refused with a message box.
    const Case cases[] = {
        {"Bass 低音 Mix", "Bass  Mix"},
        {"低音", "Custom"},
        {"", "Custom"},
        {"A name far too long", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        {
            CommandLock lock(g_csCommand);
            CStringToFixed(g_curPresetImage + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Old");
        }
        g_bPresetNamePending = PresetNameRequest::None;
        // The name starts as "Old" and nothing is pending, so a refusal leaves both unchanged.
        view->SetPresetName(c.typed);
        CommandLock lock(g_csCommand);
        EXPECT_EQ(FixedToCString(g_curPresetImage + PRESET_NAME_OFFSET, PRESET_NAME_SIZE), c.stored ? c.stored : "Old");
        EXPECT_EQ(g_bPresetNamePending, c.stored ? PresetNameRequest::AsCurrentData : PresetNameRequest::None);
        EXPECT_EQ(boxes.Texts(), c.stored ? QStringList{} : QStringList{"Char len error!"});
        if (c.stored) {
            EXPECT_EQ(g_strLastPresetName, c.stored);
        }
    }

    ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());
    view->SetPresetName("Front stage");
    // "Front stage" is 11 characters, and the test expects them at the start of the emulator's
    // image 0 once the write arrives.
    ASSERT_TRUE(WaitFor([&] {
        const Bytes image = sim.Image(0);
        return std::string(image.begin(), image.begin() + 11) == "Front stage";
    }));
}

// --- USB devices coming and going ---------------------------------------------------

TEST_F(ViewDeviceData, AnArrivingDeviceConnectsOnlyWhenNoLinkIsUpAndNoUpdateIsPolling)
{
    const std::string first = "/dev/hidraw-standin-0";
    const std::string second = "/dev/hidraw-standin-1";
    devices.paths = {first, second};

    // While the firmware poll runs, an arrival is acknowledged with 1 but no link starts.
    g_statusFlags[SF_FW_POLL_RUNNING] = 1;
    EXPECT_EQ(view->OnDeviceChange(HidNotice::Arrival, first), 1);
    EXPECT_EQ(g_linkType.load(), LinkType::None);
    g_statusFlags[SF_FW_POLL_RUNNING] = 0;

    // The notice source calls from a thread of its own.
    std::thread([&] { view->OnHidNotice(HidNotice::Arrival, first); }).join();
    Deliver();
    EXPECT_EQ(view->DeviceLink().m_bConnected, 1);
    EXPECT_EQ(OpenPath(), first);
    // A new link sends the handshake first and the version request second.
    ASSERT_TRUE(sim.WaitForFrames(2, 10s));
    EXPECT_EQ(sim.ReceivedFrames()[0].channel, SYS_HANDSHAKE);
    EXPECT_EQ(sim.ReceivedFrames()[1].channel, SYS_VERSION);

    // With a link up, a second arrival leaves the open path on the first device, keeps the second
    // path unused and shows no box.
    view->OnDeviceChange(HidNotice::Arrival, second);
    EXPECT_EQ(OpenPath(), first);
    EXPECT_EQ(view->DeviceLink().m_hidDevice.IsDevicePathFree(second), 1);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(ViewDeviceData, RemovingTheOpenDeviceStopsTheLinkUnlessTheUpdateExpectsItToGo)
{
    struct Case {
        const char* what;
        bool ours;
        int stepCode;
        bool firmwareMode;
        bool linkStaysUp;
        int linkRunning;     // g_bLinkRunning afterwards
        QStringList texts;
    };
    // A removal of another device leaves everything running. Step codes '6' and 0xFF keep the link
    // up, and '6' also stops g_bLinkRunning. Removing our device otherwise stops the link and
    // shows a message that depends on the update state.
    const Case cases[] = {
        {"another device", false, 0, false, true, 1, {}},
        {"restart into the loader", true, '6', false, true, 0, {}},
        {"a step without a device", true, 0xFF, false, true, 1, {}},
        {"ours", true, 0, false, false, 0, {viewtest::kUsbFailureEnglish}},
        {"ours during an update", true, '3', true, false, 0, {"The firmware update failed"}},
    };
    const std::string ours = "/dev/hidraw-standin-0";
    const std::string other = "/dev/hidraw-other";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        devices.paths.clear();
        ASSERT_NO_FATAL_FAILURE(ConnectOverUsb(ours));
        boxes.Clear();
        g_nFwStepCode = c.stepCode;
        g_statusFlags[SF_FIRMWARE_MODE] = c.firmwareMode ? 1 : 0;
        // For our device, the enumeration is emptied as well, so the device is really gone.
        if (c.ours)
            devices.paths.clear();

        view->OnHidNotice(HidNotice::RemovalComplete, c.ours ? ours : other);
        Deliver();

        EXPECT_EQ(view->DeviceLink().m_bConnected, c.linkStaysUp ? 1 : 0);
        EXPECT_EQ(g_linkType.load(), c.linkStaysUp ? LinkType::Usb : LinkType::None);
        EXPECT_EQ(g_bLinkRunning, c.linkRunning);
        EXPECT_EQ(boxes.Texts(), c.texts);
        if (c.linkStaysUp) {
            EXPECT_EQ(OpenPath(), ours);
            EXPECT_EQ(view->DeviceLink().m_hidDevice.IsDevicePathFree(ours), 0);
            // Stops the link that stayed up so the next case can connect again.
            view->StopLinkForUpdate();
        } else {
            EXPECT_EQ(OpenPath(), "");
            EXPECT_EQ(view->DeviceLink().m_hidDevice.IsDevicePathFree(ours), 1);
            // A stopped link also clears the firmware-mode flag, even when the case set it.
            EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 0);
        }
        // Resets the globals the cases change, so they do not carry into the next case.
        g_nFwStepCode = 0;
        g_bLinkRunning = 0;
    }
}

TEST_F(ViewDeviceData, ADevicePluggedInWhileTheRemovalMessageIsUpConnectsAfterTheRemovalIsDone)
{
    const std::string removed = "/dev/hidraw-standin-0";
    const std::string arrived = "/dev/hidraw-standin-1";
    ASSERT_NO_FATAL_FAILURE(ConnectOverUsb(removed));
    devices.paths = {arrived};
    // Runs while the removal's message box is up. An arrival then must wait, not connect.
    boxes.duringBox = [&] {
        view->OnHidNotice(HidNotice::Arrival, arrived);
        Deliver();
        EXPECT_EQ(view->DeviceLink().m_bConnected, 0) << "not while the removal is being handled";
    };

    view->OnHidNotice(HidNotice::RemovalComplete, removed);
    Deliver();

    EXPECT_EQ(boxes.Texts(), QStringList{viewtest::kUsbFailureEnglish});
    // Once the removal is done, the held-back arrival connects to the new device and marks its
    // path as in use.
    EXPECT_EQ(view->DeviceLink().m_bConnected, 1);
    EXPECT_EQ(OpenPath(), arrived);
    EXPECT_EQ(view->DeviceLink().m_hidDevice.IsDevicePathFree(arrived), 0) << "the new link keeps its mark";
}

// --- What a status report repaints ---------------------------------------------------

QRect ScreenRect(const QWidget* w)
{
    // Uses global coordinates so widgets with different parents can be compared for overlap.
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

TEST_F(ViewDeviceData, AStatusReportRepaintsOnlyTheControlsWhoseValuesItChanged)
{
    // Shown with the mixer page, so that the strips, the master strip and the
    // mixer's columns would all paint if asked to.
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The mixer page is shown so the mixer's columns would paint too if a report touched them.
    view->OnMixPageToggle(0, true);
    ASSERT_TRUE(view->MixPage()->isVisibleTo(view.get()));
    ASSERT_TRUE(view->OutStrip(0)->isVisible());
    PretendConnected();
    CGainDlg* master = view->GainStrip();
    QWidget* const slider = FindCtrl(master, CGainDlg::IDC_LEVEL_SLIDER);
    QWidget* const edit = FindCtrl(master, CGainDlg::IDC_LEVEL_EDIT);
    QWidget* const mute = FindCtrl(master, CGainDlg::IDC_MUTE);
    QWidget* const sourceList = view->SourceList();

    // Source 1 (high level) shown at level 51; source 3 (AUX) has the same level.
    const std::array<uint8_t, 8> input = {1, 0, 50, 51, 52, 51, 54, 55};
    struct Case {
        const char* what;
        std::function<void(int*)> change;   // of the report, which first repeats the model
        std::vector<QWidget*> repainted;
    };
    // Byte 2 belongs to another source, so nothing repaints. Byte 3 is source 1's level, so the
    // slider and edit repaint. Byte 14 repaints mute. Byte 0 set to 3 changes the source but not
    // the shown level of 51, so only the source list repaints.
    const Case cases[] = {
        {"nothing new", [](int*) {}, {}},
        {"another source's level", [](int* status) { status[2] = 40; }, {}},
        {"the shown source's level", [](int* status) { status[3] = 60; }, {slider, edit}},
        {"the master enable", [](int* status) { status[14] = 0; }, {mute}},
        {"the source, at the same level", [](int* status) { status[0] = 3; }, {sourceList}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            CommandLock lock(g_csCommand);
            std::memcpy(g_sysInput, input.data(), input.size());
            g_sysMaster[SYS_MASTER_ENABLE] = 1;
            g_deviceStatus[0] = input[0];
            for (int i = 2; i <= 7; ++i)
                g_deviceStatus[i] = input[i];
            g_deviceStatus[14] = 1;
        }
        // Brings the shown controls back to source 1 without queuing a frame, before recording
        // starts.
        view->SetInputSource(input[0], false);
        // Created after the reset, so only paints caused by the report are recorded.
        PaintRecorder recorder;
        {
            CommandLock lock(g_csCommand);
            c.change(g_deviceStatus);
        }

        PostAndDeliver(WM_INPUTSTATUS_RECEIVED, 0, DEVICE_STATUS_COUNT);
        // Runs the paints the report scheduled, so the recorder sees them.
        recorder.PaintDue();

        for (QWidget* control : c.repainted)
            EXPECT_NE(std::find(recorder.painted.begin(), recorder.painted.end(), control), recorder.painted.end())
                << CtrlId(control) << " shows the new value";
        // A control's repaint also paints what lies under and over it; nothing
        // away from the changed controls is drawn.
        for (const QWidget* w : recorder.painted) {
            const bool onAChange = std::any_of(c.repainted.begin(), c.repainted.end(), [w](QWidget* control) {
                return ScreenRect(w).intersects(ScreenRect(control));
            });
            EXPECT_TRUE(onAChange) << w->metaObject()->className() << " " << CtrlId(w) << " repainted";
        }
    }
}

// --- The connect button's pictures --------------------------------------------------

TEST_F(ViewDeviceData, GalleryConnectButtonTakesThePictureOfEachLinkStateInEachLanguage)
{
    const QString dir = QStringLiteral(GALLERY_DIR "/windows");
    ASSERT_TRUE(QDir().mkpath(dir));
    CXPButton* button = view->ConnectButton();
    QImage previous;
    // Four pictures are taken, in English then Chinese, each disconnected then connected. Each
    // must differ from the one before it and be 72 by 18 pixels.
    for (int chinese : {0, 1})
        for (bool connected : {false, true}) {
            g_bChinese = chinese;
            view->ShowLinkState(connected);
            const QImage picture = button->grab().toImage();
            EXPECT_EQ(picture.size(), QSize(72, 18));
            EXPECT_NE(picture, previous) << chinese << connected;
            previous = picture;
            EXPECT_TRUE(picture.save(dir + QStringLiteral("/connect_button_%1_%2.png")
                                               .arg(chinese ? "cn" : "en", connected ? "on" : "off")));
        }
}

} // namespace
