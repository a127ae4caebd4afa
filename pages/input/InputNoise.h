// The noise-threshold dialog: the noise-gate switch and the gate's threshold
// in dBu (-100 = OFF to -40). Nothing opens it; an opener would set its view
// and run it modally like the advanced-settings dialog. Its threshold edit
// and spin stay hidden.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"

#include <QDialog>
#include <QPixmap>

class CBitButton;
class CNumEdit;
class CNumSpin;
class InputPagesHost;

class CInputNoise : public QDialog, public KeyPreTranslator {
public:
    static constexpr int IDD = 1189;
    static constexpr int IDC_THRESHOLD_EDIT = 2818;
    static constexpr int IDC_THRESHOLD_SPIN = 2852;
    static constexpr int IDC_NOISE_GATE = 2858;

    explicit CInputNoise(QWidget* parent = nullptr);
    ~CInputNoise() override;

    InputPagesHost* m_pView = nullptr;   // to be written by the opener

    CBitButton* NoiseGateButton() const { return m_btnNoiseGate; }
    CNumEdit* ThresholdEdit() const { return m_editThreshold; }
    CNumSpin* ThresholdSpin() const { return m_spinThreshold; }

    // Enter and Escape focus the dialog and go on to their control.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();
    void OnThresholdEdit();
    void OnThresholdSpin();
    void ApplyThreshold(int step);
    void OnNoiseGateToggle();

    CBitButton* m_btnNoiseGate = nullptr;
    CNumSpin* m_spinThreshold = nullptr;
    CNumEdit* m_editThreshold = nullptr;
    QPixmap m_bmpBackCn;
    QPixmap m_bmpBackEn;
};
