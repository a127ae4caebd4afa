// Every page and dialog of the program drawn at each pixel ratio a scaled
// desktop gives it looks like the same window at ratio 1, scaled: no part
// clipped, drawn twice, shifted or missing.
#include "ScaleSupport.h"

#include "AboutDlg.h"
#include "All_Link_Dlg.h"
#include "CH_Link_Dlg.h"
#include "CVersionDlg.h"
#include "DataDefine.h"
#include "DisplayDlg.h"
#include "Filter.h"
#include "GradientProgressCtrl.h"
#include "INIT.h"
#include "InputNoiseDlg.h"
#include "InputSource.h"
#include "KTV_OutData.h"
#include "LockDataDlg.h"
#include "MessageBox.h"
#include "ProgramDlg.h"
#include "ReMap_Dlg.h"
#include "SaveDlg.h"
#include "ScaledPictures.h"
#include "Sync.h"
#include "TextFields.h"
#include "UnEncryption.h"
#include "UpgradeDlg.h"
#include "UpgradeHost.h"
#include "app/ViewTestSupport.h"

#include <QDir>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using scaletest::Compare;
using scaletest::Picture;
using scaletest::ShowAt;

// A block's mean moves up to about 45 (of 255) for antialiasing, hairlines and
// the hinting of texts (a caret beside a selection that ends a pixel later);
// a thumb, a row or a bar gone, cut, doubled or moved moves it over 200.
constexpr int kTolerance = 64;

// A window of the program as a test builds it, with the main view as owner.
struct WindowRow {
    // Keys the window's pictures in the test's map and labels failure messages; two rows with one
    // name would share one entry, the later picture replacing the earlier.
    const char* name;
    // Builds a new window on each call, so each ratio's pass gets its own instance; it is called
    // with the view already shown at that ratio.
    std::function<std::unique_ptr<QWidget>(CQMX540View& view)> make;
};

// An update dialog's host with no device behind it: the dialog is only shown.
class NoUpdate : public UpgradeHost {
public:
    // Each step reports nothing done (0, an empty list or false) or does nothing, so showing the
    // dialog reaches no device, network or file.
    int StopLinkForUpdate() override { return 0; }
    std::vector<std::string> ListUsbDevices() override { return {}; }
    bool IsNetworkReachable() override { return false; }
    bool ChooseFirmwareFile() override { return false; }
    bool LoadUpdateFile(int) override { return false; }
    void StartUpdateTransfer() override {}
    void CancelUpdateLink() override {}
    int ConnectUsbForUpdate(const std::string&) override { return 0; }
    int ConnectNetworkForUpdate() override { return 0; }
    int ReconnectForUpdate(bool) override { return 0; }
    void DiscardUpdateLink() override {}
};

// Fits a dialog that needs no setup to the row's maker: the view is ignored and the dialog comes
// from its default constructor.
template <class Dialog>
std::unique_ptr<QWidget> Plain(CQMX540View&)
{
    return std::make_unique<Dialog>();
}

std::unique_ptr<QWidget> PresetDialog(CQMX540View& view, int mode)
{
    auto dialog = std::make_unique<CProgramDlg>();
    // The dialog reaches the view's files through FilesHost(), so it is built only once the view
    // exists.
    dialog->m_pView = view.FilesHost();
    dialog->m_nMode = mode;
    return dialog;
}

const std::vector<WindowRow>& Dialogs()
{
    // The table is built once, on first use, and holds only makers, never windows; each call of a
    // maker gives a fresh dialog.
    static const std::vector<WindowRow> rows = {
        {"load machine preset", [](CQMX540View& v) { return PresetDialog(v, CProgramDlg::Load); }},
        {"save as machine preset", [](CQMX540View& v) { return PresetDialog(v, CProgramDlg::SaveAs); }},
        {"delete machine preset", [](CQMX540View& v) { return PresetDialog(v, CProgramDlg::Delete); }},
        {"preset name", [](CQMX540View&) {
             auto dialog = std::make_unique<CSaveDlg>();
             dialog->m_nPreset = 2;
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {"lock", [](CQMX540View&) {
             // This class appears in two rows, told apart by m_nMode, so the dialog is drawn in
             // both modes.
             auto dialog = std::make_unique<CUnEncryption>();
             dialog->m_nMode = 0;
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {"unlock", [](CQMX540View&) {
             auto dialog = std::make_unique<CUnEncryption>();
             dialog->m_nMode = 1;
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {"message box", [](CQMX540View&) {
             return std::unique_ptr<QWidget>(std::make_unique<CMessageBoxDlg>(
                 QStringLiteral("Delete machine preset 4?"), MB_YESNO, QStringLiteral("Prompting"), -3));
         }},
        {"about", Plain<CVersionDlg>},
        {"application about", Plain<CAboutDlg>},
        {"factory reset", Plain<INIT>},
        {"update", [](CQMX540View&) {
             // Static, so the host lives as long as any dialog built on it.
             static NoUpdate host;
             auto dialog = std::make_unique<CUpgradeDlg>(host);
             // 45 of 120 leaves the bar at 37.5%: neither empty nor full, so a cut, doubled or
             // missing bar shows in the block comparison.
             dialog->Progress()->SetRange(0, 120);
             dialog->SetPos(45);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {"transfer", [](CQMX540View& v) {
             auto window = std::make_unique<CDisplayDlg>(&v);
             // 70 of 118, about 59%, again a bar part-way along.
             window->Progress()->SetRange(0, 118);
             window->SetPos(70);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {"data log", [](CQMX540View& v) {
             auto window = std::make_unique<CLockDataDlg>(&v);
             // One logged line, so the log's text area is compared with content in it, not blank.
             window->AppendSent(QStringLiteral("82 82 82 EE A1 01 00 03"), 1, 0);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {"left right link", Plain<CAll_Link_Dlg>},
        {"channel pair", Plain<CCH_Link_Dlg>},
        {"reset map", Plain<CReMap_Dlg>},
        {"noise gate", Plain<CInputNoiseDlg>},
    };
    return rows;
}

// Joins the view fixture with a ratio parameter. pictures collects, per window name, one picture
// per ratio over the two passes a test makes.
class WindowsAtRatios : public viewtest::ViewTest<>, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Every preset gets the same readable name before any window is built, so preset lists
        // show identical text at both ratios.
        g_bChinese = 0;
        for (int p = 1; p <= PRESET_COUNT; ++p) {
            // Each name is written while g_csCommand is held, as the data changes below are.
            CommandLock lock(g_csCommand);
            CStringToFixed(PresetImage(p) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Preset " + std::to_string(p));
        }
    }

    // The view started afresh on the screen of ratio, its faders away from
    // their ends, and pictures of what it shows.
    void PicturesOfTheView(qreal ratio)
    {
        MakeView();
        ASSERT_NO_FATAL_FAILURE(StartUp());
        {
            CommandLock lock(g_csCommand);
            // Band gains run (band % 13) − 6: band 0 gives −6, band 6 gives 0, band 12 gives 6,
            // band 13 gives −6 again. Output gains run 40 to 220 and mix levels 0 to 90. Faders
            // and thumbs then stand at many places, where a clipped or moved one shows.
            for (int band = 0; band < 31; ++band) {
                data->GetOut(0).GetBand(band)->SetGain((band % 13) - 6.0);
                data->GetOut(0).GetBand(band)->SetBypass(0);
            }
            for (int o = 0; o < 10; ++o)
                data->GetOut(o).SetGain(static_cast<int16_t>(40 + 20 * o));
            for (int input = 0; input < 16; ++input)
                data->GetOut(0).SetMixInLevel(input, static_cast<uint8_t>(6 * input));
        }
        StoreMasterLevel(30);
        // The channel views and strips are refreshed from the changed data before the view is
        // shown, so the first painting already shows it.
        view->RefreshChannelViews();
        view->RefreshStrips();
        ASSERT_NO_FATAL_FAILURE(ShowAt(*view, ratio));
        view->ShowPage(1, true);
        QCoreApplication::processEvents();
        pictures["main view, output page"][ratio] = Picture(*view);
        // The mixer page is reached by a click on its button, as a person would reach it.
        QTest::mouseClick(FindCtrl(view.get(), CQMX540View::IDC_MIXER), Qt::LeftButton);
        QCoreApplication::processEvents();
        pictures["main view, mixer page"][ratio] = Picture(*view);
        for (const WindowRow& row : Dialogs()) {
            // The unique_ptr destroys each dialog at the end of its iteration, so only one dialog
            // is open while its picture is taken.
            const std::unique_ptr<QWidget> window = row.make(*view);
            ASSERT_NO_FATAL_FAILURE(ShowAt(*window, ratio)) << row.name;
            QCoreApplication::processEvents();
            pictures[row.name][ratio] = Picture(*window);
        }
    }

    // Window name, then ratio, to picture. The ratio keys are the exact values of kRatios, which
    // is what lets at(1.0) and at(ratio) find them.
    std::map<std::string, std::map<qreal, QImage>> pictures;
};

TEST_P(WindowsAtRatios, EveryPageAndDialogLooksAsAtRatioOneScaled)
{
    const qreal ratio = GetParam();
    // Ratio 1 first, then the parameter's ratio, into one map, so each name ends with both
    // pictures to compare.
    ASSERT_NO_FATAL_FAILURE(PicturesOfTheView(1.0));
    ASSERT_NO_FATAL_FAILURE(PicturesOfTheView(ratio));
    for (const auto& [name, byRatio] : pictures) {
        const QImage& one = byRatio.at(1.0);
        const QImage& scaled = byRatio.at(ratio);
        // The device size is the ratio-1 size times the ratio, rounded: 300×200 at 1.25 gives
        // 375×250, at 1.75 gives 525×350.
        EXPECT_EQ(scaled.size(), (QSizeF(one.size()) * ratio).toSize()) << name;
        const scaletest::Difference d = Compare(one, scaled);
        // Compare scales the picture at the ratio smoothly back to the ratio-1 size and takes the
        // worst mean of 8×8 blocks overlapping by 4.
        EXPECT_LE(d.worst, kTolerance) << name << " differs at " << d.block.x() << "," << d.block.y();
        if (d.worst > kTolerance) {
            const QString dir = QStringLiteral(GALLERY_DIR "/scale");
            QDir().mkpath(dir);
            // A failing pair is saved for inspection: "main view, output page" becomes
            // main_view_output_page, with files main_view_output_page_1.png and, at ratio 1.5,
            // main_view_output_page_1.5.png.
            const QString base = dir + "/" + QString::fromStdString(name).replace(' ', '_').remove(',');
            one.save(base + "_1.png");
            scaled.save(base + QStringLiteral("_%1.png").arg(ratio));
        }
    }
}

// A picture is scaled once for its device size and kept: painting the
// view's pages again makes no new copy.
TEST_P(WindowsAtRatios, PaintingThePagesAgainScalesNoPictureAgain)
{
    const qreal ratio = GetParam();
    // This pass has already painted both pages at this ratio, so every picture they use has been
    // scaled once for its device size before the count is read.
    ASSERT_NO_FATAL_FAILURE(PicturesOfTheView(ratio));
    const int scaled = PicturesScaled();
    // Two rounds of both pages, each grabbed, so any picture scaled again would raise the count.
    for (int round = 0; round < 2; ++round) {
        for (const bool mixer : {false, true}) {
            view->OnMixPageToggle(0, mixer);
            QCoreApplication::processEvents();
            Picture(*view);
        }
    }
    EXPECT_EQ(PicturesScaled(), scaled);
}

INSTANTIATE_TEST_SUITE_P(Ratios, WindowsAtRatios, ::testing::ValuesIn(scaletest::kRatios.begin() + 1,
                                                                       scaletest::kRatios.end()));

} // namespace
