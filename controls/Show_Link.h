// The link-status text of the main view: off-white on dark grey, blinking red
// while no device is connected.
#pragma once

#include <QAbstractButton>
#include <QBasicTimer>

class CShow_Link : public QAbstractButton {
public:
    explicit CShow_Link(QWidget* parent = nullptr);

    void SetText(const QString& text);
    void StartBlink();
    void StopBlink();
    void SetTextFont(const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool m_bBlinking = false;
    int m_nBlinkPhase = 0;
    QBasicTimer m_blinkTimer;
};
