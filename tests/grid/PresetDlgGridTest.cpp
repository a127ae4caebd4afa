// The grid where the user meets it: in the machine-preset dialog, driven by
// keys through the key walk and looked at as drawn.
#include "ProgramDlg.h"

#include "../files/FilesTestSupport.h"
#include "../files/RecordingHost.h"
#include "ComboGridCtrl.h"
#include "GridTestSupport.h"
#include "TextFields.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>

#include <cstring>

namespace {

using filestest::RecordingHost;

class PresetDlgGrid : public StartUpTest {
public:
    PresetDlgGrid()
    {
        // Names run from 1 through PRESET_COUNT inclusive, so row 1 of the grid reads "Preset 1",
        // which the Alt-key test compares against after each key.
        for (int p = 1; p <= PRESET_COUNT; ++p)
            Name(p, "Preset " + std::to_string(p));
        g_editFlag = 1;
        host.connected = true;
    }
    static void Name(int preset, const std::string& name)
    {
        CommandLock lock(g_csCommand);
        // The whole name field is zeroed first, so whatever CStringToFixed leaves unwritten is
        // zero. The clear and the copy both happen while g_csCommand is held.
        std::memset(PresetImage(preset) + PRESET_NAME_OFFSET, 0, PRESET_NAME_SIZE);
        CStringToFixed(PresetImage(preset) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, name);
    }
    void Open()
    {
        // Each call builds a fresh dialog, and reassigning the unique_ptr destroys the previous
        // one. This lets a looping test start every case from the same grid state.
        dialog = std::make_unique<CProgramDlg>();
        // The dialog reports to the recording host, so host.calls shows whether a key made the
        // dialog send anything.
        dialog->m_pView = &host;
        dialog->m_nMode = CProgramDlg::Load;
        dialog->show();
        // Activating the window and focusing the grid before events are processed makes
        // QApplication::focusWidget() the grid, which is where the key tests send their keys.
        QApplication::setActiveWindow(dialog.get());
        Grid()->setFocus();
        QCoreApplication::processEvents();
    }
    CComboGridCtrl* Grid() const { return dialog->Grid(); }
    // The rectangle comes from the grid itself. A failed lookup fails the test and returns a
    // default, invalid QRect.
    QRect Cell(int row, int col) const
    {
        QRect rect;
        EXPECT_TRUE(Grid()->GetCellRect(row, col, &rect));
        return rect;
    }
    // Only the viewport is grabbed: the client area whose pixels the drawing tests read at Cell's
    // rectangles.
    QImage Picture() const { return Grid()->viewport()->grab().toImage(); }

    RecordingHost host;
    std::unique_ptr<CProgramDlg> dialog;
};

// Counts the paints the grid's client area gets.
class PaintCounter : public QObject {
public:
    // The filter is installed on the widget given at construction, so a counter must be made after
    // Open, because each Open builds a new grid.
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every event go on to the widget, so counting never changes what is
        // drawn.
        return false;
    }
};

TEST_F(PresetDlgGrid, KeysWithAltNeitherMoveNorClearNorScroll)
{
    const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Delete, Qt::Key_L, Qt::Key_7};
    for (const Qt::Key key : keys) {
        Open();
        // Any prompt the key raises is answered yes and recorded, so a clear that asked first
        // would show up in prompts.texts.
        filestest::PromptRecorder prompts(IDYES);
        // The key is sent to whatever holds focus, so it enters through the same path a user's key
        // takes.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(Grid()->GetFocusCell(), CGridCellID(1, 1)) << key;
        EXPECT_TRUE(gridtest::OneRowSelectedWith(Grid(), {1, 1})) << key;
        EXPECT_EQ(Grid()->GetScrollPosition(SB_HORZ), 0) << key;
        EXPECT_EQ(Grid()->GetScrollPosition(SB_VERT), 0) << key;
        EXPECT_TRUE(prompts.texts.empty()) << key;
        EXPECT_TRUE(host.calls.empty()) << key;
        EXPECT_EQ(Grid()->GetItemText(1, 1), QStringLiteral("Preset 1")) << key;
    }
}

TEST_F(PresetDlgGrid, HeadersBesideTheFocusCellAreSunkenWithTheLightEdgeOnTheRightAndBottom)
{
    Open();
    const QRgb shadow = QApplication::palette().color(QPalette::Active, QPalette::Shadow).rgb();
    const QRgb light = QApplication::palette().color(QPalette::Active, QPalette::Midlight).rgb();
    // Midlight must differ from Light, or the light-edge checks could not tell which colour was
    // drawn.
    ASSERT_NE(light, QApplication::palette().color(QPalette::Active, QPalette::Light).rgb());
    const QImage picture = Picture();
    // The number of the focus row, then the heading of the focus column
    // (as far as it is in view).
    for (const QRect cell : {Cell(1, 0), Cell(0, 1) & picture.rect()}) {
        // The focus column's heading may run past the viewport, so its rectangle is clipped to the
        // picture before its middle is taken.
        const QPoint middle = cell.center();
        EXPECT_EQ(picture.pixel(middle.x(), cell.top()), shadow);
        EXPECT_EQ(picture.pixel(cell.left(), middle.y()), shadow);
        EXPECT_EQ(picture.pixel(middle.x(), cell.bottom()), light);
    }
    // On the focus row's number the right edge is light as well, the sunken side. Row 2 below
    // shows the opposite.
    EXPECT_EQ(picture.pixel(Cell(1, 0).right(), Cell(1, 0).center().y()), light);
    // Another row's number stands raised: its right edge is the shadow.
    EXPECT_EQ(picture.pixel(Cell(2, 0).right(), Cell(2, 0).center().y()), shadow);
}

// The name is data: an ampersand in it is shown, not taken for a mnemonic.
TEST_F(PresetDlgGrid, ANameWithAnAmpersandShowsTheAmpersand)
{
    Name(3, "R&B");
    Name(4, "RB");
    Open();
    const QImage picture = Picture();
    // The background is sampled two pixels inside the cell's top-left corner, away from the grid
    // lines and the text.
    const QRgb back = picture.pixel(Cell(3, 1).topLeft() + QPoint(2, 2));
    // How wide the text drawn in a cell is.
    auto inkWidth = [&](int row) {
        // The one-pixel inset keeps the cell's border lines out of the ink search.
        const QRect cell = Cell(row, 1).adjusted(1, 1, -1, -1) & picture.rect();
        // The bounds start crossed. If no pixel differs from the background, right minus left
        // comes out negative.
        int left = cell.right(), right = cell.left();
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (picture.pixel(x, y) != back) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    const int ampersand = QFontMetrics(Grid()->GetItemFont(3, 1)).horizontalAdvance('&');
    // Half the ampersand's advance is the threshold, since the ink of '&' can be narrower than its
    // advance.
    EXPECT_GE(inkWidth(3) - inkWidth(4), ampersand / 2);
}

TEST_F(PresetDlgGrid, AFocusMoveAndASelectionAskedToRepaintAreDrawnAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(CGridCtrl*)> change;
        bool atOnce;
    };
    const Case cases[] = {
        {"focus to row 2", [](CGridCtrl* g) { g->SetFocusCell(2, 1); }, true},
        {"row 4 selected with repaint", [](CGridCtrl* g) { g->SetSelectedRange(4, 0, 4, 1, true); }, true},
        {"row 4 selected for the next paint", [](CGridCtrl* g) { g->SetSelectedRange(4, 0, 4, 1); }, false},
    };
    for (const Case& c : cases) {
        Open();
        // The counter watches the viewport of the dialog just opened.
        PaintCounter counter(Grid()->viewport());
        c.change(Grid());
        // This is checked before any events are processed, so paints is above zero only when the
        // change painted synchronously.
        EXPECT_EQ(counter.paints > 0, c.atOnce) << c.name;
        QCoreApplication::processEvents();
        // Once the event loop has run, every case must have painted, including the one that only
        // scheduled it.
        EXPECT_GT(counter.paints, 0) << c.name;
    }
}

}  // namespace
