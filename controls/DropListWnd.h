// The popup of a drop-down list button: a borderless top-level popup holding
// an owner-drawn list box. The list follows the mouse; every selection the
// user makes in it, by a click or a key, is handed to the popup, which
// chooses while the mouse pointer is over it and otherwise closes. It closes
// without a choice when its list box loses the focus, as a click elsewhere
// makes it, and that click acts where it landed (PopupFocus.h).
#pragma once

#include "Colors.h"
#include "ListBox.h"

#include <QAbstractButton>
#include <QWidget>

class CDropListWnd;

class CDropListBox : public CListBox {
    Q_OBJECT
public:
    static constexpr int kListBoxId = 1825;
    static constexpr int kDefaultItemHeight = 16;

    explicit CDropListBox(CDropListWnd* popup);
    ~CDropListBox() override;

    // The first call sets the list font and the item height; later calls do nothing.
    void SetListFont(const QFont& font);
    int ItemHeight() const { return m_itemHeight; }

    void AddString(const QString& text);
    void InsertString(int index, const QString& text);
    void ResetContent();

    // Headings split the list into groups counted from 1. An item joins the
    // end of its group; the group one above the count starts a new heading.
    // Returns the new index, -1 for a group that does not exist.
    int AddGroupItem(int group, const QString& text, COLORREF textColour, COLORREF highlightTextColour);
    // A heading goes with the items under it. Returns the count left, -1 for a bad index.
    int DeleteItem(int index);
    int HeadingCount() const { return m_nHeadings; }
    bool IsHeading(int index) const;
    void SetItemColors(COLORREF itemBrush, COLORREF borderPen);
    void SetHighlightColor(COLORREF colour);

    // What an item is drawn with.
    COLORREF ItemBrush() const { return m_itemBrush; }
    COLORREF BorderPen() const { return m_borderPen; }
    COLORREF HighlightBrush() const { return m_highlightBrush; }
    const QFont& BoldFont() const { return m_boldFont; }

    // The choice the list returns to when it closes without a new one.
    void RememberSelection(int index) { m_remembered = index; }
    int RememberedSelection() const { return m_remembered; }
    // The owner's own choice of row: selected and remembered, no message;
    // the row's text ("" for none).
    QString SelectRow(int index);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QListWidgetItem* MakeItem(const QString& text, bool heading, COLORREF textColour, COLORREF highlightTextColour);
    int GroupEnd(int group) const;

    int m_nHeadings = 0;
    COLORREF m_itemBrush;
    COLORREF m_borderPen;
    COLORREF m_highlightBrush;
    QFont m_boldFont;
    bool m_fontSet = false;
    int m_itemHeight = kDefaultItemHeight;
    int m_remembered = 0;
};

class CDropListWnd : public QWidget {
    Q_OBJECT
public:
    // The owner gets WM_DROPLIST_SELECT with the chosen index.
    explicit CDropListWnd(QWidget* owner);
    ~CDropListWnd() override;

    CDropListBox* ListBox() const { return m_listBox; }

    // The list box's selection notice, with the mouse pointer at globalPos:
    // close, then hand the choice to the owner while the pointer is over the popup.
    void OnSelChange(const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_owner;
    CDropListBox* m_listBox;
};

// What both drop-down list buttons share as owners of a popup list: its
// items and selection, the choice it hands back, and the report of a choice
// to the parent as WM_DROPLIST_SELECT (wParam the control id, lParam the
// index). Without a list the button takes no item and counts it hidden.
class CDropListOwner : public QAbstractButton {
    Q_OBJECT
public:
    ~CDropListOwner() override;

    void AddString(const QString& text);
    void ResetContent();
    int GetCurSel() const;   // -1 when nothing is selected
    bool IsListShown() const;
    CDropListWnd* DropList() const { return m_dropList; }

protected:
    explicit CDropListOwner(QWidget* parent);

    // Makes the list once (a Qt child of the button) in the given font; the
    // id goes with every choice.
    void MakeDropList(int ctrlId, const QFont& font);
    void ReportChoice(int index);
    // The list's choice, sent to the button as WM_DROPLIST_SELECT.
    virtual void OnListChoice(int index) = 0;
    bool event(QEvent* event) override;

    CDropListWnd* m_dropList = nullptr;

private:
    int m_ctrlId = 0;
};
