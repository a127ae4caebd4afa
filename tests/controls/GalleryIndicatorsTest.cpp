// Writes a picture of each label, indicator and progress bar in each of its
// states under GALLERY_DIR, for a person to look at.
#include "Drawing.h"
#include "FontStatic.h"
#include "GradientProgressCtrl.h"
#include "HyLink.h"
#include "MuteStatic.h"
#include "SLamp.h"
#include "Show_Link.h"
#include "SxGroupBox.h"
#include "TransparentStatic.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTimerEvent>

#include <functional>
#include <memory>

namespace {

// A piece of dialog background holding one control at (4, 4).
struct Shot {
    // Owns the panel. Every control is created as its child, so destroying the Shot at the end of
    // each entry destroys the control too.
    std::unique_ptr<QWidget> panel;
    // The panel grows to the control plus 4 pixels on each side: a 160x24 caption gives a 168x32
    // picture. The control is returned so callers can chain setters.
    template <class Control>
    Control* Add(Control* control, int width, int height)
    {
        panel->resize(width + 8, height + 8);
        control->setGeometry(4, 4, width, height);
        return control;
    }
    // The Window role plus autoFillBackground makes the panel paint itself in DIALOG_BACK_COLOR
    // behind the control.
    Shot() : panel(std::make_unique<QWidget>())
    {
        QPalette palette;
        palette.setColor(QPalette::Window, FromColorref(DIALOG_BACK_COLOR));
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    }
};

// One elapse of the control's blink timer.
void Tick(QObject* control)
{
    // Each timer registered on the control gets one QTimerEvent, sent synchronously. The blink
    // advances one step without waiting for real time. A control with no timers is left unchanged.
    for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(control)) {
        QTimerEvent tick(timer.timerId);
        QCoreApplication::sendEvent(control, &tick);
    }
}

// `name` becomes the PNG file name. `build` adds and configures the controls on a fresh Shot.
struct GalleryEntry {
    const char* name;
    std::function<void(Shot&)> build;
};

// A 160x24 label with font height 18, used by every fontstatic entry.
CFontStatic* Caption(Shot& shot, const QString& text)
{
    auto* label = shot.Add(new CFontStatic(shot.panel.get()), 160, 24);
    label->SetFontHeight(18);
    label->SetText(text);
    return label;
}

// A vertical bar is 14x120 and a horizontal one 255x14. Both get a grey background and the given
// position.
CGradientProgressCtrl* Bar(Shot& shot, int pos, bool vertical = false)
{
    auto* bar = vertical ? shot.Add(new CGradientProgressCtrl(shot.panel.get()), 14, 120)
                         : shot.Add(new CGradientProgressCtrl(shot.panel.get()), 255, 14);
    bar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    bar->SetBkColor(RGB(128, 128, 128));
    bar->SetPos(pos);
    return bar;
}

// A 130x14 status text in bold 14-point Arial. The text is UTF-8, so the Chinese entry can pass a
// literal.
CShow_Link* LinkStatus(Shot& shot, const char* text)
{
    auto* link = shot.Add(new CShow_Link(shot.panel.get()), 130, 14);
    link->SetTextFont(ArialFont(14, 700));
    link->SetText(QString::fromUtf8(text));
    return link;
}

// CalcLayout runs before SetLevel, on the 40x8 size just set. The flags are passed through
// unchanged.
CSLamp* Lamp(Shot& shot, int flags)
{
    auto* lamp = shot.Add(new CSLamp(shot.panel.get()), 40, 8);
    lamp->CalcLayout();
    lamp->SetLevel(flags);
    return lamp;
}

// A 200x80 box titled "Update File". The entries below change its frame look, alignment, colours
// or text.
CSxGroupBox* Group(Shot& shot, int look)
{
    auto* box = shot.Add(new CSxGroupBox(shot.panel.get()), 200, 80);
    box->SetText(QStringLiteral("Update File"), false);
    box->SetFrameLook(look);
    return box;
}

// Each entry is drawn on its own Shot, so no control state carries from one picture to the next.
const GalleryEntry kGallery[] = {
    {"fontstatic-normal", [](Shot& s) { Caption(s, QStringLiteral("Output 1")); }},
    {"fontstatic-chinese", [](Shot& s) { Caption(s, QStringLiteral("输出 1")); }},
    {"fontstatic-filled-left",
     [](Shot& s) {
         auto* label = Caption(s, QStringLiteral("Preset name"));
         label->SetTextEx(QString(), 18, RGB(0, 0, 128), 0x40);
         label->SetBkColor(RGB(230, 230, 230));
     }},
    {"fontstatic-right", [](Shot& s) { Caption(s, QStringLiteral("-12dB"))->SetRightAlign(true); }},
    {"fontstatic-blink-red", [](Shot& s) { Caption(s, QStringLiteral("Updating"))->StartBlink(); }},
    {"fontstatic-blink-light",
     [](Shot& s) {
         auto* label = Caption(s, QStringLiteral("Updating"));
         label->StartBlink();
         // The two fontstatic blink entries differ only by this one tick after StartBlink.
         Tick(label);
     }},
    {"transparentstatic-wrapped",
     [](Shot& s) {
         s.Add(new CTransparentStatic(s.panel.get()), 160, 40)
             ->SetText(QStringLiteral("Please select the group you want to join:"));
     }},
    {"transparentstatic-centred",
     [](Shot& s) { s.Add(new CTransparentStatic(s.panel.get(), SS_CENTER), 160, 20)->SetText(QStringLiteral("联调关系:")); }},
    {"transparentstatic-ellipsis",
     [](Shot& s) {
         auto* label = s.Add(new CTransparentStatic(s.panel.get(), SS_PATHELLIPSIS), 160, 16);
         label->SetTextColor(RGB(255, 0, 0));
         label->SetText(QStringLiteral("/home/user/firmware/releases/device/update.bin"));
     }},
    {"mutestatic-on", [](Shot& s) { s.Add(new CMuteStatic(s.panel.get()), 40, 18); }},
    {"mutestatic-off", [](Shot& s) { s.Add(new CMuteStatic(s.panel.get()), 40, 18)->SetState(0); }},
    {"hylink-normal", [](Shot& s) { s.Add(new CHyLink(s.panel.get()), 160, 16)->setText(QStringLiteral("www.example.com")); }},
    {"hylink-hover",
     [](Shot& s) {
         auto* link = s.Add(new CHyLink(s.panel.get()), 160, 16);
         link->setText(QStringLiteral("www.example.com"));
         // Local point (5, 5) and global point (9, 9), with no buttons held. It is sent straight
         // to the link so it shows its hover look without a real cursor.
         QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(9, 9), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
         QCoreApplication::sendEvent(link, &move);
     }},
    {"progress-empty", [](Shot& s) { Bar(s, 0); }},
    {"progress-half", [](Shot& s) { Bar(s, 50); }},
    {"progress-full", [](Shot& s) { Bar(s, 100); }},
    {"progress-vertical", [](Shot& s) { Bar(s, 60, true); }},
    {"showlink-connected", [](Shot& s) { LinkStatus(s, "Connected device"); }},
    {"showlink-blink-light", [](Shot& s) { LinkStatus(s, "Not connected devices")->StartBlink(); }},
    {"showlink-blink-red",
     [](Shot& s) {
         auto* link = LinkStatus(s, "未连接设备");
         link->StartBlink();
         // Like the fontstatic pair, the two showlink blink entries differ only by one tick.
         Tick(link);
     }},
    {"slamp-all-on", [](Shot& s) { Lamp(s, 0x79); }},
    {"slamp-level5-flags", [](Shot& s) { Lamp(s, 0x35); }},
    {"slamp-cleared", [](Shot& s) { Lamp(s, 0x35)->Clear(); }},
    {"groupbox-etched", [](Shot& s) { Group(s, CSxGroupBox::FRAME_ETCHED); }},
    {"groupbox-raised", [](Shot& s) { Group(s, CSxGroupBox::FRAME_RAISED); }},
    {"groupbox-single-centred",
     [](Shot& s) { Group(s, CSxGroupBox::FRAME_SINGLE)->SetTitleAlign(CSxGroupBox::TITLE_CENTRE); }},
    {"groupbox-coloured",
     [](Shot& s) {
         auto* box = Group(s, CSxGroupBox::FRAME_ETCHED);
         box->SetFrameColors(RGB(0, 0, 128), RGB(255, 255, 255), false);
         box->SetTitleColor(RGB(0, 0, 128), false);
         box->SetText(QStringLiteral("通信接口"), false);
     }},
    {"groupbox-disabled", [](Shot& s) { Group(s, CSxGroupBox::FRAME_ETCHED)->setEnabled(false); }},
};

} // namespace

// Pictures are written to GALLERY_DIR/indicators, one per entry in kGallery.
TEST(GalleryIndicators, WritesAPictureOfEachLabelIndicatorAndBarState)
{
    const QString dir = QStringLiteral(GALLERY_DIR "/indicators");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const GalleryEntry& entry : kGallery) {
        Shot shot;
        entry.build(shot);
        QCoreApplication::processEvents();   // positions posted to the bars
        // The panel is grabbed without ever being shown, so the picture comes only from the
        // widgets' own painting.
        const QImage picture = shot.panel->grab().toImage();
        const QString path = dir + QStringLiteral("/%1.png").arg(QString::fromUtf8(entry.name));
        // A failed save is reported with its path, and the loop goes on to the next entry.
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }
}
