// The column header of CListCtrlCl: each cell a stepped vertical gradient
// (one line per pixel row, each channel lowered by a step), the heading texts
// in the shared language font, and a height scaled by a factor.
#pragma once

#include "Colors.h"

#include <QHeaderView>
#include <QString>
#include <QStringList>

// The shared language font the list and its header draw their texts with.
const QFont& ListLanguageFont();
// The horizontal alignment of a column's code; centre for any unknown code.
Qt::Alignment AlignmentOfCode(QChar code);

class CHeaderCtrlCl : public QHeaderView {
    Q_OBJECT
public:
    explicit CHeaderCtrlCl(QWidget* parent = nullptr);
    ~CHeaderCtrlCl() override;

    // One heading and its alignment code per column, in insertion order:
    // '0' left, '1' centre, '2' right.
    void AppendHeading(const QString& text, QChar alignCode);
    bool ClearHeadingTexts();
    const QStringList& HeadingTexts() const { return m_headings; }
    const QString& AlignCodes() const { return m_alignCodes; }

    void SetGradient(int red, int green, int blue, int step);
    void SetHeightFactor(float factor);
    float HeightFactor() const { return m_heightFactor; }
    void SetTextColor(COLORREF colour);

    // The colour of gradient line n, counted from a cell's top.
    COLORREF GradientLine(int n) const;

    // Where a column's heading is drawn, in the header's viewport, and the
    // font it is drawn in: the language font, smaller where the heading
    // would not fit its room.
    QRect HeadingRoom(int column) const;
    QFont HeadingFont(int column) const;

    // The default height times the height factor, truncated.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FillGradient(QPainter& dc, const QRect& rect) const;

    QStringList m_headings;
    QString m_alignCodes;
    int m_red = 180;
    int m_green = 179;
    int m_blue = 179;
    int m_gradientStep = 3;
    float m_heightFactor = 1.0f;
    COLORREF m_textColor = RGB(0, 0, 0);
};
