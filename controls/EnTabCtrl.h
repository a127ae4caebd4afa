// The tab control of the main view's page area: flat tabs with optional
// colour, gradient, highlighted selection and edges on unselected tabs,
// chosen by look flags shared by every such control, and a tab font of its own.
#pragma once

#include "BaseTabCtrl.h"

#include <cstdint>

// Look flags shared by every CEnTabCtrl; a control picks them up on its next paint.
constexpr uint32_t ETC_FLAT = 0x01;        // flat tabs; PaintTabEdges is meant for it
constexpr uint32_t ETC_COLOR = 0x02;       // coloured unselected tabs, gradient into the background
constexpr uint32_t ETC_SELECTION = 0x04;   // the selected tab takes a lightened fill
constexpr uint32_t ETC_GRADIENT = 0x08;    // gradient fills
constexpr uint32_t ETC_BACKTABS = 0x10;    // unselected tabs get the selected tab's edges
extern uint32_t g_dwEnTabLook;

class CEnTabCtrl : public CBaseTabCtrl {
    Q_OBJECT
public:
    explicit CEnTabCtrl(QWidget* parent = nullptr);
    ~CEnTabCtrl() override;

    static void EnableCustomLook(bool enable, uint32_t look);

    // Each channel times the factor, truncated. Darkening clamps the factor
    // to 0..1; lightening raises it to at least 1 and stops at 255.
    static COLORREF DarkenColor(COLORREF colour, float factor);
    static COLORREF LightenColor(COLORREF colour, float factor);

    // The tab last handed to DrawItem; 3 until a tab has been drawn.
    int CurrentItem() const { return m_nCurItem; }
    const QFont& TabFont() const { return m_fontTab; }

protected:
    void PreSubclassWindow() override;
    void DrawItem(QPainter& dc, const DrawItemInfo& item) override;
    void PaintMainFrame(QPainter& dc, const QRect& rect) override;
    void PaintTabEdges(QPainter& dc, const DrawItemInfo& item) override;
    COLORREF TabFillColor(bool selected) override;
    COLORREF TabTextColor(bool selected) override;

private:
    void FillItem(QPainter& dc, const QRect& rect, bool selected);

    int m_nCurItem = 3;
    QFont m_fontTab;
};
