// One flat look for every skin: light faces with a teal accent for buttons,
// the dark family for fields, channels and the panels light texts stand on,
// the dialog colour for the other panels. Each state differs in fill, frame
// and caption colour, and every caption keeps 4.5:1 on its face.
#include "Skins.h"

#include "Colors.h"
#include "Drawing.h"
#include "Language.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace {

struct Look {
    COLORREF fill;
    COLORREF frame;
    COLORREF text;
};

// Indexed by SkinState.
constexpr std::array<Look, 9> kButtonLooks = {{
    {RGB(244, 245, 250), RGB(140, 147, 168), RGB(27, 34, 50)},    // normal
    {RGB(228, 242, 243), RGB(13, 133, 138), RGB(13, 100, 104)},   // hover
    {RGB(196, 226, 228), RGB(10, 100, 104), RGB(10, 80, 84)},     // pressed
    {RGB(13, 118, 123), RGB(8, 84, 88), RGB(255, 255, 255)},      // checked
    {RGB(14, 126, 132), RGB(8, 84, 88), RGB(255, 255, 255)},      // checked hover
    {RGB(10, 100, 104), RGB(6, 70, 74), RGB(220, 240, 240)},      // checked pressed
    {RGB(226, 227, 232), RGB(184, 188, 198), RGB(84, 88, 98)},    // disabled
    {RGB(70, 100, 102), RGB(58, 84, 86), RGB(236, 242, 242)},     // disabled checked
    {RGB(244, 245, 250), RGB(232, 163, 23), RGB(27, 34, 50)},     // highlight
}};

// Fields and dark buttons carry light text, so they are dark.
constexpr std::array<Look, 9> kFieldLooks = {{
    {RGB(27, 34, 50), RGB(59, 70, 96), RGB(255, 255, 255)},
    {RGB(38, 48, 74), RGB(13, 133, 138), RGB(255, 255, 255)},
    {RGB(20, 26, 40), RGB(13, 133, 138), RGB(255, 255, 255)},
    {RGB(13, 118, 123), RGB(8, 84, 88), RGB(255, 255, 255)},
    {RGB(14, 126, 132), RGB(8, 84, 88), RGB(255, 255, 255)},
    {RGB(10, 100, 104), RGB(6, 70, 74), RGB(255, 255, 255)},
    {RGB(60, 64, 74), RGB(90, 95, 105), RGB(176, 180, 190)},
    {RGB(50, 80, 82), RGB(80, 105, 106), RGB(196, 200, 210)},
    {RGB(27, 34, 50), RGB(232, 163, 23), RGB(255, 255, 255)},
}};

constexpr Look kPanelLook = {DIALOG_BACK_COLOR, RGB(185, 188, 203), RGB(60, 66, 84)};
constexpr Look kDarkPanelLook = {SKIN_DARK_FILL, SKIN_DARK_FRAME, SKIN_DARK_TITLE};
constexpr Look kChannelLook = {RGB(32, 36, 46), SKIN_DARK_FRAME, SKIN_DARK_TITLE};
constexpr COLORREF kChannelActiveFrame = RGB(13, 133, 138);
constexpr COLORREF kLockedFrame = RGB(150, 60, 60);

// The curve strip's buttons: grey, blue while hovered, the output's own colour when set.
constexpr Look kTagLook = {RGB(24, 26, 32), RGB(60, 64, 76), RGB(170, 172, 178)};
constexpr COLORREF kTagHoverText = RGB(96, 156, 255);

// The mixer column: dim bands for the other outputs, bright ones for the
// current output, each group of rows in its own colour (rows 1..6, AUX,
// S/PDIF, Bluetooth).
struct MixColours {
    COLORREF frame;
    std::array<COLORREF, 4> bands;
};
constexpr MixColours kMixNormal = {RGB(91, 91, 91),
                                   {RGB(81, 103, 107), RGB(81, 108, 89), RGB(111, 97, 84), RGB(108, 82, 82)}};
constexpr MixColours kMixCurrent = {RGB(129, 129, 129),
                                    {RGB(76, 185, 207), RGB(76, 213, 118), RGB(227, 159, 94), RGB(213, 83, 83)}};
constexpr COLORREF kMixSeparator = RGB(82, 82, 82);
constexpr std::array<int, 12> kMixBandGroup = {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3};
// The level fields of a mixer column, for its grey text while it is not current.
constexpr int kMixFieldX = 2;
constexpr int kMixFieldInset = 4;
constexpr int kMixFieldWidth = 34;
constexpr int kMixFieldHeight = 16;

// Room round a connector button's face, more than its button runs over a
// neighbour or past the selector's panel.
constexpr int kConnectorMargin = 8;

constexpr int kHighlightFrameWidth = 2;
constexpr int kDropArrowWidth = 20;   // the drop-down button keeps its text clear of this
constexpr int kStepZoneWidth = 12;    // each end of a step field
constexpr int kCaptionSideRoom = 4;
constexpr int kSmallestCaption = 7;
constexpr int kMarkTitleHeight = 12;   // a frame's title and a small label
constexpr int kLogoTextHeight = 28;
constexpr COLORREF kCarFill = RGB(22, 26, 34);

const Look& LookOf(SkinKind kind, SkinState state)
{
    const auto index = static_cast<size_t>(state);
    switch (kind) {
    case SkinKind::DropList:
    case SkinKind::DarkButton:
    case SkinKind::StepField:
        return kFieldLooks[index];
    default:
        return kButtonLooks[index];
    }
}

bool IsPressed(SkinState state)
{
    return state == SkinState::Pressed || state == SkinState::CheckedPressed;
}

bool IsChecked(SkinState state)
{
    return state == SkinState::Checked || state == SkinState::CheckedHover || state == SkinState::CheckedPressed
        || state == SkinState::DisabledChecked;
}

int FrameWidth(SkinState state)
{
    return state == SkinState::Highlight ? kHighlightFrameWidth : 1;
}

QColor Scaled(COLORREF c, double factor)
{
    return QColor(static_cast<int>(GetRValue(c) * factor), static_cast<int>(GetGValue(c) * factor),
                  static_cast<int>(GetBValue(c) * factor));
}

// The outline of a round kind inside rect, half a frame width in, for antialiased strokes.
QPainterPath RoundOutline(SkinKind kind, const QRectF& rect, qreal frame)
{
    const QRectF r = rect.adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2);
    QPainterPath path;
    if (kind == SkinKind::RoundPng)
        path.addEllipse(r);
    else
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return path;
}

// Square kinds are opaque to the last pixel, with a crisp frame inside.
void DrawBox(QPainter& painter, const QRect& rect, COLORREF fill, COLORREF frame, int width)
{
    const QColor frameColour = FromColorref(frame);
    painter.fillRect(rect, FromColorref(fill));
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), frameColour);
    painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - width, rect.width(), width), frameColour);
    painter.fillRect(QRect(rect.left(), rect.top(), width, rect.height()), frameColour);
    painter.fillRect(QRect(rect.right() + 1 - width, rect.top(), width, rect.height()), frameColour);
}

void DrawFace(QPainter& painter, const QRect& rect, SkinKind kind, const Look& look, int frame)
{
    if (kind == SkinKind::RoundPng || kind == SkinKind::PillPng) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(FromColorref(look.frame), frame));
        painter.setBrush(FromColorref(look.fill));
        painter.drawPath(RoundOutline(kind, rect, frame));
        return;
    }
    DrawBox(painter, rect, look.fill, look.frame, frame);
}

// Round buttons without a caption show their check state as a filled dot,
// the unchecked state as a ring.
void DrawRoundMark(QPainter& painter, const QRect& rect, SkinState state, const Look& look)
{
    const qreal radius = std::min(rect.width(), rect.height()) / 5.0;
    QPointF centre = QRectF(rect).center();
    if (IsPressed(state))
        centre += QPointF(1, 1);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (IsChecked(state)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(FromColorref(look.text));
    } else {
        painter.setPen(QPen(FromColorref(look.text), 2));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawEllipse(centre, radius, radius);
}

void DrawArrow(QPainter& painter, const QPointF& centre, qreal dx, qreal dy, const QColor& colour)
{
    // A small triangle pointing along (dx, dy).
    const QPointF tip = centre + QPointF(dx * 3, dy * 3);
    const QPointF side(dy * 3, dx * 3);
    const QPolygonF arrow{tip, centre - QPointF(dx * 2, dy * 2) + side, centre - QPointF(dx * 2, dy * 2) - side};
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(arrow);
}

void DrawDropArrow(QPainter& painter, const QRect& rect, const Look& look)
{
    const int x = rect.right() + 1 - kDropArrowWidth;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(FromColorref(look.frame));
    painter.drawLine(x, rect.top() + 3, x, rect.bottom() - 3);
    DrawArrow(painter, QPointF(x + kDropArrowWidth / 2.0, rect.center().y() + 0.5), 0, 1, FromColorref(look.text));
}

// The step field: arrows at both ends, the lit zone a shade lighter.
void DrawStepField(QPainter& painter, const QRect& rect, SkinState state)
{
    const Look& look = kFieldLooks[static_cast<size_t>(SkinState::Normal)];
    DrawBox(painter, rect, look.fill, look.frame, 1);
    const QRect left(rect.left() + 1, rect.top() + 1, kStepZoneWidth, rect.height() - 2);
    const QRect right(rect.right() - kStepZoneWidth, rect.top() + 1, kStepZoneWidth, rect.height() - 2);
    const QColor lit = FromColorref(kFieldLooks[static_cast<size_t>(SkinState::Hover)].fill);
    if (state == SkinState::Hover)
        painter.fillRect(left, lit);
    else if (state == SkinState::Checked)
        painter.fillRect(right, lit);
    else if (state == SkinState::Pressed)
        painter.fillRect(rect.adjusted(kStepZoneWidth + 1, 1, -kStepZoneWidth - 1, -1), lit);
    const QColor arrow = FromColorref(look.text);
    DrawArrow(painter, QRectF(left).center(), -1, 0, arrow);
    DrawArrow(painter, QRectF(right).center(), 1, 0, arrow);
}

void DrawCaption(QPainter& painter, const QRect& rect, SkinState state, COLORREF colour, const QString& caption)
{
    if (caption.isEmpty())
        return;
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(SkinCaptionFont(rect.size(), caption));
    painter.setPen(FromColorref(colour));
    const QRect area = IsPressed(state) ? rect.translated(1, 1) : rect;
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

// A window's background carries the window's name at its top left.
void DrawPanelTitle(QPainter& painter, const QRect& rect, const Look& look, const QString& caption)
{
    if (caption.isEmpty())
        return;
    constexpr int kMargin = 4;
    constexpr int kTitleHeight = 12;
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(ArialFont(kTitleHeight, 700));
    painter.setPen(FromColorref(look.text));
    const QRect area(rect.left() + kMargin, rect.top() + kMargin, rect.width() - 2 * kMargin, kTitleHeight + 2);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

// A background: its frame tells a locked or other state apart.
void DrawPanel(QPainter& painter, const QRect& rect, Look look, SkinState state, const QString& caption)
{
    if (state == SkinState::Disabled)
        look.frame = kLockedFrame;
    else if (state != SkinState::Normal)
        look.frame = LookOf(SkinKind::Button, state).frame;
    DrawFace(painter, rect, SkinKind::Panel, look, FrameWidth(state));
    DrawPanelTitle(painter, rect, look, caption);
}

void DrawDarkAreas(QPainter& painter, int id)
{
    for (const SkinArea& area : SkinDarkAreas(id)) {
        const QRect r = area.templatePoints ? DluToPixels(area.rect, DialogFont(area.templatePoints))
                                            : QRect(area.rect.x, area.rect.y, area.rect.cx, area.rect.cy);
        DrawBox(painter, r, SKIN_DARK_FILL, SKIN_DARK_FRAME, 1);
    }
}

// A frame around a group of controls, its title on the top edge over a gap.
void DrawTitledFrame(QPainter& painter, const QRect& rect, const QString& title)
{
    painter.setPen(QPen(FromColorref(SKIN_DARK_FRAME), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    if (title.isEmpty())
        return;
    constexpr int kIndent = 10;
    constexpr int kGap = 4;
    const QFont font = ArialFont(kMarkTitleHeight, 700);
    const int width = QFontMetrics(font).horizontalAdvance(title);
    const QRect area(rect.left() + kIndent, rect.top() - kMarkTitleHeight / 2 - 1, width + 2 * kGap,
                     kMarkTitleHeight + 2);
    painter.fillRect(area, FromColorref(SKIN_DARK_FILL));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(FromColorref(SKIN_DARK_TITLE));
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, title);
}

void DrawMarkLabel(QPainter& painter, const QRect& rect, const QString& text)
{
    const int pixels = std::clamp(rect.height() / 4, kMarkTitleHeight, kLogoTextHeight);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(FitFont(ArialFont(pixels, 700), text, rect.size(), kSmallestCaption));
    painter.setPen(FromColorref(SKIN_DARK_TITLE));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// A car seen from above, its front up: body, windscreen, rear window and
// the four wheels. Corners and wheels scale with the body's narrower side,
// so a wide, low car (the output page's, under three rows of buttons) keeps
// them in proportion.
void DrawCarFromAbove(QPainter& painter, const QRect& rect)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF body = QRectF(rect).adjusted(rect.width() * 0.08, 0, -rect.width() * 0.08, 0);
    const qreal w = body.width();
    const qreal h = body.height();
    const qreal narrow = std::min(w, h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FromColorref(SKIN_DARK_FRAME));
    for (const qreal y : {0.14, 0.74})
        for (const qreal x : {body.left() - narrow * 0.06, body.right() - narrow * 0.1})
            painter.drawRoundedRect(QRectF(x, body.top() + h * y, narrow * 0.16, h * 0.14), 3, 3);
    painter.setPen(QPen(FromColorref(SKIN_DARK_FRAME), 2));
    painter.setBrush(FromColorref(kCarFill));
    painter.drawRoundedRect(body, narrow * 0.3, narrow * 0.3);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = body.center();
    const QPolygonF windscreen = {QPointF(c.x() - w * 0.36, body.top() + h * 0.3), QPointF(c.x() - w * 0.28, body.top() + h * 0.2),
                                  QPointF(c.x() + w * 0.28, body.top() + h * 0.2), QPointF(c.x() + w * 0.36, body.top() + h * 0.3)};
    const QPolygonF rearWindow = {QPointF(c.x() - w * 0.34, body.top() + h * 0.8), QPointF(c.x() - w * 0.28, body.top() + h * 0.86),
                                  QPointF(c.x() + w * 0.28, body.top() + h * 0.86), QPointF(c.x() + w * 0.34, body.top() + h * 0.8)};
    painter.drawPolyline(windscreen);
    painter.drawPolyline(rearWindow);
}

void DrawMarks(QPainter& painter, int id)
{
    for (const SkinMark& mark : SkinMarks(id)) {
        const QRect r = DluToPixels(mark.rect, DialogFont(mark.templatePoints));
        const QString text = mark.text ? QString::fromUtf8(mark.text) : QString();
        switch (mark.kind) {
        case SkinMarkKind::Frame:
            DrawTitledFrame(painter, r, text);
            break;
        case SkinMarkKind::Label:
            DrawMarkLabel(painter, r, text);
            break;
        case SkinMarkKind::Car:
            DrawCarFromAbove(painter, r);
            break;
        }
    }
}

// The master level's scale, beside the track of the master strip's thumb:
// 6 dB (level 66) at the top, the word for OFF (level 0) at the bottom, every
// 10 dB between.
void DrawLevelScale(QPainter& painter, const QRect& rect, const QString& off)
{
    // The strip's slider: its thumb is 10 high, its margins -1 above and 1
    // below, its track starts 33 from the left; level 66 stands at the top.
    constexpr int kThumb = 10;
    constexpr int kMarginTop = -1;
    constexpr int kMarginBottom = 1;
    constexpr int kTrackLeft = 33;
    constexpr int kTop = 66;
    constexpr int kZeroDb = 60;
    const int travel = rect.height() - kMarginTop - kMarginBottom - kThumb;
    painter.setFont(ArialFont(9, 400));
    painter.setPen(FromColorref(SKIN_DARK_TITLE));
    for (int level = kTop; level >= 0; level -= level == kTop ? kTop - kZeroDb : 10) {
        const int y = rect.top() + kMarginTop + kThumb / 2 + travel * (kTop - level) / kTop;
        painter.drawLine(kTrackLeft - 4, y, kTrackLeft - 1, y);
        const QString mark = level == 0 ? off : QString::number(level - kZeroDb);
        painter.drawText(QRect(rect.left() + 1, y - 6, kTrackLeft - 7, 12), Qt::AlignRight | Qt::AlignVCenter, mark);
    }
}

void DrawGroove(QPainter& painter, const QRect& rect, COLORREF accent)
{
    painter.fillRect(rect, FromColorref(accent));
    constexpr int kGroove = 4;
    const QColor groove = Scaled(accent, 0.5);
    if (rect.width() >= rect.height())
        painter.fillRect(QRect(rect.left() + 2, rect.center().y() - kGroove / 2 + 1, rect.width() - 4, kGroove), groove);
    else
        painter.fillRect(QRect(rect.center().x() - kGroove / 2 + 1, rect.top() + 2, kGroove, rect.height() - 4), groove);
}

void DrawMixColumn(QPainter& painter, const QRect& rect, SkinState state)
{
    const bool current = state == SkinState::Checked;
    const MixColours& colours = current ? kMixCurrent : kMixNormal;
    DrawBox(painter, rect, kMixSeparator, colours.frame, 1);
    for (size_t band = 0; band < kMixBandTops.size(); ++band) {
        const QRect face(rect.left() + 1, rect.top() + kMixBandTops[band], rect.width() - 2, kMixBandHeight);
        painter.fillRect(face, FromColorref(colours.bands[kMixBandGroup[band]]));
        // The grey level of another output's column reads only on near black.
        if (!current)
            painter.fillRect(MixLevelField(static_cast<int>(band)).translated(rect.topLeft()),
                             FromColorref(SKIN_DARK_FILL));
    }
}

void DrawChannelTag(QPainter& painter, const QRect& rect, SkinState state, COLORREF accent, const QString& caption)
{
    const bool set = IsChecked(state) || IsPressed(state);
    DrawBox(painter, rect, kTagLook.fill, set ? accent : kTagLook.frame, 1);
    const COLORREF text = set ? accent : state == SkinState::Hover ? kTagHoverText : kTagLook.text;
    DrawCaption(painter, rect, SkinState::Normal, text, caption);
}

void DrawEntry(QPainter& painter, const QRect& rect, SkinKind kind, SkinState state, COLORREF accent,
               const QString& caption, int id)
{
    painter.save();
    switch (kind) {
    case SkinKind::Panel:
        DrawPanel(painter, rect, kPanelLook, state, caption);
        DrawDarkAreas(painter, id);
        DrawMarks(painter, id);
        break;
    case SkinKind::DarkPanel:
        DrawPanel(painter, rect, kDarkPanelLook, state, caption);
        DrawMarks(painter, id);
        break;
    case SkinKind::LevelScale:
        DrawBox(painter, rect, kChannelLook.fill, kChannelLook.frame, 1);
        DrawLevelScale(painter, rect, caption);
        break;
    case SkinKind::Channel: {
        Look look = kChannelLook;
        if (state == SkinState::Highlight)
            look.frame = kChannelActiveFrame;
        DrawBox(painter, rect, look.fill, look.frame, 1);
        DrawPanelTitle(painter, rect, look, caption);
        break;
    }
    case SkinKind::Groove:
        DrawGroove(painter, rect, accent);
        break;
    case SkinKind::MixColumn:
        DrawMixColumn(painter, rect, state);
        break;
    case SkinKind::ChannelTag:
        DrawChannelTag(painter, rect, state, accent, caption);
        break;
    case SkinKind::StepField:
        DrawStepField(painter, rect, state);
        break;
    case SkinKind::ConnectorPng: {
        const QRect face = rect.adjusted(kConnectorMargin, kConnectorMargin, -kConnectorMargin, -kConnectorMargin);
        const Look& look = LookOf(SkinKind::PillPng, state);
        DrawFace(painter, face, SkinKind::PillPng, look, FrameWidth(state));
        DrawCaption(painter, face, state, look.text, caption);
        break;
    }
    default: {
        const Look& look = LookOf(kind, state);
        DrawFace(painter, rect, kind, look, FrameWidth(state));
        if (kind == SkinKind::DropList)
            DrawDropArrow(painter, rect, look);
        else if (kind == SkinKind::RoundPng && caption.isEmpty())
            DrawRoundMark(painter, rect, state, look);
        DrawCaption(painter, rect, state, look.text, caption);
        break;
    }
    }
    painter.restore();
}

QPixmap Render(const SkinEntry& entry)
{
    QPixmap pixmap(entry.width, entry.height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawEntry(painter, pixmap.rect(), entry.kind, entry.state, entry.accent, SkinCaption(entry), entry.id);
    return pixmap;
}

// One cache per language, for bitmaps and for PNGs; emptied before the
// application's end so that no pixmap outlives the GUI.
using Caches = std::array<QHash<int, QPixmap>, 2>;

// 0 the bitmaps', 1 the PNGs'.
Caches& CacheOf(int space)
{
    static std::array<Caches, 2> caches;
    static const bool cleanupRegistered = [] {
        qAddPostRoutine([] {
            for (Caches& space : caches)
                for (auto& language : space)
                    language.clear();
        });
        return true;
    }();
    (void)cleanupRegistered;
    return caches[static_cast<size_t>(space)];
}

Caches& Cache()
{
    return CacheOf(0);
}

Caches& PngCache()
{
    return CacheOf(1);
}

}

QRect MixLevelField(int band)
{
    const int top = kMixBandTops[static_cast<size_t>(std::clamp(band, 0, 11))];
    return QRect(kMixFieldX, top + kMixFieldInset, kMixFieldWidth, kMixFieldHeight);
}

QString SkinCaption(const SkinEntry& entry)
{
    const char* caption = g_bChinese ? entry.chinese : entry.english;
    return caption ? QString::fromUtf8(caption) : QString();
}

QSize SkinCaptionRoom(const QSize& picture)
{
    return QSize(picture.width() - kCaptionSideRoom, picture.height());
}

QFont SkinCaptionFont(const QSize& picture, const QString& caption)
{
    const int pixels = std::clamp(picture.height() - 6, 10, 16);
    return FitFont(ArialFont(pixels, 700), caption, SkinCaptionRoom(picture), kSmallestCaption);
}

void DrawSkin(QPainter& painter, const QRect& rect, SkinKind kind, SkinState state, const QString& caption)
{
    DrawEntry(painter, rect, kind, state, 0, caption, 0);
}

void DrawSkinPanel(QPainter& painter, const QRect& rect, SkinState state)
{
    DrawSkin(painter, rect, SkinKind::Panel, state, QString());
}

void DrawSkinButton(QPainter& painter, const QRect& rect, SkinState state, const QString& caption)
{
    DrawSkin(painter, rect, SkinKind::Button, state, caption);
}

namespace {
QPixmap Cached(Caches& caches, const SkinEntry& entry)
{
    QHash<int, QPixmap>& cache = caches[g_bChinese ? 1 : 0];
    auto it = cache.find(entry.id);
    if (it == cache.end())
        it = cache.insert(entry.id, Render(entry));
    return *it;
}
}

QPixmap LoadBitmap(int id)
{
    const SkinEntry* entry = FindSkin(id);
    return entry ? Cached(Cache(), *entry) : QPixmap();
}

QPixmap LoadPng(int id)
{
    if (const SkinEntry* entry = FindPngSkin(id))
        return Cached(PngCache(), *entry);
    return LoadBitmap(id);
}

bool LoadResourceImage(unsigned id, const char* type, std::unique_ptr<QImage>* out)
{
    // The program's typed resources are its PNGs.
    const int resource = static_cast<int>(id & 0xFFFF);
    if (!type || QByteArray(type).compare("png", Qt::CaseInsensitive) != 0 || !out)
        return false;
    // Only the PNGs themselves: no fallback to a bitmap of the same id.
    const SkinEntry* entry = FindPngSkin(resource);
    if (!entry)
        return false;
    *out = std::make_unique<QImage>(Cached(PngCache(), *entry).toImage());
    return true;
}
