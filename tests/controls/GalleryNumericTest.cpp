// Writes a picture of each numeric control (slider, numeric edit, spin and
// companion button) in each of its states under GALLERY_DIR, for a person to
// look at.
#include "BitmapSlider.h"
#include "ControlTestSupport.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "Language.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "SpinBtn.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The numeric fields sit on the strips' dark skin; the mixer's on the light one.
constexpr COLORREF kDarkStrip = RGB(27, 34, 50);

// A piece of background holding the controls of one picture.
struct Shot {
    // The panel is created by the member initializer, before the constructor body sets its palette
    // and size.
    std::unique_ptr<QWidget> panel = std::make_unique<QWidget>();

    // The panel fills with the given colour and is shown and activated before any control is
    // added. The result of the wait is discarded, so a slow window manager does not fail the test.
    // Entries that use setFocus need the active window.
    explicit Shot(QSize size, COLORREF background)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, FromColorref(background));
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
        panel->resize(size);
        panel->show();
        panel->activateWindow();
        (void)QTest::qWaitForWindowActive(panel.get());
    }
};

// A vertical 28x128 slider with thumb and disabled-thumb bitmaps. Positions 0, 50 and 100 give the
// top, middle and bottom pictures.
CBitmapSlider* Fader(Shot& shot, int pos)
{
    auto* slider = new CBitmapSlider(shot.panel.get());
    slider->setGeometry(8, 8, 28, 128);
    slider->SetThumbBitmaps(9050, 9053, false, 0, 0, 0);
    slider->SetDisabledThumbBitmap(9056);
    slider->SetValueMapping(33);
    slider->SetPos(pos);
    slider->show();
    return slider;
}

// A horizontal slider with channel bitmaps over a range of 0 to 48. `transparent` is passed to
// SetChannelBitmaps together with kKeyFromPixel.
CBitmapSlider* Track(Shot& shot, int pos, bool transparent)
{
    auto* slider = new CBitmapSlider(shot.panel.get());
    slider->move(8, 8);
    slider->SetVertical(false);
    slider->SetChannelBitmaps(9000, 9001, transparent, CBitmapSlider::kKeyFromPixel, 0, 0);
    slider->SetThumbBitmaps(9050, 9053, false, 0, 0, 0);
    slider->SetRange(0, 48, false);
    slider->SetValueMapping(33);
    slider->SetPos(pos);
    slider->show();
    return slider;
}

// The setters run in this order: scale, offset, kind with unit, range, then value last. Scale and
// offset default to 0 when not given.
CNumEdit* Field(Shot& shot, int kind, const char* unit, int min, int max, int value, double scale = 0,
                double offset = 0)
{
    auto* edit = new CNumEdit(shot.panel.get());
    edit->setGeometry(8, 8, 84, 20);
    edit->setFont(ArialFont(16, 700));
    edit->setAlignment(Qt::AlignCenter);
    edit->SetScale(scale);
    edit->SetOffset(offset);
    edit->SetKind(kind, unit);
    edit->SetRange(min, max);
    edit->SetValue(value);
    edit->show();
    return edit;
}

// A read-only Hz field with its companion button, focused so the button follows the mouse.
CSpinBtn* Stepper(Shot& shot)
{
    // The field is built through Field and then reshaped to 76x22.
    CNumEdit* edit = Field(shot, 8, "", 20, 20000, 1000);
    edit->setGeometry(8, 8, 76, 22);
    // The spin button has to exist before SpinButton() is used below.
    edit->CreateSpinButton(1);
    edit->SetEditReadOnly(true);
    // Plain button pictures stand for the pages' three-zone skins.
    edit->SpinButton()->SetBitmaps(9000, 9001, 9002, 9001);
    edit->SpinButton()->SetDisabledBitmap(9003);
    // The text is refreshed after the companion button is skinned and the edit made read-only.
    edit->UpdateText();
    edit->setFocus();
    return edit->SpinButton();
}

// A level field of a mixer column showing output 1 or 2, while output 1 is current.
void MixerLevel(Shot& shot, int column)
{
    // The array is static because its element's address is handed to SetMixerOutput and must
    // outlive this call. `column` must be 0 or 1.
    static const int columnOutputs[] = {0, 1};
    // With output 1 (index 0) current, column 0 shows the current output and column 1 another one.
    g_curOutput = 0;
    CNumEdit* edit = Field(shot, 33, "", 0, 100, 75);
    SetCtrlId(edit, 2818);
    edit->SetMixerOutput(&columnOutputs[column]);
}

// Each picture has its own panel size and background colour: the dark strip for fields on the
// strips, the dialog colour for the rest.
struct GalleryEntry {
    const char* name;
    QSize size;
    COLORREF background;
    std::function<void(Shot&)> build;
};

const GalleryEntry kGallery[] = {
    {"slider-top", {44, 144}, DIALOG_BACK_COLOR, [](Shot& s) { Fader(s, 0); }},
    {"slider-middle", {44, 144}, DIALOG_BACK_COLOR, [](Shot& s) { Fader(s, 50); }},
    {"slider-bottom", {44, 144}, DIALOG_BACK_COLOR, [](Shot& s) { Fader(s, 100); }},
    {"slider-focused", {44, 144}, DIALOG_BACK_COLOR, [](Shot& s) { Fader(s, 30)->setFocus(); }},
    {"slider-disabled", {44, 144}, DIALOG_BACK_COLOR, [](Shot& s) { Fader(s, 30)->Enable(false); }},
    {"slider-horizontal-track", {92, 44}, DIALOG_BACK_COLOR, [](Shot& s) { Track(s, 20, false); }},
    {"slider-horizontal-track-disabled", {92, 44}, DIALOG_BACK_COLOR,
     [](Shot& s) { Track(s, 20, false)->Enable(false); }},
    {"slider-transparent-track", {92, 44}, kDarkStrip, [](Shot& s) { Track(s, 40, true); }},
    {"numedit-delay-ms", {100, 36}, kDarkStrip, [](Shot& s) { Field(s, 0, "ms", 0, 960, 72); }},
    {"numedit-delay-cm", {100, 36}, kDarkStrip, [](Shot& s) { Field(s, 1, "cm", 0, 960, 72); }},
    {"numedit-delay-chinese", {100, 36}, kDarkStrip,
     [](Shot& s) {
         // Chinese is switched on only while the field is built, and then set back, so later
         // entries stay in English.
         g_bChinese = 1;
         Field(s, 2, "in", 0, 960, 72);
         g_bChinese = 0;
     }},
    {"numedit-gain-off", {100, 36}, kDarkStrip, [](Shot& s) { Field(s, 25, "", 0, 72, 0, 1, 60); }},
    {"numedit-gain-off-chinese", {100, 36}, kDarkStrip,
     [](Shot& s) {
         CNumEdit* edit = Field(s, 25, "", 0, 72, 0, 1, 60);
         // The field is built in English, and only its off text is refreshed in Chinese.
         g_bChinese = 1;
         edit->RefreshOffText();
         g_bChinese = 0;
     }},
    {"numedit-q", {100, 36}, kDarkStrip, [](Shot& s) { Field(s, 11, "", 0, 295, 60); }},
    {"numedit-highlighted", {100, 36}, kDarkStrip,
     [](Shot& s) {
         CNumEdit* edit = Field(s, 10, "", 0, 720, 565, 0.1, 60);
         edit->setFocus();
         // Focus is given first and the selection then cleared, so the text is not drawn as a
         // selection.
         edit->deselect();
     }},
    {"numedit-typing", {100, 36}, kDarkStrip,
     [](Shot& s) {
         CNumEdit* edit = Field(s, 8, "", 20, 20000, 1000);
         edit->setFocus();
         // Types "1250" into the focused edit without committing it.
         QTest::keyClicks(edit, QStringLiteral("1250"));
     }},
    {"numedit-mixer-current-output", {100, 36}, DIALOG_BACK_COLOR, [](Shot& s) { MixerLevel(s, 0); }},
    {"numedit-mixer-other-output", {100, 36}, DIALOG_BACK_COLOR, [](Shot& s) { MixerLevel(s, 1); }},
    {"numspin-pair", {130, 36}, kDarkStrip,
     [](Shot& s) {
         CNumEdit* edit = Field(s, 8, "", 20, 20000, 1000);
         auto* spin = new CNumSpin(s.panel.get());
         spin->setGeometry(94, 8, 16, 20);
         spin->SetBuddy(edit);
         spin->SetRange(20, 20000);
         spin->SetPos(1000);
         spin->show();
     }},
    {"numspin-up-held", {130, 36}, kDarkStrip,
     [](Shot& s) {
         CNumEdit* edit = Field(s, 8, "", 20, 20000, 1000);
         auto* spin = new CNumSpin(s.panel.get());
         spin->setGeometry(94, 8, 16, 20);
         spin->SetBuddy(edit);
         spin->SetRange(20, 20000);
         spin->SetPos(1000);
         // ManualTimer objects replace the spin's own repeat and notify timers before the button
         // is pressed.
         spin->SetRepeatTimer(std::make_unique<ManualTimer>());
         spin->SetNotifyTimer(std::make_unique<ManualTimer>());
         spin->show();
         // (8, 4) lies in the top part of the 16x20 spin. The press is held, with no release,
         // while the picture is taken.
         QTest::mousePress(spin, Qt::LeftButton, {}, QPoint(8, 4));
     }},
    {"spinbtn-middle", {92, 38}, kDarkStrip, [](Shot& s) { Stepper(s); }},
    {"spinbtn-left", {92, 38}, kDarkStrip, [](Shot& s) { SendMove(Stepper(s), QPoint(4, 10)); }},
    {"spinbtn-right", {92, 38}, kDarkStrip, [](Shot& s) { SendMove(Stepper(s), QPoint(70, 10)); }},
    {"spinbtn-inactive", {92, 38}, kDarkStrip,
     [](Shot& s) {
         Stepper(s);
         // Focus moves to the panel, so the edit loses the focus that Stepper gave it.
         s.panel->setFocus();
     }},
    {"spinbtn-disabled", {92, 38}, kDarkStrip, [](Shot& s) { Stepper(s)->setEnabled(false); }},
    {"spinbtn-no-skin", {100, 36}, kDarkStrip,
     [](Shot& s) {
         // A companion button with no bitmaps set, showing only its text.
         auto* button = new CSpinBtn(s.panel.get());
         button->setGeometry(8, 8, 84, 20);
         button->setText(QStringLiteral("1000Hz"));
         button->show();
     }},
};

} // namespace

TEST(GalleryNumeric, WritesAPictureOfEachNumericControlState)
{
    const QString dir = QStringLiteral(GALLERY_DIR "/numeric");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const GalleryEntry& entry : kGallery) {
        Shot shot(entry.size, entry.background);
        entry.build(shot);
        // Lets posted work run before the grab.
        QCoreApplication::processEvents();
        const QImage picture = shot.panel->grab().toImage();
        const QString path = dir + QStringLiteral("/%1.png").arg(QString::fromUtf8(entry.name));
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }
    // MixerLevel changes g_curOutput, so it is set back to 0 after the last entry.
    g_curOutput = 0;
}
