// What the grid tests share: an owner window that records the grid's
// notifications and commands in arrival order, the machine-preset grid as
// its dialog sets it up (7 rows x 2 columns, one fixed row and column, not
// editable, single-row selection), and input helpers.
#pragma once

#include "ComboGridCtrl.h"
#include "Drawing.h"
#include "FontNotice.h"
#include "GridCtrl.h"
#include "Language.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace gridtest {

constexpr int kGridId = 2724;

// One thing the owner heard: a notification code with its cell, or a command.
struct Heard {
    unsigned msg;   // WM_NOTIFY or WM_COMMAND
    int code;       // notification code; for WM_COMMAND the wParam
    int row;
    int col;
    bool operator==(const Heard&) const = default;
};

inline Heard Notified(int code, int row, int col) { return {WM_NOTIFY, code, row, col}; }
inline Heard Command(int wParam) { return {WM_COMMAND, wParam, -1, -1}; }
inline Heard Clicked() { return Command(static_cast<int>(MakeWParam(kGridId, BN_CLICKED))); }

inline void PrintTo(const Heard& h, std::ostream* os)
{
    *os << (h.msg == WM_NOTIFY ? "notify " : "command ") << h.code << " (" << h.row << ", " << h.col << ")";
}

class GridOwner : public QWidget {
public:
    GridOwner() { resize(480, 260); }

    std::vector<Heard> heard;
    // Runs inside the grid's send, as the owner's handler would.
    std::function<void(const NMGRID&)> onNotify;

    // Delivers what was posted, so the log holds sends and posts in order.
    void Deliver() { QCoreApplication::sendPostedEvents(this, WindowEvent::EventType()); }
    std::vector<Heard> Take()
    {
        Deliver();
        std::vector<Heard> taken;
        taken.swap(heard);
        return taken;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != WindowEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<WindowEvent*>(e);
        if (message->Message() == WM_NOTIFY) {
            const NMGRID* record = NotifyRecord(message->LParam());
            heard.push_back(Notified(record->hdr.code, record->iRow, record->iColumn));
            if (onNotify)
                onNotify(*record);
        } else if (message->Message() == WM_COMMAND) {
            heard.push_back(Command(static_cast<int>(message->WParam())));
        }
        return true;
    }
};

// The machine-preset grid on its owner, filled with six names and the focus
// on row 1 as the dialog leaves it. Rows are 20 pixels high and the client
// area shows the header and three and a half rows, so the grid scrolls.
struct PresetGrid {
    GridOwner owner;
    CComboGridCtrl* grid;

    static constexpr int kRowHeight = 20;
    static constexpr int kNameWidth = 262;

    PresetGrid()
    {
        grid = new CComboGridCtrl(&owner);
        SetCtrlId(grid, kGridId);
        grid->setGeometry(DluToPixels({21, 4, 201, 92}, DialogFont(9)));
        grid->SetRowCount(7);
        grid->SetFixedRowCount(1);
        grid->SetColumnCount(2);
        grid->SetFixedColumnCount(1);
        grid->SetColumnWidth(1, kNameWidth);
        grid->SetRowResize(false);
        grid->SetSingleRowSelection(true);
        grid->SetEditable(false);
        for (int row = 0; row < 7; ++row) {
            grid->SetRowHeight(row, kRowHeight);
            for (int col = 0; col < 2; ++col) {
                GRIDITEM item;
                item.row = row;
                item.col = col;
                item.mask = GRIDIF_TEXT | GRIDIF_FORMAT;
                item.nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
                item.szText = row == 0 ? QString(col == 0 ? "No." : "Name")
                                       : (col == 0 ? QString::number(row) : QString("Preset %1").arg(row));
                grid->SetItem(&item);
            }
        }
        grid->SetSelectedRange(1, 0, 1, 1);
        grid->EnsureVisible(1, 0);
        grid->SetGridLineColour(RGB(0x33, 0x99, 0xFF));
        SetWindowFont(grid, ArialFont(16, 400));
        grid->SetFocusCell(1, 1);
        owner.show();
        QApplication::setActiveWindow(&owner);
        SizeClient(kRowHeight + 70);
        grid->setFocus();
        owner.Take();
    }

    // Makes the client area exactly this high, the name column wholly in view.
    void SizeClient(int clientHeight)
    {
        // The bars come and go with the size: a few rounds settle it.
        for (int round = 0; round < 4; ++round) {
            const int width = grid->width() + grid->GetTotalWidth() + 4 - grid->viewport()->width();
            grid->resize(width, grid->height() + clientHeight - grid->viewport()->height());
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(grid->viewport()->height(), clientHeight);
        EXPECT_EQ(grid->GetHorzScrollMax(), 0);
    }

    // The client point in the middle of a cell.
    QPoint Centre(int row, int col) const
    {
        QRect rect;
        EXPECT_TRUE(grid->GetCellRect(row, col, &rect)) << row << ", " << col;
        return rect.center();
    }
};

inline void Press(CGridCtrl* grid, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys = {})
{
    QTest::mousePress(grid->viewport(), button, keys, at);
}
inline void Release(CGridCtrl* grid, Qt::MouseButton button, QPoint at)
{
    QTest::mouseRelease(grid->viewport(), button, {}, at);
}
inline void Click(CGridCtrl* grid, QPoint at, Qt::KeyboardModifiers keys = {})
{
    Press(grid, Qt::LeftButton, at, keys);
    Release(grid, Qt::LeftButton, at);
}
// The events of a double click, in the order Qt delivers them.
inline void DoubleClick(CGridCtrl* grid, QPoint at)
{
    Click(grid, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    Release(grid, Qt::LeftButton, at);
}

// Types each character as a key press carrying it (QTest's own typing knows ASCII only).
inline void Type(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// Opens the popup with a right press and picks the item of this command
// (0: closes it without a choice) once it shows.
inline void RightPressAndChoose(CGridCtrl* grid, QPoint at, int command)
{
    QTimer::singleShot(0, [command] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
    Press(grid, Qt::RightButton, at);
}

// The regions painted on a widget while this watches it.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget* watched) { watched->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// Whether the selection is one row (or part of it) holding the cell.
inline bool OneRowSelectedWith(const CGridCtrl* grid, CGridCellID cell)
{
    bool holds = false;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        for (int col = 0; col < grid->GetColumnCount(); ++col)
            if (grid->GetItemState(row, col) & GRIDIS_SELECTED) {
                if (row != cell.row)
                    return false;
                holds = holds || col == cell.col;
            }
    return holds;
}

// Every selected cell, row by row.
inline std::vector<CGridCellID> Selected(const CGridCtrl* grid)
{
    std::vector<CGridCellID> cells;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        for (int col = 0; col < grid->GetColumnCount(); ++col)
            if (grid->GetItemState(row, col) & GRIDIS_SELECTED)
                cells.push_back({row, col});
    return cells;
}

}  // namespace gridtest

// Test cases of a table print as their names.
#define GRID_CASE_PRINTS_NAME(Case) \
    [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

inline void PrintTo(const CGridCellID& cell, std::ostream* os) { *os << "(" << cell.row << ", " << cell.col << ")"; }
