// One flat look for every skin: light faces with a teal accent for buttons,
// deep navy for drop-down fields (their text is white), the dialog colour for
// panels. Each state differs in fill, frame and caption colour.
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
    {RGB(13, 133, 138), RGB(10, 100, 104), RGB(255, 255, 255)},   // checked
    {RGB(24, 160, 166), RGB(10, 100, 104), RGB(255, 255, 255)},   // checked hover
    {RGB(10, 100, 104), RGB(6, 70, 74), RGB(220, 240, 240)},      // checked pressed
    {RGB(226, 227, 232), RGB(184, 188, 198), RGB(154, 158, 168)}, // disabled
    {RGB(159, 191, 192), RGB(138, 168, 169), RGB(232, 240, 240)}, // disabled checked
    {RGB(244, 245, 250), RGB(232, 163, 23), RGB(27, 34, 50)},     // highlight
}};

// Drop-down fields carry white text, so they are dark.
constexpr std::array<Look, 9> kFieldLooks = {{
    {RGB(27, 34, 50), RGB(59, 70, 96), RGB(255, 255, 255)},
    {RGB(38, 48, 74), RGB(13, 133, 138), RGB(255, 255, 255)},
    {RGB(20, 26, 40), RGB(13, 133, 138), RGB(255, 255, 255)},
    {RGB(13, 133, 138), RGB(10, 100, 104), RGB(255, 255, 255)},
    {RGB(24, 160, 166), RGB(10, 100, 104), RGB(255, 255, 255)},
    {RGB(10, 100, 104), RGB(6, 70, 74), RGB(255, 255, 255)},
    {RGB(80, 85, 95), RGB(100, 105, 115), RGB(155, 155, 155)},
    {RGB(80, 110, 112), RGB(100, 125, 126), RGB(155, 155, 155)},
    {RGB(27, 34, 50), RGB(232, 163, 23), RGB(255, 255, 255)},
}};

constexpr Look kPanelLook = {DIALOG_BACK_COLOR, RGB(185, 188, 203), RGB(27, 34, 50)};
constexpr int kHighlightFrameWidth = 2;
constexpr int kDropArrowWidth = 20;   // the drop-down button keeps its text clear of this

const Look& LookOf(SkinKind kind, SkinState state)
{
    const auto index = static_cast<size_t>(state);
    return kind == SkinKind::DropList ? kFieldLooks[index] : kButtonLooks[index];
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

void DrawFace(QPainter& painter, const QRect& rect, SkinKind kind, const Look& look, int frame)
{
    if (kind == SkinKind::RoundPng || kind == SkinKind::PillPng) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(FromColorref(look.frame), frame));
        painter.setBrush(FromColorref(look.fill));
        painter.drawPath(RoundOutline(kind, rect, frame));
        return;
    }
    // Square kinds are opaque to the last pixel, with a crisp frame inside.
    const QColor frameColour = FromColorref(look.frame);
    painter.fillRect(rect, FromColorref(look.fill));
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), frame), frameColour);
    painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - frame, rect.width(), frame), frameColour);
    painter.fillRect(QRect(rect.left(), rect.top(), frame, rect.height()), frameColour);
    painter.fillRect(QRect(rect.right() + 1 - frame, rect.top(), frame, rect.height()), frameColour);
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

void DrawDropArrow(QPainter& painter, const QRect& rect, const Look& look)
{
    const int x = rect.right() + 1 - kDropArrowWidth;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(FromColorref(look.frame));
    painter.drawLine(x, rect.top() + 3, x, rect.bottom() - 3);
    const QPointF centre(x + kDropArrowWidth / 2.0, rect.center().y() + 1.0);
    const QPolygonF arrow{centre + QPointF(-4, -2), centre + QPointF(4, -2), centre + QPointF(0, 3)};
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FromColorref(look.text));
    painter.drawPolygon(arrow);
}

void DrawCaption(QPainter& painter, const QRect& rect, SkinState state, const Look& look, const QString& caption)
{
    if (caption.isEmpty())
        return;
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A long caption on a small picture gets a smaller font instead of
    // losing its ends.
    constexpr int kSmallestCaption = 7;
    constexpr int kSideRoom = 4;
    int pixels = std::clamp(rect.height() - 6, 10, 16);
    QFont font = ArialFont(pixels, 700);
    while (pixels > kSmallestCaption && QFontMetrics(font).horizontalAdvance(caption) > rect.width() - kSideRoom)
        font = ArialFont(--pixels, 700);
    painter.setFont(font);
    painter.setPen(FromColorref(look.text));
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
    painter.setPen(FromColorref(look.frame));
    const QRect area(rect.left() + kMargin, rect.top() + kMargin, rect.width() - 2 * kMargin, kTitleHeight + 2);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

QPixmap Render(const SkinEntry& entry)
{
    QPixmap pixmap(entry.width, entry.height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const char* caption = g_bChinese ? entry.chinese : entry.english;
    DrawSkin(painter, pixmap.rect(), entry.kind, entry.state, caption ? QString::fromUtf8(caption) : QString());
    return pixmap;
}

// One cache per language; emptied before the application's end so that no
// pixmap outlives the GUI.
std::array<QHash<int, QPixmap>, 2>& Cache()
{
    static std::array<QHash<int, QPixmap>, 2> cache;
    static const bool cleanupRegistered = [] {
        qAddPostRoutine([] {
            for (auto& language : Cache())
                language.clear();
        });
        return true;
    }();
    (void)cleanupRegistered;
    return cache;
}

}

void DrawSkin(QPainter& painter, const QRect& rect, SkinKind kind, SkinState state, const QString& caption)
{
    painter.save();
    if (kind == SkinKind::Panel) {
        // A panel keeps the dialog colour; only its frame tells the state.
        Look look = kPanelLook;
        if (state != SkinState::Normal)
            look.frame = LookOf(SkinKind::Button, state).frame;
        DrawFace(painter, rect, kind, look, FrameWidth(state));
        DrawPanelTitle(painter, rect, look, caption);
    } else {
        const Look& look = LookOf(kind, state);
        DrawFace(painter, rect, kind, look, FrameWidth(state));
        if (kind == SkinKind::DropList)
            DrawDropArrow(painter, rect, look);
        else if (kind == SkinKind::RoundPng && caption.isEmpty())
            DrawRoundMark(painter, rect, state, look);
        DrawCaption(painter, rect, state, look, caption);
    }
    painter.restore();
}

void DrawSkinPanel(QPainter& painter, const QRect& rect, SkinState state)
{
    DrawSkin(painter, rect, SkinKind::Panel, state, QString());
}

void DrawSkinButton(QPainter& painter, const QRect& rect, SkinState state, const QString& caption)
{
    DrawSkin(painter, rect, SkinKind::Button, state, caption);
}

QPixmap LoadBitmap(int id)
{
    const SkinEntry* entry = FindSkin(id);
    if (!entry)
        return QPixmap();
    QHash<int, QPixmap>& cache = Cache()[g_bChinese ? 1 : 0];
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, Render(*entry));
    return *it;
}
