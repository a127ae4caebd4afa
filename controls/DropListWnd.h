// The popup of a drop-down list button: a borderless top-level popup holding
// an owner-drawn list. The list follows the mouse, a click chooses, and any
// click outside closes it without a choice.
#pragma once

#include <QListWidget>
#include <QWidget>

class CComBoxBtn;
class CDropListWnd;

class CDropListBox : public QListWidget {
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

    // The choice the list returns to when it closes without a new one.
    void RememberSelection(int index) { m_remembered = index; }
    int RememberedSelection() const { return m_remembered; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CDropListWnd* m_popup;
    bool m_fontSet = false;
    int m_itemHeight = kDefaultItemHeight;
    int m_remembered = 0;
};

class CDropListWnd : public QWidget {
    Q_OBJECT
public:
    explicit CDropListWnd(CComBoxBtn* owner);
    ~CDropListWnd() override;

    CDropListBox* ListBox() const { return m_listBox; }

    // A click on an item at globalPos: close, then hand the choice to the owner.
    void OnSelChange(const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CComBoxBtn* m_owner;
    CDropListBox* m_listBox;
};
