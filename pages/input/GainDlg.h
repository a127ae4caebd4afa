// The master level strip left of the output strips: the level of the current
// input source (0..66, 60 = 0 dB) and the master mute. The strip shows what
// the view gives it and reports the user's changes: the level as
// WM_MASTER_LEVEL to the view; the mute writes the master enable byte and
// asks the view to send the master block. A delay-unit list and a page
// toggle stay hidden.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"

#include "Colors.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class CBitButton;
class CBitmapSlider;
class CComBoxBtn;
class CNumEdit;
class CNumSpin;
class InputPagesHost;

class CGainDlg : public QWidget, public KeyPreTranslator {
public:
    static constexpr int IDD = 737;
    static constexpr int IDC_LEVEL_EDIT = 2812;
    static constexpr int IDC_LEVEL_SPIN = 2814;
    static constexpr int IDC_UNIT = 2815;
    static constexpr int IDC_LEVEL_SLIDER = 2816;
    static constexpr int IDC_MUTE = 2819;
    static constexpr int IDC_PAGE_TOGGLE = 2823;

    // The dialog on its template; its controls and pictures come with Create.
    explicit CGainDlg(QWidget* parent);
    // Makes the window's controls and sets them up, as the view does once.
    void Create();

    void SetView(InputPagesHost* view) { m_pView = view; }

    // The background shown while the data are open; the locked look follows
    // the language and g_bDataLocked at paint.
    void SetBackgroundBitmap(int id);
    int BackgroundBitmap() const { return m_nBackground; }

    // The delay-unit list (hidden).
    void SetUnitButtonBitmaps(int normal, int hover);
    void AddUnitText(const QString& text);
    void SelectUnit(int index);
    int GetUnitSel() const;
    void ResetUnits();
    QStringList UnitTexts() const { return m_unitTexts; }
    int UnitSel() const { return GetUnitSel(); }

    // The level slider; the arguments go on to the slider as they are.
    void SetSliderChannelBitmaps(int channel, int active, bool transparent, COLORREF keyColour, int keyX, int keyY);
    void SetSliderThumbBitmaps(int thumb, int active, bool transparent, COLORREF keyColour, int keyX, int keyY);
    void SetSliderDisabledThumb(int id);
    void SetLevelRange(int first, int last, bool redraw);
    // Shows the level, brought into the range given last; posts nothing.
    void SetLevel(int level);
    int GetLevel() const;
    // The page toggle's pictures for the current language.
    void SetLanguageBitmaps();
    // The level edit's OFF word after a language switch.
    void RefreshOffText();

    // The mute button: checked while the master output is muted.
    void SetMuteCheck(bool checked);
    bool GetMuteCheck() const;

    CNumEdit* LevelEdit() const { return m_editLevel; }
    CBitmapSlider* LevelSlider() const { return m_sliderLevel; }
    CBitButton* MuteButton() const { return m_btnMute; }

    // Enter and Escape focus the strip; Tab in the level field goes on to
    // the view while the output page is in sight.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    // The backgrounds, and the controls' ranges, kinds, buddies and pictures.
    void OnInitDialog();
    void OnLevelEdit();
    // During a drag and at its end alike: the level to the field and the view.
    void OnSliderMoving(int id);
    void OnSliderMoved(int id);
    void OnMasterMute();
    void OnPageToggle();
    void OnUnitSelect();
    void PostToView(unsigned msg, intptr_t lParam);

    InputPagesHost* m_pView = nullptr;
    CBitButton* m_btnMute = nullptr;
    CBitButton* m_btnPageToggle = nullptr;
    CNumEdit* m_editLevel = nullptr;
    CNumSpin* m_spinLevel = nullptr;
    CBitmapSlider* m_sliderLevel = nullptr;
    CComBoxBtn* m_btnUnit = nullptr;
    QPixmap m_bmpBackCn;
    QPixmap m_bmpBackEn;
    QPixmap m_bmpLockedCn;
    QPixmap m_bmpLockedEn;
    int m_nBackground = 0;
    QStringList m_unitTexts;
    int m_nFirst = 0;
    int m_nLast = 0;
};
