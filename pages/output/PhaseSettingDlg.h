// The phase setting dialog of one output: its polarity, a phase angle (0 to
// 360 degrees in 2-degree steps) and a frequency (20 Hz to 20 kHz), each
// angle and frequency with a picture slider and a numeric edit. The angle and
// frequency live in the output's limiter group (attack and release), so they
// reach the device with its limiter slot; the polarity with its basic slot.
// The dialog talks to nobody else. It is given its output when it is built.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

class CBitButton;
class CBitmapSlider;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;

class CPhaseSettingDlg : public QDialog, public KeyPreTranslator {
public:
    static constexpr int IDD = 1137;
    static constexpr int IDC_POLARITY = 2819;
    static constexpr int IDC_PHASE_EDIT = 2806;
    static constexpr int IDC_FREQ_EDIT = 2807;
    static constexpr int IDC_PHASE_SPIN = 2848;
    static constexpr int IDC_FREQ_SPIN = 2849;
    static constexpr int IDC_PHASE_SLIDER = 2850;
    static constexpr int IDC_POLARITY_VIEW = 2853;
    static constexpr int IDC_FREQ_SLIDER = 2854;
    static constexpr int kPhaseMin = 20;
    static constexpr int kPhaseMax = 200;
    static constexpr int kFreqMin = 20;
    static constexpr int kFreqMax = 20000;

    // out: the output edited, owned by the data set; index its number 0..11.
    CPhaseSettingDlg(QWidget* parent, CKTV_OutData* out, int index, const QString& name);
    ~CPhaseSettingDlg() override;

    // Button, edits, spins and sliders again from the output; nothing calls it.
    void LoadFromOutput();

    CNumEdit* PhaseEdit() const { return m_phaseEdit; }
    CNumEdit* FreqEdit() const { return m_freqEdit; }
    CBitmapSlider* PhaseSlider() const { return m_phaseSlider; }
    CBitmapSlider* FreqSlider() const { return m_freqSlider; }

    // Enter and Escape focus the dialog and go on to their control.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void SkinPolarity(bool inverted);
    // The polarity skin and the two values as the output holds them.
    void ShowOutput();
    void OnPolarityButton();
    void OnPhase(int value);
    void OnFreq(int value);

    CBitmapSlider* m_freqSlider = nullptr;
    CBitmapSlider* m_polarityView = nullptr;
    CBitmapSlider* m_phaseSlider = nullptr;
    CNumSpin* m_freqSpin = nullptr;
    CNumSpin* m_phaseSpin = nullptr;
    CNumEdit* m_freqEdit = nullptr;
    CNumEdit* m_phaseEdit = nullptr;
    CBitButton* m_polarityButton = nullptr;
    int m_nOutIndex = 0;
    CKTV_OutData* m_pOut = nullptr;
    QPixmap m_backCn;
    QPixmap m_backEn;
    QString m_strName;
};
