// The transfer window: a small modeless window with a blinking label and a
// progress bar, shown on top of everything while a bulk transfer or a long
// device command runs. The window it belongs to is disabled meanwhile; the
// window closes itself once g_bTransferActive is clear.
//
// It is also the transfer display of the link: the reply parser moves the
// bar through g_pTransferProgress from the worker thread.
#pragma once

#include "KeyWalk.h"

#include "TransferProgress.h"

#include <QBasicTimer>
#include <QBrush>
#include <QDialog>
#include <QPointer>
#include <QString>

class CFontStatic;
class CGradientProgressCtrl;

class CDisplayDlg : public QDialog, public TransferProgressSink, public KeyPreTranslator {
public:
    static constexpr int IDC_LABEL = 1433;
    static constexpr int IDC_PROGRESS = 2777;
    static constexpr int TIMER_TRANSFER = 8;
    static constexpr int kTransferTickMs = 200;
    static constexpr int kProgressUpper = 110;

    // parent: the window disabled while a transfer is shown, unless the
    // transfer's mode names an open dialog.
    explicit CDisplayDlg(QWidget* parent);
    ~CDisplayDlg() override;

    // m = 0: the parent is disabled while shown; otherwise the open dialog of
    // the current kind (the link settings in progress mode, else the
    // machine-preset dialog), or the parent when none is open.
    void ShowTransfer(int ownerMode);
    // Long device commands: the bar runs on the window's own timer. Call
    // before ShowTransfer.
    void StartProgress(int = 0);
    void HideTransfer();
    void OnTimer(int id);
    // Leaves the link's display pointer under the lock, stops the timer and
    // deletes the window.
    void Destroy();

    // Any thread; does not wait for the window thread.
    void SetPos(int pos) override;

    CGradientProgressCtrl* Progress() const { return m_progress; }
    CFontStatic* Label() const { return m_label; }

    // Enter and Escape focus the window; no key gets the dialog's own handling.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    QWidget* WindowToDisable() const;
    void EnableDisabledWindow();
    void ReleaseProgressDisplay();

    CGradientProgressCtrl* m_progress = nullptr;
    CFontStatic* m_label = nullptr;
    QBrush m_brush;
    QString m_strTextCn;
    QString m_strTextEn;
    int m_bBlinkOn = 0;
    int m_nOwnerMode = 0;
    int m_bProgressMode = 0;
    int m_nPos = 0;

    QPointer<QWidget> m_pParent;
    // The window this showing disabled, enabled again by the next hide.
    QPointer<QWidget> m_pDisabled;
    QBasicTimer m_transferTimer;
};

// The one transfer window, set by the view after creating it; window thread only.
extern CDisplayDlg* g_pDisplayDlg;

// The dialogs a transfer in owner mode non-zero disables: the machine-preset
// dialog while it is open, and the link-settings dialog (no window opens it,
// so it stays null). Window thread only.
extern QWidget* g_pProgramDlg;
extern QWidget* g_pAdvSeting;

// The link windows' globals as at program load (no window known).
void ResetLinkWindowGlobals();
