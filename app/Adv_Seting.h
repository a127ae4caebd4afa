// The advanced settings: the WiFi module's address and port, its factory
// reset, the input source, a few system levels, the auxiliary-display switch
// and the limiters of outputs 1 to 8 with their positions. Nothing in the
// program opens it; while it exists g_pAdvSeting points at it, and the link
// and the view call it through that pointer.
#pragma once

#include "KeyWalk.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <array>

class Adv_ComBox;
class CBitButton;
class CCOM_EXT_LIMStatic;
class CFontStatic;
class CKTV_Data;
class CKTV_OutData;
class CListCtrlCl;
class CNumEdit;
class CNumSpin;
class ShellDialogHost;
class QAction;
class QLineEdit;
class QMenu;

class Adv_Seting : public QDialog, public KeyPreTranslator {
public:
    static constexpr int IDD = 675;
    static constexpr int IDC_ADDRESS = 2739;
    static constexpr int IDC_PORT = 2741;
    static constexpr int IDC_APPLY = 2743;
    static constexpr int IDC_LOAD_DEFAULT = 2790;
    static constexpr int IDC_AUX_DISPLAY = 2797;
    static constexpr int IDC_CHANNELS = 2757;
    static constexpr int IDC_LIMITER = 2764;
    static constexpr int IDC_SOURCE_COMBO = 2796;
    static constexpr int IDC_SOURCE_BUTTON = 2729;
    static constexpr int IDC_DESCRIPTION = 2805;
    static constexpr int IDC_THRESHOLD = 2758;
    static constexpr int IDC_ATTACK = 2759;
    static constexpr int IDC_RELEASE = 2760;
    static constexpr int IDC_THRESHOLD2 = 2778;
    static constexpr int IDC_SYSTEM_LEVEL = 2765;
    static constexpr int IDC_THRESHOLD_SPIN = 2761;
    static constexpr int IDC_ATTACK_SPIN = 2762;
    static constexpr int IDC_RELEASE_SPIN = 2763;
    static constexpr int IDC_THRESHOLD2_SPIN = 2780;
    static constexpr int IDC_SYSTEM_LEVEL_SPIN = 2060;
    static constexpr int IDC_SOURCE_LEVEL_SPIN = 2732;
    static constexpr int IDC_SOURCE_LEVEL = 2731;
    static constexpr int IDC_MASTER_TIME_SPIN = 2735;
    static constexpr int IDC_MASTER_TIME = 2734;
    static constexpr int IDB_BACK_EN = 788;
    static constexpr int IDB_BACK_CN = 789;
    static constexpr int ID_SOURCE_FIRST = 174;   // menu 173: items 174..180
    static constexpr int kChannels = 8;
    static constexpr int kFocusOrderSize = 10;

    // view: queues and settings; data: the outputs whose limiters are edited.
    // Neither is owned; both outlive the dialog.
    Adv_Seting(ShellDialogHost* view, CKTV_Data* data, QWidget* parent = nullptr);
    ~Adv_Seting() override;

    void OnInitDialog();
    // The Load Default button follows transfers.
    void EnableLinkButton(bool enable);
    // The address and port in force, Apply disabled.
    void ShowAddress();
    // Every shown value again, channel 1 selected.
    void RefreshAll();

    void OnApply();
    void OnPortChanged(const QString& text);
    void OnPortLeft();
    void OnAddressChanged();
    void OnLoadDefault();
    void OnAuxDisplay();
    void OnChannelClick(int row);
    // n = 0..6: S/PDIF, high level, phone, AUX1..3, off.
    void OnSourceChoice(int n);
    void OnSourceButton();
    // A changed value of one of the level, limiter or port controls.
    void OnValueChanged(int id);

    // Where focus goes after id: next (+1) or previous (-1) in the focus order.
    int FocusNeighbour(int id, int step) const;

    int Port() const { return m_nPort; }
    int SelectedChannel() const { return m_nChannel; }
    CCOM_EXT_LIMStatic* Limiter() const { return m_stcLimiter; }
    QWidget* Control(int id) const;

    // Enter and Tab walk the edits; Escape focuses the dialog; nothing closes.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    // Shows the source menu and returns the chosen item; tests choose without
    // a menu on screen.
    virtual QAction* RunSourceMenu(QMenu& menu, const QPoint& at);

    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The address and port in force, into their controls and m_nPort.
    void LoadAddress();
    void CreateControls();
    void SetUpValuePairs();
    void SetUpChannelList();
    void SetLanguageTexts();
    void LoadShownValues();
    // Nothing calls it; it does nothing.
    void DoNothing(int) {}
    void ShowSourceBitmaps();
    void SelectChannel(int row);
    void ShowPositionNames();
    void MarkLinkedRows(int row, bool mark);
    void ShowLimiterValues();
    void SetThreshold(int value, int mirrorSpin);
    void FocusControl(int id);
    // The row of the value-pair table of a spin or edit id, -1 for none.
    static int PairOf(int id);

    ShellDialogHost* m_pView;
    CFontStatic* m_stcDescription = nullptr;
    CBitButton* m_btnAuxDisplay = nullptr;
    Adv_ComBox* m_cmbSource = nullptr;
    CBitButton* m_btnLoadDefault = nullptr;
    CCOM_EXT_LIMStatic* m_stcLimiter = nullptr;
    CListCtrlCl* m_lstChannels = nullptr;
    CBitButton* m_btnApply = nullptr;
    CNumEdit* m_edtPort = nullptr;
    QLineEdit* m_ipAddress = nullptr;
    CBitButton* m_btnQuit = nullptr;
    CBitButton* m_btnSource = nullptr;
    // The value pairs by row of the pair table.
    std::array<CNumSpin*, 9> m_spins{};
    std::array<CNumEdit*, 9> m_edits{};
    int m_nPort = 10;
    CKTV_Data* m_pData;
    CKTV_OutData* m_pOut = nullptr;
    int m_nChannel = -1;
    int m_nThreshold = 0;
    int m_nAttack = 0;
    int m_nRelease = 0;
    QPixmap m_bmpBackEn;
    QPixmap m_bmpBackCn;
    QString m_strLink;
    QString m_strEdit;
    QMenu* m_menuSource = nullptr;
    QString m_strDescription;
    std::array<int, kFocusOrderSize> m_focusOrder{};
};

// The dialog behind g_pAdvSeting, or null.
Adv_Seting* CurrentAdvSeting();
