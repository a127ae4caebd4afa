// One output strip below the pages: the speaker position, on switch, gain,
// polarity, delay and input-mix toggles of one output. The view creates
// twelve, places them and fills them from the model; it posts nothing back
// from here. The strip keeps what it was told to show; its controls, built
// later, draw those values.
//
// Window thread only.
#pragma once

#include "SliderSkin.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>

class CKTV_OutData;
class CQMX540View;

class COutRoute_Dlg : public QWidget {
public:
    static constexpr int IDD = 110;
    static constexpr int kMixInputs = 16;
    static constexpr int kGainMax = 600;    // 0 dB; 0 is -60 dB
    static constexpr int kDelayMax = 960;   // 20 ms in steps of 1/48 ms

    explicit COutRoute_Dlg(QWidget* parent);

    // --- Set by the view after creation ---
    void SetView(CQMX540View* view) { m_pView = view; }
    void SetIndex(int index) { m_nIndex = index; }
    int Index() const { return m_nIndex; }
    void SetOutput(CKTV_OutData* out) { m_pOut = out; }
    CKTV_OutData* Output() const { return m_pOut; }
    void SetMemberMask(int mask) { m_nMemberMask = mask; }
    int MemberMask() const { return m_nMemberMask; }

    // --- Skins ---
    void SetBackBitmap(int id);
    int BackBitmap() const { return m_nBackBitmap; }
    // The pressed picture also serves the three checked states.
    void SetSelectBitmaps(int normal, int hover, int pressed);
    std::array<int, 3> SelectBitmaps() const { return m_selectBitmaps; }
    void SetGainSliderBitmaps(const SliderSkin& channel) { m_gainChannel = channel; }
    void SetGainThumbBitmaps(const SliderSkin& thumb) { m_gainThumb = thumb; }
    SliderSkin GainSliderBitmaps() const { return m_gainChannel; }
    SliderSkin GainThumbBitmaps() const { return m_gainThumb; }
    // The language of the polarity pictures.
    void ApplyLanguage(bool chinese) { m_bChinese = chinese; }
    bool IsChinese() const { return m_bChinese; }

    // --- What the strip shows, without telling the view ---
    // The name of the output's speaker position in the current language.
    void UpdateCaption();
    QString Caption() const { return m_strCaption; }
    void SetSelected(bool selected) { m_bSelected = selected; }
    bool IsSelected() const { return m_bSelected; }
    // Values outside the strip's range are brought into it.
    void SetGain(int gain);
    int ShownGain() const { return m_nShownGain; }
    void SetDelay(int delay);
    int ShownDelay() const { return m_nShownDelay; }
    void SetOn(bool on) { m_bOn = on; }
    bool IsOn() const { return m_bOn; }
    void SetPolarity(bool inverted) { m_bInverted = inverted; }
    bool IsInverted() const { return m_bInverted; }
    // 1 ms, 2 cm, 3 inch; any other unit changes nothing.
    void SetDelayUnit(int unit);
    int DelayUnit() const { return m_nDelayUnit; }

    // The toggle of input 1..16; other inputs are ignored.
    void SetMixButton(int input, bool on);
    bool IsMixOn(int input) const;
    void SetMixButton1(bool on) { SetMixButton(1, on); }
    void SetMixButton2(bool on) { SetMixButton(2, on); }
    void SetMixButton3(bool on) { SetMixButton(3, on); }
    void SetMixButton4(bool on) { SetMixButton(4, on); }
    void SetMixButton5(bool on) { SetMixButton(5, on); }
    void SetMixButton6(bool on) { SetMixButton(6, on); }
    void SetMixButton7(bool on) { SetMixButton(7, on); }
    void SetMixButton8(bool on) { SetMixButton(8, on); }
    void SetMixButton9(bool on) { SetMixButton(9, on); }
    void SetMixButton10(bool on) { SetMixButton(10, on); }
    void SetMixButton11(bool on) { SetMixButton(11, on); }
    void SetMixButton12(bool on) { SetMixButton(12, on); }
    void SetMixButton13(bool on) { SetMixButton(13, on); }
    void SetMixButton14(bool on) { SetMixButton(14, on); }
    void SetMixButton15(bool on) { SetMixButton(15, on); }
    void SetMixButton16(bool on) { SetMixButton(16, on); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CQMX540View* m_pView = nullptr;   // receives what the strip posts
    CKTV_OutData* m_pOut = nullptr;   // the output's channel object, owned by the data set
    int m_nIndex = 0;
    int m_nMemberMask = 0;            // joint-debug group members, bit j = output j

    int m_nBackBitmap = 0;
    QPixmap m_background;
    std::array<int, 3> m_selectBitmaps{};
    SliderSkin m_gainChannel;
    SliderSkin m_gainThumb;
    bool m_bChinese = true;

    QString m_strCaption;
    bool m_bSelected = false;
    int m_nShownGain = 0;
    int m_nShownDelay = 0;
    bool m_bOn = true;
    bool m_bInverted = false;
    int m_nDelayUnit = 1;
    std::array<bool, kMixInputs> m_bMixOn{};
};
