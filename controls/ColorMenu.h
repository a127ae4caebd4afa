// A popup menu whose owner-drawn items have one fixed size and a highlighted
// selection. Items added with AppendOwnerDrawItem are drawn by DrawItem (the
// item's area only: no text, check mark or image); ordinary text items keep
// the style's drawing.
#pragma once

#include <QMenu>

#include <memory>

class QProxyStyle;

class CColorMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kItemWidth = 150;
    // The system's menu-bar height at 96 DPI, the height of every owner-drawn item.
    static constexpr int kMenuBarHeight = 20;

    explicit CColorMenu(QWidget* parent = nullptr);
    ~CColorMenu() override;

    // Adds an owner-drawn item carrying the command id as its data.
    QAction* AppendOwnerDrawItem(int id);
    static bool IsOwnerDrawn(const QAction* action);

    virtual QSize MeasureItem() const;
    virtual void DrawItem(QPainter& dc, const QRect& rect, bool selected) const;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

private:
    std::unique_ptr<QProxyStyle> m_style;
};
