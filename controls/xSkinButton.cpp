/*
 * Draws a button from per-state skin pictures loaded by SetSkin, which can also turn a mask
 * picture into a region that clips painting, sets the widget mask and decides hits. Paint chooses
 * the face by enabled state, pressed or checked, hover and focus, then draws an optional border, a
 * dotted focus rectangle and centred text. The check state lives in m_check, not in
 * QAbstractButton's checked flag: a check box flips on the space bar, and a radio button checks on
 * release or space and unchecks the other skin buttons by a posted WM_SKINBTN_UNCHECK handled in
 * event(). With SetRepeat, a held button posts WM_SKINBTN_REPEAT to its parent every kRepeatMs
 * until release or focus loss.
 */
#include "xSkinButton.h"

#include "Drawing.h"
#include "KeyWalk.h"
#include "MouseButtons.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "WindowEvent.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace {

constexpr int kFontHeight = 18;
constexpr int kFontWeight = 500;
// The text keeps this much more than the focus margin from the left and right.
constexpr int kTextInset = 2;

// Colour table index 0 is white (outside), index 1 is black (inside).
constexpr QRgb kMaskOutside = qRgb(255, 255, 255);
constexpr QRgb kMaskInside = qRgb(0, 0, 0);

// Id 0 gives a null pixmap, which DrawFace replaces with the palette's button colour.
QPixmap LoadSkin(int id)
{
    return id ? LoadBitmap(id) : QPixmap();
}

}

CxSkinButton::CxSkinButton(QWidget* parent)
    : QAbstractButton(parent), m_behaviour(this), m_font(ArialFont(kFontHeight, kFontWeight))
{
    // Its double click is handled as a second press.
    SetMouseKind(this, MouseKind::PushButton);
}

CxSkinButton::~CxSkinButton() = default;

void CxSkinButton::SetButtonStyle(unsigned style)
{
    m_kind = static_cast<Kind>(ButtonDrawMode(style));
}

void CxSkinButton::SetSkin(int normal, int pressed, int hover, int disabled, int focus, int mask, short drawMode,
                           short border, short focusMargin)
{
    m_bmpNormal = LoadSkin(normal);
    m_bmpPressed = LoadSkin(pressed);
    m_bmpHover = LoadSkin(hover);
    m_bmpDisabled = LoadSkin(disabled ? disabled : normal);
    m_bmpFocus = LoadSkin(focus);
    // The clipping mask of an earlier skin is dropped before the new one loads.
    m_bmpMask = QImage();

    // Out-of-range modes are pulled in: 5 becomes tiled (2), -1 becomes own size (0).
    m_drawMode = std::clamp<int>(drawMode, DrawOwnSize, DrawTiled);
    m_border = border;
    // A negative margin becomes 0, so no focus rectangle is drawn.
    m_focusMargin = std::max<int>(focusMargin, 0);

    if (mask) {
        const QPixmap picture = LoadBitmap(mask);
        if (!picture.isNull()) {
            m_bmpMask = MaskFromPicture(picture);
            m_region = RegionFromMask(m_bmpMask);
            m_hasRegion = true;
            // Qt treats an empty mask as none; hitButton and the paint clip keep
            // it empty, and a button without area takes no mouse at all.
            setMask(m_region);
            setAttribute(Qt::WA_TransparentForMouseEvents, m_region.isEmpty());
            // At own size the button takes the mask's size, so the shape and the widget match.
            if (m_drawMode == DrawOwnSize)
                resize(m_bmpMask.size());
        }
    }
    update();
    // The parent repaints too, since a new shape can uncover its background.
    if (parentWidget())
        parentWidget()->update();
}

QImage CxSkinButton::MaskFromPicture(const QPixmap& picture)
{
    // Drawing over white makes transparent pixels count as white and so as outside.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(kMaskOutside);
    {
        QPainter painter(&flat);
        painter.drawPixmap(0, 0, picture);
    }
    QImage mask(picture.size(), QImage::Format_Mono);
    mask.setColorTable({kMaskOutside, kMaskInside});
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x)
            mask.setPixel(x, y, (flat.pixel(x, y) & 0xFFFFFF) == (kMaskOutside & 0xFFFFFF) ? 0 : 1);
    return mask;
}

QRegion CxSkinButton::RegionFromMask(const QImage& mask, QRgb transparent)
{
    QRegion region;
    // On a Mono image pixel() returns the colour-table entry, so index 0 (white) matches the
    // default transparent colour.
    const auto isTransparent = [&](int x, int y) { return (mask.pixel(x, y) & 0xFFFFFF) == (transparent & 0xFFFFFF); };
    // Each row is scanned in runs: skip transparent pixels, collect a run of the rest, add it as a
    // one-pixel-high rect. A row white, black, black, white, black gives rects at x 1 width 2 and
    // x 4 width 1.
    for (int y = 0; y < mask.height(); ++y) {
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && isTransparent(x, y))
                ++x;
            const int start = x;
            while (x < mask.width() && !isTransparent(x, y))
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

void CxSkinButton::SetToolTipText(const QString& text)
{
    setToolTip(text);
    m_toolTipCreated = true;
}

void CxSkinButton::SetToolTipColors(COLORREF text, COLORREF background)
{
    if (!m_toolTipCreated)
        return;
    setStyleSheet(QStringLiteral("QToolTip { color: %1; background-color: %2; }")
                      .arg(FromColorref(text).name(), FromColorref(background).name()));
}

COLORREF CxSkinButton::SetTextColor(COLORREF colour)
{
    // The previous colour lets a caller restore it later.
    const COLORREF previous = m_textColor;
    m_textColor = colour;
    return previous;
}

void CxSkinButton::SetRepeat(int value)
{
    m_repeat = true;
    m_repeatValue = value;
}

void CxSkinButton::ClearState()
{
    // Unlike ReleasePress, this leaves QAbstractButton's down state and any repeat running.
    m_check = 0;
    m_pressed = false;
    update();
}

void CxSkinButton::ReleasePress()
{
    // setDown(false) clears QAbstractButton's pushed state, which paintEvent reads through isDown.
    setDown(false);
    m_pressed = false;
    StopRepeat();
    update();
}

void CxSkinButton::SetCheck(int check)
{
    // Push buttons hold 0; others hold 0 or 1, so SetCheck(5) on a check box stores 1.
    m_check = m_kind == PushButton ? 0 : (check != 0);
    // Only checking affects the others; unchecking one notifies no one, and without a parent
    // nothing is sent.
    if (m_kind == RadioButton && m_check && parentWidget()) {
        for (QAbstractButton* member : RadioGroupOf(this))
            if (member != this && qobject_cast<CxSkinButton*>(member))
                PostWindowMessage(member, WM_SKINBTN_UNCHECK, 0, 0);
    }
    update();
}

bool CxSkinButton::event(QEvent* event)
{
    // Window messages arrive as WindowEvent; any other message goes to the base class.
    if (event->type() == WindowEvent::EventType()) {
        auto* message = static_cast<WindowEvent*>(event);
        if (message->Message() != WM_SKINBTN_UNCHECK)
            return QAbstractButton::event(event);
        if (m_check) {
            m_check = 0;
            update();
        }
        // Result 0 and true mark the message handled.
        message->SetResult(0);
        return true;
    }
    return QAbstractButton::event(event);
}

bool CxSkinButton::hitButton(const QPoint& pos) const
{
    // With a shape, a click outside it misses the button; without one the whole rect counts.
    return m_hasRegion ? m_region.contains(pos) : QAbstractButton::hitButton(pos);
}

// The picture at its own size, stretched or tiled; a mask keeps the
// background wherever it is white.
void CxSkinButton::DrawBitmap(QPainter& dc, const QPixmap& bitmap, const QRect& rect) const
{
    // Tiled drawing ignores the mask.
    if (m_drawMode == DrawTiled) {
        dc.drawTiledPixmap(rect, bitmap);
        return;
    }
    const bool stretched = m_drawMode == DrawStretched;
    const QPixmap picture = stretched ? StretchBitmap(bitmap, rect.width(), rect.height()) : bitmap;
    // save and restore keep the mask clip off the border and text drawn later.
    dc.save();
    if (!m_bmpMask.isNull()) {
        // The mask is stretched with the picture so the clip matches it; the region is rebuilt on
        // each draw.
        const QImage mask = stretched
            ? m_bmpMask.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
            : m_bmpMask;
        // IntersectClip keeps paintEvent's shape clip in force as well.
        dc.setClipRegion(RegionFromMask(mask).translated(rect.topLeft()), Qt::IntersectClip);
    }
    DrawPicture(dc, rect.topLeft(), picture);
    dc.restore();
}

void CxSkinButton::DrawFace(QPainter& dc, const QPixmap& bitmap, const QRect& rect) const
{
    if (bitmap.isNull())
        dc.fillRect(rect, palette().color(QPalette::Button));
    else
        DrawBitmap(dc, bitmap, rect);
}

void CxSkinButton::paintEvent(QPaintEvent*)
{
    WindowPainter dc(this);
    // Nothing is drawn outside the shape.
    if (m_hasRegion)
        dc.setClipRegion(m_region);
    const QRect area = rect();
    // A margin of 3 keeps the text 5 px from each side: a 100 px wide button gives text from x 5
    // across 90 px.
    QRect textArea = area.adjusted(m_focusMargin + kTextInset, 0, -(m_focusMargin + kTextInset), 0);
    const int textFlags = Qt::AlignCenter | Qt::TextSingleLine | kPrefixProcessing;

    // The disabled text is drawn twice: in the highlight colour, then in gray one pixel up and
    // left, which gives the embossed look; a checked button shifts both by one pixel.
    if (!isEnabled()) {
        DrawFace(dc, m_bmpDisabled, area);
        if (m_border)
            qDrawWinPanel(&dc, area, palette(), false);
        // Embossed in the widget's own font, not the button's.
        if (m_check)
            textArea.translate(1, 1);
        dc.setFont(font());
        dc.setPen(palette().color(QPalette::Highlight));
        dc.drawText(textArea, textFlags, text());
        dc.setPen(FromColorref(GRAY_TEXT_COLOR));
        dc.drawText(textArea.translated(-1, -1), textFlags, text());
        return;
    }

    // Down or checked both show the pressed picture, with the text moved one pixel down and right.
    if (isDown() || m_check) {
        DrawFace(dc, m_bmpPressed, area);
        textArea.translate(1, 1);
        if (m_border)
            qDrawWinPanel(&dc, area, palette(), true);
    } else {
        // Hover beats focus, and each is used only when a normal picture exists; without one the
        // face is a plain fill even if a hover picture is set.
        const QPixmap* picture = &m_bmpNormal;
        if (!m_bmpNormal.isNull()) {
            if (IsHover() && !m_bmpHover.isNull())
                picture = &m_bmpHover;
            else if (hasFocus() && !m_bmpFocus.isNull())
                picture = &m_bmpFocus;
        }
        DrawFace(dc, *picture, area);
        if (m_border)
            qDrawWinPanel(&dc, area, palette(), false);
    }

    if (hasFocus() && m_focusMargin > 0) {
        dc.setPen(QPen(Qt::black, 1, Qt::DotLine));
        dc.setBrush(Qt::NoBrush);
        // The extra -1 keeps the right and bottom edges of the one-pixel pen inside the margin.
        dc.drawRect(area.adjusted(m_focusMargin, m_focusMargin, -m_focusMargin - 1, -m_focusMargin - 1));
    }
    dc.setFont(m_font);
    // The hover colour shows while hovered or held.
    dc.setPen(FromColorref(IsHover() || m_pressed ? m_hoverTextColor : m_textColor));
    dc.drawText(textArea, textFlags, text());
}

void CxSkinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The hover look gives way to the pressed look.
        m_behaviour.SetHover(false);
        m_pressed = true;
        if (m_repeat) {
            if (!m_repeatTimer)
                m_repeatTimer = std::make_unique<QtControlTimer>();
            // Each press restarts the timer; every tick posts this control's id and m_repeatValue
            // to the parent, made on first use unless a test supplied one.
            m_repeatTimer->Start(kRepeatMs,
                                 [this] { PostWindowMessage(parentWidget(), WM_SKINBTN_REPEAT, CtrlId(this), m_repeatValue); });
        }
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CxSkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A radio button checks only when the press ends over its shape; isDown is read here
        // before the base release clears it.
        if (m_kind == RadioButton && isDown() && hitButton(event->position().toPoint()))
            SetCheck(1);
        m_pressed = false;
        StopRepeat();
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CxSkinButton::mouseMoveEvent(QMouseEvent* event)
{
    // While held, QAbstractButton shows the button pushed only over it.
    if (!m_pressed && !IsHover()) {
        // The first move sets hover; while held, hover stays off.
        m_behaviour.SetHover(true);
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CxSkinButton::leaveEvent(QEvent* event)
{
    // Leaving always clears hover, even while held.
    m_behaviour.SetHover(false);
    update();
    QAbstractButton::leaveEvent(event);
}

void CxSkinButton::keyPressEvent(QKeyEvent* event)
{
    // Every key-down of the space bar, the repeated ones too.
    if (event->key() == Qt::Key_Space) {
        // A check box flips on each repeated key-down, so holding space toggles it back and forth.
        if (m_kind == CheckBox)
            SetCheck(!m_check);
        else if (m_kind == RadioButton)
            SetCheck(1);
    }
    QAbstractButton::keyPressEvent(event);
}

// A press cut short by losing the focus ends here, repeat included, since its
// release never comes.
void CxSkinButton::focusOutEvent(QFocusEvent* event)
{
    // Only a press in progress is ended; otherwise focus loss changes nothing here.
    if (m_pressed) {
        m_pressed = false;
        StopRepeat();
        update();
    }
    QAbstractButton::focusOutEvent(event);
}

void CxSkinButton::StopRepeat()
{
    // The timer is stopped but kept for the next press.
    if (m_repeatTimer)
        m_repeatTimer->Stop();
}
