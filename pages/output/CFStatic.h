// The frequency-response graph of the output page: the log-frequency grid from
// 20 Hz to 20 kHz over +-12 dB, the shown channel's summed curve over the grey
// curves of the other outputs the curve strip flags, a marker on every filter,
// the marked band's area, width handles and information text, and a banner
// when every filter is bypassed. The model is read at every paint; the axes,
// the empty plot and the grey curves are kept as a picture in device pixels
// while the grey curves, the size and the pixel ratio stay, and so is the
// banner while its text, place and pixel ratio stay. The mouse drags
// bands, bandwidths and crossover points through the filters' own drag
// operations, and a 200 ms timer tells the owner which band changed
// (WM_CURVE_BAND_DRAG).
//
// Window thread only.
#pragma once

#include "DataDefine.h"
#include "Filter.h"
#include "KTVEQ.h"

#include <QCursor>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <array>
#include <climits>
#include <vector>

class CEffect_Data;
class CKTVEQ;
class CKTV_Data;
class CKTV_OutData;
class CMIC_InData;
class CMusic_InData;
class QPainter;

class CFStatic : public QWidget {
public:
    static constexpr int IDC = 4000;              // the page's control id
    static constexpr int kNotifyTimerId = 3;
    static constexpr int kNotifyPeriodMs = 200;
    static constexpr int kGridFrequencies = 27;

    // Graph kinds; any other value paints nothing.
    enum Kind { KIND_EMPTY = 0, KIND_EFFECT = 1, KIND_MIC = 2, KIND_MUSIC = 3, KIND_OUTPUT = 4 };
    // Channel classes, the high byte of the graph id.
    enum ChannelClass { CLASS_EFFECT = 0, CLASS_MIC = 1, CLASS_MUSIC = 2, CLASS_OUTPUT = 3 };

    explicit CFStatic(QWidget* parent = nullptr);
    ~CFStatic() override;

    // The window the notifications go to; null sends none. Not owned.
    void SetOwner(QObject* owner) { m_pOwner = owner; }
    // Stores the data set, lays the plot out, starts the notification timer
    // and, for kinds 3 and 4, hands the plot to the channels so their curve
    // points fall on it. Neither changes the kind nor paints. data outlives
    // the graph.
    void AttachData(CKTV_Data* data, int kind);

    // Switch the shown channel: no band marked (a drag it carried ends), then
    // Redraw(-1).
    void ShowOutput(int n);        // 0..11
    void ShowMusicInput(int n);    // 0..3
    void ShowMic(int n);           // 0
    void ShowEffect();
    void SetGraphKind(int kind);
    int GetGraphKind() const { return m_nGraphKind; }

    // band: -1 for no highlight, else an index into the shown channel's
    // filters (output: 0..30 bands, 31 high-pass, 32 low-pass); kinds 3 and 4
    // also mark it. An index outside the filters is ignored. Repaints the plot.
    void Redraw(int band);
    // No band marked, EnablePlot(enable), the whole control repainted.
    void EnableGraph(bool enable);
    virtual void EnablePlot(bool enable);
    void StopNotifyTimer();

    // The marked band: the owner sets it to null when it clears its own band
    // selection, then calls Redraw(-1).
    CFilter* m_pHitFilter = nullptr;
    // Set by a release after a press that began a drag, cleared by a press;
    // the owner clears it when it has taken the released band.
    bool m_bReleased = false;

    int HitBand() const { return m_nHitBand; }
    int HighlightBand() const { return m_nHighlightBand; }
    int GraphId() const { return m_nGraphId; }
    int OutputIndex() const { return m_nOutputIndex; }
    bool IsOverHandle() const { return m_bOverHandle; }
    bool IsNotifyPending() const { return m_bNotifyPending; }
    bool IsNotifyTimerActive() const { return m_timer.isActive(); }
    // How often the "All Bypass" banner was stroked; its other paints copy it.
    int BannerDrawings() const { return m_banner.drawings; }

    // Geometry from the window's current place and size, never a stored copy.
    QRect GetClientRect() const { return rect(); }
    QRect GetWindowRect() const;   // screen coordinates
    // As last laid out: paints, presses, moves and Redraw lay it out first.
    QRect PlotArea() const;
    int GridX(int i) const { return m_gridX[i]; }

    // --- Earlier pieces of the graph that nothing in the program calls ---
    // Whether another output shares the shown output's link group while the
    // left/right link is active.
    bool SharesLinkGroup() const;
    // The older output painter: the plot black in a green frame, the grid
    // and the shown output's curve; numbered markers only for the first five
    // bands (two on outputs 9 to 12), then "H" and "L" on the crossover
    // handles in a pass of their own.
    void DrawOutputGraphOld(QPainter& p);
    // A "&" mark near the plot's top right corner.
    void DrawAmpersandMark(QPainter& p) const;
    // The first pointer tracking: the first filter whose handle holds the
    // point is marked, and dragged while its drag is active; a pointer that
    // leaves the handle leaves the band behind.
    void TrackMouseFirst(PlotPoint p);
    // The second: a marked band whose drag is active follows the pointer
    // wherever it goes, otherwise as the first. Neither knows bandwidth or
    // crossover handles.
    void TrackMouseSecond(PlotPoint p);

    // The notification timer's tick; Qt's timer calls it every period.
    void OnTimer(int id);

    // The product variant the graph follows (1 from the start); the program
    // points it at its own global. Not owned.
    static void SetProductVariant(const int* variant);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // --- Painting (CFStatic.cpp) ---
    void LayoutPlot();
    void HandPlotToChannels();
    void SyncLayout();
    void DrawAxes(QPainter& p) const;
    void PaintPlot(QPainter& p);
    void DrawEmptyGrid(QPainter& p) const;
    CFilter* MarkHighlightedBand();
    void DrawMarkedPlot(QPainter& p, const QBrush& fill, const CFilter* marked) const;
    void DrawMarkedBandTop(QPainter& p, int markers, CFilter* marked) const;
    using Curves = std::vector<const CurvePointsF*>;
    void DrawOutputGraph(QPainter& p, const Curves& others);
    void DrawMusicGraph(QPainter& p);
    void DrawBezierGraph(QPainter& p);   // effect block and microphone
    Curves OtherCurves() const;
    void DrawOtherCurves(QPainter& p, const Curves& curves) const;
    void DrawShownCurve(QPainter& p);
    // The grey curves (recalculated by the caller), then output index's curve
    // in its own colour, or the shown output's for -1, as the graph draws it.
    void DrawOutputCurves(QPainter& p, int index, const Curves& others);
    bool PaintOutputFromLayer(QPainter& p, const QRegion& region);
    bool UpdateLayer(qreal ratio, const Curves& curves);
    void DrawBandAreaFromLayer(QPainter& p, const CFilter& f);
    void DrawAllBypassText(QPainter& p);
    const QPainterPath& BannerPath();
    // Where the banner's glow may reach around its text.
    static QRectF BannerReach(const QPainterPath& path);
    void DrawVerticalGrid(QPainter& p) const;
    void DrawHorizontalGrid(QPainter& p, int lines, double step) const;
    void DrawBandArea(QPainter& p, const CFilter& f) const;
    void DrawMarkers(QPainter& p, int count, const CFilter* marked, bool whiteOnly) const;
    void DrawWidthHandles(QPainter& p, const CFilter& f, const QColor& frame) const;
    void DrawBandLabel(QPainter& p, CFilter& f, const QColor& colour) const;
    // The band whose area and text are shown: the highlighted band, else the
    // marked one; null for none.
    CFilter* ShownBand() const;
    bool ProductShowsGraph() const;

    // --- Pointer tracking (CFStaticTracking.cpp) ---
    void TrackMouse(PlotPoint p);
    void TrackCrossover(CFilter& f, PlotPoint p);
    bool TrackWidthHandles(CFilter& f, PlotPoint p);
    void ScanHandles(PlotPoint p);
    void DragStep(bool changed, bool repaintAlways);
    bool BeginHandleDrag(PlotPoint p);
    void EndHandleDrag();
    void EndEveryDrag();
    void UnmarkBand();
    void UpdateCursor();
    bool TracksPointer() const;
    bool TracksKind() const;
    int TrackedFilterCount() const;
    int FilterCount() const;
    CFilter* FilterAt(int index) const;
    void PostToOwner(unsigned msg, intptr_t wParam, intptr_t lParam) const;

    QPointer<QObject> m_pOwner;              // not owned
    CKTV_Data* m_pData = nullptr;            // not owned
    CEffect_Data* m_pEffect = nullptr;
    std::array<CMIC_InData*, 1> m_pMicRoute{};   // the data set's channels
    CMIC_InData* m_pMic = nullptr;
    std::array<CMusic_InData*, MUSIC_COUNT> m_pMusicRoute{};
    CMusic_InData* m_pMusic = nullptr;
    std::array<CKTV_OutData*, OUTPUT_COUNT> m_pOutRoute{};
    CKTV_OutData* m_pOutput = nullptr;
    CKTVEQ* m_pEq = nullptr;                 // the shown channel's filters
    QCursor m_hCurMove;                      // the drag cursors
    QCursor m_hCurSizeWE;
    QCursor m_hCurSizeNS;
    std::array<int, kGridFrequencies> m_gridX{};
    PlotRect m_rcPlot;
    QSize m_laidOutSize{-1, -1};       // the size m_rcPlot was laid out for
    bool m_bOverHandle = false;
    bool m_bChanged = false;
    bool m_bNotifyPending = false;
    bool m_bPressOnHandle = false;   // the last press began a drag; a show operation clears it
    int m_nHitBand = 0;
    int m_nHighlightBand = -1;
    int m_nGraphKind = KIND_EMPTY;
    int m_nAttachedKind = KIND_EMPTY;   // the kind AttachData laid the channels out for
    int m_nChannelClass = CLASS_EFFECT;
    int m_nGraphId = 0;
    int m_nOutputIndex = 0;
    QTimer m_timer;

    // What the kept picture of the output graph's background shows: the
    // axes, the empty plot and these grey curves, at this size and ratio.
    // The second picture is the plot as a band's area filling it would leave
    // it, drawn when first needed.
    struct Layer {
        QImage picture;
        QImage banded;
        bool bandedDrawn = false;
        QImage area;   // where a band's area is cut from the second picture
        bool drawn = false;
        // What the last paint showed; the pictures show it once drawn.
        QSize size;
        qreal ratio = 0;
        std::vector<CurvePointsF> curves;
        int generation = 0;   // counts the drawings of the picture
    } m_layer;

    // The "All Bypass" banner: its text, the point it is centred on and the
    // outline made for them; the outline as last drawn in device pixels for
    // the painter's scale and fraction of a pixel of its move, its top-left
    // corner from the device pixel the move starts in.
    struct Banner {
        QString text;
        QPoint centre;
        QPainterPath path;
        QPixmap pixels;
        QPoint at;
        QTransform transform;
        int drawings = 0;
    } m_banner;

    // The rows of each strip of the plot's columns that a paint drew over
    // the kept picture; a strip whose top lies below its bottom has none.
    struct DrawnRows {
        static constexpr int kStrips = 32;
        std::array<int, kStrips> top;
        std::array<int, kStrips> bottom;
        DrawnRows()
        {
            top.fill(INT_MAX);
            bottom.fill(INT_MIN);
        }
        void Add(const QRect& r, const QRect& plot);
        void Add(const DrawnRows& other);
        // Each strip's rows as a rectangle of the plot.
        template <typename F> void ForEach(const QRect& plot, F&& f) const;
        static int StripWidth(const QRect& plot) { return (plot.width() + kStrips - 1) / kStrips; }
    };
    DrawnRows RowsDrawnOver(CFilter* marked);
    QImage* WindowSurface(QPainter& p) const;
    void CopyLayerRows(QImage& surface, const QTransform& t, const DrawnRows& rows) const;
    // What the window's surface shows of the last paint over the picture:
    // the picture, except where that paint drew rows; none when invalid.
    struct OverLayer {
        DrawnRows rows;
        const uchar* surface = nullptr;
        QTransform transform;
        int generation = -1;
        bool valid = false;
    } m_overLayer;
};
