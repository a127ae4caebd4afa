// A compact control panel: connect, recall of the device's presets, the
// language, minimise and close, and a password button that closes the panel
// once the access code was accepted. Nothing in the program opens it.
#pragma once

#include "KeyWalk.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>

#include <array>

class CBitButton;
class ShellDialogHost;

class AddSet_Dlg : public QDialog, public KeyPreTranslator {
public:
    static constexpr int IDD = 874;
    static constexpr int IDC_CONNECT = 2819;
    static constexpr int IDC_MINIMIZE = 2820;
    static constexpr int IDC_CLOSE = 2821;
    static constexpr int IDC_PRESET_FIRST = 2822;   // preset n is 2821 + n, n = 1..10
    static constexpr int IDC_PASSWORD = 2832;
    static constexpr int IDC_SHOW_PRESETS = 2833;
    static constexpr int IDC_HIDE_PRESETS = 2834;
    static constexpr int IDC_LANGUAGE = 2835;
    static constexpr int kPresetButtons = 10;
    // The device holds six presets; the other buttons recall nothing.
    static constexpr int kDevicePresets = 6;

    // view: connects and recalls (not owned; may be null: nothing connects).
    AddSet_Dlg(ShellDialogHost* view, QWidget* parent = nullptr);

    void OnInitDialog();
    void OnPreset(int preset);
    void OnConnect();
    void OnClose();
    void OnPassword();
    void OnLanguage();
    // Shows the preset buttons or the password, show and language buttons.
    void SetPresetMode(bool on);
    // The highlight onto preset n (1..10), without reading it.
    void HighlightPreset(int preset);

    CBitButton* Button(int id) const;
    int IsUnlocked() const { return m_bUnlocked; }
    int CurrentPreset() const { return m_nCurPreset; }
    int PresetMode() const { return m_bPresetMode; }

    // Enter and Escape focus the panel; no key gets the dialog's own handling.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Keys bypass the dialog's own handling: Tab moves the focus nowhere.

private:
    void SetLanguageBitmaps();
    void ShowModeButtons();
    void ClearConnectMarks();

    ShellDialogHost* m_pView;
    std::array<CBitButton*, 17> m_buttons{};   // in the order of kButtons
    QPixmap m_bmpPresetsCn;   // 875
    QPixmap m_bmpPresetsEn;   // 876
    QPixmap m_bmpPlain;       // 877
    int m_bUnlocked = 0;
    int m_nCurPreset = 0;
    // The preset buttons are hidden until the show button is pressed.
    int m_bPresetMode = 0;
    QPoint m_ptDrag;
};
