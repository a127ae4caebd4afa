// The percentage of a gradient progress bar, written over its ramp. It sits
// on the bar as a child that lets the mouse through and reads the bar's
// position when it paints, so each repaint of the bar shows the current
// figure; a new figure where the ramp has not moved asks for a paint itself.
#pragma once

#include <QWidget>

class CGradientProgressCtrl;

class ProgressPercentText : public QWidget {
public:
    explicit ProgressPercentText(CGradientProgressCtrl* bar);

    // The figure shown, "0%" to "100%".
    QString Text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CGradientProgressCtrl* m_bar;
    QString m_strShown;   // the figure as last painted or asked to paint
};
