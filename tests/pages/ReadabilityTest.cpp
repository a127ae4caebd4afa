// Every text of the program's screens can be read: the real main view with
// its output page and its mixer page, the level and delay page as its
// template places it, and the dialogs of the view's data set, in both
// languages, before and after the device emulator is connected. Each failing control is listed by its id, so a
// later skin change cannot quietly undo a readable screen.
#include "QMX540View.h"

#include "Adv_Seting.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "CurSYSDlg.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "Language.h"
#include "Level_Delay_Dlg.h"
#include "LinkFlags.h"
#include "OutputDlg.h"
#include "OutputMap.h"
#include "StandInHid.h"
#include "Sync.h"
#include "WindowEvent.h"
#include "app/ViewTestSupport.h"
#include "pages/Readability.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using readability::Unreadable;

// A pixel whose contrast with the background lies this far (as a factor)
// from both the background and the ink is a smoothed edge.
constexpr double kEdgeLevel = 1.25;

class Readability : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView());
        view->show();
        QApplication::setActiveWindow(view.get());
    }

    // Over the stand-in USB device: the version accepted, the device's data read.
    void Connect()
    {
        ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());
        ASSERT_EQ(view->DeviceLink().m_bConnected, 1);
    }
    void Language(int chinese)
    {
        g_bChinese = chinese;
        view->SetLanguage(false);
        QCoreApplication::processEvents();
    }
    // The level and delay page as its template places it, filled from the
    // model in the current language, with the second output selected.
    void ShowLevelPage(CLevel_Delay_Dlg& page)
    {
        page.SetData(data.get());
        page.Create();
        page.ApplyLanguage();
        page.RefreshAll();
        page.RefreshInputs();
        page.SelectOutput(1);
        page.show();
    }
    // Every speaker-position button of the car picture, as a map reset to
    // its default shows them.
    void ShowCarPicture(bool show)
    {
        for (int p = 1; p <= COutputDlg::kPositions; ++p)
            view->OutputPage()->SetPositionButtonShown(p, show);
        QCoreApplication::processEvents();
    }
    // The findings of one screen, each with where it was seen.
    void Check(QWidget* root, const std::string& where)
    {
        QCoreApplication::processEvents();
        for (const std::string& finding : Unreadable(root, root->grab().toImage()))
            findings.push_back(where + ": " + finding);
    }
    static std::string Where(const char* screen, int chinese, bool connected)
    {
        return std::string(screen) + (chinese ? ", Chinese" : ", English")
            + (connected ? ", connected" : ", not connected");
    }

    std::vector<std::string> findings;
};

std::string Listed(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

TEST_F(Readability, EveryTextOfEveryScreenReadsAndFitsInBothLanguagesConnectedOrNot)
{
    for (const bool connected : {false, true}) {
        if (connected)
            Connect();
        for (const int chinese : {1, 0}) {
            Language(chinese);

            view->OnMixPageToggle(0, false);
            // A marked band: its number in red, its gain edit highlighted.
            QTest::mouseClick(FindCtrl(view->OutputPage(), COutputDlg::IDC_BAND_BAR + 4), Qt::LeftButton);
            Check(view.get(), Where("output page", chinese, connected));
            ShowCarPicture(true);
            Check(view.get(), Where("output page with the car picture", chinese, connected));
            ShowCarPicture(false);

            view->OnMixPageToggle(0, true);
            Check(view.get(), Where("mixer page", chinese, connected));
            view->OnMixPageToggle(0, false);

            CLevel_Delay_Dlg page(nullptr);
            ShowLevelPage(page);
            Check(&page, Where("level and delay page", chinese, connected));

            CCurSYSDlg dynamics(nullptr);
            dynamics.SetData(view->DataSet());
            dynamics.show();
            Check(&dynamics, Where("dynamics dialog", chinese, connected));

            Adv_Seting advanced(view.get(), view->DataSet());
            advanced.show();
            Check(&advanced, Where("advanced settings", chinese, connected));
        }
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " unreadable:" << Listed(findings);
}

// Pictures for a person: the main view connected to the emulator with its
// output page, then its mixer page, and the level and delay page, in both
// languages, under build/gallery/readability/.
TEST_F(Readability, GalleryMainViewPagesInBothLanguages)
{
    const QString dir = QStringLiteral(GALLERY_DIR "/readability");
    ASSERT_TRUE(QDir().mkpath(dir));
    Connect();
    for (const int chinese : {1, 0}) {
        Language(chinese);
        const QString suffix = chinese ? QStringLiteral("_zh.png") : QStringLiteral("_en.png");
        view->OnMixPageToggle(0, false);
        QTest::mouseClick(FindCtrl(view->OutputPage(), COutputDlg::IDC_BAND_BAR + 4), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(view->grab().save(dir + "/view_output_page" + suffix));
        ShowCarPicture(true);
        EXPECT_TRUE(view->grab().save(dir + "/view_output_page_car" + suffix));
        ShowCarPicture(false);
        view->OnMixPageToggle(0, true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(view->grab().save(dir + "/view_mixer_page" + suffix));
        view->OnMixPageToggle(0, false);

        CLevel_Delay_Dlg page(nullptr);
        ShowLevelPage(page);
        QCoreApplication::processEvents();
        EXPECT_TRUE(page.grab().save(dir + "/level_delay_page" + suffix));
    }
}

// The number of each band row is painted, in the row's light grey, and the
// band whose gain bar was clicked shows its number in red; the number
// marked before turns grey again.
TEST_F(Readability, BandNumbersShowAndTheClickedBandsNumberTurnsRed)
{
    COutputDlg* page = view->OutputPage();
    const auto label = [page](int b) { return FindCtrl(page, COutputDlg::IDC_BAND_LABEL + b); };
    const auto redPixels = [&](int b) {
        const QWidget* l = label(b);
        const QImage shot = view->grab(QRect(l->mapTo(view.get(), QPoint(0, 0)), l->size())).toImage();
        int red = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                red += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            }
        return red;
    };
    view->OnMixPageToggle(0, false);
    QCoreApplication::processEvents();
    for (int b = 0; b < COutputDlg::kBands; ++b) {
        const QWidget* l = label(b);
        ASSERT_TRUE(l->isVisible()) << b;
        EXPECT_EQ(static_cast<const QLabel*>(l)->text(), QString::number(b + 1));
        const QImage shot = view->grab(QRect(l->mapTo(view.get(), QPoint(0, 0)), l->size())).toImage();
        const readability::Ink ink = readability::MeasureInk(shot);
        EXPECT_GE(ink.pixels, readability::kLeastInk) << "band " << b + 1 << " shows no number";
        EXPECT_GE(ink.contrast, readability::kReadable) << "band " << b + 1;
        EXPECT_EQ(redPixels(b), 0) << "band " << b + 1 << " is not marked yet";
    }
    for (const int b : {9, 30}) {
        QTest::mouseClick(FindCtrl(page, COutputDlg::IDC_BAND_BAR + b), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_GT(redPixels(b), readability::kLeastInk) << "band " << b + 1 << " is marked";
    }
    EXPECT_EQ(redPixels(9), 0) << "band 10 is no longer marked";
}

// The band numbers are drawn smoothed, as the desktop draws its texts: the
// edges of their strokes take levels between the ink and the row's
// background. Each number still reads, in its grey and marked in red.
TEST_F(Readability, TheBandNumbersAreDrawnSmoothedAndReadMarkedOrNot)
{
    COutputDlg* page = view->OutputPage();
    view->OnMixPageToggle(0, false);
    QCoreApplication::processEvents();
    const auto check = [&](int b, const char* state) {
        const QWidget* label = FindCtrl(page, COutputDlg::IDC_BAND_LABEL + b);
        const QImage shot = view->grab(QRect(label->mapTo(view.get(), QPoint(0, 0)), label->size())).toImage();
        const readability::Ink ink = readability::MeasureInk(shot);
        EXPECT_GE(ink.contrast, readability::kReadable) << "band " << b + 1 << ", " << state;
        const QRgb background = readability::Background(shot);
        int edges = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const double c = readability::Contrast(shot.pixel(x, y), background);
                edges += c > kEdgeLevel && c < ink.contrast / kEdgeLevel;
            }
        EXPECT_GE(edges, readability::kLeastInk) << "band " << b + 1 << ", " << state << ": drawn without smoothing";
    };
    for (int b = 0; b < COutputDlg::kBands; ++b) {
        check(b, "not marked");
        QTest::mouseClick(FindCtrl(page, COutputDlg::IDC_BAND_BAR + b), Qt::LeftButton);
        QCoreApplication::processEvents();
        check(b, "marked");
    }
}

// Where two speakers share a side, their icons stand apart, and every
// slider's thumb lies within its channel picture.
TEST_F(Readability, PositionIconsNeverOverlapAndThumbsStayOnTheirChannels)
{
    {
        CommandLock lock(g_csCommand);
        const int positions[OUTPUT_COUNT] = {1, 2, 3, 7, 8, 9, 13, 14, 19, 20, 22, 23};
        for (int o = 0; o < OUTPUT_COUNT; ++o)
            MapPosition(o) = static_cast<uint8_t>(positions[o]);
        RecomputeOutputMapStates();
    }
    for (const int chinese : {1, 0}) {
        Language(chinese);
        CLevel_Delay_Dlg page(nullptr);
        ShowLevelPage(page);
        QCoreApplication::processEvents();

        std::vector<const CBtnPng*> icons;
        for (const CBtnPng* icon : page.findChildren<CBtnPng*>())
            if (icon->isVisible())
                icons.push_back(icon);
        ASSERT_GE(icons.size(), 10u);
        for (size_t i = 0; i < icons.size(); ++i) {
            for (size_t j = i + 1; j < icons.size(); ++j) {
                EXPECT_FALSE(icons[i]->geometry().intersects(icons[j]->geometry()))
                    << CtrlId(icons[i]) << " and " << CtrlId(icons[j]);
            }
        }

        for (const CBitmapSlider* slider : page.findChildren<CBitmapSlider*>()) {
            // The input strips without a level channel have no thumb either.
            if (!slider->isVisible() || !slider->IsSliderEnabled() || slider->ThumbRect().isEmpty())
                continue;
            EXPECT_TRUE(slider->rect().contains(slider->ThumbRect())) << CtrlId(slider);
        }
    }
}

} // namespace
