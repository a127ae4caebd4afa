// The advanced-settings dialog: one switch that turns the input noise gate
// on or off. The view runs it modally from its tools menu; each click
// queues the master system block when connected. Only the caption's close
// box closes it.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"

#include <QDialog>
#include <QPixmap>

class CBitButton;
class InputPagesHost;

class CInputNoiseDlg : public QDialog, public KeyPreTranslator {
public:
    static constexpr int IDD = 1217;
    static constexpr int IDC_NOISE_GATE = 2858;

    explicit CInputNoiseDlg(QWidget* parent = nullptr);
    ~CInputNoiseDlg() override;

    InputPagesHost* m_pView = nullptr;   // written by the opener before the dialog runs

    CBitButton* NoiseGateButton() const { return m_btnNoiseGate; }

    // Enter and Escape focus the dialog and go on to their control.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();
    void OnNoiseGateToggle();

    CBitButton* m_btnNoiseGate = nullptr;
    QPixmap m_bmpBackCn;
    QPixmap m_bmpBackEn;
};
