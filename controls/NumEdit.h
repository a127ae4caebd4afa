// The numeric entry field of every page and strip: an integer value within a
// range, shown and read in one of the 41 value kinds (NumKinds.h). It draws
// its text over its parent's background, reports a value the user changed
// to its parent as WM_COMMAND (sent, BN_CLICKED with its id), and may carry
// a companion step button (a read-only field) and a buddy slider.
#pragma once

#include "KeyWalk.h"

#include "Colors.h"
#include "ControlBehaviour.h"

#include <QBrush>
#include <QLineEdit>
#include <QPointer>

#include <string>

class CBitmapSlider;
class CNumSpin;
class CSpinBtn;
struct NumFieldSettings;

// WM_COMMAND with wParam = MakeWParam(id, BN_CLICKED), sent to the control's
// parent; the parent then reads the value from the control. lParam is 0:
// there are no window handles to pass.
void SendChangeNotice(QWidget* control);

class CNumEdit : public QLineEdit, public KeyPreTranslator {
    Q_OBJECT
public:
    static constexpr COLORREF kHighlightColour = RGB(137, 172, 209);

    explicit CNumEdit(QWidget* parent = nullptr);
    ~CNumEdit() override;

    // Shows m_nValue by its kind (the companion button shows the same text).
    virtual bool UpdateText();
    // Only SW_HIDE and SW_SHOW act; returns the visibility last asked for.
    virtual int ShowEdit(int nCmdShow);
    virtual void EnableEdit(bool enable);
    // A read-only field shows its companion button over itself.
    virtual void SetEditReadOnly(bool readOnly);

    // Stores and shows a value within the range; any other value is ignored.
    // Never notifies.
    void SetValue(int value);
    // Reads text typed since the last call first.
    int GetValue();
    // The value becomes min; the text stays until the next redisplay.
    void SetRange(int min, int max);
    void SetScale(double scale) { m_dScale = scale; }
    void SetOffset(double offset) { m_dOffset = offset; }
    void SetKind(int kind, const std::string& unit);
    int GetKind() const { return m_nKind; }
    bool IsPending() const { return m_bPending; }
    void SetPending(bool pending) { m_bPending = pending; }
    void SetTemperature(int temperature);
    // Moves the value by delta within the range, shows it and notifies.
    void StepBy(int delta);
    // Reads the text of a delay field (kinds 0, 19, 1, 2) as on focus loss.
    int ReparseDelay();

    // The highlight shown while the field or its buddy slider has the focus.
    void SetHighlight(bool highlight);
    bool IsHighlight() const { return m_bHighlight; }
    // After a language switch: the OFF word in the new language.
    void RefreshOffText();
    void SetBuddySlider(CBitmapSlider* slider);

    void CreateSpinButton(int id);
    CSpinBtn* SpinButton() const;
    void SetSpinTarget(int id, CNumSpin* spin);

    // The owning mixer column's output index: the column's level edits show
    // black text while it is the current output, grey otherwise.
    void SetMixerOutput(const int* outputIndex) { m_pMixerOutput = outputIndex; }
    QColor TextColour() const;

    static double RoundHalfUp(double x, int digits);

    // Where the field draws its text: inside the line edit's own margins.
    QRect TextRoom() const;

    // The limit counts what the user types, as the edit control's text limit
    // does; a value the field shows itself ("-60.0dB") is never cut.
    void setMaxLength(int length);
    int maxLength() const { return m_nTextLimit; }

    // The field takes no key here: Enter, Tab and Esc are its owners'.
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The line edit keeps this much room around its text.
    static constexpr int kInnerMarginX = 2;
    static constexpr int kInnerMarginY = 1;
    void FitTextFont();
    NumFieldSettings Settings() const;
    void OnFocusGained();
    void Click(QMouseEvent* event);
    void ParseOnFocusLoss();
    void RepaintParentArea();

    QPointer<CBitmapSlider> m_pBuddySlider;
    QPointer<CSpinBtn> m_spinButton;
    bool m_bHasSpinButton = false;
    int m_nValue = 0;
    int m_nKind = 0;
    int m_nMax = 0;
    int m_nMin = 0;
    bool m_bPending = false;
    double m_dScale = 0.0;
    double m_dOffset = 0.0;
    int m_nTemperature = 75;
    std::string m_strUnit;
    COLORREF m_crHighlight = kHighlightColour;
    QBrush m_brHighlight;
    bool m_bHighlight = false;
    bool m_bShown = true;
    bool m_bShowChanged = false;
    const int* m_pMixerOutput = nullptr;
    int m_nTextLimit = 32767;
    QFont m_ownerFont;       // the font the owner gave; the field may show a smaller one
    bool m_bFitting = false;
};
