// The "System" dialog for the dynamics of outputs 1 to 8: per output the
// limiter's level, attack and release, the compressor's threshold, ratio,
// attack and release, and the limiter curve; above them the noise gate of
// music input 1. Every change goes at once into the model, whose pending
// flags carry it to the device; outputs of one link group show their own
// values again after a change. The model keeps no compressor values, so the
// compressor fields are shown disabled. Only the close box ends the dialog.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"

#include <QDialog>

#include <array>

class CCOM_EXT_LIMStatic;
class CKTV_Data;
class CNumEdit;
class CNumSpin;
class QComboBox;

class CCurSYSDlg : public QDialog, public KeyPreTranslator {
public:
    static constexpr int IDD = 108;
    static constexpr int kRows = 8;   // outputs 1..8
    static constexpr int IDC_NOISE_GATE_EDIT = 2059;
    static constexpr int IDC_NOISE_GATE_SPIN = 2060;
    static constexpr int IDC_SOURCE_LIST = 2063;
    static constexpr int IDC_CURVE = 2513;           // + row
    static constexpr int IDC_GROUP = 5610;           // + row
    static constexpr int kReleaseShownOffset = 50;   // release shown in ms = stored + 50

    // The seven fields of a row, in the order of the row table.
    enum Field { LIM_LEVEL, LIM_ATTACK, LIM_RELEASE, COMP_THRESHOLD, COMP_RATIO, COMP_ATTACK, COMP_RELEASE, kFields };

    explicit CCurSYSDlg(QWidget* parent = nullptr);
    ~CCurSYSDlg() override;

    // The data set whose outputs the dialog edits; set before it is shown.
    void SetData(CKTV_Data* data) { m_pData = data; }

    static int EditId(Field field, int row);
    static int SpinId(Field field, int row);
    CNumSpin* Spin(Field field, int row) const;
    CNumEdit* Edit(Field field, int row) const;
    CCOM_EXT_LIMStatic* Curve(int row) const;

    // Enter and Escape focus the dialog and go on to their control.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void CreateControls();
    void OnInitDialog();
    void LoadValues();
    void OnCommand(int id);
    void OnFieldChanged(Field field, int row);
    void OnNoiseGate();
    void OnModeList(int row);
    void RefreshLinkedRows(Field field, int row);

    CKTV_Data* m_pData = nullptr;   // not owned
    std::array<std::array<CNumEdit*, kFields>, kRows> m_edits{};   // children of the dialog
    std::array<std::array<CNumSpin*, kFields>, kRows> m_spins{};
    std::array<CCOM_EXT_LIMStatic*, kRows> m_curves{};
    std::array<QComboBox*, 6> m_modeLists{};      // 9130.., hidden, never filled
    std::array<QComboBox*, 6> m_releaseLists{};   // 5640.., hidden, never filled
    QComboBox* m_cmbSource = nullptr;             // 2063, never filled
    CNumEdit* m_edtNoiseGate = nullptr;
    CNumSpin* m_spnNoiseGate = nullptr;

    // The working values of the last change, as stored (release without its
    // shown 50); the compressor's start as the model would give them
    // (threshold, attack, release 0; ratio 1:1).
    std::array<int, kFields> m_working{0, 0, 0, 0, 1, 0, 0};
    int m_nNoiseGate = 0;
};
