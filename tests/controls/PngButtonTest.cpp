/*
 * Tests CBtnPng, a button that shows one cached picture per state, and CButtonRadio. The fixture
 * places a CBtnPng at (20, 20) on a message-recording parent. Its hover timer is manual, so the
 * hover look comes only when a test fires it. Tests give image sets (normal, checked, disabled and
 * optionally Chinese), then compare CurrentImage and the painted pixels with CachedPicture.
 * Painting builds the caches, so tests paint or grab before reading them. The CButtonRadio tests
 * check text colour over a skinned parent, and whether the button style makes a check button or a
 * grouped radio button.
 */
#include "BtnPng.h"
#include "ButtonRadio.h"

#include "ControlTestSupport.h"
#include "Language.h"
#include "Skins.h"
#include "TestReset.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// The round set in the catalogue, in the order of CBtnPng's images.
constexpr int kRound[] = {9050, 9051, 9052, 9053, 9054, 9055, 9056, 9057};
// The captioned set stands in for a Chinese set: its pictures differ from the round ones.
constexpr int kPill[] = {9060, 9061, 9062, 9063, 9064, 9065};

class PngButtonTest : public StartUpTest {
protected:
    void SetUp() override
    {
        // The hover timer is swapped before the first show, so no real timer runs.
        button = new CBtnPng(&parent);
        button->move(20, 20);
        auto timer = std::make_unique<ManualTimer>();
        hover = timer.get();
        button->SetHoverTimer(std::move(timer));
        parent.show();
    }

    // A move over the button, and the rest there that its hover look waits for.
    void Rest(QPoint at)
    {
        SendMove(button, at);
        EXPECT_EQ(hover->interval, ControlBehaviour::kHoverNoticeMs);
        hover->Fire();
    }

    // All eight round images: three plain, three checked, two disabled.
    void SetFirstSet()
    {
        button->SetPngImages(kRound[0], kRound[1], kRound[2]);
        button->SetPngCheckedImages(kRound[3], kRound[4], kRound[5]);
        button->SetPngDisabledImages(kRound[6], kRound[7]);
    }

    // What the button paints, without the parent's background.
    QImage Shown()
    {
        QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // Converted to the same format as Shown, so the two compare pixel by pixel.
    QImage Cached(CBtnPng::Image image)
    {
        return button->CachedPicture(image).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    MessageRecorder parent;
    CBtnPng* button = nullptr;
    ManualTimer* hover = nullptr;
};

TEST_F(PngButtonTest, TakesTheSizeOfItsNormalImageInPlace)
{
    // The button keeps its position and takes the normal skin's width and height.
    button->SetPngImages(kPill[0], kPill[1], kPill[2]);
    EXPECT_EQ(button->geometry(), QRect(20, 20, FindSkin(kPill[0])->width, FindSkin(kPill[0])->height));
}

TEST_F(PngButtonTest, PicturesAreMadeAtTheSizeOfItsImagesWhateverSizeItIsGivenLater)
{
    // Setting the images resizes the button to them. The button is then grown by 12 x 6, and the
    // caches made at the next grab still have the images' size.
    SetFirstSet();
    button->SetPngImages(kRound[0], kRound[1], kRound[2]);
    const QSize images = button->size();
    button->resize(images.width() + 12, images.height() + 6);
    button->grab();
    for (CBtnPng::Image image : {CBtnPng::Normal, CBtnPng::CheckedNormal, CBtnPng::Disabled})
        EXPECT_EQ(button->CachedPicture(image).size(), images) << image;
}

struct ChoiceCase {
    const char* name;
    bool enabled;
    int check;
    bool hover;
    bool pressed;
    CBtnPng::Image expected;
};

// The disabled case also hovers, to show that being disabled outranks hover.
constexpr ChoiceCase kChoices[] = {
    {"normal", true, 0, false, false, CBtnPng::Normal},
    {"hover", true, 0, true, false, CBtnPng::Hover},
    {"pressed", true, 0, true, true, CBtnPng::Pressed},
    {"checked", true, 1, false, false, CBtnPng::CheckedNormal},
    {"checked hover", true, 1, true, false, CBtnPng::CheckedHover},
    {"checked pressed", true, 1, true, true, CBtnPng::CheckedPressed},
    {"disabled", false, 0, true, false, CBtnPng::Disabled},
    {"disabled checked", false, 1, false, false, CBtnPng::DisabledChecked},
};

TEST_F(PngButtonTest, ShowsThePictureOfEachState)
{
    SetFirstSet();
    // Each case first sets the check, enables the button and leaves it to clear any hover. It
    // hovers and presses while the button is enabled, then disables it if the case asks. The press
    // is released at the end, so it does not carry into the next case.
    for (const ChoiceCase& c : kChoices) {
        button->SetCheck(c.check);
        button->setEnabled(true);
        SendLeave(button);
        if (c.hover)
            Rest(QPoint(5, 5));
        if (c.pressed)
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->CurrentImage(), c.expected) << c.name;
        const QImage shown = Shown();   // the first paint makes the caches
        EXPECT_EQ(shown, Cached(c.expected)) << c.name;
        if (c.pressed)
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    }
}

TEST_F(PngButtonTest, StateWithoutImageShowsThePictureBeforeIt)
{
    // Given only the first three images, a checked button shows the Pressed picture, which differs
    // from Normal.
    button->SetPngImages(kRound[0], kRound[1], kRound[2]);
    button->SetCheck(1);
    const QImage shown = Shown();
    EXPECT_EQ(shown, Cached(CBtnPng::Pressed)) << "checked without checked images looks pressed";
    EXPECT_NE(shown, Cached(CBtnPng::Normal));
}

TEST_F(PngButtonTest, PicturesKeepAlphaOverTheParent)
{
    // Alpha 0 at the corner and 255 at the centre: the pictures keep transparency.
    SetFirstSet();
    const QImage shown = Shown();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "the corner outside the round face stays clear";
    EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 255);
}

TEST_F(PngButtonTest, ChineseSetIsDrawnWhileTheLanguageIsChinese)
{
    // With the Chinese set given, setting g_bChinese switches the button to ChineseNormal, which
    // paints differently. Checked then gives ChineseCheckedNormal.
    SetFirstSet();
    button->SetChinesePngImages(kPill[0], kPill[1], kPill[2], kPill[3], kPill[4], kPill[5]);
    const QImage first = Shown();
    EXPECT_EQ(button->CurrentImage(), CBtnPng::Normal);

    g_bChinese = 1;
    EXPECT_EQ(button->CurrentImage(), CBtnPng::ChineseNormal);
    const QImage chinese = Shown();
    EXPECT_NE(chinese, first);
    EXPECT_EQ(chinese, Cached(CBtnPng::ChineseNormal));

    button->SetCheck(1);
    EXPECT_EQ(button->CurrentImage(), CBtnPng::ChineseCheckedNormal);
}

TEST_F(PngButtonTest, RotationTurnsThenMirrorsEachCachedImage)
{
    // Where pixel (x, y) of the turned picture comes from in an n x n original.
    using Source = QPoint (*)(int x, int y, int n);
    // Each case maps a pixel of the turned picture back to the untouched one. Each uses a fresh
    // button with the first three images and that rotation, and compares every pixel.
    const struct {
        int type;
        Source from;
    } cases[] = {
        {CBtnPng::Rotate90FlipNone, [](int x, int y, int n) { return QPoint(y, n - 1 - x); }},
        {CBtnPng::Rotate180FlipNone, [](int x, int y, int n) { return QPoint(n - 1 - x, n - 1 - y); }},
        {CBtnPng::Rotate270FlipNone, [](int x, int y, int n) { return QPoint(n - 1 - y, x); }},
        {CBtnPng::RotateNoneFlipX, [](int x, int y, int n) { return QPoint(n - 1 - x, y); }},
        {CBtnPng::Rotate90FlipX, [](int x, int y, int) { return QPoint(y, x); }},
    };
    SetFirstSet();
    button->grab();
    const QImage plain = Cached(CBtnPng::Normal);
    const int n = plain.width();
    ASSERT_EQ(plain.height(), n) << "a square picture keeps its size through a turn";
    // A picture equal to its vertical mirror would hide some wrong turns, so the test needs one
    // that differs.
    ASSERT_NE(plain, plain.mirrored(false, true)) << "the picture must show a turn";

    for (const auto& c : cases) {
        CBtnPng turned(&parent);
        turned.SetPngImages(kRound[0], kRound[1], kRound[2]);
        turned.SetImageRotation(c.type);
        turned.grab();
        const QImage image =
            turned.CachedPicture(CBtnPng::Normal).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int wrong = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                wrong += image.pixel(x, y) != plain.pixel(c.from(x, y, n));
        EXPECT_EQ(wrong, 0) << c.type;
    }
}

TEST_F(PngButtonTest, BuildImageCachesMakesTheFirstSetUnturnedBeforeAnyPaint)
{
    // Setting images and rotation leaves the caches empty until BuildImageCaches. After it, the
    // normal cache equals the bitmap scaled to the button with no 180-degree turn. The
    // checked-pressed cache has the button's size.
    SetFirstSet();
    button->SetImageRotation(CBtnPng::Rotate180FlipNone);
    EXPECT_TRUE(button->CachedPicture(CBtnPng::Normal).isNull());
    button->BuildImageCaches();
    const QImage direct = LoadBitmap(kRound[0]).scaled(button->size()).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Cached(CBtnPng::Normal), direct);
    EXPECT_EQ(Cached(CBtnPng::CheckedPressed).size(), button->size());
}

TEST_F(PngButtonTest, SettingTheSameCheckStateLeavesTheLinksAlone)
{
    // SetCheck(0) on an unchecked button leaves the linked button's hover. A change to 1 and back
    // to 0 clears it.
    auto* linked = new CBtnPng(&parent);
    button->SetLinkedButtons(linked, nullptr);
    linked->SetLinkedHover(true);
    button->SetCheck(0);
    EXPECT_TRUE(linked->IsHover());
    button->SetCheck(1);
    button->SetCheck(0);
    EXPECT_FALSE(linked->IsHover());
}

TEST_F(PngButtonTest, TagBelongsToTheOwner)
{
    // The tag starts at -1 and holds whatever the owner sets.
    EXPECT_EQ(button->GetTag(), -1);
    button->SetTag(7);
    EXPECT_EQ(button->GetTag(), 7);
}

// A parent painted with a skin, as a dialog with a bitmap background.
class SkinnedParent : public QWidget {
protected:
    // Stretches the skin over the whole widget.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(rect(), LoadBitmap(9090));
    }
};

TEST(ButtonRadio, ShowsTheParentsSkinBehindItsTextInItsOwnColour)
{
    // The parent is sized to its skin, so the skin is painted unscaled. The radio's red text
    // colour also sets its palette's WindowText. At (205, 22), near the radio's right end and
    // beyond its text, the grab must match the skin: the radio paints no background there.
    SkinnedParent parent;
    parent.resize(FindSkin(9090)->width, FindSkin(9090)->height);
    auto* radio = new CButtonRadio(&parent);
    radio->setText("USB");
    radio->setGeometry(10, 10, 200, 24);
    radio->SetTextColor(RGB(255, 0, 0));
    parent.show();

    EXPECT_EQ(radio->GetTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(radio->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    const QImage skin = LoadBitmap(9090).toImage();
    const QImage shown = parent.grab().toImage();
    const QPoint besideTheText(10 + 195, 10 + 12);
    EXPECT_EQ(shown.pixel(besideTheText), skin.pixel(besideTheText));
}


// The template style makes a radio button of its group or a check button on its own.
TEST(ButtonRadio, ACheckBoxStyleMakesACheckButtonAndEveryOtherARadioButton)
{
    // Each pair sits in a group widget of its own. One click on each of the four buttons leaves
    // both check buttons checked, while only the later-clicked radio stays checked. A second click
    // unchecks a check button, and the check and radio buttons paint differently.
    QWidget parent;
    parent.resize(220, 80);
    // Two buttons of one style in a group box of their own.
    const auto makePair = [&parent](unsigned style, int y) {
        auto* group = new QWidget(&parent);
        group->setGeometry(0, y, 220, 40);
        std::array<CButtonRadio*, 2> pair{};
        for (int i = 0; i < 2; ++i) {
            pair[i] = new CButtonRadio(group);
            pair[i]->setGeometry(10 + 100 * i, 8, 90, 24);
            pair[i]->setText("USB");
            pair[i]->SetButtonStyle(style);
        }
        return pair;
    };
    const auto checks = makePair(0x03, 0);   // automatic check box
    const auto radios = makePair(0x09, 40);  // automatic radio button
    parent.show();

    EXPECT_TRUE(checks[0]->IsCheckButton());
    EXPECT_FALSE(radios[0]->IsCheckButton());
    for (auto* button : {checks[0], checks[1], radios[0], radios[1]})
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_TRUE(checks[0]->isChecked() && checks[1]->isChecked()) << "check buttons are checked on their own";
    EXPECT_FALSE(radios[0]->isChecked()) << "radio buttons of a group exclude each other";
    EXPECT_TRUE(radios[1]->isChecked());
    QTest::mouseClick(checks[0], Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_FALSE(checks[0]->isChecked());
    EXPECT_NE(checks[1]->grab().toImage(), radios[1]->grab().toImage()) << "drawn as a check box";
}

}
