// Pictures of the response graph and the windows around it, in both
// languages, for a person to look at: written under GALLERY_DIR/graph in the
// build folder. Run: QT_QPA_PLATFORM=offscreen build/tests/graph_tests
// --gtest_filter='*Gallery*'
#include "COM_EXT_LIMStatic.h"
#include "Changnal_Line.h"
#include "DelayDlg.h"
#include "CFStatic.h"
#include "All_Link_Dlg.h"
#include "CH_Link_Dlg.h"
#include "ChangeGroupNum.h"
#include "CurSYSDlg.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <memory>

namespace {

// Each entry pairs the value written to g_bChinese with the suffix that ends every picture's file
// name.
struct Language {
    int chinese;
    const char* suffix;
};
// Every test loops over both entries, so each picture is written twice: once with g_bChinese 0 and
// suffix "en", once with 1 and suffix "zh".
constexpr Language kLanguages[] = {{0, "en"}, {1, "zh"}};

class GraphGallery : public StartUpTest {
protected:
    // Creates GALLERY_DIR/graph and any missing parents before the first Save, since saving a
    // picture into a missing folder fails.
    GraphGallery() { QDir().mkpath(m_dir); }
    // The loops leave g_bChinese at 1, so it is set back to 0 here and later tests do not start in
    // the second language.
    ~GraphGallery() override { g_bChinese = 0; }

    void Save(QWidget& w, const QString& name, const char* suffix)
    {
        // For example, name "curve_strip" with suffix "zh" gives m_dir + "/curve_strip_zh.png".
        const QString path = m_dir + "/" + name + "_" + suffix + ".png";
        // A failed save is reported with its path and the test goes on to the next picture.
        EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
    }

    // A few bands of outputs 1 to 3, so the grey curves differ from the blue one.
    static void ShapeOutputs(CKTV_Data& data)
    {
        // Each entry holds a 0-based output, a band index, a frequency in Hz and a gain. Output 0
        // gets four bands, output 1 two and output 2 one, so no two of the three curves match.
        const struct {
            int output, band, hz;
            double gain;
        } bands[] = {{0, 3, 60, 6}, {0, 12, 400, -5}, {0, 18, 2500, 4}, {0, 25, 9000, -8},
                     {1, 6, 120, -6}, {1, 20, 4000, 3}, {2, 10, 300, 5}};
        for (const auto& b : bands) {
            // GetBand's pointer is dereferenced unchecked, so every band index in the table must
            // lie within an output's bands.
            CFilter& f = *data.GetOut(b.output).GetBand(b.band);
            f.SetFreq(b.hz, 1);
            f.SetGain(b.gain);
            f.SetBypass(0);
        }
        // Only output 0 gets these crossover settings, so its curve also differs at both ends of
        // the frequency range.
        data.GetOut(0).GetHpf()->SetFreq(40, 1);
        data.GetOut(0).GetLpf()->SetFreq(16000, 1);
    }

    const QString m_dir = QStringLiteral(GALLERY_DIR "/graph");
};

TEST_F(GraphGallery, ResponseGraph)
{
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        // A new data set for each language, so the BypassAllBands of the previous pass does not
        // carry over into the first picture.
        auto data = std::make_unique<CKTV_Data>();
        ShapeOutputs(*data);
        // Flags outputs 1 and 2 (0-based), the two shaped besides output 0, so their curves are
        // drawn grey behind the shown one.
        g_graphOutputFlags[1] = g_graphOutputFlags[2] = 1;
        CFStatic graph;
        graph.resize(1180, 230);
        graph.AttachData(data.get(), CFStatic::KIND_OUTPUT);
        graph.ShowOutput(0);
        graph.Redraw(12);
        Save(graph, "graph_marked_band", language.suffix);

        // Marking the high-pass index instead of a band gives the picture with the crossover
        // handle marked.
        graph.Redraw(data->GetOut(0).GetHpfIndex());
        Save(graph, "graph_marked_highpass", language.suffix);

        data->GetOut(0).BypassAllBands(1);
        // The hit filter is cleared before Redraw(-1), which marks no band, as the graph tests
        // also do before a Redraw.
        graph.m_pHitFilter = nullptr;
        graph.Redraw(-1);
        Save(graph, "graph_all_bypass", language.suffix);
    }
}

TEST_F(GraphGallery, CurveStripDelayPanelAndLimiterCurve)
{
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        CChangnal_Line strip;
        strip.resize(46, 222);
        // Toggling outputs 2 and 5 gives the strip a state other than the one it is built with.
        strip.OnToggleOutput(2);
        strip.OnToggleOutput(5);
        Save(strip, "curve_strip", language.suffix);

        CDelayDlg panel;
        panel.resize(93, 111);
        panel.SetUnitStates(false, true, false);
        Save(panel, "delay_unit_panel", language.suffix);

        auto data = std::make_unique<CKTV_Data>();
        data->GetOut(2).SetLimThreshold(270);
        CCOM_EXT_LIMStatic curve;
        curve.resize(134, 180);
        // CalcLayout runs after resize, so the layout is computed for the 134 by 180 size.
        curve.CalcLayout();
        curve.SetMode(CCOM_EXT_LIMStatic::MODE_TRANSFER);
        curve.SetChannelArray(data.get());
        // Channel 2 is the one whose limiter threshold was set above, so the picture shows that
        // threshold.
        curve.SelectChannel(2);
        Save(curve, "limiter_curve", language.suffix);
    }
}

TEST_F(GraphGallery, DynamicsAndLinkDialogs)
{
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        auto data = std::make_unique<CKTV_Data>();
        // The thresholds step down by 30 for each row: 420, 390, 360 and so on, so every row of
        // the dialog shows a different value.
        for (int n = 0; n < CCurSYSDlg::kRows; ++n)
            data->GetOut(n).SetLimThreshold(static_cast<int16_t>(420 - 30 * n));
        CCurSYSDlg dynamics;
        dynamics.SetData(data.get());
        dynamics.show();
        Save(dynamics, "dynamics_dialog", language.suffix);

        CAll_Link_Dlg direction;
        direction.show();
        Save(direction, "link_direction_dialog", language.suffix);

        CCH_Link_Dlg pair;
        pair.m_nPair = 1;
        pair.show();
        Save(pair, "channel_pair_dialog", language.suffix);

        CChangeGroupNum group;
        group.m_bEnable3 = 0;
        group.show();
        Save(group, "link_group_dialog", language.suffix);
    }
}

} // namespace
