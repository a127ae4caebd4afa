// The level and delay page: on one car-picture screen the master level with
// its enable switch, six input strips (level and input-select button), eight
// output columns (gain, on switch, polarity, level meter, speaker-position
// name) and, on the car, the delay of every occupied speaker position with
// the delay groups that step together. Edits go straight into the model and
// the system blocks; the master block and the input block are sent through
// the view. Its owner sets the view and the data set, then builds it.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <vector>

class CBitButton;
class CBitmapSlider;
class CBtnPng;
class CKTV_Data;
class CNumEdit;
class CNumSpin;
class CSLamp;
class QLabel;

// What the page asks of the view: the master block at the next idle step,
// and a system command queued at once.
class LevelDelayHost {
public:
    virtual void RequestSystemDataSend(bool on) = 0;
    virtual void SendSystemCommand(int subType, int preset) = 0;

protected:
    ~LevelDelayHost() = default;
};

// The input page as this page reaches it: its window hears of input changes
// (WM_INPUT_CHANGED) and its route picture follows a new input.
class InputPageLink {
public:
    virtual QWidget* InputPageWindow() = 0;
    // The page reads the input and the mode itself; both come for the record.
    virtual void UpdateRoutePicture(int input, int mode) = 0;

protected:
    ~InputPageLink() = default;
};

class CLevel_Delay_Dlg;
// The page while it exists; null otherwise.
extern CLevel_Delay_Dlg* g_pLevelDelayPage;
// The input page while it exists (set by its own initialisation, cleared as
// it goes); null otherwise.
extern InputPageLink* g_pInputPageLink;
// The delay unit of the page: 1 ms, 2 cm, 3 inch; kept for the whole run.
extern int g_levelDelayUnit;
void ResetLevelDelayGlobals();

class CLevel_Delay_Dlg : public QWidget, public KeyPreTranslator {
public:
    static constexpr int IDD = 522;
    static constexpr int kColumns = 8;
    static constexpr int kInputStrips = 6;
    static constexpr int kDelayEdits = 15;
    static constexpr int kOutputs = 12;

    static constexpr int IDC_MASTER_EDIT = 2568;
    static constexpr int IDC_MASTER_SPIN = 2569;
    static constexpr int IDC_MASTER_SLIDER = 2570;
    static constexpr int IDC_MASTER_ENABLE = 2755;
    static constexpr int IDC_LINK_PICTURE = 2771;
    static constexpr int IDC_INPUT_EDIT = 3000;      // + strip 0..5
    static constexpr int IDC_INPUT_SPIN = 3010;
    static constexpr int IDC_INPUT_SLIDER = 3020;
    static constexpr int IDC_INPUT_SELECT = 4460;
    static constexpr int IDC_GAIN_EDIT = 3030;       // + column 0..7
    static constexpr int IDC_GAIN_SPIN = 3040;
    static constexpr int IDC_GAIN_SLIDER = 3050;
    static constexpr int IDC_ON = 3060;
    static constexpr int IDC_POLARITY = 3070;
    static constexpr int IDC_METER = 4800;
    static constexpr int IDC_NAME_IMAGE = 2696;
    static constexpr int IDC_NO_POSITION = 2791;
    static constexpr int IDC_DELAY_EDIT = 6000;      // + edit 0..14
    static constexpr int IDC_DELAY_SPIN = 6020;
    static constexpr int IDC_DELAY_STEP = 5800;
    static constexpr int IDC_ICON = 6039;            // + position 1..24
    static constexpr int IDC_GROUP_LINK = 6800;      // + 0..11
    static constexpr int IDC_UNIT_MS = 2683;
    static constexpr int IDC_UNIT_CM = 2684;
    static constexpr int IDC_UNIT_INCH = 2685;
    // A position whose delay edit another occupied position already uses
    // gets an edit of its own: no edit ever writes two outputs.
    static constexpr int IDC_OWN_DELAY_EDIT = 6400;  // + position
    static constexpr int IDC_OWN_DELAY_SPIN = 6430;  // + position
    static constexpr int IDC_OWN_DELAY_STEP = 6460;  // + position

    explicit CLevel_Delay_Dlg(QWidget* parent);
    ~CLevel_Delay_Dlg() override;

    // Set by the owner before Create.
    void SetView(LevelDelayHost* view) { m_pView = view; }
    void SetData(CKTV_Data* data) { m_pData = data; }
    // Builds the controls (the dialog's initialisation).
    void Create();

    void RefreshAll();
    void ApplyLanguage();
    void ShowOutputLevels();
    void ClearOutputLevels();
    void RefreshInputs();
    void FocusDefault();
    void SelectOutput(int output);
    void SelectOutputIfOther(int output);
    void ShowLinkedGains(int output);
    int SelectedOutput() const { return m_nSelOutput; }

    // --- Speaker delays ---
    void ShowPositionDelay(int position, int output);
    void MarkOutputIcon(int output);
    void UnmarkOutputIcon(int output);
    void SetDelayUnit(int unit);
    void StepOutputDelay(int output, int step);
    void SetGroupStepOnly(const int members[12], bool on);
    void RefreshGroupLinks();

    // The delay edit and spin bound to an output; null without a position.
    CNumEdit* OutputDelayEdit(int output) const { return m_outDelay[output].edit; }
    CNumSpin* OutputDelaySpin(int output) const { return m_outDelay[output].spin; }
    CBtnPng* OutputIcon(int output) const { return m_outDelay[output].icon; }
    CBtnPng* GroupLinkButton(int index) const { return m_groupLinks[index]; }

    // Enter is a Tab; Tab walks on from an edit; Escape focuses the page.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct DelayBinding {
        CNumEdit* edit = nullptr;
        CNumSpin* spin = nullptr;
        CBtnPng* icon = nullptr;
    };
    struct InputSlot {
        QRect slider, edit, button;
    };

    void InitControls();
    void InitDelayControls(const QFont& font);
    // The edits in keyboard order, the positions' own delay edits included.
    void BuildKeyOrder();
    CNumSpin* MakeDelayEdit(int editId, int spinId, int stepId, const QRect& rect);
    void LayoutInputStrips();
    void ShowExtraInputs();
    void ShowColumnsByPosition();
    void SkinInputButtons();
    void ClearInputFlag();
    void RefreshDelaySide();
    CBtnPng* PositionIcon(int output) const;

    // Handlers.
    void OnCommand(int id);
    void OnSlider(unsigned msg, int id);
    void OnMasterValue(int value, bool fromSlider, bool moved);
    void OnMasterEnable();
    void OnInputLevel(int k, int value, bool fromSlider, bool moved);
    void OnOutputGain(int j, int value, bool fromSlider, bool moved);
    void OnOutputOn(int j);
    void OnOutputPolarity(int j);
    void OnInputSelect(int k);
    void OnDelayChange(int spinId);
    void OnSpinDelta(int spinId, int step);
    void OnUnitButton(int unit);
    void OnIcon(CBtnPng* icon);
    void OnGroupLink(int group);
    void OnInputSelectMessage(int input);
    void OnInputChanged(int flag, int input);
    void OnMouseOver(int id);
    void OnFocusNext(int id, int direction);

    CNumSpin* SpinById(int id) const;
    CNumEdit* DelayEditById(int id) const;
    QWidget* Ctrl(int id) const;

    LevelDelayHost* m_pView = nullptr;
    CKTV_Data* m_pData = nullptr;
    bool m_bCreated = false;
    int m_nSelOutput = -1;
    std::array<InputSlot, kInputStrips> m_inputSlots{};
    std::array<DelayBinding, kOutputs> m_outDelay{};
    std::array<CNumSpin*, kDelayEdits> m_delaySpins{};
    std::array<CNumEdit*, kDelayEdits> m_delayEdits{};
    std::array<CNumSpin*, 25> m_ownSpins{};       // by position
    std::array<CNumEdit*, 25> m_ownEdits{};
    std::array<CBtnPng*, 25> m_icons{};           // by position
    std::array<CBtnPng*, 12> m_groupLinks{};
    std::vector<int> m_keyOrder;
    QPixmap m_backEn;
    QPixmap m_backCn;
};
