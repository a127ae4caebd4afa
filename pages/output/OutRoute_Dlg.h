// One output strip below the pages: the speaker position, on switch, gain,
// polarity, delay and input-mix toggles of one output. The view creates
// twelve, places them and fills them from the model. The strip changes no
// model value itself: every edit is posted to the view (wParam the output,
// lParam the value), which applies it and calls the setters back.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"
#include "MouseButtons.h"

#include "Colors.h"
#include "LinkIds.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class CBitButton;
class CBitmapSlider;
class CColorMenu;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class CPhaseSettingDlg;
class StripLinkGroups;
class StripLinkHost;
struct MaskChange;

class COutRoute_Dlg : public QWidget, public KeyPreTranslator, public MousePreTranslator {
public:
    static constexpr int IDD = 110;
    static constexpr int kMixInputs = 16;
    static constexpr int kGainMax = 600;    // 0 dB; 0 is -60 dB
    static constexpr int kDelayMax = 960;   // 20 ms in steps of 1/48 ms

    // Control ids.
    static constexpr int IDC_ON = 1001;
    static constexpr int IDC_SELECT = 2636;
    static constexpr int IDC_POSITION = 2847;
    static constexpr int IDC_LINK = 2830;
    static constexpr int IDC_POLARITY = 2825;
    static constexpr int IDC_GAIN_SLIDER = 2826;
    static constexpr int IDC_GAIN_EDIT = 2827;
    static constexpr int IDC_GAIN_SPIN = 2829;
    static constexpr int IDC_DELAY_EDIT = 2817;
    static constexpr int IDC_DELAY_SPIN = 2828;
    // The link menu's commands (menu 962).
    static constexpr int ID_NEW_LINK_GROUP = 32771;
    static constexpr int ID_JOIN_LINK_GROUP = 32772;
    static constexpr int ID_LEAVE_LINK_GROUP = 32773;
    static constexpr int ID_DISSOLVE_LINK_GROUP = 32774;
    // The control id of input k's mix toggle (1..16); 0 outside.
    static int MixButtonId(int input);

    // parent: the view, which receives everything the strip posts.
    explicit COutRoute_Dlg(QWidget* parent);
    ~COutRoute_Dlg() override;

    // --- Set by the view after creation ---
    void SetView(QWidget* view) { m_pView = view; }
    QWidget* View() const { return m_pView; }
    void SetIndex(int index) { m_nIndex = index; }
    int Index() const { return m_nIndex; }
    void SetOutput(CKTV_OutData* out) { m_pOut = out; }
    CKTV_OutData* Output() const { return m_pOut; }
    void SetMemberMask(int mask) { m_nMemberMask = mask; }
    int MemberMask() const { return m_nMemberMask; }
    int GroupNo() const { return m_nGroupNo; }
    // The link groups shared by the twelve strips, and what their commands
    // need of the view; neither owned.
    void SetLinkGroups(StripLinkGroups* groups, StripLinkHost* host);

    // --- Skins ---
    // The three further arguments are ignored.
    void SetBackBitmap(int id, int = 0, int = 0, int = 0);
    int BackBitmap() const { return m_nBackBitmap; }
    // The pressed picture also serves the three checked states.
    void SetSelectBitmaps(int normal, int hover, int pressed);
    std::array<int, 3> SelectBitmaps() const { return m_selectBitmaps; }
    // Handed on to the gain slider's SetChannelBitmaps and SetThumbBitmaps.
    void SetGainSliderBitmaps(int channelId, int activeChannelId, bool transparent, COLORREF keyColour, int keyX,
                              int keyY);
    void SetGainThumbBitmaps(int thumbId, int activeThumbId, bool transparent, COLORREF keyColour, int keyX, int keyY);
    // The language of the polarity pictures.
    void ApplyLanguage(bool chinese);
    bool IsChinese() const { return m_bChinese; }
    // The gain edit's OFF word after a language switch.
    void RefreshOffText();

    // --- What the strip shows, without telling the view ---
    // The name of the output's speaker position in the current language.
    void UpdateCaption();
    QString Caption() const { return m_strCaption; }
    void SetSelected(bool selected);
    bool IsSelected() const;
    // A value outside the strip's range is reported and brought into it.
    void SetGain(int gain);
    int ShownGain() const;
    void SetDelay(int delay);
    int ShownDelay() const;
    void SetOn(bool on);
    bool IsOn() const { return m_bOn; }
    void SetPolarity(bool inverted);
    bool IsInverted() const { return m_bInverted; }
    // 1 ms, 2 cm, 3 inch; any other unit changes nothing.
    void SetDelayUnit(int unit);
    int DelayUnit() const { return m_nDelayUnit; }
    // The link button's look for the output's group.
    void ShowLinkGroup();

    // The toggle of input 1..16, on for a level other than 0; other inputs
    // are ignored.
    void SetMixButton(int input, int level);
    bool IsMixOn(int input) const;
    void SetMixButton1(int level) { SetMixButton(1, level); }
    void SetMixButton2(int level) { SetMixButton(2, level); }
    void SetMixButton3(int level) { SetMixButton(3, level); }
    void SetMixButton4(int level) { SetMixButton(4, level); }
    void SetMixButton5(int level) { SetMixButton(5, level); }
    void SetMixButton6(int level) { SetMixButton(6, level); }
    void SetMixButton7(int level) { SetMixButton(7, level); }
    void SetMixButton8(int level) { SetMixButton(8, level); }
    void SetMixButton9(int level) { SetMixButton(9, level); }
    void SetMixButton10(int level) { SetMixButton(10, level); }
    void SetMixButton11(int level) { SetMixButton(11, level); }
    void SetMixButton12(int level) { SetMixButton(12, level); }
    void SetMixButton13(int level) { SetMixButton(13, level); }
    void SetMixButton14(int level) { SetMixButton(14, level); }
    void SetMixButton15(int level) { SetMixButton(15, level); }
    void SetMixButton16(int level) { SetMixButton(16, level); }

    // --- The speaker-position popup ---
    // Sets the popup's items from what this output may choose; the shared
    // map is as it was afterwards.
    void PreparePositionMenu();
    // The popup's command 4100 + p: posts the position unless it is the
    // output's own, or none while it has none.
    void OnPositionCommand(int id);

    // --- Link menu 962 (never shown) ---
    void OnLinkMenuCommand(int id);
    CColorMenu* LinkMenu() const { return m_linkMenu; }

    // The view's strip of output i (this one included); null when none.
    COutRoute_Dlg* SiblingStrip(int i) const;
    // The member masks of the view's twelve strips.
    std::array<int, 12> SiblingMasks() const;

    // The phase dialog of this output, built with it on first use.
    CPhaseSettingDlg* PhaseDialog();

    // Enter, Escape and Tab focus the strip; Ctrl+C and Ctrl+V tell it.
    bool PreTranslateMessage(QKeyEvent* key) override;
    // A left press anywhere in the strip focuses the strip first.
    bool PreTranslateMouse(QWidget* target, QMouseEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void Post(unsigned msg, intptr_t lParam);
    void SkinOnButton();
    void SkinPolarityButton();
    void SkinMixButton(int input);
    void MarkEdited();

    // Handlers.
    void OnOnButton();
    void OnPolarityButton();
    void OnSelectButton();
    void OnPositionButton();
    void OnMixButton(int input);
    void OnCommand(int id);
    void OnSlider(unsigned msg, int id);
    void OnLinkClick(int code);
    void OnNewLinkGroup();
    void OnJoinLinkGroup();
    void OnLeaveLinkGroup();
    void OnDissolveLinkGroup();
    void RunJointDebugDialog(bool newGroup);
    void ApplyMaskChanges(const std::vector<MaskChange>& changes);

    QWidget* m_pView = nullptr;        // receives what the strip posts
    CKTV_OutData* m_pOut = nullptr;    // the output's channel object, owned by the data set
    CBitButton* m_posButton = nullptr;
    CBitButton* m_linkButton = nullptr;
    CBitButton* m_selectButton = nullptr;
    CBitButton* m_onButton = nullptr;
    int m_nBackBitmap = 0;
    QPixmap m_background;
    int m_nGroupNo = 0;                // handed to the joint-debug dialog; never changed
    int m_nMemberMask = 0;             // joint-debug group members, bit j = output j
    bool m_bOn = true;                 // what the on button shows
    bool m_bInverted = false;          // what the polarity button shows
    int m_nIndex = 0;
    std::array<uint8_t, 38> m_mapCopy{};
    CColorMenu* m_linkMenu = nullptr;
    std::unique_ptr<CPhaseSettingDlg> m_phaseDlg;
    std::array<CBitButton*, kMixInputs> m_mixButtons{};
    std::array<int, kMixInputs> m_bMixOn{};   // the level last given, 0 off
    CNumEdit* m_gainEdit = nullptr;
    CNumSpin* m_gainSpin = nullptr;
    CBitmapSlider* m_gainSlider = nullptr;
    int m_nGain = 0;                   // the last gain posted
    CNumEdit* m_delayEdit = nullptr;
    CNumSpin* m_delaySpin = nullptr;
    CBitButton* m_polarityButton = nullptr;
    std::array<int, kStripGroupCount> m_groupBitmapsCn{};   // checked link picture of groups 1..12
    std::array<int, kStripGroupCount> m_groupBitmapsEn{};
    int m_nLinkClick = 0;
    bool m_bChinese = true;

    std::array<int, 3> m_selectBitmaps{};
    QString m_strCaption;
    int m_nDelayUnit = 1;
    StripLinkGroups* m_pLinkGroups = nullptr;
    StripLinkHost* m_pLinkHost = nullptr;
};
