#include "EnTabCtrl.h"

#include "Drawing.h"
#include "ScaledPictures.h"

#include <QPainter>

#include <algorithm>
#include <array>

uint32_t g_dwEnTabLook = 0;

namespace {

// The tab font asks for "Microsoft Verdana", a face no system has; the
// swiss family then falls back to Arial, so Arial it is.
constexpr int kTabFontHeight = 20;
constexpr int kTabFontWeight = 400;

// Fill colours of unselected coloured tabs: tab 3 keeps the page colour.
constexpr int kQuietTab = 3;
constexpr COLORREF kQuietTabColor = RGB(227, 228, 238);
constexpr COLORREF kTabColor = RGB(127, 168, 222);
constexpr COLORREF kSelectedTextColor = RGB(255, 0, 0);
constexpr COLORREF kTextColor = RGB(255, 255, 255);

// Text keeps this far from the tab's top-left corner and right edge; an image
// pushes it further right.
constexpr int kTextInset = 3;
constexpr int kImageAdvance = 19;
constexpr int kMaxTabText = 99;

constexpr float kHighlightFactor = 1.5f;
constexpr float kShadowFactor = 0.75f;

// The edges a tab gets when it is selected (or every tab gets with
// ETC_BACKTABS): a left band and a right band of the given widths and a
// one-pixel top line, each in highlight or shadow.
enum class Shade { None, Highlight, Shadow };
struct TabEdges {
    int leftWidth;
    Shade left;
    Shade top;
    int rightWidth;
    Shade right;
};
struct TabEdgeRule {
    int tab;   // -1: any other tab
    TabEdges edges;
};
constexpr std::array kTabEdgeRules = {
    TabEdgeRule{3, {0, Shade::None, Shade::None, 0, Shade::None}},
    TabEdgeRule{0, {4, Shade::Shadow, Shade::Shadow, 3, Shade::Shadow}},
    TabEdgeRule{4, {4, Shade::Shadow, Shade::Shadow, 3, Shade::Shadow}},
    TabEdgeRule{9, {3, Shade::Highlight, Shade::Highlight, 0, Shade::None}},
    TabEdgeRule{-1, {4, Shade::Highlight, Shade::Highlight, 4, Shade::Shadow}},
};

const TabEdges& EdgesOf(int tab)
{
    const auto* rule = std::ranges::find_if(kTabEdgeRules, [tab](const TabEdgeRule& r) { return r.tab == tab; });
    return rule != kTabEdgeRules.end() ? rule->edges : kTabEdgeRules.back().edges;
}

// Windows-style rectangles: right and bottom exclusive.
void FillSolid(QPainter& dc, int left, int top, int right, int bottom, COLORREF colour)
{
    if (right > left && bottom > top)
        dc.fillRect(QRect(left, top, right - left, bottom - top), FromColorref(colour));
}

// Top and left in one colour, right and bottom (corners included) in the other.
void Draw3dRect(QPainter& dc, const QRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int x = rect.left(), y = rect.top(), cx = rect.width(), cy = rect.height();
    FillSolid(dc, x, y, x + cx - 1, y + 1, topLeft);
    FillSolid(dc, x, y, x + 1, y + cy - 1, topLeft);
    FillSolid(dc, x + cx - 1, y, x + cx, y + cy, bottomRight);
    FillSolid(dc, x, y + cy - 1, x + cx, y + cy, bottomRight);
}

int Blend(int from, int to, int n, int height)
{
    return from + n * (to - from) / height;
}

}

CEnTabCtrl::CEnTabCtrl(QWidget* parent)
    : CBaseTabCtrl(SystemDrawn, parent), m_fontTab(ArialFont(kTabFontHeight, kTabFontWeight))
{
}

CEnTabCtrl::~CEnTabCtrl() = default;

void CEnTabCtrl::EnableCustomLook(bool enable, uint32_t look)
{
    g_dwEnTabLook = enable ? look : 0;
}

COLORREF CEnTabCtrl::DarkenColor(COLORREF colour, float factor)
{
    factor = std::clamp(factor, 0.0f, 1.0f);
    const auto scale = [factor](int channel) { return static_cast<int>(channel * factor); };
    return RGB(scale(GetRValue(colour)), scale(GetGValue(colour)), scale(GetBValue(colour)));
}

COLORREF CEnTabCtrl::LightenColor(COLORREF colour, float factor)
{
    factor = std::max(factor, 1.0f);
    const auto scale = [factor](int channel) { return std::min(255, static_cast<int>(channel * factor)); };
    return RGB(scale(GetRValue(colour)), scale(GetGValue(colour)), scale(GetBValue(colour)));
}

void CEnTabCtrl::PreSubclassWindow()
{
    CBaseTabCtrl::PreSubclassWindow();
    if (g_dwEnTabLook != 0)
        SetOwnerDrawStyle(true);
}

void CEnTabCtrl::FillItem(QPainter& dc, const QRect& rect, bool selected)
{
    const COLORREF from = TabFillColor(selected);
    const bool gradient = (g_dwEnTabLook & ETC_GRADIENT) && dc.device() && dc.device()->depth() >= 16;
    if (!gradient || rect.height() <= 0) {
        dc.fillRect(rect, FromColorref(from));
        return;
    }
    COLORREF to = ButtonFaceColor();
    if (!selected) {
        const bool coloured = (g_dwEnTabLook & ETC_COLOR) && BkgndColor() != kDefaultColor;
        to = DarkenColor(coloured ? BkgndColor() : ButtonFaceColor(), 0.7f);
    }
    // Two-pixel bands, each a step nearer the end colour; with an odd height
    // the last band reaches one row below the rectangle.
    const int height = rect.height();
    for (int n = 0; n < height; n += 2) {
        const COLORREF band = RGB(Blend(GetRValue(from), GetRValue(to), n, height),
                                  Blend(GetGValue(from), GetGValue(to), n, height),
                                  Blend(GetBValue(from), GetBValue(to), n, height));
        dc.fillRect(QRect(rect.left(), rect.top() + n, rect.width(), 2), FromColorref(band));
    }
}

void CEnTabCtrl::DrawItem(QPainter& dc, const DrawItemInfo& item)
{
    const bool selected = item.itemID == GetCurSel();
    m_nCurItem = item.itemID;

    FillItem(dc, item.rcItem.adjusted(0, 0, 0, selected ? -1 : 2), selected);

    QRect text = item.rcItem.adjusted(kTextInset, kTextInset + (selected ? 1 : 0), 0, 0);
    QString label = GetItemText(item.itemID).left(kMaxTabText);
    if (!ImageList().empty()) {
        const int image = GetImage(item.itemID);
        if (image >= 0 && image < static_cast<int>(ImageList().size()))
            DrawPicture(dc, text.topLeft(), ImageList()[image]);
        text.setLeft(text.left() + kImageAdvance);
    }
    text.setRight(text.right() - kTextInset);

    // Measured with the tab font, which is the font that draws it.
    const QFontMetrics metrics(m_fontTab);
    FitTextToWidth(label, metrics, text.width());
    dc.save();
    dc.setFont(m_fontTab);
    dc.setPen(FromColorref(TabTextColor(selected)));
    dc.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, label);
    dc.restore();
}

void CEnTabCtrl::PaintMainFrame(QPainter& dc, const QRect& rect)
{
    const COLORREF colour = TabFillColor(false);
    Draw3dRect(dc, rect, LightenColor(colour, kHighlightFactor), DarkenColor(colour, kShadowFactor));
}

void CEnTabCtrl::PaintTabEdges(QPainter& dc, const DrawItemInfo& item)
{
    const COLORREF colour = TabFillColor(true);
    const COLORREF highlight = LightenColor(colour, kHighlightFactor);
    const COLORREF shadow = DarkenColor(colour, kShadowFactor);
    const QRect& rc = item.rcItem;
    const int l = rc.left(), t = rc.top(), r = rc.left() + rc.width();
    int b = rc.top() + rc.height();

    const bool selected = item.itemState & ODS_SELECTED;
    if (!selected && !(g_dwEnTabLook & ETC_BACKTABS)) {
        // A divider before the tab and a line at its right end.
        FillSolid(dc, l - 6, t, l, b, shadow);
        FillSolid(dc, r - 1, t, r, b, shadow);
        return;
    }
    b += selected ? -1 : 1;
    const TabEdges& edges = EdgesOf(item.itemID);
    const auto colourOf = [&](Shade shade) { return shade == Shade::Highlight ? highlight : shadow; };
    if (edges.left != Shade::None)
        FillSolid(dc, l, t, l + edges.leftWidth, b, colourOf(edges.left));
    if (edges.top != Shade::None)
        FillSolid(dc, l, t, r, t + 1, colourOf(edges.top));
    if (edges.right != Shade::None)
        FillSolid(dc, r - edges.rightWidth, t, r, b, colourOf(edges.right));
}

COLORREF CEnTabCtrl::TabFillColor(bool selected)
{
    const uint32_t look = g_dwEnTabLook;
    if (selected) {
        if (!(look & ETC_SELECTION))
            return ButtonFaceColor();
        return (look & ETC_COLOR) ? RGB(0, 0, 0) : LightenColor(ButtonFaceColor(), 1.4f);
    }
    if ((look & ETC_BACKTABS) || !(look & ETC_FLAT)) {
        if (look & ETC_COLOR)
            return m_nCurItem == kQuietTab ? kQuietTabColor : DarkenColor(kTabColor, 0.9f);
        return DarkenColor(ButtonFaceColor(), 0.9f);
    }
    return EffectiveBkgndColor();
}

COLORREF CEnTabCtrl::TabTextColor(bool selected)
{
    return DarkenColor(selected ? kSelectedTextColor : kTextColor, 0.9f);
}
