#include "CFStatic.h"

#include "Colors.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "Effect_Data.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "MIC_InData.h"
#include "Music_InData.h"
#include "MouseButtons.h"
#include "OutputMap.h"
#include "ScaledPictures.h"
#include "Units.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// Plot insets from the client rectangle.
constexpr int kInsetLeft = PLOT_LEFT;
constexpr int kInsetTop = PLOT_TOP;
constexpr int kInsetRight = 10;
constexpr int kInsetBottom = 20;

constexpr std::array<int, CFStatic::kGridFrequencies> kGridHz = {
    20,   30,   40,   50,   60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
    700,  800,  900,  1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

// Frequency labels and how far left of their grid x each starts.
struct FreqLabel {
    int hz;
    const char* text;
    int offset;
};
constexpr FreqLabel kFreqLabels[] = {
    {30, "30", 8},     {40, "40", 8},     {50, "50", 8},     {70, "70", 8},     {100, "100", 10},
    {200, "200", 10},  {300, "300", 10},  {500, "500", 10},  {700, "700", 10},  {1000, "1K", 8},
    {2000, "2K", 8},   {3000, "3K", 8},   {4000, "4K", 8},   {5000, "5K", 8},   {7000, "7K", 8},
    {10000, "10K", 10}, {20000, "20K", 15},
};
constexpr int kFirstLabelX = 30;   // "20"
constexpr int kLevelLabelX = 6;
constexpr const char* kLevelLabels[] = {"+9", "+6", "+3", "0dB", "-3", "-6", "-9"};
constexpr int kLabelWidth = 40;
constexpr int kLabelHeight = 16;

constexpr COLORREF kBack = RGB(44, 44, 44);
constexpr COLORREF kLabelText = RGB(100, 100, 100);
constexpr COLORREF kPlotFrame = RGB(149, 149, 149);
constexpr COLORREF kGridLine = RGB(100, 100, 100);
constexpr COLORREF kBandArea = RGB(68, 86, 98);
constexpr COLORREF kMarked = RGB(255, 0, 0);
constexpr COLORREF kMarker = RGB(255, 255, 255);
constexpr COLORREF kInputFrame = RGB(0, 180, 0);
constexpr ARGBColor kBannerGlow = ARGB(32, 94, 104, 116);
constexpr ARGBColor kBannerFill = ARGB(255, 155, 155, 155);
constexpr int kBannerEm = 48;
constexpr int kBannerGlowWidths = 7;
constexpr double kOtherCurveWidth = 3.0;
constexpr double kShownCurveWidth = 2.0;
// Outputs 9 to 12 are never drawn behind the shown one.
constexpr int kOtherCurveOutputs = 8;
// Markers of a music input while the product is the first variant.
constexpr int kMusicMarkersFirstVariant = 15;
constexpr int kLevelLines = 8;
constexpr int kInputLevelDivisions = 12;

int s_defaultVariant = 1;
const int* s_pVariant = &s_defaultVariant;

QRect ToQRect(const PlotRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

QFont LabelFont() { return ArialFont(14, 400); }

QPen CosmeticPen(COLORREF c)
{
    QPen pen(FromColorref(c));
    pen.setWidth(0);
    return pen;
}

// A GDI rectangle: frame on its inner edge, filled inside.
void FramedRect(QPainter& p, const QRect& r, COLORREF frame, const QBrush& fill)
{
    p.fillRect(r, fill);
    p.setPen(CosmeticPen(frame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The curve as separate segments: for an opaque pen they look as the joined
// line does, and the painter draws them several times faster.
void DrawCurveSegments(QPainter& p, const CurvePointsF& points, ARGBColor colour, double width)
{
    QVector<QLineF> segments;
    segments.reserve(static_cast<int>(points.size()) - 1);
    for (size_t i = 1; i < points.size(); ++i)
        segments.append(QLineF(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y));
    p.setPen(QPen(FromArgb(colour), width));
    p.drawLines(segments);
}

// 80 cubic segments through the 241 points, as the input graphs draw them.
QPainterPath BezierPath(const CurvePointsF& points)
{
    QPainterPath path(QPointF(points[0].x, points[0].y));
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(QPointF(points[i].x, points[i].y), QPointF(points[i + 1].x, points[i + 1].y),
                     QPointF(points[i + 2].x, points[i + 2].y));
    return path;
}

void StrokeCurve(QPainter& p, const QPainterPath& path, ARGBColor colour, double width)
{
    p.setPen(QPen(FromArgb(colour), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The banner's outline glows under its fill: seven strokes of the text's
// outline, each wider than the last.
void DrawBanner(QPainter& p, const QPainterPath& path)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    for (int width = 1; width <= kBannerGlowWidths; ++width) {
        p.setPen(QPen(FromArgb(kBannerGlow), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.fillPath(path, FromArgb(kBannerFill));
    p.restore();
}

// The pixels a band's area may cover, its outline's pixel around: for each
// piece of its curve, the box from the curve to the chord that closes it.
template <typename F>
void ForEachBandAreaBox(const CFilter& f, F&& box)
{
    constexpr size_t kPiece = 16;
    const auto& c = f.GetCurve();
    const auto [chordTop, chordBottom] = std::minmax(c.front().y, c.back().y);
    for (size_t first = 0; first + 1 < c.size(); first += kPiece) {
        const size_t last = std::min(first + kPiece, c.size() - 1);
        QRect r(QPoint(c[first].x, chordTop), QPoint(c[first].x, chordBottom));
        for (size_t i = first; i <= last; ++i)
            r |= QRect(c[i].x, c[i].y, 1, 1);
        box(r.adjusted(-1, -1, 1, 1));
    }
}

QRegion BandAreaRegion(const CFilter& f)
{
    QRegion region;
    ForEachBandAreaBox(f, [&](const QRect& r) { region += r; });
    return region;
}

// The pixels of a 32-bit picture, addressed by hand: asking the picture for
// each row costs a check for a shared copy each time. Pixel is QRgb, or
// const QRgb to read only.
template <typename Pixel>
class Pixels {
public:
    using Image = std::conditional_t<std::is_const_v<Pixel>, const QImage, QImage>;
    explicit Pixels(Image& image) : m_bits(image.bits()), m_bytesPerLine(image.bytesPerLine()) {}
    Pixel* At(int x, int y) const { return reinterpret_cast<Pixel*>(m_bits + qsizetype(y) * m_bytesPerLine) + x; }

private:
    decltype(std::declval<Image&>().bits()) m_bits;
    qsizetype m_bytesPerLine;
};

QString MarkerText(const CFilter& f, int index)
{
    if (f.GetType() == FILTER_HIGH_PASS)
        return QStringLiteral("H");
    if (f.GetType() == FILTER_LOW_PASS)
        return QStringLiteral("L");
    return QString::number(index + 1);
}

} // namespace

CFStatic::CFStatic(QWidget* parent)
    : QWidget(parent), m_hCurMove(Qt::SizeAllCursor), m_hCurSizeWE(Qt::SizeHorCursor), m_hCurSizeNS(Qt::SizeVerCursor)
{
    setMouseTracking(true);
    // Only a left press takes the focus (in its own handler).
    setFocusPolicy(Qt::NoFocus);
    SetMouseKind(this, MouseKind::NotifyingStatic);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(kNotifyPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kNotifyTimerId); });
}

CFStatic::~CFStatic() = default;

void CFStatic::SetProductVariant(const int* variant)
{
    s_pVariant = variant ? variant : &s_defaultVariant;
}

bool CFStatic::ProductShowsGraph() const
{
    return *s_pVariant == 1 || *s_pVariant == 2;
}

QRect CFStatic::GetWindowRect() const
{
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

QRect CFStatic::PlotArea() const
{
    return ToQRect(m_rcPlot);
}

bool CFStatic::SharesLinkGroup() const
{
    if (!g_lrLinkActive || m_nGraphKind != KIND_OUTPUT)
        return false;
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (i != m_nOutputIndex && g_linkGroup[i] == g_linkGroup[m_nOutputIndex])
            return true;
    return false;
}

// --- Data and channel -------------------------------------------------------

void CFStatic::AttachData(CKTV_Data* data, int kind)
{
    m_pData = data;
    m_pEffect = data ? &data->GetEffect() : nullptr;
    for (size_t i = 0; i < m_pMicRoute.size(); ++i)
        m_pMicRoute[i] = data ? &data->GetMic(static_cast<int>(i)) : nullptr;
    for (int i = 0; i < MUSIC_COUNT; ++i)
        m_pMusicRoute[i] = data ? &data->GetMusic(i) : nullptr;
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        m_pOutRoute[i] = data ? &data->GetOut(i) : nullptr;
    m_nAttachedKind = kind;
    LayoutPlot();
    m_timer.start();
    HandPlotToChannels();
}

// Kinds 3 and 4 get their curve points and handles in this plot.
void CFStatic::HandPlotToChannels()
{
    if (!m_pData)
        return;
    if (m_nAttachedKind == KIND_MUSIC)
        m_pData->SetMusicCurveRect(m_rcPlot);
    else if (m_nAttachedKind == KIND_OUTPUT)
        m_pData->SetOutCurveRect(m_rcPlot);
}

// The plot follows the window's size; the channels get the new plot so their
// handles stay where the graph tests them.
void CFStatic::LayoutPlot()
{
    m_laidOutSize = size();
    const QRect client = rect();
    m_rcPlot = {client.left() + kInsetLeft, client.top() + kInsetTop, client.right() + 1 - kInsetRight,
                client.bottom() + 1 - kInsetBottom};
    const int W = std::max(0, m_rcPlot.Width());
    for (int i = 0; i < kGridFrequencies; ++i)
        m_gridX[i] = kInsetLeft + FreqToX(kGridHz[i], W);
}

void CFStatic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SyncLayout();
}

// A hidden window gets no resize event; every use checks the size itself.
void CFStatic::SyncLayout()
{
    if (m_laidOutSize == size())
        return;
    LayoutPlot();
    HandPlotToChannels();
}

void CFStatic::ShowOutput(int n)
{
    if (!m_pData || n < 0 || n >= OUTPUT_COUNT)
        return;
    m_pOutput = m_pOutRoute[n];
    m_pEq = m_pOutput->GetEq();
    UnmarkBand();
    m_nChannelClass = CLASS_OUTPUT;
    m_nGraphKind = KIND_OUTPUT;
    m_nGraphId = CLASS_OUTPUT * 256 + n;
    m_nOutputIndex = n;
    Redraw(-1);
}

void CFStatic::ShowMusicInput(int n)
{
    if (!m_pData || n < 0 || n >= MUSIC_COUNT)
        return;
    m_pMusic = m_pMusicRoute[n];
    m_pEq = m_pMusic->GetEq();
    UnmarkBand();
    m_nChannelClass = CLASS_MUSIC;
    m_nGraphKind = KIND_MUSIC;
    m_nGraphId = n;   // music inputs carry their index alone
    Redraw(-1);
}

void CFStatic::ShowMic(int n)
{
    if (!m_pData || n < 0 || n >= static_cast<int>(m_pMicRoute.size()))
        return;
    m_pMic = m_pMicRoute[n];
    m_pEq = m_pMic->GetEq();
    UnmarkBand();
    m_nChannelClass = CLASS_MIC;
    m_nGraphKind = KIND_MIC;
    m_nGraphId = CLASS_MIC * 256 + n;
    Redraw(-1);
}

void CFStatic::ShowEffect()
{
    if (!m_pEffect)
        return;
    m_pEq = &m_pEffect->GetEQ();
    UnmarkBand();
    m_nChannelClass = CLASS_EFFECT;
    m_nGraphKind = KIND_EFFECT;
    m_nGraphId = 0;
    Redraw(-1);
}

void CFStatic::SetGraphKind(int kind)
{
    m_nGraphKind = kind;
    Redraw(-1);
}

int CFStatic::FilterCount() const
{
    return m_pEq ? m_pEq->GetCount() : 0;
}

CFilter* CFStatic::FilterAt(int index) const
{
    return m_pEq && index >= 0 && index < m_pEq->GetCount() ? &m_pEq->GetAt(index) : nullptr;
}

void CFStatic::Redraw(int band)
{
    SyncLayout();
    if (band >= FilterCount())
        return;
    m_nHighlightBand = band < 0 ? -1 : band;
    if (band >= 0 && (m_nGraphKind == KIND_MUSIC || m_nGraphKind == KIND_OUTPUT)) {
        m_pHitFilter = FilterAt(band);
        m_nHitBand = band;
    }
    // At once, not at the next paint: a question asked next must not find
    // the graph still to be painted from a model it is about to change.
    repaint(PlotArea());
}

void CFStatic::EnableGraph(bool enable)
{
    UnmarkBand();
    EnablePlot(enable);
    repaint();
}

void CFStatic::EnablePlot(bool enable)
{
    update();
    setEnabled(enable);
}

void CFStatic::StopNotifyTimer()
{
    m_timer.stop();
}

// --- Painting -----------------------------------------------------------------

void CFStatic::paintEvent(QPaintEvent* event)
{
    SyncLayout();
    QPainter p(this);
    if (PaintOutputFromLayer(p, event->region()))
        return;
    if (WindowSurface(p))
        m_overLayer.valid = false;
    if (!PlotArea().contains(event->rect()))
        DrawAxes(p);
    PaintPlot(p);
}

// The output graph over its kept background, as DrawAxes and DrawOutputGraph
// would paint it. Only on plain pixels where the painter maps the window onto
// whole device pixels at a whole ratio, so that the picture's pixels fall one
// to one where the drawing's would; a printer gets the drawing.
bool CFStatic::PaintOutputFromLayer(QPainter& p, const QRegion& region)
{
    if (m_nGraphKind != KIND_OUTPUT || !ProductShowsGraph() || !m_pOutput || !m_pEq || !DrawsDevicePixels(p))
        return false;
    const QTransform t = p.deviceTransform();
    const qreal ratio = t.m11();
    const auto whole = [](qreal v) { return v == std::round(v); };
    if (t.m22() != ratio || ratio < 1 || !whole(ratio) || !whole(t.dx()) || !whole(t.dy()))
        return false;
    // The pictures hold opaque 32-bit pixels, which plain or premultiplied
    // 32-bit pixels take as they are; other pixels would round them.
    const QPaintDevice* target = p.paintEngine()->paintDevice();
    if (target && target->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(target)->format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
            return false;
    }
    QImage* surface = WindowSurface(p);
    const QRect plot = PlotArea();
    const Curves curves = OtherCurves();
    if (!UpdateLayer(ratio, curves)) {
        if (surface)
            m_overLayer.valid = false;
        if (!plot.contains(region.boundingRect()))
            DrawAxes(p);
        p.save();
        p.setClipRect(plot);
        DrawOutputGraph(p, curves);
        p.restore();
        return true;
    }
    CFilter* marked = MarkHighlightedBand();
    m_pOutput->RecalcCurve();
    const DrawnRows rows = RowsDrawnOver(marked);
    // The window's surface still shows the last paint over this picture:
    // the picture is copied back only where that paint and this one draw.
    // (The painter made the surface its own when it began: copies by hand
    // go where it paints.)
    const bool sameSurface = surface && surface->isDetached() && m_overLayer.valid &&
                             m_overLayer.surface == surface->constBits() && m_overLayer.transform == t &&
                             m_overLayer.generation == m_layer.generation;
    p.save();
    if (sameSurface && region == QRegion(plot)) {
        DrawnRows both = rows;
        both.Add(m_overLayer.rows);
        CopyLayerRows(*surface, t, both);
    } else {
        // The picture is opaque: copied, not blended.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), m_layer.picture);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (surface) {
        if (QRegion(plot).subtracted(region).isEmpty())
            m_overLayer = {rows, surface->constBits(), t, m_layer.generation, true};
        else if (sameSurface)
            m_overLayer.rows.Add(rows);
        else
            m_overLayer.valid = false;
    }
    p.setClipRect(plot);
    if (marked) {
        // The band's area lies under the grid and the grey curves.
        DrawBandAreaFromLayer(p, *marked);
    }
    DrawShownCurve(p);
    DrawMarkedBandTop(p, FilterCount(), marked);
    p.restore();
    return true;
}

// The window's own surface when the painter paints the window into it, not
// the window rendered into another picture; none for a see-through window,
// whose every paint starts from a cleared surface. (An opaque window's
// surface may still hold premultiplied pixels, as on X11.)
QImage* CFStatic::WindowSurface(QPainter& p) const
{
    QBackingStore* store = backingStore();
    QPaintDevice* target = p.paintEngine()->paintDevice();
    const QWindow* window = this->window()->windowHandle();
    if (!store || !target || !window || target != store->paintDevice() || target->devType() != QInternal::Image ||
        window->format().hasAlpha())
        return nullptr;
    return static_cast<QImage*>(target);
}

// Where a paint over the picture draws, generously: the shown curve with its
// pen's reach, the banner with its glow, the band's area, handles and texts.
CFStatic::DrawnRows CFStatic::RowsDrawnOver(CFilter* marked)
{
    const QRect plot = PlotArea();
    DrawnRows rows;
    if (m_pOutput->UpdateAllBypassed())
        rows.Add(BannerReach(BannerPath()).toAlignedRect(), plot);
    // Half the pen, its square cap and a pixel of smoothing, rounded up.
    constexpr int kCurveReach = 3;
    const CurvePointsF& curve = m_pOutput->GetSmoothCurve();
    for (size_t i = 1; i < curve.size(); ++i) {
        const auto [left, right] = std::minmax(curve[i - 1].x, curve[i].x);
        const auto [top, bottom] = std::minmax(curve[i - 1].y, curve[i].y);
        rows.Add(QRect(QPoint(int(std::floor(left)) - kCurveReach, int(std::floor(top)) - kCurveReach),
                       QPoint(int(std::ceil(right)) + kCurveReach, int(std::ceil(bottom)) + kCurveReach)),
                 plot);
    }
    // The markers' texts start at their handle's top, aligned to either side
    // of it or centred; two digits at most, a glyph's overhang around.
    const QFontMetrics metrics(LabelFont(), this);
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("00")) + 2;
    for (int i = 0; i < FilterCount(); ++i) {
        const QRect h = ToQRect(m_pEq->GetAt(i).GetHandleRect());
        rows.Add(QRect(h.left() - textWidth, h.top() - 2, h.width() + 2 * textWidth, metrics.height() + 4), plot);
    }
    if (!marked)
        return rows;
    ForEachBandAreaBox(*marked, [&](const QRect& r) { rows.Add(r, plot); });
    for (const PlotRect& r : {marked->GetLowWidthRect(), marked->GetHighWidthRect()})
        rows.Add(ToQRect(r), plot);
    const QRect label = ToQRect(marked->GetLabelRect());
    const int labelWidth = metrics.horizontalAdvance(QString::fromStdString(marked->GetCurveLabel())) + 4;
    rows.Add(label, plot);
    rows.Add(QRect(label.center().x() - labelWidth / 2 - 1, label.center().y() - metrics.height() / 2 - 2,
                   labelWidth + 2, metrics.height() + 4),
             plot);
    return rows;
}

// The picture's pixels copied to the surface row by row where rows are: the
// painter would clip each rectangle in turn, which costs more than the copy.
void CFStatic::CopyLayerRows(QImage& surface, const QTransform& t, const DrawnRows& rows) const
{
    const int ratio = qRound(t.m11());
    const QPoint offset(qRound(t.dx()), qRound(t.dy()));
    const QImage& picture = m_layer.picture;
    const Pixels<QRgb> out(surface);
    const Pixels<const QRgb> in(picture);
    rows.ForEach(PlotArea(), [&](const QRect& r) {
        const QRect from = QRect(r.topLeft() * ratio, r.size() * ratio) & picture.rect();
        const QRect to = from.translated(offset) & surface.rect();
        const QPoint source = to.topLeft() - offset;
        for (int y = 0; y < to.height(); ++y)
            std::memcpy(out.At(to.left(), to.top() + y), in.At(source.x(), source.y() + y),
                        static_cast<size_t>(to.width()) * sizeof(QRgb));
    });
}

void CFStatic::DrawnRows::Add(const QRect& r, const QRect& plot)
{
    const QRect in = r & plot;
    if (in.isEmpty())
        return;
    const int width = StripWidth(plot);
    for (int i = (in.left() - plot.left()) / width; i <= (in.right() - plot.left()) / width; ++i) {
        top[i] = std::min(top[i], in.top());
        bottom[i] = std::max(bottom[i], in.bottom());
    }
}

void CFStatic::DrawnRows::Add(const DrawnRows& other)
{
    for (int i = 0; i < kStrips; ++i) {
        top[i] = std::min(top[i], other.top[i]);
        bottom[i] = std::max(bottom[i], other.bottom[i]);
    }
}

template <typename F>
void CFStatic::DrawnRows::ForEach(const QRect& plot, F&& f) const
{
    const int width = StripWidth(plot);
    for (int i = 0; i < kStrips; ++i) {
        if (top[i] <= bottom[i]) {
            const int left = plot.left() + i * width;
            f(QRect(QPoint(left, top[i]), QPoint(std::min(left + width - 1, plot.right()), bottom[i])));
        }
    }
}

// The grey curves' points are compared with the picture's at every paint, so
// that no change of a model the graph is not told of leaves the picture
// stale. The picture is drawn at the second paint of the same curves, size
// and ratio: at the first, as after a change of the shown output, it would
// cost more than it saves. Returns whether it holds.
bool CFStatic::UpdateLayer(qreal ratio, const Curves& curves)
{
    const auto samePoints = [](const PlotPointF& a, const PlotPointF& b) { return a.x == b.x && a.y == b.y; };
    const bool sameCurves = std::ranges::equal(curves, m_layer.curves, [&](const CurvePointsF* a, const CurvePointsF& b) {
        return std::ranges::equal(*a, b, samePoints);
    });
    if (!sameCurves || m_layer.size != size() || m_layer.ratio != ratio) {
        m_layer.curves.clear();
        for (const CurvePointsF* c : curves)
            m_layer.curves.push_back(*c);
        m_layer.size = size();
        m_layer.ratio = ratio;
        m_layer.drawn = false;
        return false;
    }
    if (m_layer.drawn)
        return true;
    // New surfaces only for a new size or ratio: fresh memory costs its pages
    // each time. Opaque pixels: a painter copies them into a surface of
    // either kind of 32-bit pixels row by row, where premultiplied ones
    // would be composed.
    const QSize pixels = size() * ratio;
    const bool samePlace = m_layer.picture.size() == pixels && m_layer.picture.devicePixelRatio() == ratio;
    if (!samePlace) {
        for (QImage* picture : {&m_layer.picture, &m_layer.banded}) {
            *picture = QImage(pixels, QImage::Format_RGB32);
            picture->setDevicePixelRatio(ratio);
        }
        m_layer.area = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_layer.area.setDevicePixelRatio(ratio);
    }
    QPainter p(&m_layer.picture);
    if (!samePlace)
        DrawAxes(p);
    p.setClipRect(PlotArea());
    DrawMarkedPlot(p, FromColorref(kBack), nullptr);
    DrawOtherCurves(p, curves);
    m_layer.drawn = true;
    m_layer.bandedDrawn = false;
    ++m_layer.generation;
    return true;
}

// A pixel of the band's area shows the band's colour under the grid and the
// grey curves, as the plot would look if the area filled it all: that plot,
// kept as a second picture, copied where the area's pixels are. Drawn aliased
// and opaque, the area's pixels are whole, so the copy is exact.
void CFStatic::DrawBandAreaFromLayer(QPainter& p, const CFilter& f)
{
    if (!m_layer.bandedDrawn) {
        QPainter b(&m_layer.banded);
        b.setClipRect(PlotArea());
        b.fillRect(PlotArea(), FromColorref(kBandArea));
        DrawVerticalGrid(b);
        DrawHorizontalGrid(b, kLevelLines, m_rcPlot.Height() / double(kLevelLines));
        Curves kept;
        for (const CurvePointsF& c : m_layer.curves)
            kept.push_back(&c);
        DrawOtherCurves(b, kept);
        m_layer.bandedDrawn = true;
    }
    const QRegion where = BandAreaRegion(f) & PlotArea();
    const int ratio = qRound(m_layer.ratio);
    const auto pixels = [ratio](const QRect& r) { return QRect(r.topLeft() * ratio, r.size() * ratio); };
    // The area's pixels, then the picture's in them, on a kept surface: a
    // new one for every paint would cost its memory's pages each time. By
    // hand, a row at a time, where a painter clipped to the region would
    // compose span by span: the area's pixels are opaque or clear and the
    // picture's opaque, so a copy does what composing the one in the other
    // does.
    QImage& area = m_layer.area;
    const Pixels<QRgb> out(area);
    for (const QRect& r : where) {
        const QRect d = pixels(r);
        for (int y = d.top(); y <= d.bottom(); ++y)
            std::memset(out.At(d.left(), y), 0, static_cast<size_t>(d.width()) * sizeof(QRgb));
    }
    QPainter a(&area);
    DrawBandArea(a, f);
    a.end();
    const Pixels<const QRgb> in(m_layer.banded);
    for (const QRect& r : where) {
        const QRect d = pixels(r);
        for (int y = d.top(); y <= d.bottom(); ++y) {
            QRgb* o = out.At(d.left(), y);
            const QRgb* i = in.At(d.left(), y);
            for (int x = 0; x < d.width(); ++x)
                o[x] = qAlpha(o[x]) ? i[x] : 0;
        }
    }
    for (const QRect& r : where)
        p.drawImage(QRectF(r), area, QRectF(pixels(r)));
}

void CFStatic::DrawAxes(QPainter& p) const
{
    const QRect client = rect();
    p.fillRect(client, FromColorref(kBack));
    p.setFont(LabelFont());
    p.setPen(FromColorref(kLabelText));
    const int W = m_rcPlot.Width(), H = m_rcPlot.Height();
    auto text = [&p](int x, int y, const char* s) {
        p.drawText(QRect(x, y, kLabelWidth, kLabelHeight), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(s));
    };
    // The level labels are measured from the client origin, not the plot top.
    text(kLevelLabelX, client.top() + 5, "+12");
    for (int k = 1; k <= 7; ++k)
        text(kLevelLabelX, (H / kLevelLines) * k + 3, kLevelLabels[k - 1]);
    text(kLevelLabelX, H, "-12");
    text(kFirstLabelX, m_rcPlot.bottom, "20");
    for (const FreqLabel& label : kFreqLabels)
        text(kInsetLeft + FreqToX(label.hz, W) - label.offset, m_rcPlot.bottom, label.text);
}

void CFStatic::PaintPlot(QPainter& p)
{
    p.save();
    p.setClipRect(PlotArea());
    switch (m_nGraphKind) {
    case KIND_EMPTY:
        DrawEmptyGrid(p);
        break;
    case KIND_EFFECT:
    case KIND_MIC:
        if (m_pEq)
            DrawBezierGraph(p);
        break;
    case KIND_MUSIC:
        if (m_pEq && m_pMusic)
            DrawMusicGraph(p);
        break;
    case KIND_OUTPUT:
        // Before data are attached the plot stays empty.
        if (!ProductShowsGraph())
            break;
        if (m_pOutput && m_pEq)
            DrawOutputGraph(p, OtherCurves());
        else
            FramedRect(p, PlotArea(), kPlotFrame, FromColorref(kBack));
        break;
    default:
        break;
    }
    p.restore();
}

void CFStatic::DrawVerticalGrid(QPainter& p) const
{
    p.setPen(CosmeticPen(kGridLine));
    for (int i = 1; i < kGridFrequencies; ++i)
        p.drawLine(m_gridX[i], m_rcPlot.top, m_gridX[i], m_rcPlot.bottom - 1);
}

void CFStatic::DrawHorizontalGrid(QPainter& p, int lines, double step) const
{
    p.setPen(CosmeticPen(kGridLine));
    for (int k = 1; k <= lines; ++k) {
        const int y = m_rcPlot.top + static_cast<int>(step * k);
        p.drawLine(m_rcPlot.left, y, m_rcPlot.right - 1, y);
    }
}

void CFStatic::DrawEmptyGrid(QPainter& p) const
{
    FramedRect(p, PlotArea(), RGB(255, 255, 255), Qt::black);
    DrawVerticalGrid(p);
    DrawHorizontalGrid(p, kLevelLines, m_rcPlot.Height() / double(kInputLevelDivisions));
}

CFilter* CFStatic::ShownBand() const
{
    if (CFilter* f = FilterAt(m_nHighlightBand))
        return f;
    return m_pHitFilter;
}

void CFStatic::DrawBandArea(QPainter& p, const CFilter& f) const
{
    QPolygon area;
    for (const PlotPoint& pt : f.GetCurve())
        area.append(QPoint(pt.x, pt.y));
    p.setPen(CosmeticPen(kBandArea));
    p.setBrush(FromColorref(kBandArea));
    p.drawPolygon(area);
}

void CFStatic::DrawMarkers(QPainter& p, int count, const CFilter* marked, bool whiteOnly) const
{
    p.setFont(LabelFont());
    // Lower bands are drawn last, so they end up on top.
    for (int i = count - 1; i >= 0; --i) {
        const CFilter& f = m_pEq->GetAt(i);
        const PlotRect& h = f.GetHandleRect();
        int align = Qt::AlignHCenter;
        if (h.right == m_rcPlot.right)
            align = Qt::AlignLeft;
        else if (f.GetFreq() <= FILTER_MIN_FREQ)
            align = Qt::AlignRight;
        else if (f.GetFreq() >= FILTER_MAX_FREQ)
            align = Qt::AlignLeft;
        p.setPen(FromColorref(!whiteOnly && &f == marked ? kMarked : kMarker));
        p.drawText(ToQRect(h), align | Qt::AlignTop | Qt::TextDontClip, MarkerText(f, i));
    }
}

void CFStatic::DrawWidthHandles(QPainter& p, const CFilter& f, const QColor& frame) const
{
    for (const PlotRect& r : {f.GetLowWidthRect(), f.GetHighWidthRect()}) {
        const QRect q = ToQRect(r);
        p.fillRect(q, FromColorref(kBandArea));
        QPen pen(frame);
        pen.setWidth(0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(q.adjusted(0, 0, -1, -1));
    }
}

void CFStatic::DrawBandLabel(QPainter& p, CFilter& f, const QColor& colour) const
{
    p.setFont(LabelFont());
    p.setPen(colour);
    p.drawText(ToQRect(f.GetLabelRect()), Qt::AlignCenter | Qt::TextDontClip, QString::fromStdString(f.GetCurveLabel()));
}

// Kinds 3 and 4: a highlighted band becomes the marked band.
CFilter* CFStatic::MarkHighlightedBand()
{
    if (CFilter* f = FilterAt(m_nHighlightBand)) {
        m_pHitFilter = f;
        m_nHitBand = m_nHighlightBand;
    } else {
        m_nHighlightBand = -1;
    }
    return m_pHitFilter;
}

// The plot, the marked band's area under the grid, the grid.
void CFStatic::DrawMarkedPlot(QPainter& p, const QBrush& fill, const CFilter* marked) const
{
    FramedRect(p, PlotArea(), kPlotFrame, fill);
    if (marked)
        DrawBandArea(p, *marked);
    DrawVerticalGrid(p);
    DrawHorizontalGrid(p, kLevelLines, m_rcPlot.Height() / double(kLevelLines));
}

// The markers, then the marked band's width handles (a peaking band outside
// graphic mode) and its information text, in red.
void CFStatic::DrawMarkedBandTop(QPainter& p, int markers, CFilter* marked) const
{
    DrawMarkers(p, markers, marked, false);
    if (!marked)
        return;
    if (marked->GetType() == FILTER_PEAKING && !marked->GetFixedFreqMode())
        DrawWidthHandles(p, *marked, FromColorref(kMarked));
    DrawBandLabel(p, *marked, FromColorref(kMarked));
}

void CFStatic::DrawOutputGraph(QPainter& p, const Curves& others)
{
    CFilter* marked = MarkHighlightedBand();
    DrawMarkedPlot(p, FromColorref(kBack), marked);
    m_pOutput->RecalcCurve();
    DrawOutputCurves(p, -1, others);
    DrawMarkedBandTop(p, FilterCount(), marked);
}

// The curves of the flagged outputs of the first eight other than the shown
// one, recalculated.
CFStatic::Curves CFStatic::OtherCurves() const
{
    Curves curves;
    for (int i = 0; i < kOtherCurveOutputs; ++i) {
        if (i == m_nOutputIndex || !g_graphOutputFlags[i])
            continue;
        CKTV_OutData& other = *m_pOutRoute[i];
        other.RecalcCurve();
        curves.push_back(&other.GetSmoothCurve());
    }
    return curves;
}

void CFStatic::DrawOtherCurves(QPainter& p, const Curves& curves) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const CurvePointsF* c : curves)
        DrawCurveSegments(p, *c, g_graphOtherColor, kOtherCurveWidth);
    p.restore();
}

void CFStatic::DrawOutputCurves(QPainter& p, int index, const Curves& others)
{
    DrawOtherCurves(p, others);
    if (index < 0 || index >= OUTPUT_COUNT) {
        DrawShownCurve(p);
        return;
    }
    const CKTV_OutData& out = *m_pOutRoute[index];
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawCurveSegments(p, out.GetSmoothCurve(), out.GetArgbColor(), kShownCurveWidth);
    p.restore();
}

void CFStatic::DrawShownCurve(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawCurveSegments(p, m_pOutput->GetSmoothCurve(), g_graphCurrentColor, kShownCurveWidth);
    if (m_pOutput->UpdateAllBypassed())
        DrawAllBypassText(p);
    p.restore();
}

// The banner's outline, kept while its text and place stay: made again, the
// same text's outline may lie a fraction of a pixel away.
const QPainterPath& CFStatic::BannerPath()
{
    const QString text = g_bChinese ? QStringLiteral("直通") : QStringLiteral("All Bypass");
    // Centred on (W / 2, H div 3) of the window, insets not added.
    const QPoint centre(m_rcPlot.Width() / 2, m_rcPlot.Height() / 3);
    Banner& b = m_banner;
    if (b.path.isEmpty() || b.text != text || b.centre != centre) {
        QFont font(QStringLiteral("Arial"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(kBannerEm);
        const QFontMetricsF metrics(font);
        b.text = text;
        b.centre = centre;
        b.path = QPainterPath();
        b.path.addText(centre.x() - metrics.horizontalAdvance(text) / 2, centre.y() + metrics.ascent(), font, text);
        b.pixels = QPixmap();
    }
    return b.path;
}

QRectF CFStatic::BannerReach(const QPainterPath& path)
{
    // The widest pen's half and a pixel of smoothing around the text.
    constexpr double kReach = kBannerGlowWidths / 2.0 + 1;
    return path.boundingRect().adjusted(-kReach, -kReach, kReach, kReach);
}

// Stroking the outline seven times costs tens of milliseconds at ratio 2,
// far more than the rest of a paint: the banner is drawn once for its
// outline and the device pixels it falls on, and copied at every paint.
void CFStatic::DrawAllBypassText(QPainter& p)
{
    const QPainterPath& path = BannerPath();
    if (!DrawsDevicePixels(p)) {
        DrawBanner(p, path);
        return;
    }
    // The device transform only scales and moves. The picture is drawn with
    // the same scale and the same fraction of a pixel of the move, so that
    // its pixels are those the strokes would give, a whole pixel away.
    const QTransform t = p.deviceTransform();
    const QPoint origin(static_cast<int>(std::floor(t.dx())), static_cast<int>(std::floor(t.dy())));
    const QTransform local(t.m11(), 0, 0, t.m22(), t.dx() - origin.x(), t.dy() - origin.y());
    Banner& b = m_banner;
    if (b.pixels.isNull() || b.transform != local) {
        const QRect device = local.mapRect(BannerReach(path)).toAlignedRect();
        QImage picture(device.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setTransform(local * QTransform::fromTranslate(-device.left(), -device.top()));
        DrawBanner(painter, path);
        painter.end();
        b.pixels = QPixmap::fromImage(std::move(picture));
        b.at = device.topLeft();
        b.transform = local;
        ++b.drawings;
    }
    DrawDevicePixels(p, origin + b.at, b.pixels, b.pixels.rect());
}

void CFStatic::DrawMusicGraph(QPainter& p)
{
    CFilter* marked = MarkHighlightedBand();
    DrawMarkedPlot(p, Qt::black, marked);
    m_pMusic->RecalcCurve();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    StrokeCurve(p, BezierPath(m_pMusic->GetSmoothCurve()), g_graphCurrentColor, kShownCurveWidth);
    if (m_pMusic->UpdateAllBypassed())
        DrawAllBypassText(p);
    p.restore();
    const int markers = *s_pVariant == 1 ? std::min(kMusicMarkersFirstVariant, FilterCount()) : FilterCount();
    DrawMarkedBandTop(p, markers, marked);
}

// The effect block and the microphone: the highlight shows a band without
// marking it.
void CFStatic::DrawBezierGraph(QPainter& p)
{
    FramedRect(p, PlotArea(), kInputFrame, Qt::black);
    CFilter* shown = ShownBand();
    if (shown)
        DrawBandArea(p, *shown);
    DrawVerticalGrid(p);
    DrawHorizontalGrid(p, kLevelLines, m_rcPlot.Height() / double(kInputLevelDivisions));
    ARGBColor curve = g_graphCurrentColor;
    COLORREF handle = kMarked;
    const CurvePointsF* points = nullptr;
    if (m_nGraphKind == KIND_EFFECT && m_pEffect) {
        m_pEffect->UpdateCurve();
        points = &m_pEffect->GetCurveF();
        curve = m_pEffect->GetCurveColor();
        handle = m_pEffect->GetHandleColor();
    } else if (m_nGraphKind == KIND_MIC && m_pMic) {
        m_pMic->RecalcCurve();
        points = &m_pMic->GetSmoothCurve();
        curve = m_pMic->GetArgbColor();
        handle = m_pMic->GetColor();
    }
    if (points) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        StrokeCurve(p, BezierPath(*points), curve, kShownCurveWidth);
        p.restore();
    }
    DrawMarkers(p, FilterCount(), nullptr, true);
    if (shown && shown->GetType() == FILTER_PEAKING)
        DrawWidthHandles(p, *shown, FromColorref(handle));
    if (shown)
        DrawBandLabel(p, *shown, FromColorref(kMarker));
}

// --- Earlier painters -----------------------------------------------------------

void CFStatic::DrawOutputGraphOld(QPainter& p)
{
    // The bands the older painter numbered: outputs 1 to 8, then 9 to 12.
    constexpr int kOldMarkersFirstOutputs = 5;
    constexpr int kOldMarkersLastOutputs = 2;
    SyncLayout();
    if (!m_pOutput || !m_pEq)
        return;
    p.save();
    p.setClipRect(PlotArea());
    FramedRect(p, PlotArea(), kInputFrame, Qt::black);
    DrawVerticalGrid(p);
    DrawHorizontalGrid(p, kLevelLines, m_rcPlot.Height() / double(kLevelLines));
    m_pOutput->RecalcCurve();
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawCurveSegments(p, m_pOutput->GetSmoothCurve(), g_graphCurrentColor, kShownCurveWidth);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int numbered = m_nOutputIndex < kOtherCurveOutputs ? kOldMarkersFirstOutputs : kOldMarkersLastOutputs;
    DrawMarkers(p, numbered, m_pHitFilter, false);
    p.setPen(FromColorref(kMarker));
    for (CFilter* f : {&m_pEq->GetHpf(), &m_pEq->GetLpf()})
        p.drawText(ToQRect(f->GetHandleRect()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, MarkerText(*f, 0));
    p.restore();
}

void CFStatic::DrawAmpersandMark(QPainter& p) const
{
    constexpr int kMarkSize = 16;
    constexpr int kMarkInset = 4;
    p.save();
    p.setFont(LabelFont());
    p.setPen(FromColorref(kMarker));
    p.drawText(QRect(m_rcPlot.right - kMarkInset - kMarkSize, m_rcPlot.top + kMarkInset, kMarkSize, kMarkSize),
               Qt::AlignCenter, QStringLiteral("&"));
    p.restore();
}

