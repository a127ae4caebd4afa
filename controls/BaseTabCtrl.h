// A tab control that can paint itself completely: its background in a colour
// of its own, a main frame and every tab through overridable drawing steps,
// and the hand cursor over tabs that can be chosen. Tabs run left to right at
// the top; the area below them (DisplayRect) is where owners place pages.
#pragma once

#include "Colors.h"

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

#include <vector>

class QFontMetrics;
class QPainter;

class CBaseTabCtrl : public QWidget {
    Q_OBJECT
public:
    // Draw modes: the system style draws the control, tab items are drawn by
    // DrawItem, or the class paints the whole control.
    enum DrawMode { SystemDrawn = 0, OwnerDrawnTabs = 1, OwnerDrawnAll = 2 };

    // One tab handed to the drawing steps; itemState holds ODS_SELECTED.
    struct DrawItemInfo {
        int itemID;
        unsigned itemState;
        QRect rcItem;
    };
    static constexpr unsigned ODS_SELECTED = 0x0001;
    static constexpr COLORREF kDefaultColor = static_cast<COLORREF>(-1);

    explicit CBaseTabCtrl(int drawMode, QWidget* parent = nullptr);
    ~CBaseTabCtrl() override;

    // -1 fills with the system button face.
    void SetBkgndColor(COLORREF colour);
    COLORREF BkgndColor() const { return m_crBack; }
    // Refuses a mode outside 0..2 and changes nothing then.
    bool SetDrawMode(int mode);
    int GetDrawMode() const { return m_nDrawMode; }
    // Whether tab items are handed to DrawItem (the owner-draw-fixed style).
    bool HasOwnerDrawStyle() const { return m_ownerDrawStyle; }
    // The tabs' size; returns the one set before. A height above 0 is the
    // tabs' height while they are owner-drawn; 0 or less leaves it to the
    // font. No tab is of fixed width, so the width is only kept.
    QSize SetItemSize(QSize size);
    QSize GetItemSize() const { return m_itemSize; }

    // Tabs. image is an index into the image list, -1 for none.
    int InsertItem(int index, const QString& text, int image = -1);
    int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
    QString GetItemText(int index) const;
    int GetImage(int index) const;
    void SetImageList(std::vector<QPixmap> images);
    QRect GetItemRect(int index) const;
    int GetCurSel() const { return m_curSel; }
    // Returns the previous selection; an index out of range selects nothing.
    int SetCurSel(int index);
    int HitTest(const QPoint& pos) const;
    // The area below the tabs that pages cover.
    QRect DisplayRect() const;

    // The text shortened to one line of the given width with an ellipsis at
    // its end, measured with the font that draws it; returns its extent.
    static QSize FitTextToWidth(QString& text, const QFontMetrics& metrics, int width);

signals:
    // A click chose another tab.
    void SelChange(int index);

protected:
    // The step run when the control is first attached to its window (before
    // it is first shown): adds the owner-draw style when the draw mode asks.
    virtual void PreSubclassWindow();
    virtual void DrawItem(QPainter& dc, const DrawItemInfo& item);
    virtual void PaintMainFrame(QPainter& dc, const QRect& rect);
    virtual void PaintTabEdges(QPainter& dc, const DrawItemInfo& item);
    virtual COLORREF TabFillColor(bool selected);
    virtual COLORREF TabTextColor(bool selected);

    // The system's button-face colour, as the drawing steps mix colours with it.
    COLORREF ButtonFaceColor() const;
    // The background colour, or the button face while it is -1.
    COLORREF EffectiveBkgndColor() const;
    const std::vector<QPixmap>& ImageList() const { return m_images; }
    void SetOwnerDrawStyle(bool on);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Tab {
        QString text;
        int image;
    };

    int TabHeight() const;
    int TabWidth(const Tab& tab) const;
    void EraseBackground(QPainter& dc);
    void PaintSystemDrawn(QPainter& dc);
    void PaintOwnerDrawnAll(QPainter& dc);

    COLORREF m_crBack = kDefaultColor;
    int m_nDrawMode = SystemDrawn;
    bool m_showHand = false;
    bool m_ownerDrawStyle = false;
    bool m_attached = false;
    QSize m_itemSize{0, 0};
    std::vector<Tab> m_tabs;
    std::vector<QPixmap> m_images;
    int m_curSel = -1;
};
