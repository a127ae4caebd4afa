// The mouse buttons as the framework sent them: a press focuses only the
// kinds of window that take the focus on their own left press; the second
// press of a double click reaches each kind as the framework delivers it;
// the windows on the way out see a press first, innermost first; windows of
// Qt's own keep Qt's behaviour.
#include "MouseButtons.h"

#include "Drawing.h"
#include "WindowEvent.h"
#include "controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <vector>

namespace {

constexpr int kControlId = 1200;

// A window of the program's own that notes what reaches it: presses, double
// clicks and the notices of its children.
class Recorder : public QWidget {
public:
    explicit Recorder(QWidget* parent = nullptr) : QWidget(parent) {}

    int presses = 0;
    int doubleClicks = 0;
    std::vector<unsigned> notices;   // notification codes of WM_COMMAND, from kControlId

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        ++presses;
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        ++doubleClicks;
        e->accept();
    }
    void customEvent(QEvent* e) override
    {
        if (e->type() != WindowEvent::EventType())
            return;
        const auto* message = static_cast<WindowEvent*>(e);
        if (message->Message() == WM_COMMAND && LowWord(message->WParam()) == kControlId)
            notices.push_back(HighWord(message->WParam()));
    }
};

// A button that draws itself, as the program's skinned buttons do.
class DrawnButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::gray); }
};

// The page the controls stand on, inside a dialog of the program's own, with
// an edit that holds the focus before each press.
class MouseButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.resize(400, 300);
        page = new Recorder(&dialog);
        page->setGeometry(0, 0, 400, 300);
        home = new QLineEdit(page);
        home->setGeometry(300, 10, 80, 20);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    template <class Control>
    Control* Place(Control* control)
    {
        control->setParent(page);
        control->setGeometry(10, 10, 120, 60);
        SetCtrlId(control, kControlId);
        control->show();
        return control;
    }

    QDialog dialog;
    Recorder* page = nullptr;
    QLineEdit* home = nullptr;
};

TEST_F(MouseButtons, APressFocusesOnlyTheKindsThatTakeTheFocusAndOnlyForTheLeftButton)
{
    auto* table = new QTableWidget(3, 2);
    struct Case {
        const char* name;
        QWidget* control;
        QWidget* pressed;   // where the mouse lands
        bool focusedByLeft;
    };
    QWidget* button = Place(new QPushButton(QStringLiteral("OK")));
    QWidget* check = Place(new QCheckBox(QStringLiteral("check")));
    QWidget* radio = Place(new QRadioButton(QStringLiteral("radio")));
    QWidget* drawn = Place(new DrawnButton);
    QWidget* edit = Place(new QLineEdit);
    Place(table);
    QWidget* label = Place(new QLabel(QStringLiteral("label")));
    auto* own = Place(new Recorder);
    // A part of Qt's own control: the list's corner button.
    auto* corner = table->findChild<QAbstractButton*>();
    ASSERT_TRUE(corner);
    const Case cases[] = {
        {"push button", button, button, true},     {"check box", check, check, true},
        {"radio button", radio, radio, true},      {"owner-drawn button", drawn, drawn, true},
        {"edit", edit, edit, true},                {"list view", table, table->viewport(), true},
        {"static", label, label, false},           {"window of its own class", own, own, false},
        {"the list's corner button", table, corner, false},
    };
    for (const Case& c : cases) {
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != home)
                w->setVisible(w == c.control);
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            const bool focused = b == Qt::LeftButton && c.focusedByLeft;
            EXPECT_EQ(FocusAfterPress(home, c.pressed, b, QPoint(5, 5)), focused ? c.control : home)
                << c.name << " button " << b;
            // Qt's click focus would focus on any button; none is left.
            EXPECT_FALSE(c.control->focusPolicy() & Qt::ClickFocus) << c.name;
        }
    }
}

TEST_F(MouseButtons, TheSecondPressOfADoubleClickReachesEachKindAsTheFrameworkDeliversIt)
{
    struct Case {
        const char* name;
        QWidget* control;
        int clicks;                    // clicked signals of a button
        int presses;                   // presses the control itself saw
        int doubleClicks;              // its double-click handler's calls
        std::vector<unsigned> notices; // what its parent heard
        int pagePresses;
        int pageDoubleClicks;
    };
    auto clicks = std::make_shared<int>(0);
    auto button = [&](QAbstractButton* b) {
        QObject::connect(b, &QAbstractButton::clicked, [clicks] { ++*clicks; });
        return Place(b);
    };
    auto* radio = new QRadioButton(QStringLiteral("radio"));
    auto* handles = new Recorder;
    SetMouseKind(handles, MouseKind::HandlesDoubleClick);
    auto* window = new Recorder;
    auto* notifying = new Recorder;
    SetMouseKind(notifying, MouseKind::NotifyingStatic);
    auto* single = new Recorder;
    SetMouseKind(single, MouseKind::SingleClickWindow);
    // The page hears of a double click on a static under it.
    SetMouseKind(page, MouseKind::HandlesDoubleClick);
    const Case cases[] = {
        {"push button: clicked again", button(new QPushButton(QStringLiteral("OK"))), 2, 0, 0, {}, 0, 0},
        {"check box: toggled twice", button(new QCheckBox(QStringLiteral("check"))), 2, 0, 0, {}, 0, 0},
        {"radio button: a notice", button(radio), 1, 0, 0, {BN_DOUBLECLICKED}, 0, 0},
        {"owner-drawn button: a notice", button(new DrawnButton), 1, 0, 0, {BN_DOUBLECLICKED}, 0, 0},
        {"its own handler", Place(handles), 0, 1, 1, {}, 0, 0},
        {"a window without a handler: nothing", Place(window), 0, 1, 0, {}, 0, 0},
        {"notifying static: a notice", Place(notifying), 0, 1, 0, {STN_DBLCLK}, 0, 0},
        {"class without double clicks: a second press", Place(single), 0, 2, 0, {}, 0, 0},
        {"static: on to the window beneath", Place(new QLabel(QStringLiteral("label"))), 0, 0, 0, {}, 1, 1},
    };
    for (const Case& c : cases) {
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != home)
                w->setVisible(w == c.control);
        *clicks = 0;
        page->presses = page->doubleClicks = 0;
        page->notices.clear();
        auto* recorder = dynamic_cast<Recorder*>(c.control);
        // Near the left edge: on a check box's or a radio button's mark.
        DoubleClick(c.control, QPoint(8, c.control->height() / 2));
        QCoreApplication::sendPostedEvents(page, WindowEvent::EventType());
        EXPECT_EQ(*clicks, c.clicks) << c.name;
        if (recorder) {
            EXPECT_EQ(recorder->presses, c.presses) << c.name;
            EXPECT_EQ(recorder->doubleClicks, c.doubleClicks) << c.name;
        }
        EXPECT_EQ(page->notices, c.notices) << c.name;
        EXPECT_EQ(page->presses, c.pagePresses) << c.name;
        EXPECT_EQ(page->doubleClicks, c.pageDoubleClicks) << c.name;
    }
    // A radio button is not checked off by its double click.
    EXPECT_TRUE(radio->isChecked());
}

TEST_F(MouseButtons, AnEditsDoubleClickIsItsOwnAndSelectsAWord)
{
    auto* edit = Place(new QLineEdit(QStringLiteral("one two")));
    home->setFocus();
    const QPoint onFirstWord(4, edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, {}, onFirstWord);
    QTest::mouseDClick(edit, Qt::LeftButton, {}, onFirstWord);
    QTest::mouseRelease(edit, Qt::LeftButton, {}, onFirstWord);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("one"));
}

// A window whose PreTranslateMessage notes the mouse message and takes it or not.
std::vector<std::string> g_seen;

class Translator : public Recorder, public MousePreTranslator {
public:
    Translator(const char* name, bool takes, QWidget* parent = nullptr)
        : Recorder(parent), m_name(name), m_takes(takes)
    {
    }
    bool PreTranslateMouse(QWidget*, QMouseEvent* e) override
    {
        g_seen.push_back(m_name + (e->type() == QEvent::MouseButtonDblClick ? " double" : " press"));
        return m_takes;
    }

private:
    std::string m_name;
    bool m_takes;
};

TEST_F(MouseButtons, TheWindowsOnTheWayOutSeeAPressFirstInnermostFirstAndOnce)
{
    auto* outer = Place(new Translator("outer", false));
    outer->setGeometry(0, 0, 200, 200);
    auto* inner = new Translator("inner", false, outer);
    inner->setGeometry(0, 0, 150, 150);
    auto* target = new QPushButton(QStringLiteral("OK"), inner);
    target->setGeometry(10, 10, 60, 30);
    auto* label = new QLabel(QStringLiteral("label"), inner);
    label->setGeometry(10, 60, 60, 30);
    outer->show();
    inner->show();

    g_seen.clear();
    QTest::mousePress(target, Qt::LeftButton);
    QTest::mouseRelease(target, Qt::LeftButton);
    QTest::mouseDClick(target, Qt::LeftButton);
    QTest::mouseRelease(target, Qt::LeftButton);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"inner press", "outer press", "inner double", "outer double"}));

    // A press a static leaves goes on to the window beneath; it was looked at once.
    g_seen.clear();
    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"inner press", "outer press"}));
    EXPECT_EQ(inner->presses, 1);

    // A window that takes it ends it there: nothing else sees it, no focus moves.
    auto* taker = new Translator("taker", true, inner);
    target->setParent(taker);
    taker->setGeometry(0, 0, 150, 150);
    taker->show();
    target->show();
    home->setFocus();
    g_seen.clear();
    bool clicked = false;
    QObject::connect(target, &QPushButton::clicked, [&] { clicked = true; });
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"taker press"}));
    EXPECT_TRUE(home->hasFocus());
    EXPECT_FALSE(clicked);
}

TEST_F(MouseButtons, ADisabledControlTakesNoFocus)
{
    auto* button = Place(new QPushButton(QStringLiteral("OK")));
    button->setEnabled(false);
    home->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(home->hasFocus());
}

TEST_F(MouseButtons, QtsOwnWindowsKeepQtsBehaviour)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Qt"), QStringLiteral("text"), QMessageBox::Ok, &dialog);
    box.show();
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ASSERT_TRUE(ok);
    // Qt's click focus stays: Qt focuses its own button on any button's press.
    EXPECT_TRUE(ok->focusPolicy() & Qt::ClickFocus);
}

} // namespace
