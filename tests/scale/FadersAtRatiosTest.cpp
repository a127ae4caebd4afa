// The faders on a scaled desktop: each kind draws its thumb where its value
// puts it, at the place the window at ratio 1 draws it, scaled; and a press
// without a move on the thumb as drawn, on any of its device pixels, moves
// nothing and sends nothing to the device.
#include "ScaleSupport.h"

#include "BitmapSlider.h"
#include "Filter.h"
#include "GainDlg.h"
#include "InputSource.h"
#include "KTV_OutData.h"
#include "MixInPutCom.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "RouteMixCom.h"
#include "ScaledPictures.h"
#include "Sync.h"
#include "app/ViewTestSupport.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

using scaletest::ShowAt;

// One kind of fader as the view holds it, and the page it is shown on.
struct Fader {
    const char* name;
    bool onMixer;
    std::function<CBitmapSlider*(CQMX540View&)> find;
};

const std::vector<Fader>& Faders()
{
    static const std::vector<Fader> faders = {
        {"band 1 fader", false,
         [](CQMX540View& v) { return static_cast<CBitmapSlider*>(FindCtrl(v.OutputPage(), 5100)); }},
        {"master fader", false, [](CQMX540View& v) { return v.GainStrip()->findChild<CBitmapSlider*>(); }},
        {"output 1 strip fader", false, [](CQMX540View& v) { return v.OutStrip(0)->findChild<CBitmapSlider*>(); }},
        {"mixer slider of output 1, input 1", true, [](CQMX540View& v) { return v.MixPage()->Column(0).RowSlider(1); }},
    };
    return faders;
}

// The thumb as a window draws it: its rectangle in the window's device pixels.
struct DrawnThumb {
    QRect rect;
    int miss = 255;   // the mean difference, per channel, from the thumb at ratio 1 scaled
};

// Within a match the thumb's own picture and the pixels around it differ
// only by the smoothing of its edges.
constexpr int kMatch = 24;

// Smoothing moves most pixels beside an edge less than this from the same
// pixel of the window at ratio 1 scaled (per channel, of 255); a pixel of
// another part's colour moves it more. Where the window at ratio 1 scaled
// blurs a picture's fine edge into what lies beside it, a few pixels of a
// line move more: a line of another colour moves most of its pixels.
constexpr int kPixelMatch = 64;
constexpr int kLineShareAstray = 4;   // at most a quarter of a line

// A vertical slider's thumb is shorter than the slider; a horizontal one's
// fills its height.
bool IsVertical(const CBitmapSlider* slider)
{
    return slider->ThumbRect().height() < slider->height();
}

class FadersAtRatios : public viewtest::ViewTest<>, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 0;
    }

    // The view started afresh on the screen of ratio, band 1 of output 1 at
    // +7.0 dB and every other fader away from its ends; nothing pending.
    void StartAt(qreal ratio)
    {
        MakeView();
        ASSERT_NO_FATAL_FAILURE(StartUp());
        {
            CommandLock lock(g_csCommand);
            data->GetOut(0).GetBand(0)->SetGain(7.0);
            data->GetOut(0).GetBand(0)->SetBypass(0);
            data->GetOut(0).SetGain(140);
            for (int input = 0; input < 16; ++input)
                data->GetOut(0).SetMixInLevel(input, 37);
        }
        StoreMasterLevel(23);
        view->RefreshChannelViews();
        view->RefreshStrips();
        ASSERT_NO_FATAL_FAILURE(ShowAt(*view, ratio));
        view->ShowPage(1, true);
        g_editFlag = 1;
        g_linkType = LinkType::Usb;
        view->DeviceLink().m_bConnected = 1;
        QCoreApplication::processEvents();
        CommandLock lock(g_csCommand);
        data->SetAllPending(0);
        g_bChangeSent = 1;
        // The master level's own request, served as the worker would.
        while (data->SendNextChange().kind != FrameRequest::StatusPoll) {
        }
        view->DeviceLink().m_ktvCommand.ClearQueue();
    }
    // The output page or the mixer page shown, and no fader with the focus:
    // each shows its plain thumb.
    void ShowFaderPage(bool mixer)
    {
        if (view->MixPage()->isVisible() != mixer)
            QTest::mouseClick(FindCtrl(view.get(), CQMX540View::IDC_MIXER), Qt::LeftButton);
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        QCoreApplication::processEvents();
    }
    // A slider's rectangle in its window's logical pixels.
    QRect InWindow(CBitmapSlider* slider, const QRect& rect) const
    {
        return rect.translated(slider->mapTo(view.get(), QPoint(0, 0)));
    }

    // What each fader's thumb looks like in the view at ratio 1.
    void ThumbsAtRatioOne()
    {
        ASSERT_NO_FATAL_FAILURE(StartAt(1.0));
        for (const Fader& fader : Faders()) {
            ShowFaderPage(fader.onMixer);
            CBitmapSlider* slider = fader.find(*view);
            ASSERT_NE(slider, nullptr) << fader.name;
            thumbsAtOne.push_back(scaletest::Picture(*view).copy(InWindow(slider, slider->ThumbRect())));
        }
    }

    // Where the window at ratio draws the thumb of the fader: the place along
    // its travel whose pixels are nearest the thumb at ratio 1 scaled.
    DrawnThumb FindDrawnThumb(size_t fader, CBitmapSlider* slider, qreal ratio)
    {
        const QImage window = scaletest::Picture(*view);
        const QImage thumb = thumbsAtOne[fader].scaled((QSizeF(thumbsAtOne[fader].size()) * ratio).toSize(),
                                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QRectF travel = InWindow(slider, slider->rect());
        const QRect device(qRound(travel.left() * ratio), qRound(travel.top() * ratio),
                           qRound(travel.width() * ratio), qRound(travel.height() * ratio));
        const bool vertical = IsVertical(slider);
        const QPoint across = (QPointF(InWindow(slider, slider->ThumbRect()).topLeft()) * ratio).toPoint();
        DrawnThumb best;
        const int last = vertical ? device.bottom() - thumb.height() + 1 : device.right() - thumb.width() + 1;
        for (int along = vertical ? device.top() : device.left(); along <= last; ++along) {
            const QPoint at = vertical ? QPoint(across.x(), along) : QPoint(along, across.y());
            long sum = 0;
            for (int y = 0; y < thumb.height(); ++y) {
                for (int x = 0; x < thumb.width(); ++x) {
                    const QRgb p = thumb.pixel(x, y), q = window.pixel(at.x() + x, at.y() + y);
                    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
                }
            }
            const int miss = static_cast<int>(sum / (3L * thumb.width() * thumb.height()));
            if (miss < best.miss)
                best = {QRect(at, thumb.size()), miss};
        }
        return best;
    }

    // The thumbs at ratio 1 taken, then for each fader of the view at ratio
    // its thumb as drawn.
    template <class Check>
    void ForEachDrawnThumb(qreal ratio, Check check)
    {
        ASSERT_NO_FATAL_FAILURE(ThumbsAtRatioOne());
        ASSERT_NO_FATAL_FAILURE(StartAt(ratio));
        for (size_t i = 0; i < Faders().size(); ++i) {
            ShowFaderPage(Faders()[i].onMixer);
            CBitmapSlider* slider = Faders()[i].find(*view);
            check(Faders()[i], slider, FindDrawnThumb(i, slider, ratio));
        }
    }

    // What the model would send next, and what the view queued.
    bool NothingSent()
    {
        QCoreApplication::processEvents();
        CommandLock lock(g_csCommand);
        return data->SendNextChange().kind == FrameRequest::StatusPoll &&
               view->DeviceLink().m_ktvCommand.GetCount() == 0;
    }

    std::vector<QImage> thumbsAtOne;
};

TEST_P(FadersAtRatios, EachKindOfFaderDrawsItsThumbWhereItsValuePutsIt)
{
    const qreal ratio = GetParam();
    ForEachDrawnThumb(ratio, [&](const Fader& fader, CBitmapSlider* slider, const DrawnThumb& drawn) {
        EXPECT_LE(drawn.miss, kMatch) << fader.name << ": no thumb drawn whole";
        const QPointF expected = QPointF(InWindow(slider, slider->ThumbRect()).topLeft()) * ratio;
        EXPECT_LE(std::abs(drawn.rect.top() - expected.y()), 1.0) << fader.name;
        EXPECT_LE(std::abs(drawn.rect.left() - expected.x()), 1.0) << fader.name;
    });
}

// Every device row (or column) of the drawn thumb, but the smoothed edge ones.
TEST_P(FadersAtRatios, APressWithoutAMoveOnTheDrawnThumbChangesAndSendsNothing)
{
    const qreal ratio = GetParam();
    ForEachDrawnThumb(ratio, [&](const Fader& fader, CBitmapSlider* slider, const DrawnThumb& drawn) {
        ASSERT_LE(drawn.miss, kMatch) << fader.name << ": no thumb drawn whole";
        const int position = slider->StoredPos();
        const QPoint origin = slider->mapTo(view.get(), QPoint(0, 0));
        const bool vertical = IsVertical(slider);
        const int first = (vertical ? drawn.rect.top() : drawn.rect.left()) + 1;
        const int last = (vertical ? drawn.rect.bottom() : drawn.rect.right()) - 1;
        for (int pixel = first; pixel <= last; ++pixel) {
            // The window system gives the press at the device pixel; Qt divides by the ratio.
            const QPointF centre = QRectF(drawn.rect).center() / ratio;
            const QPointF at = vertical ? QPointF(centre.x(), pixel / ratio) : QPointF(pixel / ratio, centre.y());
            scaletest::ClickAt(slider, at - QPointF(origin));
            EXPECT_EQ(slider->StoredPos(), position) << fader.name << " at device pixel " << pixel;
            EXPECT_TRUE(NothingSent()) << fader.name << " at device pixel " << pixel;
        }
    });
}

// A line of device pixels along one side of a fader: a column at its left
// or right side, a row at its top or bottom, as long as that side.
struct EdgeLine {
    QPoint start;
    QPoint along;    // one pixel along the line
    QPoint across;   // one pixel across it
    int length;
};

// The outermost lines of a fader's device pixels and the lines just outside them.
std::vector<EdgeLine> EdgeLines(const QRect& device)
{
    std::vector<EdgeLine> lines;
    for (const int x : {device.left() - 1, device.left(), device.right(), device.right() + 1})
        lines.push_back({QPoint(x, device.top()), QPoint(0, 1), QPoint(1, 0), device.height()});
    for (const int y : {device.top() - 1, device.top(), device.bottom(), device.bottom() + 1})
        lines.push_back({QPoint(device.left(), y), QPoint(1, 0), QPoint(0, 1), device.width()});
    return lines;
}

// The pixels of a line that differ from the reference's line shift pixels
// across it by more than smoothing moves a pixel.
int PixelsAstray(const QImage& picture, const QImage& reference, const EdgeLine& line, int shift)
{
    int astray = 0;
    for (int i = 0; i < line.length; ++i) {
        const QPoint p = line.start + line.along * i;
        const QRgb a = picture.pixel(p), b = reference.pixel(p + line.across * shift);
        astray += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                            std::abs(qBlue(a) - qBlue(b))}) > kPixelMatch;
    }
    return astray;
}

// Pixel by pixel along each side of every fader of both pages: the
// off-screen surface and the pictures on it cover the device pixels the
// window gives the fader, so no side shows a line of another colour (as a
// surface one pixel wider than its picture shows its fill). The window at
// ratio 1 scaled may put a side half a pixel either way.
TEST_P(FadersAtRatios, NoFaderShowsALineAtItsSidesThatTheWindowAtRatioOneScaledLacks)
{
    const qreal ratio = GetParam();
    std::vector<QImage> atOne;
    ASSERT_NO_FATAL_FAILURE(StartAt(1.0));
    for (const bool mixer : {false, true}) {
        ShowFaderPage(mixer);
        atOne.push_back(scaletest::Picture(*view));
    }
    ASSERT_NO_FATAL_FAILURE(StartAt(ratio));
    for (const bool mixer : {false, true}) {
        ShowFaderPage(mixer);
        const QImage shown = scaletest::Picture(*view);
        const QImage reference = atOne[mixer]
                                     .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB32);
        // Lines a pixel inside the picture, so that a shifted one is in it too.
        const QRect inside = shown.rect().adjusted(2, 2, -2, -2);
        int faders = 0;
        for (CBitmapSlider* slider : view->findChildren<CBitmapSlider*>()) {
            if (!slider->isVisible())
                continue;
            ++faders;
            // What stands above a fader (a page's caption) is not its side.
            const QRect place = InWindow(slider, slider->visibleRegion().boundingRect());
            const QRect device = DevicePixels(QTransform::fromScale(ratio, ratio), place) & inside;
            for (const EdgeLine& line : EdgeLines(device)) {
                int fewest = line.length;
                for (const int shift : {-1, 0, 1})
                    fewest = std::min(fewest, PixelsAstray(shown, reference, line, shift));
                EXPECT_LE(fewest, line.length / kLineShareAstray)
                    << "fader " << CtrlId(slider) << " at " << place.x() << "," << place.y() << ": the "
                    << (line.along.y() ? "column " : "row ") << (line.along.y() ? line.start.x() : line.start.y())
                    << " of " << line.length << " pixels";
            }
        }
        EXPECT_GT(faders, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, FadersAtRatios, ::testing::ValuesIn(scaletest::kRatios.begin() + 1,
                                                                     scaletest::kRatios.end()));

} // namespace
