// A drop-down list button drawn with plain shapes instead of bitmaps: a
// framed fill, the caption on the left and a down arrow on the right. Its
// list always opens below it; a choice becomes the caption and is posted to
// the parent as WM_DROPLIST_SELECT (wParam the control id, lParam the index).
#pragma once

#include "DropListWnd.h"

#include "Colors.h"

#include <QFont>

class CDropBtn : public CDropListOwner {
    Q_OBJECT
public:
    static constexpr int kListHeightLimit = 100;

    explicit CDropBtn(QWidget* parent = nullptr);
    ~CDropBtn() override;

    void SetColors(COLORREF fill, COLORREF hoverFill, COLORREF arrow);
    void SetCaptionFont(const QFont& font);

    // Makes the list, as wide as the button; the id is reported with every choice.
    bool CreateDropList(QWidget* window, int ctrlId);
    // Selects the item and shows it as the caption; tells the parent nothing.
    void SetCurSel(int index);

    bool IsHover() const { return m_bHover; }

protected:
    void OnListChoice(int index) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OpenList();
    void SetHover(bool hover);

    COLORREF m_crFill = RGB(255, 217, 205);
    COLORREF m_crHoverFill = RGB(233, 229, 255);
    COLORREF m_crArrow = RGB(0, 255, 0);
    QFont m_font;
    bool m_bHover = false;
};
