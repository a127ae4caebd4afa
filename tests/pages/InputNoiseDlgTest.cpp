// The advanced-settings dialog: its switch shows the noise gate, turns it off
// and back on to the last threshold, queues the master block each time, and
// no key closes the dialog.
#include "InputNoiseDlg.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "InputPagesTestSupport.h"
#include "KTV_Data.h"
#include "Language.h"
#include "NoiseGateByte.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using inputpages::System;

class InputNoiseDlg : public StartUpTest {
protected:
    InputNoiseDlg() { CreateSharedDrawingObjects(); }
    CKTV_Data data;
    inputpages::SendingHost host{data};
};

TEST_F(InputNoiseDlg, TheSwitchTurnsTheGateOffAndBackToItsLastThresholdQueueingTheMasterBlock)
{
    struct Case {
        const char* what;
        int gate;        // byte 3 when the dialog opens
        int last;        // byte 7
        bool openOn;
        int afterFirst;  // byte 3 after each click
        int afterSecond;
    };
    // Turning the gate on restores the kept threshold. When that is 0, or 20 as in the "OFF chosen
    // last" row, it turns on at 55 instead. Turning it off writes 0 and leaves the kept byte as it
    // was.
    const Case cases[] = {
        {"the defaults", 55, 0, true, 0, 55},
        {"a threshold chosen before", 47, 47, true, 0, 47},
        {"off with a threshold kept", 0, 70, false, 70, 0},
        {"off, OFF chosen last", 0, 20, false, 55, 0},
        {"on as a switch left it", 1, 0, true, 0, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_sysMaster[NOISE_GATE_BYTE] = static_cast<uint8_t>(c.gate);
        g_sysMaster[NOISE_THRESHOLD_BYTE] = static_cast<uint8_t>(c.last);
        // A new dialog is built for each case after the bytes are set, since the first check reads
        // the switch straight after construction.
        CInputNoiseDlg dlg(nullptr);
        dlg.m_pView = &host;
        EXPECT_EQ(dlg.NoiseGateButton()->GetCheck() != 0, c.openOn);
        for (int expected : {c.afterFirst, c.afterSecond}) {
            dlg.NoiseGateButton()->click();
            EXPECT_EQ(g_sysMaster[NOISE_GATE_BYTE], expected);
            EXPECT_EQ(dlg.NoiseGateButton()->GetCheck() != 0, expected != 0);
            // Each click queues the system block once while the host counts as connected.
            EXPECT_EQ(host.Queued(), (std::vector<inputpages::Sent>{System(SYS_SYSTEM_DATA)}));
        }
        EXPECT_EQ(g_sysMaster[NOISE_THRESHOLD_BYTE], c.last) << "the switch leaves the last threshold";
    }
    // Without a device the byte changes and nothing is queued.
    host.connected = 0;
    CInputNoiseDlg dlg(nullptr);
    dlg.m_pView = &host;
    dlg.NoiseGateButton()->click();
    EXPECT_TRUE(host.Queued().empty());
}

TEST_F(InputNoiseDlg, CaptionFollowsTheLanguageAndNoKeyClosesIt)
{
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        CInputNoiseDlg dlg(nullptr);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(chinese ? "高级设置" : "Advanced settings"));
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        // Each key goes to both the switch and the dialog itself. The dialog must stay open and
        // never record an accept or reject, so its result stays 0.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
            QTest::keyClick(dlg.NoiseGateButton(), key);
            QTest::keyClick(&dlg, key);
            EXPECT_TRUE(dlg.isVisible()) << key;
        }
        EXPECT_EQ(dlg.result(), 0);
    }
}

} // namespace
