// The link-status text of the main view: off-white on dark grey, blinking red
// while no device is connected.
#pragma once

#include "ControlBehaviour.h"

#include <QAbstractButton>
#include <QBasicTimer>

class CShow_Link : public QAbstractButton {
public:
    explicit CShow_Link(QWidget* parent = nullptr);

    void SetText(const QString& text);
    void StartBlink();
    void StopBlink();
    void SetTextFont(const QFont& font);

    // Template style bits (BS_ type in the low byte): the automatic check box
    // and radio button are left to the system's look; every other type is
    // drawn by the label.
    enum DrawKind {
        OwnerDrawn = BUTTON_DRAWN_BY_ITSELF,
        SystemCheckBox = BUTTON_SYSTEM_CHECKBOX,
        SystemRadio = BUTTON_SYSTEM_RADIO,
    };
    void SetButtonStyle(unsigned style);
    int GetDrawKind() const { return m_nDrawKind; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int m_nDrawKind = OwnerDrawn;
    bool m_bBlinking = false;
    int m_nBlinkPhase = 0;
    QBasicTimer m_blinkTimer;
};
