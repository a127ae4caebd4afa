// The noise-threshold dialog: its editor starts where the gate stands, a new
// threshold is stored in both bytes (OFF as 0 in the gate byte) and asks for
// the master block; the value the gate holds already changes nothing.
#include "InputNoise.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "InputPagesTestSupport.h"
#include "KTV_Data.h"
#include "Language.h"
#include "NoiseGateByte.h"
#include "NumEdit.h"
#include "NumSpin.h"

#include <gtest/gtest.h>

namespace {

class InputNoise : public StartUpTest {
protected:
    InputNoise() { CreateSharedDrawingObjects(); }
    CKTV_Data data;
    inputpages::SendingHost host{data};
};

TEST_F(InputNoise, TheEditorStartsAtTheStoredThreshold)
{
    const struct {
        int gate, last, shown;
    } cases[] = {{55, 0, 55}, {62, 40, 62}, {0, 60, 20}, {1, 70, 70}, {1, 0, 55}};
    for (const auto& c : cases) {
        g_sysMaster[NOISE_GATE_BYTE] = static_cast<uint8_t>(c.gate);
        g_sysMaster[NOISE_THRESHOLD_BYTE] = static_cast<uint8_t>(c.last);
        CInputNoise dlg(nullptr);
        EXPECT_EQ(dlg.ThresholdSpin()->GetValue(), c.shown) << c.gate << "/" << c.last;
        EXPECT_FALSE(dlg.ThresholdEdit()->isVisible());
    }
}

TEST_F(InputNoise, AThresholdIsStoredInBothBytesAndTheMasterBlockRequested)
{
    g_sysMaster[NOISE_GATE_BYTE] = 55;
    g_sysMaster[NOISE_THRESHOLD_BYTE] = 0;
    CInputNoise dlg(nullptr);
    dlg.m_pView = &host;
    g_bChinese = 0;
    const struct {
        int step;
        int gate;
        int last;
        const char* shown;
        bool sent;
    } steps[] = {
        {55, 55, 0, "-65dBu", false},   // the gate holds 55 already
        {20, 0, 20, "OFF", true},
        {55, 55, 55, "-65dBu", true},
        {80, 80, 80, "-40dBu", true},
    };
    for (const auto& s : steps) {
        dlg.ThresholdSpin()->SetPos(s.step);
        SendWindowMessage(&dlg, WM_COMMAND, MakeWParam(CInputNoise::IDC_THRESHOLD_SPIN, BN_CLICKED), 0);
        EXPECT_EQ(g_sysMaster[NOISE_GATE_BYTE], s.gate) << s.step;
        EXPECT_EQ(g_sysMaster[NOISE_THRESHOLD_BYTE], s.last) << s.step;
        EXPECT_EQ(dlg.ThresholdEdit()->text(), QString::fromUtf8(s.shown)) << s.step;
        EXPECT_EQ(data.SendNextChange() == FrameRequest::SystemWrite(SYS_SYSTEM_DATA), s.sent) << s.step;
    }
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Input noise threshold set"));
}

} // namespace
