// The picture of the device's input connectors on the input page: one button
// per input kind of the current input mode (S/PDIF, Hi.Level, Bluetooth,
// AUX1..AUX3 grouped by the mode). A click reports the chosen kind to the
// page as WM_INPUTKIND_CHOSEN; the page changes the kind and refreshes the
// selector.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class CBtnPng;

class CInMode_Dlg : public QWidget, public KeyPreTranslator {
public:
    static constexpr int IDD = 653;
    static constexpr int kButtons = 11;
    enum ButtonId {
        IDC_HI_LEVEL = 2704,
        IDC_DIGITAL = 2705,
        IDC_AUX1 = 2706,
        IDC_AUX2 = 2707,
        IDC_AUX3 = 2708,
        IDC_AUX1_FOUR = 2710,
        IDC_AUX2_OF_FOUR = 2711,
        IDC_AUX3_SPARE = 2712,
        IDC_AUX1_SIX = 2713,
        IDC_AUX2_SPARE = 2714,
        IDC_BLUETOOTH = 2715,
    };

    explicit CInMode_Dlg(QWidget* parent = nullptr);

    QWidget* m_pPage = nullptr;   // receives WM_INPUTKIND_CHOSEN; set by the page

    // The background (PNG 654), the window's size and the buttons' pictures.
    void OnInitDialog();
    // The buttons' pictures, in both languages.
    void LoadSkins();
    // The page's pixels under the selector, drawn before the picture.
    void CopyParentBackground(const QPixmap& parentPixels);
    void ShowModeButtons();
    void ShowBluetoothButton(bool show);
    void ShowDigitalButton(bool show);
    void ClearChecks();
    void ShowCurrentKind();
    void ClearCurrentKind();
    void RedrawButtons();

    CBtnPng* Button(int id) const;
    // The button that stands for a kind in a mode; 0 for none.
    static int ButtonOfKind(int kind, int mode);

    // Enter, Escape and Tab focus the selector and go on to their control.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Button id, and the kind it stands for.
    void OnKindButton(int id, int kind);

    std::array<CBtnPng*, kButtons> m_buttons{};
    QPixmap m_pImage;
    int m_nHeight = 0;
    int m_nWidth = 0;
    QPixmap m_dcMem;    // a spare memory surface; nothing draws on it
    QPixmap m_dcBack;
    qint64 m_backSource = 0;   // the parent's picture and place m_dcBack was copied from
    QRect m_backPlace;
};
