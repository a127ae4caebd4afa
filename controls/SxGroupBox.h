// A group box with a title in its own font and a frame of two pen colours in
// one of three looks.
#pragma once

#include "Colors.h"
#include "SxLogFont.h"

#include <QFont>
#include <QGroupBox>
#include <QString>

#include <utility>

class CSxGroupBox : public QGroupBox {
public:
    static constexpr int TITLE_LEFT = 256;
    static constexpr int TITLE_RIGHT = 512;
    static constexpr int TITLE_CENTRE = 768;
    static constexpr int FRAME_ETCHED = 11;
    static constexpr int FRAME_RAISED = 12;
    static constexpr int FRAME_SINGLE = 0x8000;

    // style and exStyle are the template's button and extended styles: they
    // give the title alignment, narrow the frame and may hide the title.
    explicit CSxGroupBox(QWidget* parent = nullptr, unsigned style = 0, unsigned exStyle = 0);

    void SetText(const QString& text, bool redraw);
    // 0 stands for the system colour.
    void SetFrameColors(COLORREF shadow, COLORREF highlight, bool redraw);
    std::pair<COLORREF, COLORREF> GetFrameColors() const { return {m_shadow, m_highlight}; }
    void SetTitleColor(COLORREF colour, bool redraw);
    // Without a description: MS Sans Serif, 8 points.
    void SetTitleFont(const CSxLogFont* font);
    void SetTitleAlign(int align);
    void SetTitleOffsets(int horizontal, int vertical);
    void SetFrameLook(int look);
    void Reattach();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Edges {
        int l, t, r, b;   // the frame's corners; right and bottom one past the last pixel
    };
    void Attach();
    Edges FrameRect() const;
    // The frame as the box was placed; the size it has now until it is placed.
    Edges Frame() const { return m_bFramePlaced ? m_frame : FrameRect(); }

    COLORREF m_shadow;
    COLORREF m_highlight;
    COLORREF m_shadowDisabled;
    COLORREF m_highlightDisabled;
    bool m_bTitleHidden = false;
    int m_nLineWidth = 1;
    COLORREF m_titleColor = RGB(0, 0, 0);
    QFont m_titleFont;
    QString m_strTitle;
    int m_nTitleAlign = TITLE_LEFT;
    int m_nOffsetX = 8;
    int m_nOffsetY = 0;
    Edges m_frame{0, 0, 0, 0};    // taken when the box is placed and by Reattach, not on later resizes
    bool m_bFramePlaced = false;
    int m_nFrameLook = FRAME_ETCHED;
    unsigned m_style;
    unsigned m_exStyle;
};
