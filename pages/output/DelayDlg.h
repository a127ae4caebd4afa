// The delay-unit panel at the lower left of the output page: three bitmap
// buttons choose milliseconds, centimetres or inches for the strips' delays
// and post the choice to the parent (WM_DELAY_UNIT, lParam 1 ms, 2 cm,
// 3 inch). Three further buttons (map reset, map lock, left/right link) are
// created hidden and disabled; the page keeps their check states in step.
// Enter and Escape only take the focus back to the panel.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"

#include <QPixmap>
#include <QWidget>

class CBitButton;
class QPainter;
class OutputPageCommands;

class CDelayDlg : public QWidget, public KeyPreTranslator {
public:
    static constexpr int IDD = 103;
    static constexpr int IDC_UNIT_MS = 2819;
    static constexpr int IDC_UNIT_CM = 2820;
    static constexpr int IDC_UNIT_INCH = 2821;
    static constexpr int IDC_RESET_MAP = 2851;
    static constexpr int IDC_LOCK_MAP = 2823;
    static constexpr int IDC_LINK_LR = 2824;
    enum Unit { UNIT_MS = 1, UNIT_CM = 2, UNIT_INCH = 3 };

    explicit CDelayDlg(QWidget* parent = nullptr);
    ~CDelayDlg() override;

    // The page stores itself right after creating the panel. Not owned.
    void SetOutputPage(OutputPageCommands* page) { m_pOutputPage = page; }

    // Store the flag and show the selected or unselected images in the
    // current language; nothing is posted.
    void SetMsSelected(bool selected);
    void SetCmSelected(bool selected);
    void SetInchSelected(bool selected);
    // All three, then the hidden buttons' images, in the current language.
    void SetUnitStates(bool ms, bool cm, bool inch);
    bool IsMsSelected() const { return m_bMs; }
    bool IsCmSelected() const { return m_bCm; }
    bool IsInchSelected() const { return m_bInch; }

    // The hidden lock and link buttons' check states, set by the page.
    void SetMapLockCheck(bool checked);
    void SetLinkLRCheck(bool checked);
    bool IsMapLockChecked() const;
    bool IsLinkLRChecked() const;

    // Click handlers.
    void OnUnitMs();
    void OnUnitCm();
    void OnUnitInch();
    void OnResetMap();
    void OnLockMap();
    void OnLinkLR();

    CBitButton* Button(int id) const;

    // The background needs no erasing: paintEvent covers the whole panel.
    // Answers true; nothing calls it.
    bool OnEraseBkgnd(QPainter* dc);

    // Enter and Escape focus the panel and end there; Tab moves among its units.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();
    void SetUnitSelected(CBitButton* button, int baseCn, int baseEn, bool selected);
    void SetHiddenButtonImages();
    void PostUnit(Unit unit);

    OutputPageCommands* m_pOutputPage = nullptr;   // not owned
    CBitButton* m_btnResetMap = nullptr;           // children of the panel
    CBitButton* m_btnLinkLR = nullptr;
    CBitButton* m_btnLockMap = nullptr;
    CBitButton* m_btnMs = nullptr;
    CBitButton* m_btnCm = nullptr;
    CBitButton* m_btnInch = nullptr;
    bool m_bMs = false;
    bool m_bCm = false;
    bool m_bInch = false;
    QPixmap m_bmpBackCn;   // bitmap 873
    QPixmap m_bmpBackEn;   // bitmap 1005
};
