// A bitmap button in place of the system combo box: it shows the chosen
// item's text and opens its list under (or above) itself. A choice, by the
// list or by the mouse wheel, is posted to the parent as WM_DROPLIST_SELECT
// (wParam the control id, lParam the index).
#pragma once

#include "ControlBehaviour.h"
#include "DropListWnd.h"

#include "Colors.h"

#include <QFont>

class CComBoxBtn : public CDropListOwner {
    Q_OBJECT
public:
    static constexpr int kListHeightLimit = 130;
    static constexpr int kWheelStep = 120;

    explicit CComBoxBtn(QWidget* parent = nullptr);
    ~CComBoxBtn() override;

    // Stores the bitmaps and takes the normal bitmap's size.
    void SetBitmaps(int normal, int hover);
    void SetDisabledBitmap(int id);
    void SetTextColors(COLORREF normal, COLORREF hover);
    // The second colour is the one used while highlighted; the first has no effect.
    void SetHighlightTextColor(COLORREF unused, COLORREF highlight);
    void SetFonts(const QFont& normal, const QFont& hover);
    void SetHighlight(bool on);
    void SetTextTopOffset(bool on, int offset);
    // Template style bits: the automatic check box and radio button stay
    // system-drawn, every other type is skinned.
    void SetButtonStyle(unsigned style);

    // Makes the list (as wide as the button is now); the id is reported with
    // every choice. Choices always go to the parent; window is not used.
    bool CreateDropList(QWidget* window, int ctrlId);
    void InsertString(int index, const QString& text);
    // Selects and shows the item; tells the parent nothing.
    void SetCurSel(int index);
    void EnableMouseNotify(bool on) { m_behaviour.EnableMouseNotify(on); }

    bool IsHover() const { return m_behaviour.Hover(); }

    // Where the chosen item's text stands, and its font there: smaller when
    // the text would not fit.
    QRect CaptionRoom() const;
    QFont CaptionFont() const;

protected:
    void OnListChoice(int index) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int CurrentBitmapId() const;
    void Refresh();
    void OpenList();

    ControlBehaviour m_behaviour;
    int m_nMode = BUTTON_DRAWN_BY_ITSELF;   // a ButtonDrawMode
    int m_nStyleAlign = 1;   // 0 left, 1 centre, 2 right, from the style; the caption is always centred
    int m_normalBitmap = 0;
    int m_hoverBitmap = 0;
    int m_disabledBitmap = 0;
    COLORREF m_normalTextColor = RGB(255, 255, 255);
    COLORREF m_hoverTextColor = RGB(255, 255, 255);
    COLORREF m_highlightTextColor = RGB(255, 0, 0);
    COLORREF m_disabledTextColor = RGB(155, 155, 155);
    QFont m_normalFont;
    QFont m_hoverFont;
    bool m_highlight = false;
    bool m_topOffsetMode = false;
    int m_topOffset = 4;
    int m_listWidth = 0;
    int m_wheelAccumulator = 0;
};
