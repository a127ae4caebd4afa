// The program's pictures have the pixels of a 96-DPI screen. At any other
// pixel ratio a window draws each at its logical size, smoothly scaled: what
// the screen shows is the picture scaled smoothly, not pixel by pixel.
#include "ScaleSupport.h"

#include "BitButton.h"
#include "Drawing.h"
#include "Skins.h"
#include "StaticControl.h"

#include <QLabel>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A caption's strokes, one or two pixels wide, are what scaling pixel by
// pixel spoils at a fractional ratio.
constexpr int kCaptionedButton = 900;

// A window that draws one of the program's pictures at its top-left corner.
struct PictureRow {
    const char* name;
    int picture;
    std::function<QWidget*(QWidget& parent)> make;
};

const std::vector<PictureRow>& Rows()
{
    static const std::vector<PictureRow> rows = {
        {"bitmap button", kCaptionedButton,
         [](QWidget& parent) {
             auto* button = new CBitButton(&parent);
             button->SetBitmaps(kCaptionedButton, kCaptionedButton, kCaptionedButton, 0, 0, 0);
             return button;
         }},
        {"bitmap static", kCaptionedButton,
         [](QWidget& parent) {
             auto* label = new QLabel(&parent);
             SetStaticBitmap(label, LoadBitmap(kCaptionedButton));
             return label;
         }},
    };
    return rows;
}

// The mean difference per channel of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    long sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return static_cast<double>(sum) / (3.0 * a.width() * a.height());
}

class PicturesAtRatios : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override { CreateSharedDrawingObjects(); }
};

TEST_P(PicturesAtRatios, APictureIsDrawnAtItsLogicalSizeSmoothlyScaled)
{
    const qreal ratio = GetParam();
    for (const PictureRow& row : Rows()) {
        QWidget window;
        window.resize(300, 200);
        QWidget* control = row.make(window);
        ASSERT_NO_FATAL_FAILURE(scaletest::ShowAt(window, ratio));
        const QImage picture = LoadBitmap(row.picture).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(control->size(), picture.size()) << row.name;
        const QImage shown = scaletest::Picture(*control);
        ASSERT_EQ(shown.size(), (QSizeF(picture.size()) * ratio).toSize()) << row.name;
        const double smooth = MeanDifference(shown, picture.scaled(shown.size(), Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation));
        const double pixelByPixel = MeanDifference(shown, picture.scaled(shown.size()));
        EXPECT_LT(smooth, pixelByPixel / 2) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, PicturesAtRatios,
                         ::testing::ValuesIn(scaletest::kRatios.begin() + 1, scaletest::kRatios.end()));

} // namespace
