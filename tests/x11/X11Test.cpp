// What the X window system adds to the program's windows, on an X server
// with no window manager: the primary selection, middle clicks and which
// window is active.
#include "app/ViewTestSupport.h"

#include "DialogSetup.h"
#include "LockDataDlg.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "OutputDlg.h"
#include "ReMap_Dlg.h"
#include "SaveDlg.h"
#include "ViewCommands.h"
#include "app/ShellTestSupport.h"
#include "x11/X11TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using namespace x11test;

// The edits under test: line edits and the data log's text window.
QString FirstLine(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return line->text();
    return static_cast<QPlainTextEdit*>(edit)->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString SelectedText(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return line->selectedText();
    // A text window ends a selected line with a paragraph separator.
    return static_cast<QPlainTextEdit*>(edit)->textCursor().selectedText().trimmed();
}

// The caret at the start, nothing selected; or everything selected, as the
// program selects (nothing goes onto the primary selection).
void Deselect(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setCursorPosition(0);
    else
        static_cast<QPlainTextEdit*>(edit)->moveCursor(QTextCursor::Start);
}
void SelectAll(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    else
        static_cast<QPlainTextEdit*>(edit)->selectAll();
}

// What a person does in an edit that selects text or copies it, with the
// mouse or the keys, and what it leaves selected of the edit's first line
// (null: what the kind of edit gives). The edit starts without the focus.
struct Gesture {
    const char* name;
    std::function<void(QWidget* edit)> act;
    std::function<QString(const QString& line)> selected;
};

const Gesture kSelectingGestures[] = {
    {"a click",
     [](QWidget* e) {
         QTest::mouseClick(e->window()->windowHandle(), Qt::LeftButton, {}, InWindow(e, e->rect().center()));
     },
     nullptr},
    {"a double click",
     [](QWidget* e) { QTest::mouseDClick(e->window()->windowHandle(), Qt::LeftButton, {}, InWindow(e, QPoint(8, 8))); },
     [](const QString& line) { return line.section(QLatin1Char(' '), 0, 0); }},
    {"a triple click",
     [](QWidget* e) {
         QWindow* window = e->window()->windowHandle();
         QTest::mouseDClick(window, Qt::LeftButton, {}, InWindow(e, QPoint(8, 8)));
         QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(e, QPoint(8, 8)));
     },
     [](const QString& line) { return line; }},
    {"a drag",
     [](QWidget* e) {
         QWindow* window = e->window()->windowHandle();
         QTest::mousePress(window, Qt::LeftButton, {}, InWindow(e, QPoint(3, 8)));
         QTest::mouseMove(window, InWindow(e, QPoint(e->width() - 3, 8)));
         QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(e, QPoint(e->width() - 3, 8)));
     },
     [](const QString& line) { return line; }},
    {"Shift+Home",
     [](QWidget* e) {
         e->setFocus();
         Key(e, Qt::Key_End);
         Key(e, Qt::Key_Home, Qt::ShiftModifier);
     },
     [](const QString& line) { return line; }},
    {"Shift+Left",
     [](QWidget* e) {
         e->setFocus();
         Key(e, Qt::Key_End);
         Key(e, Qt::Key_Left, Qt::ShiftModifier);
     },
     [](const QString& line) { return line.right(1); }},
    {"Ctrl+A",
     [](QWidget* e) {
         e->setFocus();
         Key(e, Qt::Key_End);
         Key(e, Qt::Key_A, Qt::ControlModifier);
     },
     [](const QString& line) { return line; }},
    {"Ctrl+C",
     [](QWidget* e) {
         e->setFocus();
         SelectAll(e);
         Key(e, Qt::Key_C, Qt::ControlModifier);
     },
     [](const QString& line) { return line; }},
    // A line edit's undo selects again what the typing replaced.
    {"Ctrl+Z",
     [](QWidget* e) {
         e->setFocus();
         SelectAll(e);
         Key(e, Qt::Key_1);
         Key(e, Qt::Key_Z, Qt::ControlModifier);
     },
     nullptr},
};

// Each gesture in the edit, with another program owning the primary
// selection: it still owns it afterwards, and the edit shows what the
// gesture selects. away takes the focus off the edit.
void EveryGestureLeavesTheSelection(QWidget* edit, QWidget* away)
{
    EachLeavesTheSelection<Gesture>(kSelectingGestures, [edit, away](const Gesture& g) {
        away->setFocus();
        Deselect(edit);
        QCoreApplication::processEvents();
        g.act(edit);
        QCoreApplication::processEvents();
        if (g.selected) {
            EXPECT_EQ(SelectedText(edit).toStdString(), g.selected(FirstLine(edit)).toStdString());
        }
    });
    // Ctrl+C still copied to the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), FirstLine(edit));
}

// The view in a main window of its own, connected to the device emulator.
class X11 : public ViewOnX11 {
protected:
    QWidget* PageCtrl(int id) const { return FindCtrl(view->OutputPage(), id); }
    // A click where the window system puts it: in the frame, at the control's middle.
    void Click(QWidget* control, Qt::MouseButton button)
    {
        QTest::mouseClick(frame.windowHandle(), button, {}, control->mapTo(&frame, control->rect().center()));
        QCoreApplication::processEvents();
    }
};

// Another program's selection and a middle click on a numeric field: the
// field's text stays, and the device gets nothing.
TEST_F(X11, AMiddleClickOnAFieldPastesNothingAndSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartView(StartLink::Tcp));
    ShowInFrame(frame);
    ASSERT_TRUE(WaitForExposed(&frame));
    auto* band2 = PageCtrl(COutputDlg::IDC_BAND_FREQ + 1);
    auto* band5 = static_cast<QLineEdit*>(PageCtrl(COutputDlg::IDC_BAND_FREQ + 4));
    Click(band2, Qt::LeftButton);
    const QString shown = band5->text();

    SelectionOwner owner(QStringLiteral("10123"));
    ASSERT_TRUE(owner.Started());
    ASSERT_TRUE(viewtest::WaitFor(
        [] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == QStringLiteral("10123"); }));
    sim.ClearReceived();

    Click(band5, Qt::MiddleButton);
    EXPECT_EQ(band5->text(), shown);
    // The next left click and Escape commit what the field shows: the value it had.
    Click(band5, Qt::LeftButton);
    QTest::keyClick(band5, Qt::Key_Escape);
    EXPECT_TRUE(WaitForQuiet());
    EXPECT_EQ(band5->text(), shown);
    // The link's own polls go on; nothing is written.
    for (const devsim::Frame& frame : sim.ReceivedFrames())
        EXPECT_NE(frame.command, devsim::kWrite) << "block " << int(frame.block) << " item " << int(frame.item);
}

// Text selected in an edit of the program is not offered to other programs
// as the primary selection.
TEST_F(X11, TheProgramHoldsNoPrimarySelection)
{
    ASSERT_NO_FATAL_FAILURE(StartView());
    ShowInFrame(frame);
    ASSERT_TRUE(WaitForExposed(&frame));
    auto* band1 = static_cast<QLineEdit*>(PageCtrl(COutputDlg::IDC_BAND_FREQ));
    Click(band1, Qt::LeftButton);
    QTest::keyClick(band1, Qt::Key_End);
    QTest::keyClick(band1, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(band1, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_FALSE(band1->selectedText().isEmpty());
    // An edit takes the selection as it selects, or never.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QGuiApplication::clipboard()->ownsSelection());
}

// No edit takes the primary selection from another program: not a field
// of the view, not the name dialog's edit, not the data log, not the name
// field of Qt's file dialog, whatever selects text in them.
TEST_F(X11, NoEditTakesThePrimarySelectionFromAnotherProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartView(StartLink::None, On::Document));
    ShowInFrame(frame);
    ASSERT_TRUE(WaitForExposed(&frame));
    {
        SCOPED_TRACE("a band's frequency field");
        EveryGestureLeavesTheSelection(PageCtrl(COutputDlg::IDC_BAND_FREQ + 2), PageCtrl(COutputDlg::IDC_BAND_FREQ));
    }
    {
        SCOPED_TRACE("the name dialog");
        CSaveDlg name;
        name.show();
        ASSERT_TRUE(WaitForExposed(&name));
        auto* edit = static_cast<QLineEdit*>(FindCtrl(&name, CSaveDlg::IDC_NAME));
        edit->setText(QStringLiteral("Club 7"));
        EveryGestureLeavesTheSelection(edit, FindCtrl(&name, CSaveDlg::IDC_OK));
    }
    {
        SCOPED_TRACE("the data log");
        CLockDataDlg* log = g_pLockDataDlg;
        log->AppendSent(QStringLiteral("AA 55 01 02 03"), 0, 1);
        log->show();
        ASSERT_TRUE(WaitForExposed(log));
        EveryGestureLeavesTheSelection(log->SentEdit(), log->ReceivedEdit());
        log->hide();
    }
    SCOPED_TRACE("the file dialog");
    shelltest::AnswerNextModal([](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(WaitForExposed(&dialog));
        name->setText(QStringLiteral("preset one.qvas"));
        EveryGestureLeavesTheSelection(name, dialog.findChild<QWidget*>(QStringLiteral("listView")));
        dialog.reject();
    });
    // A load asks for its file only while a device listens.
    viewtest::PretendConnected(*view);
    view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_PRESET_FILE);
}

// The text of a Qt message box (as a file dialog asks whether to replace a
// file) takes no part either: a double click or a drag on it.
TEST_F(X11, AQtMessageBoxGivesNoTextToThePrimarySelection)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Save As"),
                    QStringLiteral("preset.qvas already exists.\nDo you want to replace it?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.show();
    ASSERT_TRUE(WaitForExposed(&box));
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    SelectionOwner owner(QStringLiteral("10123"));
    ASSERT_TRUE(owner.Started());
    ASSERT_TRUE(viewtest::WaitFor([] { return SelectionHolds(QStringLiteral("10123")); }));
    QWindow* window = box.windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, InWindow(text, QPoint(6, 6)));
    QTest::mousePress(window, Qt::LeftButton, {}, InWindow(text, QPoint(2, 6)));
    QTest::mouseMove(window, InWindow(text, QPoint(text->width() - 2, 6)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(text, QPoint(text->width() - 2, 6)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(SelectionHolds(QStringLiteral("10123")));
}

// A middle click into the name field of Qt's file dialog inserts nothing,
// as in every edit of the program.
TEST_F(X11, AMiddleClickInAFileDialogsNameFieldPastesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartView(StartLink::None, On::Document));
    ShowInFrame(frame);
    ASSERT_TRUE(WaitForExposed(&frame));
    SelectionOwner owner(QStringLiteral("10123"));
    ASSERT_TRUE(owner.Started());
    ASSERT_TRUE(viewtest::WaitFor([] { return SelectionHolds(QStringLiteral("10123")); }));
    QString shown;
    shelltest::AnswerNextModal([&shown](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(WaitForExposed(&dialog));
        name->setText(QStringLiteral("preset"));
        QTest::mouseClick(dialog.windowHandle(), Qt::MiddleButton, {}, InWindow(name, name->rect().center()));
        QCoreApplication::processEvents();
        shown = name->text();
        dialog.reject();
    });
    viewtest::PretendConnected(*view);
    view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_PRESET_FILE);
    EXPECT_EQ(shown, QStringLiteral("preset"));
}

// With no window manager to do it, the main window is active once shown,
// and again after a dialog made for it has ended.
TEST_F(X11, TheMainWindowIsActiveOnceShownAndAgainAfterADialog)
{
    ASSERT_NO_FATAL_FAILURE(StartView());
    ShowInFrame(frame);
    ASSERT_TRUE(WaitForFocus(&frame));

    shelltest::AnswerNextModal([](QDialog& dialog) {
        EXPECT_TRUE(WaitForFocus(&dialog));
        dialog.reject();
    });
    view->OutputPage()->ResetOutputMap();
    EXPECT_TRUE(WaitForFocus(&frame));
}

// A dialog that closes as soon as its boxes are done, as the update dialog's
// Quit does after Yes and its self-closing failure box: the box's end asks for
// the dialog to be active again, and the dialog is gone before that arrives.
// The main window is active all the same, and the next key reaches the view:
// Tab goes to band 1.
TEST_F(X11, TheMainWindowIsActiveAgainWhenADialogClosesRightAfterItsBoxes)
{
    ASSERT_NO_FATAL_FAILURE(StartView());
    ShowInFrame(frame);
    ASSERT_TRUE(WaitForFocus(&frame));
    SetMessageBoxRunner([](CMessageBoxDlg& box) { box.DoModal(); });

    QDialog dialog(&frame);
    SetUpDialog(&dialog, {8, 120, 40});
    auto* quit = new QPushButton(QStringLiteral("Quit"), &dialog);
    QObject::connect(quit, &QPushButton::clicked, &dialog, [&dialog] {
        if (AfxMessageBox(QStringLiteral("Update is not completed, quit?"), MB_YESNO, -4) != IDYES)
            return;
        AfxMessageBox(QStringLiteral("The firmware update failed!"), MB_OK, 300);
        dialog.done(QDialog::Rejected);
    });
    // The question answered with Enter on its YES once it has the focus, as
    // a person would.
    auto* answerQuestion = new QTimer(&dialog);
    QObject::connect(answerQuestion, &QTimer::timeout, [answerQuestion] {
        if (auto* box = dynamic_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()); box && HasFocus(box)) {
            answerQuestion->stop();
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        }
    });
    shelltest::AnswerNextModal([&](QDialog& shown) {
        ASSERT_TRUE(WaitForFocus(&shown));
        answerQuestion->start(5);
        QTest::mouseClick(shown.windowHandle(), Qt::LeftButton, {}, quit->geometry().center());
    });
    dialog.exec();

    EXPECT_TRUE(WaitForFocus(&frame));
    QTest::keyClick(frame.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), PageCtrl(COutputDlg::IDC_BAND_FREQ));
}

} // namespace
