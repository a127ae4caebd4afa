// The mixer page, the master strip and the noise-gate dialog in the program's
// view, connected to the device emulator over the stand-in USB device: what
// the user changes arrives at the device, in the order the frames were due.
#include "QMX540View.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "Drawing.h"
#include "FrameRequest.h"
#include "GainDlg.h"
#include "InputNoiseDlg.h"
#include "InputSource.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MixInPutCom.h"
#include "OutRoute_Dlg.h"
#include "RouteMixCom.h"
#include "StandInHid.h"
#include "ViewCommands.h"
#include "app/ViewTestSupport.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <memory>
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

class InputPagesOverLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewtest::ResetViewToStartUp();
        CreateSharedDrawingObjects();
        SetMessageBoxRunner([](CMessageBoxDlg& box) { box.accept(); });
        data = std::make_unique<CKTV_Data>();
        view = std::make_unique<CQMX540View>(data.get(), nullptr, devices.Backend());
        view->DeviceLink().SetTimings(viewtest::FastTimings());
        view->OnInitialUpdate();
        QCoreApplication::sendPostedEvents(view.get(), WindowEvent::EventType());
        view->DeviceLink().m_netSocket.StopPolling(true);
        view->DeviceLink().m_netSocket.SetReachable(false);
        devices.paths.push_back("/dev/hidraw-standin-0");
        view->OnCommand(CQMX540View::ID_LINK_USB);
        ASSERT_TRUE(WaitFor([] { return g_editFlag == 1 && g_bTransferActive == 0; }));
        // The start-up reads are done: from here on only the edits travel.
        ASSERT_TRUE(WaitFor([this] { return view->DeviceLink().m_ktvCommand.GetCount() == 0; }));
        // The transfer window has closed and given the view back: a click on
        // a disabled view does nothing.
        ASSERT_TRUE(WaitFor([this] { return view->isEnabled(); }));
        sim.ClearReceived();
    }
    void TearDown() override
    {
        view.reset();
        data.reset();
        SetMessageBoxRunner(nullptr);
        viewtest::ResetViewTestState();
    }

    uint8_t DeviceMixLevel(int output, int input) const
    {
        return sim.Image(0)[OutputOffset(output) + OUT_MIX_1_8 + input - 1];
    }

    devsim::DeviceSim sim;
    linktest::StandInDevices devices{sim};
    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<CQMX540View> view;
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
    view->Commands().OnMixerToggle();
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

} // namespace
