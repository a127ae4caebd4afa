// The mixer page, the master strip and the noise-gate dialog in the program's
// view, connected to the device emulator over the stand-in USB device: what
// the user changes arrives at the device, in the order the frames were due.
// The input page with the view as its owner: its band edits race the device
// worker over TCP, and its input change is not undone by a stale report.
#include "QMX540View.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "Drawing.h"
#include "FrameRequest.h"
#include "Filter.h"
#include "GainDlg.h"
#include "InPutDlg.h"
#include "InputNoiseDlg.h"
#include "InputSource.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MixInPutCom.h"
#include "Net_Socket.h"
#include "NumSpin.h"
#include "OutRoute_Dlg.h"
#include "RouteMixCom.h"
#include "StandInHid.h"
#include "Sync.h"
#include "ViewCommands.h"
#include "XPButton.h"
#include "app/ViewTestSupport.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <memory>
#include <random>
#include <vector>

namespace {

using devsim::Frame;
using viewtest::WaitFor;

// The sub-types of the system writes the device received, in order.
std::vector<int> SystemWrites(const devsim::DeviceSim& sim)
{
    std::vector<int> subTypes;
    for (const Frame& f : sim.ReceivedFrames())
        if (f.command == devsim::kWrite && f.block == devsim::kSystemBlock)
            subTypes.push_back(f.channel);
    return subTypes;
}

// The program's view on the device emulator, no link open yet.
class ViewOnEmulator : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView());
    }
};

class InputPagesOverLink : public ViewOnEmulator {
protected:
    void SetUp() override
    {
        ViewOnEmulator::SetUp();
        ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());
        sim.ClearReceived();
    }

    uint8_t DeviceMixLevel(int output, int input) const
    {
        return sim.Image(0)[OutputOffset(output) + OUT_MIX_1_8 + input - 1];
    }
};

TEST_F(InputPagesOverLink, AMixerLevelReachesTheDeviceAndTheStripAndAColumnClickMakesItsOutputCurrent)
{
    CRouteMixCom& column = view->MixPage()->Column(2);
    constexpr int kRow = 3;
    column.RowSlider(kRow)->SetPos(40);
    PostWindowMessage(&column, WM_SLIDER_MOVED, CRouteMixCom::SliderId(kRow), 0);
    ASSERT_TRUE(WaitFor([this] { return DeviceMixLevel(2, kRow) == 40; }));
    EXPECT_TRUE(WaitFor([this] { return view->OutStrip(2)->IsMixOn(kRow); }));

    column.RowSlider(kRow)->SetPos(0);
    PostWindowMessage(&column, WM_SLIDER_MOVED, CRouteMixCom::SliderId(kRow), 0);
    ASSERT_TRUE(WaitFor([this] { return DeviceMixLevel(2, kRow) == 0; }));
    EXPECT_TRUE(WaitFor([this] { return !view->OutStrip(2)->IsMixOn(kRow); }));

    ASSERT_EQ(g_curOutput, 0);
    QTest::mouseClick(&view->MixPage()->Column(4), Qt::LeftButton, {}, QPoint(40, 5));
    ASSERT_TRUE(WaitFor([] { return g_curOutput == 4; }));
    EXPECT_TRUE(view->OutStrip(4)->IsSelected());
    EXPECT_EQ(view->MixPage()->HiliteInput(), 0);

    // The mixer button brings the page back with no input highlighted.
    view->MixPage()->SetHiliteInput(5);
    view->Commands().OnMixerButton();
    EXPECT_FALSE(view->MixPage()->isHidden());
    EXPECT_EQ(view->MixPage()->HiliteInput(), 0);
}

TEST_F(InputPagesOverLink, TheMasterLevelTravelsWithTheSourceBlockThenTheMasterBlockAndTheMuteWithTheMasterBlock)
{
    CGainDlg* strip = view->GainStrip();
    const int type = g_sysInput[SYS_INPUT_SOURCE];
    const std::optional<int> levelByte = LevelByteOfType(type);
    ASSERT_TRUE(levelByte);
    const int level = g_sysInput[*levelByte] == 50 ? 51 : 50;
    strip->LevelSlider()->SetPos(level);
    PostWindowMessage(strip, WM_SLIDER_MOVED, CGainDlg::IDC_LEVEL_SLIDER, 0);
    ASSERT_TRUE(WaitFor([&] { return sim.System(SYS_SOURCE_SET)[*levelByte] == level; }));
    ASSERT_TRUE(WaitFor([this] { return SystemWrites(sim).size() >= 2; }));
    EXPECT_EQ(SystemWrites(sim), (std::vector<int>{SYS_SOURCE_SET, SYS_SYSTEM_DATA}));

    // The same level again: nothing more goes out.
    PostWindowMessage(strip, WM_SLIDER_MOVED, CGainDlg::IDC_LEVEL_SLIDER, 0);
    QTest::qWait(100);
    EXPECT_EQ(SystemWrites(sim).size(), 2u);

    sim.ClearReceived();
    strip->MuteButton()->click();
    EXPECT_TRUE(strip->GetMuteCheck());
    ASSERT_TRUE(WaitFor([this] { return sim.System(SYS_SYSTEM_DATA)[SYS_MASTER_ENABLE] == 0; }));
    EXPECT_EQ(SystemWrites(sim), (std::vector<int>{SYS_SYSTEM_DATA}));
}

TEST_F(InputPagesOverLink, TheAdvancedCommandSwitchesTheNoiseGateOffAndBackToItsThreshold)
{
    constexpr int kGateByte = 3;
    ASSERT_EQ(g_sysMaster[kGateByte], sim.System(SYS_SYSTEM_DATA)[kGateByte]);
    const int threshold = g_sysMaster[kGateByte];
    ASSERT_NE(threshold, 0);
    std::vector<int> seen;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* gate = static_cast<CInputNoiseDlg*>(dlg)->NoiseGateButton();
        for (int click = 0; click < 2; ++click) {
            gate->click();
            seen.push_back(gate->GetCheck());
            const int expected = click == 0 ? 0 : threshold;
            EXPECT_TRUE(WaitFor([&] { return sim.System(SYS_SYSTEM_DATA)[kGateByte] == expected; })) << click;
        }
        dlg->reject();
    });
    view->Commands().OnMenuCommand(CQMX540View::ID_ADVANCED);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(SystemWrites(sim), (std::vector<int>{SYS_SYSTEM_DATA, SYS_SYSTEM_DATA}));
}

// --- The input page in the view -----------------------------------------------------

class InputPageInView : public ViewOnEmulator {
protected:
    using D = CInPutDlg;

    void TearDown() override
    {
        page.reset();
        ViewOnEmulator::TearDown();
    }

    // The page as an owner opens it, on music input 1 (Hi.Level).
    void OpenPage()
    {
        {
            CommandLock lock(g_csCommand);
            g_curInput = 1;
            g_sysInput[SYS_INPUT_SOURCE] = 1;
        }
        page = std::make_unique<CInPutDlg>();
        page->SetView(view.get());
        page->AttachData(data.get());
        page->OnInitDialog();
        page->ApplyLanguage();
        page->RefreshInput(false);
    }
    void EnterBand(int spinId, int value)
    {
        page->Spin(spinId)->SetPos(value);
        SendWindowMessage(page.get(), WM_COMMAND, MakeWParam(spinId, BN_CLICKED), 0);
    }
    // Band b of music input 1 as the device holds it, against what the row shows.
    bool DeviceShowsRow(int b) const
    {
        const devsim::Bytes image = sim.Image(0);
        const uint8_t* slot = image.data() + MusicOffset(1) + b * ITEM_SIZE;
        const auto word = [slot](int at) { return slot[at] | (slot[at + 1] << 8); };
        const int shownGain = page->BypassButton(b)->GetCheck()
                                  ? GAIN_WORD_0DB
                                  : page->Spin(D::IDC_GAIN_SPIN_FIRST + b)->GetPos() + GAIN_WORD_0DB - GAIN_INDEX_0DB;
        return word(BAND_FREQ) == page->Spin(D::IDC_FREQ_SPIN_FIRST + b)->GetPos() &&
               word(BAND_WIDTH) == page->Spin(D::IDC_Q_SPIN_FIRST + b)->GetPos() && word(BAND_GAIN) == shownGain;
    }

    std::unique_ptr<CInPutDlg> page;
};

TEST_F(InputPageInView, AReportQueuedBeforeAnInputChangeDoesNotSwitchTheInputBack)
{
    viewtest::PretendConnected(*view);
    OpenPage();
    // A status reply of the old input waits in the view's queue behind a
    // strip's message, as the worker posted them before the click.
    {
        CommandLock lock(g_csCommand);
        g_deviceStatus[0] = 1;   // the report's source type
    }
    view->Post(WM_OUTSTRIP_GAIN, 2, 450);
    view->Post(WM_INPUTSTATUS_RECEIVED, 0, DEVICE_STATUS_COUNT);

    page->Button(D::IDC_SOURCE_FIRST + 3)->click();
    // The page ran the view's queue before the click returned.
    EXPECT_EQ(data->GetOut(2).GetGain(), 450);
    EXPECT_TRUE(view->IsInputChangeBusy());

    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_curInput, 3);
    CommandLock lock(g_csCommand);
    EXPECT_EQ(g_sysInput[SYS_INPUT_SOURCE], 3);
}

TEST_F(InputPageInView, BandEditsRaceTheWorkerOverTcpAndTheDeviceEndsWithWhatTheRowsShow)
{
    ASSERT_NO_FATAL_FAILURE(ConnectOverNetwork());
    OpenPage();
    // Typed values, bar moves and bypass clicks on the shown bands, while the
    // worker sends the pending bands and polls the device's status.
    std::mt19937 random(27);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    for (int round = 0; round < 3000; ++round) {
        const int b = pick(0, D::kShownBands - 1);
        switch (pick(0, 4)) {
        case 0: EnterBand(D::IDC_FREQ_SPIN_FIRST + b, pick(FILTER_MIN_FREQ, FILTER_MAX_FREQ)); break;
        case 1: EnterBand(D::IDC_Q_SPIN_FIRST + b, pick(0, BANDWIDTH_INDEX_MAX)); break;
        case 2: EnterBand(D::IDC_GAIN_SPIN_FIRST + b, pick(BandRows::kGainMin, BandRows::kGainMax)); break;
        case 3:
            page->Slider(b)->SetPos(pick(BandRows::kGainMin, BandRows::kGainMax));
            SendWindowMessage(page.get(), WM_SLIDER_MOVING, D::IDC_SLIDER_FIRST + b, 0);
            break;
        default: page->BypassButton(b)->click(); break;
        }
        if (round % 10 == 0)
            QCoreApplication::processEvents();
    }
    EXPECT_TRUE(WaitFor([this] {
        for (int b = 0; b < D::kShownBands; ++b)
            if (!DeviceShowsRow(b))
                return false;
        return true;
    }));
    // And the rows show the model.
    for (int b = 0; b < D::kShownBands; ++b) {
        SCOPED_TRACE(b);
        CommandLock lock(g_csCommand);
        const CFilter& band = *data->GetMusic(1).GetBand(b);
        EXPECT_EQ(band.GetFreq(), page->Spin(D::IDC_FREQ_SPIN_FIRST + b)->GetPos());
        EXPECT_EQ(band.GetBandwidthIndex(), page->Spin(D::IDC_Q_SPIN_FIRST + b)->GetPos());
        EXPECT_EQ(band.GetBypass(), page->BypassButton(b)->GetCheck());
    }
}

} // namespace
