// The application's start-up and shut-down: its order, the language from the
// locale, the switches, the link-group slots and the start without a screen.
#include "AppPrinter.h"
#include "ChildFrm.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "Language.h"
#include "ListCtrlPrint.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "QMX540App.h"
#include "QMX540View.h"
#include "ShellGlobals.h"
#include "ShellTestSupport.h"
#include "SpeakerMenu.h"
#include "StdAfx.h"
#include "OutputDlg.h"
#include "ViewForm.h"
#include "ViewCommands.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QProcessEnvironment>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <optional>
#include <functional>
#include <vector>

namespace {

// Chooses the system language and looks at the program the moment its first
// window is about to be built.
class RecordingApp : public CQMX540App {
public:
    // The locale SystemLocale reports, set by a test before InitInstance; left as English (United
    // States) unless a test changes it, so the language chosen never depends on the machine
    // running the tests.
    QLocale locale{QLocale::English, QLocale::UnitedStates};
    // Run just before the base class builds the main frame; empty means the hook does nothing and
    // the frame is built as usual.
    std::function<void()> atFirstWindow;

protected:
    QLocale SystemLocale() const override { return locale; }
    // The hook runs before the base call, so anything it checks sees the program as start-up left
    // it with no frame built yet.
    std::unique_ptr<CMainFrame> CreateMainFrame() override
    {
        if (atFirstWindow)
            atFirstWindow();
        return CQMX540App::CreateMainFrame();
    }
};

// Each test starts from the reset view-test state with message boxes accepted at once; the
// destructor drops the box and print-dialog runners and the application printer, so a later test
// inherits none of them.
class AppStartUp : public ::testing::Test {
protected:
    AppStartUp()
    {
        viewtest::ResetViewTestState();
        // A box the start-up might show is answered at once.
        SetMessageBoxRunner([](CMessageBoxDlg& box) { box.accept(); });
    }
    ~AppStartUp() override
    {
        SetMessageBoxRunner(nullptr);
        CPrinterJob::SetPrintDialogRunner(nullptr);
        ResetApplicationPrinter();
        viewtest::ResetViewTestState();
    }
};

// Collects only the top-level widgets that are visible; an empty list at the first-window hook
// shows that start-up put nothing on screen before the main frame.
QWidgetList VisibleTopLevels()
{
    QWidgetList shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            shown << w;
    }
    return shown;
}

} // namespace

// The tables and shared objects are spoiled before start-up, so each check made inside the
// first-window hook can only pass if start-up itself rebuilt that state.
TEST_F(AppStartUp, TheDeviceDataTakeTheirDefaultsAndTheLanguageIsChosenBeforeAnyWindowExists)
{
    // Tables the start-up reset writes whole.
    InitData();
    // Snapshots of what InitData writes, the values the start-up reset must give back.
    const std::vector<int> readOrder(std::begin(g_sysReadOrder), std::end(g_sysReadOrder));
    const std::vector<uint8_t> outputMap(g_sysOutputMap, g_sysOutputMap + OUTPUT_COUNT);
    // Filler values differ from the snapshots, so a start-up that skipped InitData leaves the
    // tables visibly unequal.
    std::fill(std::begin(g_sysReadOrder), std::end(g_sysReadOrder), -1);
    std::fill(g_sysOutputMap, g_sysOutputMap + OUTPUT_COUNT, 0x5A);
    RecordingApp app;
    // A mainland China locale, so g_bChinese must go from the 0 set below to 1.
    app.locale = QLocale(QLocale::Chinese, QLocale::China);
    // Every group is marked used with a full mask; with all twelve used FindFreeSlot would give
    // -1, so a 0 inside the hook proves the tables were cleared.
    for (int i = 0; i < CQMX540App::kLinkGroups; ++i) {
        app.m_linkGroupUsed[i] = 1;
        app.m_linkGroupMask[i] = 0xFFF;
    }
    // Fonts, brush and speaker menu are emptied so the hook sees them created again by start-up.
    g_font16Bold = QFont();
    g_brushDlgBack = QBrush();
    DestroySpeakerMenu();
    g_bChinese = 0;

    bool sawFirstWindow = false;
    // Runs inside InitInstance; an ASSERT here leaves only this lambda, not the test.
    app.atFirstWindow = [&] {
        sawFirstWindow = true;
        EXPECT_TRUE(VisibleTopLevels().isEmpty());
        EXPECT_EQ(std::vector<int>(std::begin(g_sysReadOrder), std::end(g_sysReadOrder)), readOrder)
            << "InitData before the first window";
        EXPECT_EQ(std::vector<uint8_t>(g_sysOutputMap, g_sysOutputMap + OUTPUT_COUNT), outputMap)
            << "InitData before the first window";
        EXPECT_EQ(g_bChinese, 1) << "the locale chose the language";
        EXPECT_GT(g_font16Bold.pixelSize(), 0) << "the shared fonts exist";
        EXPECT_EQ(g_brushDlgBack.color(), QColor(0xE3, 0xE4, 0xEE)) << "the dialog brush exists";
        ASSERT_NE(g_menuSpeaker, nullptr) << "the speaker menu exists";
        // The second entry of the speaker menu, whose text shows the language the menu was built
        // in.
        EXPECT_EQ(g_menuSpeaker->actions().at(1)->text(), QStringLiteral("前置")) << "in the locale's language";
        EXPECT_EQ(g_bSplashEnabled, 1) << "a normal start enables the splash";
        EXPECT_EQ(app.FindFreeSlot(), 0) << "the group tables were cleared";
        EXPECT_EQ(app.m_linkGroupMask[11], 0);
        EXPECT_GT(g_perfFreq, 0);
        // Still null because the view's initial update has not run when the first window is about
        // to be built.
        EXPECT_EQ(g_pView, nullptr);
    };

    ASSERT_TRUE(app.InitInstance());
    // Proves InitInstance went through CreateMainFrame, so the hook's checks actually ran.
    EXPECT_TRUE(sawFirstWindow);

    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    ASSERT_NE(app.View(), nullptr);
    EXPECT_EQ(g_pView, app.View()) << "the view's initial update ran";
    // The view sits inside the frame's child frame, and the child frame points back to the same
    // view.
    EXPECT_EQ(app.View()->parentWidget(), frame->ChildFrame());
    EXPECT_EQ(frame->ChildFrame()->View(), app.View());
    EXPECT_EQ(frame->menuWidget(), nullptr) << "no menu bar";

    // ExitInstance returns 0, releases the frame, and g_pView goes with the view.
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(g_pView, nullptr) << "the view went with the frame";
}

// With no stored language and an English locale, the speaker menu is built in Chinese at start-up
// and switched to English once the view sets the shown language.
TEST_F(AppStartUp, TheSpeakerMenuStartsChineseAndTheViewGivesItTheShownLanguage)
{
    OpenSettings()->clear();   // no language stored by an earlier start
    RecordingApp app;          // an English locale
    DestroySpeakerMenu();
    QString atFirstWindow;
    app.atFirstWindow = [&] {
        // If the menu does not exist yet, the text stays empty and the check below fails.
        if (g_menuSpeaker)
            atFirstWindow = g_menuSpeaker->actions().at(1)->text();
    };
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(atFirstWindow, QStringLiteral("前置"));
    ASSERT_NE(g_menuSpeaker, nullptr);
    EXPECT_EQ(g_menuSpeaker->actions().at(1)->text(), QStringLiteral("Front"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The frame opens with its view active, as the framework activates a window
// it shows: the view's first tab stop has the focus before anything is
// clicked, so the keyboard works at once and Tab starts the band walk.
TEST_F(AppStartUp, TheViewsFirstTabStopHasTheFocusAndTabStartsTheBandWalk)
{
    RecordingApp app;
    ASSERT_TRUE(app.InitInstance());
    QWidget* focus = app.MainFrame()->focusWidget();
    ASSERT_NE(focus, nullptr);
    // The connect button holds the focus before any click.
    EXPECT_EQ(CtrlId(focus), ViewForm::IDC_CONNECT);

    // Tab is pressed on the focused widget; processing events lets the focus move before the
    // checks.
    QTest::keyClick(focus, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QWidget* firstBand = FindCtrl(app.View()->OutputPage(), COutputDlg::IDC_BAND_FREQ);
    EXPECT_EQ(app.MainFrame()->focusWidget(), firstBand);
    // Reaching the first band's field also selects band 0.
    EXPECT_EQ(app.View()->OutputPage()->SelectedBand(), 0);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Qt's own windows speak the desktop's language from the start, as the
// system's dialogs do: the Save As PC Presets File dialog with its buttons and
// its box for a missing folder, and an edit's menu. The program's own
// language switch changes only the program's texts.
TEST_F(AppStartUp, QtsOwnDialogsAndTheEditMenuSpeakTheDesktopsLanguageWhateverTheProgramShows)
{
    // The texts Qt's own dialogs and menus show, gathered while the test runs.
    struct QtTexts {
        QString caption;
        QString cancel;
        QString missingFolder;   // the box's text, the folder's name left out
        QString undo;            // the edit menu's first item, its key left out
    };
    const QtTexts chinese{QStringLiteral("另存为"), QStringLiteral("取消"),
                          QStringLiteral("目录未找到。\n请检查指定的目录名是否正确。"), QStringLiteral("撤消(&U)")};
    const QtTexts english{QStringLiteral("Save As"), QStringLiteral("Cancel"),
                          QStringLiteral("Directory not found.\nPlease verify the correct directory name was given."),
                          QStringLiteral("&Undo")};
    struct Case {
        const char* desktop;
        QLocale locale;
        bool switched;   // the program's language switched after the start
        const QtTexts& expected;
    };
    // Each desktop locale is run once as started and once after a language switch; the expected
    // texts depend only on the desktop locale.
    const Case cases[] = {
        {"Chinese", QLocale(QLocale::Chinese, QLocale::China), false, chinese},
        {"Chinese, the program switched to English", QLocale(QLocale::Chinese, QLocale::China), true, chinese},
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), false, english},
        {"English, the program switched to Chinese", QLocale(QLocale::English, QLocale::UnitedStates), true, english},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        OpenSettings()->clear();
        // The dialog opens in the test's own folder.
        OpenSettings()->setValue(QStringLiteral("PC_File/File_Path"), QDir::tempPath());
        RecordingApp app;
        app.locale = c.locale;
        ASSERT_TRUE(app.InitInstance());
        CQMX540View* view = app.View();
        // SetLanguage(true) changes the program's language after start-up; Qt's texts must not
        // follow it.
        if (c.switched)
            view->Commands().SetLanguage(true);

        QtTexts shown;
        // OnMenuCommand blocks in the modal loops of the dialogs, so a 10 ms timer inspects the
        // active modal widget from inside those loops.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Keeps everything after the first line break, dropping the first line, which
                // carries the folder's name; the box is then rejected, which returns to the file
                // dialog.
                shown.missingFolder = box->text().section(QLatin1Char('\n'), 1);
                box->reject();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && shown.caption.isEmpty()) {
                shown.caption = dialog->windowTitle();
                if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
                    shown.cancel = buttons->button(QDialogButtonBox::Cancel)->text();
                // A name in a folder that does not exist, taken once this
                // watch is back: its box is watched for too.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(QStringLiteral("missing/x"));
                QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->reject();
            }
        });
        watch.start(10);
        // Returns only after the watch has rejected the file dialog.
        view->Commands().OnMenuCommand(CQMX540View::ID_SAVE_PRESET_FILE);
        watch.stop();

        QWidget* field = FindCtrl(view->OutputPage(), COutputDlg::IDC_BAND_FREQ);
        // Shift+F10 opens the field's context menu as a popup.
        QTest::keyClick(field, Qt::Key_F10, Qt::ShiftModifier);
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The text before the tab is kept, dropping the shortcut shown after it; value(0)
            // returns null instead of failing when there are no actions.
            shown.undo = menu->actions().value(0)->text().section(QLatin1Char('\t'), 0, 0);
            menu->close();
        }
        // Converted to std::string so a failing check prints both texts readably.
        EXPECT_EQ(shown.caption.toStdString(), c.expected.caption.toStdString());
        EXPECT_EQ(shown.cancel.toStdString(), c.expected.cancel.toStdString());
        EXPECT_EQ(shown.missingFolder.toStdString(), c.expected.missingFolder.toStdString());
        EXPECT_EQ(shown.undo.toStdString(), c.expected.undo.toStdString());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
}

// Only mainland China, with or without the simplified script given, yields 1; the other Chinese
// regions, other languages and the C locale all yield 0.
TEST_F(AppStartUp, OnlyTheLocaleOfMainlandChinaStartsInChinese)
{
    struct Case {
        QLocale locale;
        int chinese;
    };
    const Case cases[] = {
        {QLocale(QLocale::Chinese, QLocale::China), 1},
        {QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China), 1},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), 0},
        {QLocale(QLocale::Chinese, QLocale::HongKong), 0},
        {QLocale(QLocale::Chinese, QLocale::Singapore), 0},
        {QLocale(QLocale::English, QLocale::UnitedStates), 0},
        {QLocale(QLocale::German, QLocale::Germany), 0},
        {QLocale::c(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(CQMX540App::LanguageOfLocale(c.locale), c.chinese);
    }
}

// InitInstance's switch scan: a match for RegServer or UnregServer ends the start-up whatever its
// case, and m_bATLInited records whether it went on.
TEST_F(AppStartUp, TheRegistrationSwitchesEndTheProgramAndAnythingElseStartsIt)
{
    struct Case {
        const char* commandLine;
        bool starts;
    };
    const Case cases[] = {
        {"", true},
        {"-RegServer", false},
        {"/UnregServer", false},
        {"-regserver", false},
        {"/UNREGSERVER", false},
        {"-RegServer x", true},        // the whole rest of the line is compared
        {"RegServer", true},           // no '-' or '/'
        {"preset.qvas", true},         // a file name is ignored
        {"-x /RegServer", false},      // the scan goes on to the next separator
        {"--RegServer", false},
        {"-Reg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        CQMX540App app;
        EXPECT_EQ(app.InitATL(QString::fromLatin1(c.commandLine)), c.starts);
        EXPECT_EQ(app.m_bATLInited, c.starts);
    }
}

// FindOneOf returns the index just past the first character found from the set, or -1 when there
// is none; in "a/b-c" the slash is at 1, so the result is 2.
TEST_F(AppStartUp, TheSwitchScanFindsThePlaceAfterTheFirstSeparator)
{
    struct Case {
        const char* text;
        qsizetype after;
    };
    const Case cases[] = {
        {"", -1}, {"RegServer", -1}, {"-RegServer", 1}, {"a/b-c", 2}, {"ab-", 3}, {"//", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CQMX540App::FindOneOf(QString::fromLatin1(c.text), u"-/"), c.after);
    }
}

// FindFreeSlot scans the used flags for the lowest zero; -1 when all twelve are used is kept
// distinct from slot 0.
TEST_F(AppStartUp, AFreeLinkGroupIsTheFirstUnusedOneAndNoneWhenAllTwelveAreInUse)
{
    struct Case {
        const char* what;
        std::vector<int> used;
        int slot;
    };
    const Case cases[] = {
        {"none in use", {}, 0},
        {"group 0 in use", {0}, 1},
        {"a gap", {0, 1, 3}, 2},
        {"only the last free", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11},
        {"only group 0 free", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0},
        {"all twelve: a thirteenth never lands on group 0", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQMX540App app;
        for (int group : c.used)
            app.m_linkGroupUsed[group] = 1;
        EXPECT_EQ(app.FindFreeSlot(), c.slot);
    }
}

// The print setup works on the application's printer: the paper chosen there
// is where the next print job's dialog starts.
TEST_F(AppStartUp, ThePaperChosenInThePrintSetupIsWhereThePrintDialogStarts)
{
    CQMX540App app;
    bool chosen = false;
    // The setup dialog is answered by picking A5 in every visible combo box that offers it; chosen
    // stays false if none does, and the ASSERT below stops the test.
    shelltest::AnswerNextModal<QPageSetupDialog>([&chosen](QPageSetupDialog& setup) {
        for (QComboBox* list : setup.findChildren<QComboBox*>()) {
            const int a5 = list->findText(QStringLiteral("A5"));
            if (list->isVisible() && a5 >= 0) {
                list->setCurrentIndex(a5);
                chosen = true;
            }
        }
        setup.accept();
    });
    app.OnAppCommand(CQMX540App::ID_FILE_PRINT_SETUP);
    ASSERT_TRUE(chosen);

    // A one-cell table gives the list printer something to print.
    QTableWidget list(1, 1);
    std::optional<QPageSize::PageSizeId> started;
    // Records the page size the print dialog would open with and returns false, so no job is
    // printed.
    CPrinterJob::SetPrintDialogRunner([&](QPrinter& printer, PrintInfo&) {
        started = printer.pageLayout().pageSize().id();
        return false;
    });
    CListCtrlPrint print;
    print.m_pList = &list;
    print.OnFilePrint();
    // The optional stays empty if the dialog never opened, which fails the check as well.
    EXPECT_EQ(started, QPageSize::A5);
}

TEST_F(AppStartUp, TheResetClearsEveryLinkTableAndTheSharedObjects)
{
    // Non-default values in each of the app's link tables and in the shared globals, for the reset
    // to clear.
    theApp.m_outEdited[3] = 1;
    theApp.m_linkGroupUsed[4] = 1;
    theApp.m_linkGroupSize[4] = 2;
    theApp.m_linkGroupMask[4] = 0x30;
    theApp.m_linkPending[5] = {1, 4};
    g_perfFreq = 1000;
    g_nProductVariant = 2;

    ResetAppGlobals();

    EXPECT_EQ(theApp.m_outEdited[3], 0);
    // Group 4 counts as free again, so the used flags were cleared.
    EXPECT_EQ(theApp.FindFreeSlot(), 0);
    EXPECT_EQ(theApp.m_linkGroupSize[4], 0);
    EXPECT_EQ(theApp.m_linkGroupMask[4], 0);
    EXPECT_EQ(theApp.m_linkPending[5].pending, 0);
    EXPECT_EQ(theApp.m_linkPending[5].group, 0);
    EXPECT_EQ(g_perfFreq, 0);
    // The reset puts the product variant back to 1, not to 0.
    EXPECT_EQ(g_nProductVariant, 1);
}

// --- The program itself, as a person starts it --------------------------------------------

namespace {

// finished is true only when the program ended by itself with a normal exit within the time
// allowed.
struct ProgramRun {
    bool finished;
    int exitCode;
    QString errors;
};

// Runs the program with no display of any kind in its environment.
ProgramRun RunProgramWithoutDisplay(const QStringList& arguments)
{
    // The display variables are removed, and QT_QPA_PLATFORM with them, so a platform chosen by
    // the test environment cannot reach the program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(env);
    // RVT_PROGRAM is the program's path as defined for the test build.
    program.start(QStringLiteral(RVT_PROGRAM), arguments);
    constexpr int kPatienceMs = 30000;
    const bool finished = program.waitForFinished(kPatienceMs);
    // A program still running after 30 s is killed, and the run counts as not finished.
    if (!finished)
        program.kill();
    return {finished && program.exitStatus() == QProcess::NormalExit, program.exitCode(),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

} // namespace

// With no display, the program must exit on its own with a non-zero code and name xvfb-run and
// DISPLAY in its error output.
TEST(ProgramStart, WithoutADisplayTheProgramSaysHowToRunItAndFails)
{
    const ProgramRun run = RunProgramWithoutDisplay({});
    ASSERT_TRUE(run.finished) << "it ends by itself instead of aborting";
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("xvfb-run"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("DISPLAY"))) << run.errors.toStdString();
}

TEST(ProgramStart, TheRegistrationSwitchesEndAtOnceWithoutAWindow)
{
    for (const char* word : {"-RegServer", "/unregserver"}) {
        SCOPED_TRACE(word);
        // No display: a window could not even be tried.
        const ProgramRun run = RunProgramWithoutDisplay({QString::fromLatin1(word)});
        ASSERT_TRUE(run.finished);
        // The switches end the program with code 0 and nothing on the error output, so they are
        // handled before the display is needed.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    }
}
