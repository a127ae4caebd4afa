// The machine-preset dialog on its real grid, driven by keys and clicks
// offscreen: its texts, the load, save-as and delete flows and their checks,
// the grid's popup and Delete key, the keys it ignores, the refusal of every
// action without a device, and the grid as drawn and when it repaints; then,
// opened by the view's presets menu, the grid all in view and the keys; and
// the three flows through the view against the device emulator, with the
// action button following the link and a save the link cuts off.
#include "ProgramDlg.h"

#include "../grid/GridTestSupport.h"
#include "ByteOrder.h"
#include "ChangeFeed.h"
#include "ComboGridCtrl.h"
#include "DisplayDlg.h"
#include "FilesTestSupport.h"
#include "Language.h"
#include "RecordingHost.h"
#include "SaveDlg.h"
#include "Sync.h"
#include "TextFields.h"
#include "ViewCommands.h"
#include "ViewFixture.h"
#include "controls/ControlTestSupport.h"
#include "WindowEnable.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <future>
#include <mutex>

namespace {

using filestest::RecordingHost;
using gridtest::Click;
using gridtest::DoubleClick;
using gridtest::RightPressAndChoose;

void SetStoredName(int preset, const std::string& name)
{
    CommandLock lock(g_csCommand);
    std::memset(PresetImage(preset) + PRESET_NAME_OFFSET, 0, PRESET_NAME_SIZE);
    CStringToFixed(PresetImage(preset) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, name);
}

std::string StoredName(int preset)
{
    CommandLock lock(g_csCommand);
    return FixedToCString(PresetImage(preset) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE);
}

// Answers the name dialog once it shows: types name and presses OK, or Cancel.
void AnswerNameDialog(const QString& name, bool ok, int* shownFor = nullptr)
{
    QTimer::singleShot(0, [=] {
        auto* dialog = dynamic_cast<CSaveDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (shownFor)
            *shownFor = dialog->m_nPreset;
        auto* edit = static_cast<QLineEdit*>(FindCtrl(dialog, CSaveDlg::IDC_NAME));
        edit->selectAll();
        QTest::keyClicks(edit, name);
        if (name.isEmpty())
            edit->clear();
        QTest::mouseClick(FindCtrl(dialog, ok ? CSaveDlg::IDC_OK : CSaveDlg::IDC_CANCEL), Qt::LeftButton);
    });
}

class ProgramDlgTest : public StartUpTest {
public:
    ProgramDlgTest()
    {
        for (int p = 1; p <= PRESET_COUNT; ++p)
            SetStoredName(p, "Preset " + std::to_string(p));
        g_editFlag = 1;
        host.connected = true;
    }
    void Open(int mode)
    {
        dialog = std::make_unique<CProgramDlg>();
        dialog->m_pView = &host;
        dialog->m_nMode = mode;
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        dialog->Grid()->setFocus();
    }
    CComboGridCtrl* Grid() const { return dialog->Grid(); }
    QRect Cell(int row, int col) const
    {
        QRect rect;
        EXPECT_TRUE(Grid()->GetCellRect(row, col, &rect));
        return rect;
    }
    QPoint Centre(int row, int col) const { return Cell(row, col).center(); }
    QImage Picture() const { return Grid()->viewport()->grab().toImage(); }
    void Deliver() { QCoreApplication::sendPostedEvents(dialog.get(), WindowEvent::EventType()); }
    QPushButton* Button(int id) const { return static_cast<QPushButton*>(FindCtrl(dialog.get(), id)); }

    RecordingHost host;
    std::unique_ptr<CProgramDlg> dialog;
};

TEST_F(ProgramDlgTest, OpensOnRowOneWithTheStoredNamesAndTheModesTexts)
{
    struct Case {
        int mode;
        int chinese;
        const char* caption;
        const char* action;
        const char* number;
        const char* name;
        const char* quit;
    };
    const Case cases[] = {
        {0, 1, "加载 机器预置场景", "加载", "序号", "场景名", "退出"},
        {1, 1, "另存为 机器预置场景", "保存", "序号", "场景名", "退出"},
        {2, 0, "Delete Machine Preset", "Delete", "No.", "Preset", "Quit"},
        {0, 0, "Load Machine Preset", "Load", "No.", "Preset", "Quit"},
    };
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        Open(c.mode);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Button(CProgramDlg::IDC_ACTION)->text(), QString::fromUtf8(c.action));
        EXPECT_EQ(Button(CProgramDlg::IDC_QUIT)->text(), QString::fromUtf8(c.quit));
        EXPECT_EQ(Grid()->GetItemText(0, 0), QString::fromUtf8(c.number));
        EXPECT_EQ(Grid()->GetItemText(0, 1), QString::fromUtf8(c.name));
        EXPECT_EQ(Grid()->GetFocusCell(), CGridCellID(1, 1));
        EXPECT_TRUE(gridtest::OneRowSelectedWith(Grid(), {1, 1}));
        for (int p = 1; p <= PRESET_COUNT; ++p) {
            EXPECT_EQ(Grid()->GetItemText(p, 0), QString::number(p));
            EXPECT_EQ(Grid()->GetItemText(p, 1), QStringLiteral("Preset %1").arg(p));
        }
        EXPECT_EQ(g_pProgramDlg, dialog.get());
    }
}

// Where a press of each mouse button puts the focus: the grid takes it in
// its own handlers, for a left or a right press on a preset row; a push
// button on its left press; the dialog itself on none.
TEST_F(ProgramDlgTest, APressFocusesTheGridOnItsOwnPressesAndAButtonOnItsLeftPressOnly)
{
    Open(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    struct Case {
        const char* name;
        QWidget* pressed;
        QPoint at;
        QWidget* focusedByLeft;
        QWidget* focusedByRight;
    };
    const Case cases[] = {
        {"grid, a preset row", Grid()->viewport(), Centre(3, 1), Grid(), Grid()},
        {"grid, the header row", Grid()->viewport(), Centre(0, 1), nullptr, nullptr},
        {"action button", Button(CProgramDlg::IDC_ACTION), Button(CProgramDlg::IDC_ACTION)->rect().center(),
         Button(CProgramDlg::IDC_ACTION), nullptr},
        {"quit button", Button(CProgramDlg::IDC_QUIT), Button(CProgramDlg::IDC_QUIT)->rect().center(),
         Button(CProgramDlg::IDC_QUIT), nullptr},
        {"the dialog", dialog.get(), QPoint(2, 2), nullptr, nullptr},
    };
    for (const Case& c : cases)
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            // The popup of a right press on the grid took the activation.
            QApplication::setActiveWindow(dialog.get());
            QWidget* expected = b == Qt::LeftButton    ? c.focusedByLeft
                                : b == Qt::RightButton ? c.focusedByRight
                                                       : nullptr;
            if (c.focusedByRight != Grid() || b != Qt::RightButton) {
                EXPECT_EQ(FocusAfterPress(dialog.get(), c.pressed, b, c.at), expected ? expected : dialog.get())
                    << c.name << ", button " << b;
                continue;
            }
            // The grid's popup takes the activation: the dialog's own focus is what counts.
            dialog->setFocus();
            RightPressAndChoose(Grid(), c.at, 0);   // its popup closes unchosen
            EXPECT_EQ(dialog->focusWidget(), expected ? expected : dialog.get()) << c.name << ", button " << b;
            // Released off the control: no button is clicked.
            QTest::mouseRelease(c.pressed, b, {}, QPoint(-5, -5));
        }
}

TEST_F(ProgramDlgTest, TheLoadButtonRecallsTheFocusedPresetWithItsName)
{
    Open(CProgramDlg::Load);
    QTest::mouseClick(Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
    Click(Grid(), Centre(3, 1));
    QTest::mouseClick(Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
    EXPECT_EQ(host.Names(), (std::vector<std::string>{"ReadCurrentData 1", "ReadCurrentData 3"}));
    EXPECT_EQ(FixedToCString(g_curPresetImage, PRESET_NAME_SIZE), "Preset 3");
    // While a read is under way a load does nothing.
    g_editFlag = 0;
    QTest::mouseClick(Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ProgramDlgTest, SaveAsChecksTheNameThenStoresAndSendsIt)
{
    g_bChinese = 0;
    SetStoredName(2, "Stage");
    struct Case {
        const char* typed;
        const char* message;   // none: accepted
    };
    const Case cases[] = {
        {"", "The machine preset name can not be empty!"},
        {"   ", "The machine preset name can not be all spaces!"},
        {"Stage", "Have been the same machine preset name!"},
        {" Stage ", "Have been the same machine preset name!"},
        {"Preset 4", nullptr},   // its own name
        {"Hall", nullptr},
    };
    Open(CProgramDlg::SaveAs);
    Click(Grid(), Centre(4, 1));
    for (const Case& c : cases) {
        filestest::PromptRecorder prompts;
        host.calls.clear();
        int shownFor = 0;
        AnswerNameDialog(QString::fromUtf8(c.typed), true, &shownFor);
        QTest::mouseClick(Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
        EXPECT_EQ(shownFor, 4) << c.typed;
        if (c.message) {
            EXPECT_EQ(prompts.texts, std::vector<std::string>{c.message}) << c.typed;
            EXPECT_TRUE(host.calls.empty()) << c.typed;
            continue;
        }
        EXPECT_TRUE(prompts.texts.empty()) << c.typed;
        EXPECT_EQ(StoredName(4), c.typed);
        EXPECT_EQ(Grid()->GetItemText(4, 1), QString::fromUtf8(c.typed));
        EXPECT_EQ(FixedToCString(g_curPresetImage, PRESET_NAME_SIZE), c.typed);
        EXPECT_EQ(host.Names(), (std::vector<std::string>{"ShowPresetName send", "SendCurrentAsPreset 4 whole"}));
    }
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ProgramDlgTest, ACancelledNameDialogStoresNothing)
{
    Open(CProgramDlg::SaveAs);
    AnswerNameDialog(QStringLiteral("Other"), false);
    QTest::mouseClick(Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
    EXPECT_EQ(StoredName(1), "Preset 1");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ProgramDlgTest, DoubleClickingTheNumberOfARowInSaveAsModeSavesThatRow)
{
    Open(CProgramDlg::SaveAs);
    int shownFor = 0;
    AnswerNameDialog(QStringLiteral("Night"), true, &shownFor);
    DoubleClick(Grid(), Centre(5, 0));
    Deliver();
    EXPECT_EQ(shownFor, 5);
    EXPECT_EQ(StoredName(5), "Night");
    EXPECT_EQ(Grid()->GetItemText(5, 1), QStringLiteral("Night"));
}

TEST_F(ProgramDlgTest, DeleteAsksFirstAndEmptiesTheRowOnlyOnYes)
{
    g_bChinese = 0;
    g_curPresetNo = 2;
    struct Case {
        const char* name;
        int mode;
        std::function<void(ProgramDlgTest&)> start;
        int row;
        int answer;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"button, yes", CProgramDlg::Delete, [](ProgramDlgTest& t) {
             Click(t.Grid(), t.Centre(3, 1));
             QTest::mouseClick(t.Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
         }, 3, IDYES, {"SendSystemCommand 0 3"}},
        {"button, no", CProgramDlg::Delete, [](ProgramDlgTest& t) {
             QTest::mouseClick(t.Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
         }, 1, IDNO, {}},
        {"the current preset", CProgramDlg::Delete, [](ProgramDlgTest& t) {
             DoubleClick(t.Grid(), t.Centre(2, 1));
             t.Deliver();
         }, 2, IDYES, {"RecallPreset 2"}},
        {"Delete key in load mode", CProgramDlg::Load, [](ProgramDlgTest& t) {
             Click(t.Grid(), t.Centre(6, 1));
             QTest::keyClick(t.Grid(), Qt::Key_Delete);
         }, 6, IDYES, {"SendSystemCommand 0 6"}},
        {"Delete key, no", CProgramDlg::SaveAs, [](ProgramDlgTest& t) {
             Click(t.Grid(), t.Centre(4, 1));
             QTest::keyClick(t.Grid(), Qt::Key_Delete);
         }, 4, IDNO, {}},
        {"popup on another row", CProgramDlg::Load, [](ProgramDlgTest& t) {
             RightPressAndChoose(t.Grid(), t.Centre(5, 1), ID_GRID_DELETE_MACHINE_PRESET);
             t.Deliver();
         }, 5, IDYES, {"SendSystemCommand 0 5"}},
    };
    for (const Case& c : cases) {
        for (int p = 1; p <= PRESET_COUNT; ++p)
            SetStoredName(p, "Preset " + std::to_string(p));
        Open(c.mode);
        host.calls.clear();
        filestest::PromptRecorder prompts(c.answer);
        c.start(*this);
        EXPECT_EQ(prompts.texts, std::vector<std::string>{"Are you delete No." + std::to_string(c.row) + " preset?"})
            << c.name;
        const bool deleted = c.answer == IDYES;
        EXPECT_EQ(StoredName(c.row), deleted ? "" : "Preset " + std::to_string(c.row)) << c.name;
        EXPECT_EQ(Grid()->GetItemText(c.row, 1).isEmpty(), deleted) << c.name;
        EXPECT_EQ(host.Names(), c.calls) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
    }
}

TEST_F(ProgramDlgTest, WhileAReadIsUnderWayADeleteKeepsTheNameButStillTellsTheDevice)
{
    g_bChinese = 0;
    g_curPresetNo = 2;
    g_editFlag = 0;
    const std::pair<int, std::string> cases[] = {{3, "SendSystemCommand 0 3"}, {2, "RecallPreset 2"}};
    for (const auto& [row, call] : cases) {
        Open(CProgramDlg::Delete);
        host.calls.clear();
        filestest::PromptRecorder prompts(IDYES);
        Click(Grid(), Centre(row, 1));
        QTest::mouseClick(Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
        EXPECT_EQ(prompts.texts.size(), 1u) << row;
        EXPECT_EQ(StoredName(row), "Preset " + std::to_string(row));
        EXPECT_EQ(Grid()->GetItemText(row, 1), QString::fromStdString("Preset " + std::to_string(row)));
        EXPECT_EQ(host.Names(), std::vector<std::string>{call});
    }
}

TEST_F(ProgramDlgTest, ThePopupClosedWithoutAChoiceAndTheHeaderRowDoNothing)
{
    Open(CProgramDlg::Delete);
    filestest::PromptRecorder prompts(IDYES);
    RightPressAndChoose(Grid(), Centre(3, 1), 0);
    Deliver();
    DoubleClick(Grid(), Centre(0, 1));
    Deliver();
    EXPECT_TRUE(prompts.texts.empty());
    EXPECT_TRUE(host.calls.empty());
    // After a right click on another row there is no focus row until a left click.
    RightPressAndChoose(Grid(), Centre(4, 1), 0);
    QTest::mouseClick(Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
    EXPECT_TRUE(prompts.texts.empty());
}

TEST_F(ProgramDlgTest, EnterAndEscNeitherActNorClose)
{
    Open(CProgramDlg::Load);
    for (QWidget* target : {static_cast<QWidget*>(Grid()), static_cast<QWidget*>(Button(CProgramDlg::IDC_ACTION)),
                            static_cast<QWidget*>(dialog.get())}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(target, key);
    }
    Deliver();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(host.calls.empty());
    QTest::mouseClick(Button(CProgramDlg::IDC_QUIT), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ProgramDlgTest, WithoutADeviceNothingIsOfferedOrDone)
{
    host.connected = false;
    for (const int mode : {CProgramDlg::Load, CProgramDlg::SaveAs, CProgramDlg::Delete}) {
        Open(mode);
        filestest::PromptRecorder prompts(IDYES);
        EXPECT_FALSE(Button(CProgramDlg::IDC_ACTION)->isEnabled());
        DoubleClick(Grid(), Centre(2, 1));
        Deliver();
        QTest::keyClick(Grid(), Qt::Key_Delete);
        RightPressAndChoose(Grid(), Centre(3, 1), ID_GRID_SAVE_MACHINE_PRESET);
        Deliver();
        EXPECT_TRUE(prompts.texts.empty());
        EXPECT_TRUE(host.calls.empty());
        EXPECT_EQ(StoredName(2), "Preset 2");
        EXPECT_EQ(StoredName(3), "Preset 3");
    }
}

TEST_F(ProgramDlgTest, KeysWithAltNeitherMoveNorClearNorScroll)
{
    const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Delete, Qt::Key_L, Qt::Key_7};
    for (const Qt::Key key : keys) {
        Open(CProgramDlg::Load);
        QCoreApplication::processEvents();
        filestest::PromptRecorder prompts(IDYES);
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

TEST_F(ProgramDlgTest, HeadersBesideTheFocusCellAreSunkenWithTheLightEdgeOnTheRightAndBottom)
{
    Open(CProgramDlg::Load);
    QCoreApplication::processEvents();
    const QRgb shadow = QApplication::palette().color(QPalette::Active, QPalette::Shadow).rgb();
    const QRgb light = QApplication::palette().color(QPalette::Active, QPalette::Midlight).rgb();
    ASSERT_NE(light, QApplication::palette().color(QPalette::Active, QPalette::Light).rgb());
    const QImage picture = Picture();
    // The number of the focus row, then the heading of the focus column
    // (as far as it is in view).
    for (const QRect cell : {Cell(1, 0), Cell(0, 1) & picture.rect()}) {
        const QPoint middle = cell.center();
        EXPECT_EQ(picture.pixel(middle.x(), cell.top()), shadow);
        EXPECT_EQ(picture.pixel(cell.left(), middle.y()), shadow);
        EXPECT_EQ(picture.pixel(middle.x(), cell.bottom()), light);
    }
    EXPECT_EQ(picture.pixel(Cell(1, 0).right(), Cell(1, 0).center().y()), light);
    // Another row's number stands raised: its right edge is the shadow.
    EXPECT_EQ(picture.pixel(Cell(2, 0).right(), Cell(2, 0).center().y()), shadow);
}

// The name is data: an ampersand in it is shown, not taken for a mnemonic.
TEST_F(ProgramDlgTest, ANameWithAnAmpersandShowsTheAmpersand)
{
    SetStoredName(3, "R&B");
    SetStoredName(4, "RB");
    Open(CProgramDlg::Load);
    QCoreApplication::processEvents();
    const QImage picture = Picture();
    const QRgb back = picture.pixel(Cell(3, 1).topLeft() + QPoint(2, 2));
    // How wide the text drawn in a cell is.
    auto inkWidth = [&](int row) {
        const QRect cell = Cell(row, 1).adjusted(1, 1, -1, -1) & picture.rect();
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
    EXPECT_GE(inkWidth(3) - inkWidth(4), ampersand / 2);
}

TEST_F(ProgramDlgTest, AFocusMoveAndASelectionAskedToRepaintAreDrawnAtOnce)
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
        Open(CProgramDlg::Load);
        QCoreApplication::processEvents();
        gridtest::PaintedRegion region(Grid()->viewport());
        c.change(Grid());
        EXPECT_EQ(!region.painted.isEmpty(), c.atOnce) << c.name;
        QCoreApplication::processEvents();
        EXPECT_FALSE(region.painted.isEmpty()) << c.name;
    }
}

// --- Through the view's presets menu -------------------------------------------------------

// The menu offers the dialog only while a device is connected.
class ProgramDlgOnTheView : public filestest::ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
    }
    // Opens the dialog by the menu command, runs check while it is up, then quits it.
    void WhileOpen(int command, const std::function<void(CProgramDlg&)>& check)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CProgramDlg*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no machine-preset dialog";
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            QApplication::setActiveWindow(dialog);
            check(*dialog);
            ran = true;
            dialog->reject();
        });
        view->Commands().OnMenuCommand(command);
        EXPECT_TRUE(ran);
    }
    // The whole cell is inside the grid's client area.
    static bool WholeInView(CComboGridCtrl* grid, int row, int col)
    {
        QRect rect;
        return grid->GetCellRect(row, col, &rect) && grid->viewport()->rect().contains(rect);
    }
};

TEST_F(ProgramDlgOnTheView, TheHeaderAndAllSixPresetsAreInViewInBothLanguages)
{
    for (const int chinese : {1, 0}) {
        g_bChinese = chinese;
        for (const int command : {CQMX540View::ID_LOAD_MACHINE_PRESET, CQMX540View::ID_DELETE_MACHINE_PRESET}) {
            WhileOpen(command, [&](CProgramDlg& dialog) {
                CComboGridCtrl* grid = dialog.Grid();
                EXPECT_FALSE(grid->verticalScrollBar()->isVisible()) << chinese;
                EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << chinese;
                const QFontMetrics metrics(grid->font());
                for (int row = 0; row < CProgramDlg::kRows; ++row) {
                    for (int col = 0; col < 2; ++col) {
                        EXPECT_TRUE(WholeInView(grid, row, col)) << chinese << " " << row << "," << col;
                        EXPECT_LE(metrics.horizontalAdvance(grid->GetItemText(row, col)), grid->GetColumnWidth(col));
                    }
                    EXPECT_GE(grid->GetRowHeight(row), metrics.height()) << row;
                }
            });
        }
    }
}

// Enter and Esc get none of the dialog's own handling: the dialog takes the
// focus. Every other key gets it: Tab and Shift+Tab go round the action
// button, the grid and Quit (the grid keeps a Tab without Ctrl for its
// cells); the template marks no group, so the arrows on a button go round
// all three too, and in the grid they move its row, which stays in view.
TEST_F(ProgramDlgOnTheView, TabAndTheArrowsOnAButtonGoRoundTheDialogAndInTheGridTheArrowsMoveItsRowInView)
{
    enum Control { Grid, Action, Quit, Dialog };
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const Press up{Qt::Key_Up}, down{Qt::Key_Down}, left{Qt::Key_Left}, right{Qt::Key_Right}, tab{Qt::Key_Tab},
        backtab{Qt::Key_Backtab, Qt::ShiftModifier}, ctrlTab{Qt::Key_Tab, Qt::ControlModifier},
        ctrlBacktab{Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier}, enter{Qt::Key_Return},
        keypadEnter{Qt::Key_Enter, Qt::KeypadModifier}, escape{Qt::Key_Escape};
    struct Case {
        const char* name;
        Control start;
        std::vector<Press> keys;
        Control focus;
        int row;
    };
    const Case cases[] = {
        {"Up from row 1 wraps to row 6", Grid, {up}, Grid, 6},
        {"Down to row 6", Grid, {down, down, down, down, down}, Grid, 6},
        {"Down from row 6 wraps to row 1", Grid, {up, down}, Grid, 1},
        {"Tab moves on a row, Ctrl+Tab leaves the grid for Quit", Grid, {tab, ctrlTab}, Quit, 2},
        {"Tab from row 6 wraps", Grid, {up, tab}, Grid, 1},
        {"Shift+Tab on row 1 stays", Grid, {backtab}, Grid, 1},
        {"Ctrl+Shift+Tab leaves the grid for the action button", Grid, {ctrlBacktab}, Action, 1},
        {"Left and Right stay", Grid, {left, right}, Grid, 1},
        {"Enter in the grid", Grid, {enter}, Dialog, 1},
        {"keypad Enter in the grid", Grid, {keypadEnter}, Dialog, 1},
        {"Esc in the grid", Grid, {escape}, Dialog, 1},
        {"Tab on the action button reaches the grid", Action, {tab}, Grid, 1},
        {"Tab, then Down moves the grid's row", Action, {tab, down}, Grid, 2},
        {"Shift+Tab on the action button goes round to Quit", Action, {backtab}, Quit, 1},
        {"Tab on Quit goes round to the action button", Quit, {tab}, Action, 1},
        {"Shift+Tab on Quit goes back to the grid", Quit, {backtab}, Grid, 1},
        {"Enter on the action button", Action, {enter}, Dialog, 1},
        {"Esc on Quit", Quit, {escape}, Dialog, 1},
        {"Tab on the dialog itself reaches the action button", Dialog, {tab}, Action, 1},
        {"Enter and Esc on the dialog itself", Dialog, {enter, escape}, Dialog, 1},
        {"Down on the action button reaches the grid, Down again moves its row", Action, {down, down}, Grid, 2},
        {"Right on the action button reaches the grid", Action, {right}, Grid, 1},
        {"Up on the action button goes round to Quit", Action, {up}, Quit, 1},
        {"Up and Left on Quit reach the grid, Up then moves its row", Quit, {left, up}, Grid, 6},
        {"Down on Quit goes round to the action button", Quit, {down}, Action, 1},
    };
    for (const Case& c : cases) {
        WhileOpen(CQMX540View::ID_LOAD_MACHINE_PRESET, [&](CProgramDlg& dialog) {
            QWidget* const controls[] = {dialog.Grid(), FindCtrl(&dialog, CProgramDlg::IDC_ACTION),
                                         FindCtrl(&dialog, CProgramDlg::IDC_QUIT), &dialog};
            controls[c.start]->setFocus();
            for (const Press& p : c.keys)
                QTest::keyClick(QApplication::focusWidget(), p.key, p.modifiers);
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), controls[c.focus]) << c.name;
            EXPECT_EQ(dialog.Grid()->GetFocusCell(), CGridCellID(c.row, 1)) << c.name;
            EXPECT_TRUE(gridtest::OneRowSelectedWith(dialog.Grid(), {c.row, 1})) << c.name;
            EXPECT_TRUE(WholeInView(dialog.Grid(), c.row, 1)) << c.name;
            EXPECT_TRUE(dialog.isVisible()) << c.name;
        });
    }
}

// --- Through the view, against the device emulator ---------------------------------------

class ProgramDlgOverTcp : public filestest::ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        for (int p = 1; p <= PRESET_COUNT; ++p)
            sim.SetImageBytes(p, OutputOffset(5) + OUT_GAIN, {static_cast<uint8_t>(20 * p), 2});
        ASSERT_NO_FATAL_FAILURE(StartUp(StartLink::Tcp));
        dialog = std::make_unique<CProgramDlg>();
        dialog->m_pView = view->FilesHost();
    }
    void Open(int mode)
    {
        dialog->m_nMode = mode;
        dialog->show();
        dialog->Grid()->setFocus();
    }
    QPoint Centre(int row, int col) const
    {
        QRect rect;
        EXPECT_TRUE(dialog->Grid()->GetCellRect(row, col, &rect));
        return rect.center();
    }
    void Act() { QTest::mouseClick(FindCtrl(dialog.get(), CProgramDlg::IDC_ACTION), Qt::LeftButton); }
    void ActivateDialog()
    {
        dialog->activateWindow();
        ASSERT_TRUE(viewtest::WaitFor([&] { return QApplication::activeWindow() == dialog.get(); }));
    }
    // A dialog of its own for mode, as the presets menu opens one.
    void Reopen(int mode)
    {
        dialog = std::make_unique<CProgramDlg>();
        dialog->m_pView = view->FilesHost();
        Open(mode);
    }
    std::string DeviceName(int preset) const
    {
        const devsim::Bytes image = sim.Image(preset);
        return FixedToCString(image.data() + PRESET_NAME_OFFSET, PRESET_NAME_SIZE);
    }
    int DeviceCurrentPreset() const { return sim.System(SYS_CUR_PRESET).at(0); }
    // The names the device was sent for preset (0: the current data), in order.
    std::vector<std::string> NameWrites(int preset) const
    {
        std::vector<std::string> names;
        for (const devsim::Frame& f : sim.ReceivedFrames())
            if (f.command == devsim::kWrite && f.block == devsim::kSystemBlock && f.channel == SYS_PRESET_NAME &&
                f.preset == preset)
                names.push_back(FixedToCString(f.payload.data(), static_cast<int>(f.payload.size())));
        return names;
    }
    // Until done holds and the link is quiet: every frame queued is out, and
    // so is the name frame the view asks for when told of a rename; no
    // request waits for the scan; the transfer window has given the dialog back.
    void Settle(const std::function<bool()>& done)
    {
        const CKTVCommand& queue = view->DeviceLink().m_ktvCommand;
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(viewtest::WaitFor([&] {
                return done() && g_bTransferActive == 0 && queue.GetCount() == 0 &&
                       g_bPresetNamePending == PresetNameRequest::None && g_bCurPresetNoPending == 0 &&
                       !g_pDisplayDlg->isVisible() && IsWindowEnabled(dialog.get());
            }));
            Deliver();
        }
    }
    // Disconnect with the connect button, then Connect over the network: the
    // device's data read and the view's writes after it are out.
    void Reconnect()
    {
        view->OnConnectButton();
        ASSERT_TRUE(viewtest::WaitFor([] { return g_linkType == LinkType::None; }));
        view->OnCommand(CQMX540View::ID_LINK_NETWORK);
        ASSERT_NO_FATAL_FAILURE(WaitForStartUpReads(LinkType::Network));
        ASSERT_NO_FATAL_FAILURE(Settle([] { return true; }));
    }

    std::unique_ptr<CProgramDlg> dialog;
};

// The action button is on only while the device is connected, and follows
// the link while the dialog is open: a lost link turns it off, the next
// connect on again.
TEST_F(ProgramDlgOverTcp, TheActionButtonFollowsTheLinkWhileTheDialogIsOpen)
{
    g_bChinese = 0;
    Open(CProgramDlg::SaveAs);
    QWidget* action = FindCtrl(dialog.get(), CProgramDlg::IDC_ACTION);
    EXPECT_TRUE(action->isEnabled());

    sim.SetFault(devsim::Fault::Close);
    ASSERT_TRUE(viewtest::WaitFor([&] { return !view->IsConnected(); }));
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(boxes.Texts(), QStringList{"Connection failure!"});

    sim.ClearFaults();
    view->OnCommand(CQMX540View::ID_LINK_NETWORK);
    ASSERT_NO_FATAL_FAILURE(WaitForStartUpReads(LinkType::Network));
    EXPECT_TRUE(action->isEnabled());
}

TEST_F(ProgramDlgOverTcp, LoadingAPresetReadsItFromTheDevice)
{
    Open(CProgramDlg::Load);
    Click(dialog->Grid(), Centre(3, 1));
    Act();
    ASSERT_TRUE(WaitForQuiet());
    ASSERT_TRUE(viewtest::WaitFor([&] { return g_editFlag == 1; }));
    EXPECT_EQ(doc->m_ktvData.GetOut(5).GetGain(), 20 * 3 + 2 * 256);
    EXPECT_EQ(doc->m_ktvData.CurrentPresetName(), "Preset 3");
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The load's transfer holds the dialog (owner mode 1): its buttons keep
// their look, and a click on Quit, its close box and keys do nothing; the
// device's replies wait meanwhile. Afterwards the grid has the focus again.
TEST_F(ProgramDlgOverTcp, DuringALoadTheDialogTakesNoInputAndAfterItUpMovesTheGridsRow)
{
    Open(CProgramDlg::Load);
    ActivateDialog();
    Click(dialog->Grid(), Centre(4, 1));
    ASSERT_EQ(QApplication::focusWidget(), dialog->Grid());
    QWidget* const buttons[] = {FindCtrl(dialog.get(), CProgramDlg::IDC_ACTION),
                                FindCtrl(dialog.get(), CProgramDlg::IDC_QUIT)};
    std::vector<QImage> looks;
    for (QWidget* b : buttons)
        looks.push_back(b->grab().toImage());

    std::unique_lock<std::recursive_mutex> replies(g_csCommand, std::defer_lock);
    DoubleClick(dialog->Grid(), Centre(4, 1));
    QCoreApplication::sendPostedEvents(dialog.get(), WindowEvent::EventType());
    replies.lock();
    ASSERT_TRUE(g_pDisplayDlg->isVisible());
    EXPECT_FALSE(IsWindowEnabled(dialog.get()));
    for (size_t i = 0; i < std::size(buttons); ++i) {
        EXPECT_TRUE(IsWindowEnabled(buttons[i])) << i;
        EXPECT_TRUE(buttons[i]->grab().toImage() == looks[i]) << i;
    }
    QWidget* quit = buttons[1];
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, quit->mapTo(dialog.get(), quit->rect().center()));
    dialog->windowHandle()->close();
    QTest::keyClick(dialog->Grid(), Qt::Key_Up);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Grid()->GetFocusCell(), CGridCellID(4, 1));
    replies.unlock();

    ASSERT_TRUE(WaitForQuiet());
    ASSERT_TRUE(viewtest::WaitFor([&] { return !g_pDisplayDlg->isVisible() && IsWindowEnabled(dialog.get()); }));
    EXPECT_EQ(doc->m_ktvData.CurrentPresetName(), "Preset 4");
    // The window system gives the activation back once the transfer window has gone.
    ActivateDialog();
    EXPECT_EQ(QApplication::focusWidget(), dialog->Grid());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(dialog->Grid()->GetFocusCell(), CGridCellID(3, 1));
}

// The dialog opens on its action button; from there the keyboard reaches the
// grid and comes back, loads with Space, and after the load Tab and Up work,
// also with no window active (no window manager activates the dialog again
// once the transfer window has gone; the keys still arrive at it).
TEST_F(ProgramDlgOverTcp, FromTheActionButtonTheKeysReachTheGridBeforeAndAfterALoad)
{
    dialog->m_nMode = CProgramDlg::Load;
    dialog->show();
    ActivateDialog();
    QWidget* action = FindCtrl(dialog.get(), CProgramDlg::IDC_ACTION);
    ASSERT_EQ(QApplication::focusWidget(), action);
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    };
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->Grid());
    press(Qt::Key_Down);
    EXPECT_EQ(dialog->Grid()->GetFocusCell(), CGridCellID(2, 1));
    press(Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), action);

    press(Qt::Key_Space);
    ASSERT_TRUE(WaitForQuiet());
    ASSERT_TRUE(viewtest::WaitFor(
        [&] { return g_editFlag == 1 && !g_pDisplayDlg->isVisible() && IsWindowEnabled(dialog.get()); }));
    EXPECT_EQ(doc->m_ktvData.CurrentPresetName(), "Preset 2");
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(dialog->focusWidget(), action);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Up}) {
        QTest::keyClick(dialog->focusWidget(), key);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dialog->focusWidget(), dialog->Grid());
    EXPECT_EQ(dialog->Grid()->GetFocusCell(), CGridCellID(1, 1));
}

TEST_F(ProgramDlgOverTcp, SavingAsAPresetStoresTheCurrentDataInTheDeviceUnderTheName)
{
    doc->m_ktvData.GetOut(5).SetGain(321);
    Open(CProgramDlg::SaveAs);
    Click(dialog->Grid(), Centre(4, 1));
    AnswerNameDialog(QStringLiteral("Arena"), true);
    Act();
    ASSERT_TRUE(WaitForQuiet());
    ASSERT_TRUE(viewtest::WaitFor([&] { return DeviceName(4) == "Arena"; }));
    const devsim::Bytes device = sim.Image(4);
    EXPECT_EQ(ReadU16LE(device.data() + OutputOffset(5) + OUT_GAIN), 321);
    EXPECT_EQ(dialog->Grid()->GetItemText(4, 1), QStringLiteral("Arena"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The store packs the data set into the current image and sends it to the
// stored preset only: what the image then holds of the device's current
// outputs and crossovers is still what the device holds (a device from the
// factory, its crossovers open).
TEST_F(ProgramDlgOverTcp, SavingAsAPresetLeavesTheCurrentOutputsAndCrossoversAsTheDeviceHoldsThem)
{
    Open(CProgramDlg::SaveAs);
    Click(dialog->Grid(), Centre(2, 1));
    AnswerNameDialog(QStringLiteral("Stage"), true);
    Act();
    ASSERT_TRUE(WaitForQuiet());
    ASSERT_TRUE(viewtest::WaitFor([&] { return DeviceName(2) == "Stage"; }));

    const devsim::Bytes device = sim.Image(0);
    auto same = [&](int offset, int size) {
        return std::equal(g_curPresetImage + offset, g_curPresetImage + offset + size, device.begin() + offset);
    };
    CommandLock lock(g_csCommand);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        EXPECT_TRUE(same(OutputOffset(k), OUTPUT_SIZE)) << "output " << k + 1;
    for (int k = 0; k < MUSIC_COUNT; ++k)
        EXPECT_TRUE(same(MusicOffset(k) + MUS_XOVER, ITEM_SIZE)) << "music input " << k + 1;
}

// A save the link drops halfway is told by the link-loss box, as a load
// is; the dialog stays for the next try.
TEST_F(ProgramDlgOverTcp, ASaveCutOffByTheLinkIsToldByTheLinkLossBox)
{
    g_bChinese = 0;
    Open(CProgramDlg::SaveAs);
    Click(dialog->Grid(), Centre(3, 1));
    QTimer::singleShot(0, [&] {
        auto* name = dynamic_cast<CSaveDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(FindCtrl(name, CSaveDlg::IDC_NAME), QStringLiteral("Club"));
        sim.SetFault(devsim::Fault::Close);
        QTest::mouseClick(FindCtrl(name, CSaveDlg::IDC_OK), Qt::LeftButton);
    });
    Act();
    ASSERT_TRUE(viewtest::WaitFor([&] { return !view->IsConnected(); }));
    EXPECT_EQ(boxes.Texts(), QStringList{"Connection failure!"});
    EXPECT_TRUE(dialog->isVisible());
}

// The view as the dialog reaches it, with one step of our own where the
// dialog tells it to show the new name: the moment between the name's copy
// into the current image and the queueing of the save's frames.
class HostWithAStep : public FileHost {
public:
    HostWithAStep(FileHost& view, std::function<void()> step) : m_view(view), m_step(std::move(step)) {}
    bool IsConnected() const override { return m_view.IsConnected(); }
    bool RequireConnection() override { return m_view.RequireConnection(); }
    void SendCurrentAsPreset(int preset, bool whole) override { m_view.SendCurrentAsPreset(preset, whole); }
    void SendAllPresets() override { m_view.SendAllPresets(); }
    void ReadCurrentData(int preset) override { m_view.ReadCurrentData(preset); }
    void RecallPreset(int preset) override { m_view.RecallPreset(preset); }
    void SendSystemCommand(int subType, int preset) override { m_view.SendSystemCommand(subType, preset); }
    void RefreshChannelViews() override { m_view.RefreshChannelViews(); }
    void RefreshStrips() override { m_view.RefreshStrips(); }
    void CheckMapLock() override { m_view.CheckMapLock(); }
    void SetInputSource(int type, bool send) override { m_view.SetInputSource(type, send); }
    void RecheckOutputMap(bool keepLock) override { m_view.RecheckOutputMap(keepLock); }
    void ShowPresetName(bool flag) override
    {
        m_step();
        m_view.ShowPresetName(flag);
    }
    void ShowPresetNameText(const QString& text, bool withEdit) override { m_view.ShowPresetNameText(text, withEdit); }
    void PostApplyLockState() override { m_view.PostApplyLockState(); }
    bool IsLockButtonChecked() const override { return m_view.IsLockButtonChecked(); }
    void ApplyLockState() override { m_view.ApplyLockState(); }
    std::string LastFolder(int index) override { return m_view.LastFolder(index); }
    void RememberFolder(int index, const std::string& folder) override { m_view.RememberFolder(index, folder); }
    QWidget* DialogParent() override { return m_view.DialogParent(); }

private:
    FileHost& m_view;
    std::function<void()> m_step;
};

// After an edit the worker's scan names the current data "Custom"; a save
// as a preset names them anew. The worker scans whenever it can take the
// lock, so here it gets a scan of its own inside the save, where it could
// run: the device's current data must carry the typed name, before, within
// and after the save's frames, three saves in a row.
TEST_F(ProgramDlgOverTcp, SavingAsAPresetAfterAnEditSendsTheTypedNameAsTheCurrentName)
{
    CKTVCommand& queue = view->DeviceLink().m_ktvCommand;
    HostWithAStep host(*view->FilesHost(), [&] {
        std::async(std::launch::async, [&] {
            std::unique_lock<std::recursive_mutex> lock(g_csCommand, std::try_to_lock);
            if (!lock.owns_lock())
                return;
            ChangeFeed scan;
            scan.SetDataSet(&doc->m_ktvData);
            scan.QueueNext(queue);
        }).get();
    });
    // Let go of before the view closes its link, which the dialog follows.
    struct LetGo {
        CProgramDlg& dialog;
        ~LetGo() { dialog.m_pView = nullptr; }
    } letGo{*dialog};
    dialog->m_pView = &host;
    // The scan has nothing more to rename.
    auto renamed = [] {
        CommandLock lock(g_csCommand);
        return FixedToCString(g_curPresetImage + PRESET_NAME_OFFSET, PRESET_NAME_SIZE) == g_strCustom &&
               g_curPresetNo == 0 && g_strLastPresetName == g_strCustom;
    };
    Open(CProgramDlg::SaveAs);
    const struct {
        int row;
        const char* name;
    } saves[] = {{6, "Six"}, {2, "Stage"}, {4, "Arena"}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        doc->m_ktvData.GetOut(5).SetGain(300 + save.row);
        ASSERT_NO_FATAL_FAILURE(Settle(renamed));
        ASSERT_EQ(DeviceName(0), g_strCustom);
        sim.ClearReceived();

        Click(dialog->Grid(), Centre(save.row, 1));
        AnswerNameDialog(QString::fromUtf8(save.name), true);
        Act();
        ASSERT_NO_FATAL_FAILURE(Settle([] { return true; }));

        const std::vector<std::string> names = NameWrites(0);
        EXPECT_FALSE(names.empty());
        EXPECT_EQ(std::count(names.begin(), names.end(), save.name), static_cast<long>(names.size()))
            << ::testing::PrintToString(names);
        EXPECT_EQ(DeviceName(0), save.name);
        EXPECT_EQ(DeviceName(save.row), save.name);
        EXPECT_EQ(ReadU16LE(sim.Image(save.row).data() + OutputOffset(5) + OUT_GAIN), 300 + save.row);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(ProgramDlgOverTcp, DeletingAPresetEmptiesItsNameInTheDevice)
{
    Open(CProgramDlg::Delete);
    Click(dialog->Grid(), Centre(5, 1));
    boxes.answer = IDYES;
    Act();
    ASSERT_EQ(boxes.Texts().size(), 1);
    ASSERT_TRUE(WaitForQuiet());
    ASSERT_TRUE(viewtest::WaitFor([&] { return DeviceName(5).empty(); }));
    EXPECT_EQ(DeviceName(4), "Preset 4");
}

// Stored as a preset or loaded from one, the current data are that preset
// on the device too, until an edit: then they are no stored preset on either
// side, so the next Connect keeps their name "Custom" and writes no stored
// preset's name over them.
TEST_F(ProgramDlgOverTcp, AfterAStoreOrALoadAnEditKeepsTheDevicesCurrentDataCustomAcrossAReconnect)
{
    const struct {
        const char* name;
        int mode;
        int row;
    } cases[] = {{"saved as preset 1", CProgramDlg::SaveAs, 1}, {"loaded from preset 3", CProgramDlg::Load, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen(c.mode);
        Click(dialog->Grid(), Centre(c.row, 1));
        if (c.mode == CProgramDlg::SaveAs)
            AnswerNameDialog(QStringLiteral("Hall"), true);
        Act();
        ASSERT_NO_FATAL_FAILURE(Settle([&] { return g_editFlag == 1 && DeviceCurrentPreset() == c.row; }));

        {
            CommandLock lock(g_csCommand);
            doc->m_ktvData.GetOut(5).SetGain(static_cast<int16_t>(400 + c.row));
        }
        ASSERT_NO_FATAL_FAILURE(Settle([&] { return DeviceName(0) == g_strCustom; }));
        sim.ClearReceived();
        ASSERT_NO_FATAL_FAILURE(Reconnect());

        const std::vector<std::string> names = NameWrites(0);
        EXPECT_FALSE(names.empty());
        EXPECT_EQ(std::count(names.begin(), names.end(), g_strCustom), static_cast<long>(names.size()))
            << ::testing::PrintToString(names);
        EXPECT_EQ(DeviceName(0), g_strCustom);
        EXPECT_EQ(DeviceCurrentPreset(), 0);
        EXPECT_EQ(doc->m_ktvData.CurrentPresetName(), g_strCustom);
        EXPECT_EQ(g_curPresetNo, 0);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The preset just stored is the device's current one: deleting it makes the
// device's current preset 0 and writes its blank name once, and the next
// Connect writes no blank name over the current data.
TEST_F(ProgramDlgOverTcp, DeletingThePresetJustStoredLeavesTheDeviceOnNoStoredPreset)
{
    Open(CProgramDlg::SaveAs);
    Click(dialog->Grid(), Centre(2, 1));
    AnswerNameDialog(QStringLiteral("Stage"), true);
    Act();
    ASSERT_NO_FATAL_FAILURE(Settle([&] { return DeviceName(2) == "Stage" && DeviceCurrentPreset() == 2; }));
    sim.ClearReceived();

    Reopen(CProgramDlg::Delete);
    Click(dialog->Grid(), Centre(2, 1));
    boxes.answer = IDYES;
    Act();
    ASSERT_NO_FATAL_FAILURE(Settle([&] { return DeviceName(2).empty(); }));
    EXPECT_EQ(NameWrites(2), std::vector<std::string>{""});
    EXPECT_EQ(DeviceCurrentPreset(), 0);
    EXPECT_EQ(g_curPresetNo, 0);

    sim.ClearReceived();
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    const std::vector<std::string> names = NameWrites(0);
    EXPECT_FALSE(names.empty());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Stage"), static_cast<long>(names.size()))
        << ::testing::PrintToString(names);
    EXPECT_EQ(DeviceName(0), "Stage");
    EXPECT_EQ(DeviceCurrentPreset(), 0);
}

} // namespace

