// The one key walk: windows see a key innermost first and the first that
// takes it ends the walk; a key nobody takes reaches its control alone; a
// dialog's own handling moves among its tab stops and presses its default
// and cancel buttons; windows of Qt's own are left alone.
#include "KeyWalk.h"

#include "DialogSetup.h"
#include "Drawing.h"
#include "Prompt.h"
#include "WindowEnable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_seen;

// A window whose PreTranslateMessage notes the key and takes it or not.
class Window : public QWidget, public KeyPreTranslator {
public:
    Window(const char* name, bool takes, QWidget* parent = nullptr) : QWidget(parent), m_name(name), m_takes(takes) {}
    bool PreTranslateMessage(QKeyEvent*) override
    {
        g_seen.push_back(m_name);
        return m_takes;
    }

protected:
    void keyPressEvent(QKeyEvent*) override { g_seen.push_back(m_name + " got it"); }

private:
    std::string m_name;
    bool m_takes;
};

class Edit : public QLineEdit, public DialogCodeControl {
public:
    using QLineEdit::QLineEdit;
    bool takesTab = false;
    bool WantsDialogKey(const QKeyEvent* key) const override { return takesTab && IsTabKey(key); }

protected:
    // As the grid's editors: Tab is a key of its own here, not Qt's focus move.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* key) override
    {
        g_seen.push_back("edit got it");
        // Not used up: Qt would hand it on to the parents.
        key->ignore();
    }
};

class KeyWalk : public ::testing::Test {
protected:
    void SetUp() override { g_seen.clear(); }

    static void Show(QWidget& top, QWidget* focus)
    {
        top.show();
        top.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());
    }
};

TEST_F(KeyWalk, WindowsSeeTheKeyInnermostFirstAndTheFirstThatTakesItEndsTheWalk)
{
    // Each case: which of the two windows takes the key, what happens in order.
    const struct {
        bool innerTakes;
        bool outerTakes;
        std::vector<std::string> seen;
    } cases[] = {
        {true, false, {"inner"}},
        {false, true, {"inner", "outer"}},
        // Nobody takes it: the control alone gets it, no parent after it.
        {false, false, {"inner", "outer", "edit got it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seen.size() * 10 + c.innerTakes);
        Window outer("outer", c.outerTakes);
        auto* inner = new Window("inner", c.innerTakes, &outer);
        auto* edit = new Edit(inner);
        Show(outer, edit);
        g_seen.clear();
        QTest::keyClick(edit, Qt::Key_A);
        EXPECT_EQ(g_seen, c.seen);
    }
}

TEST_F(KeyWalk, ATabNobodyTakesMovesNoFocusButReachesAControlThatTakesTab)
{
    Window outer("outer", false);
    auto* first = new QLineEdit(&outer);
    auto* second = new QLineEdit(&outer);
    Show(outer, first);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());

    auto* taker = new Edit(&outer);
    taker->takesTab = true;
    taker->show();
    taker->setFocus();
    g_seen.clear();
    QTest::keyClick(taker, Qt::Key_Tab);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"outer", "edit got it"}));
    EXPECT_TRUE(taker->hasFocus());
    EXPECT_FALSE(second->hasFocus());
}

// A template dialog without a PreTranslateMessage of its own: an edit, a
// disabled and a hidden edit, two radio buttons of one group, OK (1) and
// Cancel (2), and an inner panel with two buttons of its own.
class DialogKeys : public KeyWalk {
protected:
    void SetUp() override
    {
        KeyWalk::SetUp();
        SetUpDialog(&dialog, {8, 200, 120});
        edit = new QLineEdit(&dialog);
        auto* disabled = new QLineEdit(&dialog);
        disabled->setEnabled(false);
        auto* hidden = new QLineEdit(&dialog);
        hidden->hide();
        left = new QRadioButton(&dialog);
        right = new QRadioButton(&dialog);
        left->setChecked(true);
        ok = new QPushButton(&dialog);
        SetCtrlId(ok, IDOK);
        cancel = new QPushButton(&dialog);
        SetCtrlId(cancel, IDCANCEL);
        for (QPushButton* b : {ok, cancel})
            QObject::connect(b, &QPushButton::clicked, [b] { g_seen.push_back(CtrlId(b) == IDOK ? "ok" : "cancel"); });
        Show(dialog, edit);
    }

public:
    QDialog dialog;
    QLineEdit* edit = nullptr;
    QRadioButton* left = nullptr;
    QRadioButton* right = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(DialogKeys, TabWalksTheTabStopsAndARadioGroupIsOneStop)
{
    const std::vector<QWidget*> forward = {left, ok, cancel, edit};
    for (QWidget* next : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), cancel);
}

TEST_F(DialogKeys, EnterPressesTheDefaultOrTheFocusedPushButtonAndEscapePressesCancel)
{
    // Each case: the focus, the key, what is pressed.
    const struct {
        std::function<QWidget*(DialogKeys&)> focus;
        Qt::Key key;
        const char* pressed;
    } cases[] = {
        {[](DialogKeys& t) { return t.edit; }, Qt::Key_Return, "ok"},
        {[](DialogKeys& t) { return t.edit; }, Qt::Key_Enter, "ok"},
        {[](DialogKeys& t) { return t.cancel; }, Qt::Key_Return, "cancel"},
        {[](DialogKeys& t) { return t.edit; }, Qt::Key_Escape, "cancel"},
    };
    for (const auto& c : cases) {
        g_seen.clear();
        QWidget* focus = c.focus(*this);
        focus->setFocus();
        QTest::keyClick(focus, c.key);
        EXPECT_EQ(g_seen, std::vector<std::string>{c.pressed}) << c.key;
        EXPECT_TRUE(dialog.isVisible());
    }
    // No Cancel button: Escape rejects the dialog.
    delete cancel;
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// A template dialog in the order of its rows: an edit, two push buttons,
// two radio buttons, a static, a push button and a disabled one. With its
// marks the radio buttons and the static start groups: {edit, p1, p2},
// {r1, r2}, {static, p3, p4}; without them the whole dialog is one group.
TEST_F(KeyWalk, ArrowsOnAButtonMoveWithinItsTemplateGroupAndOtherControlsKeepThem)
{
    enum Row { Edit, P1, P2, R1, R2, Static, P3, P4 };
    // Each case: with the marks or not, the focus, the key, where the focus
    // ends, the radio button checked after (r2 before).
    const struct {
        bool marks;
        Row from;
        Qt::Key key;
        Row to;
        Row checked;
    } cases[] = {
        {false, P1, Qt::Key_Down, P2, R2},      {false, P2, Qt::Key_Right, R1, R1},
        {false, R2, Qt::Key_Down, P3, R2},      {false, P3, Qt::Key_Down, Edit, R2},
        {false, P1, Qt::Key_Up, Edit, R2},      {false, Edit, Qt::Key_Up, Edit, R2},
        {false, R1, Qt::Key_Left, P2, R2},      {false, Edit, Qt::Key_Down, Edit, R2},
        {true, P2, Qt::Key_Right, Edit, R2},    {true, P1, Qt::Key_Left, Edit, R2},
        {true, Edit, Qt::Key_Down, Edit, R2},   {true, R2, Qt::Key_Down, R1, R1},
        {true, R2, Qt::Key_Up, R1, R1},         {true, P3, Qt::Key_Down, P3, R2},
        {true, P3, Qt::Key_Up, P3, R2},
    };
    for (const bool marks : {false, true}) {
        QDialog dialog;
        SetUpDialog(&dialog, {8, 200, 120});
        auto* edit = new QLineEdit(QStringLiteral("12"), &dialog);
        std::vector<QWidget*> rows = {edit, new QPushButton(&dialog), new QPushButton(&dialog),
                                      new QRadioButton(&dialog), new QRadioButton(&dialog), new QLabel(&dialog),
                                      new QPushButton(&dialog), new QPushButton(&dialog)};
        rows[P4]->setEnabled(false);
        if (marks)
            for (const Row r : {R1, Static})
                MarkGroupStart(rows[r]);
        Show(dialog, rows[P1]);
        for (const auto& c : cases) {
            if (c.marks != marks)
                continue;
            SCOPED_TRACE(testing::Message() << "marks " << marks << " from " << c.from << " key " << c.key);
            static_cast<QRadioButton*>(rows[R2])->setChecked(true);
            edit->deselect();
            rows[c.from]->setFocus();
            QTest::keyClick(rows[c.from], c.key);
            EXPECT_EQ(QApplication::focusWidget(), rows[c.to]);
            EXPECT_TRUE(static_cast<QRadioButton*>(rows[c.checked])->isChecked());
            // An edit the arrows reach has its text selected, as after a Tab.
            if (c.to == Edit && c.from != Edit) {
                EXPECT_EQ(edit->selectedText(), edit->text());
            }
        }
    }
}

TEST_F(KeyWalk, AWindowThatSkipsTheDialogsHandlingLeavesArrowsOnAButtonAlone)
{
    Window outer("outer", false);
    auto* first = new QPushButton(&outer);
    new QPushButton(&outer);
    Show(outer, first);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
        QTest::keyClick(first, key);
        EXPECT_TRUE(first->hasFocus()) << key;
    }
}

TEST_F(KeyWalk, EnterInADialogWithNoDefaultOfItsOwnAcceptsIt)
{
    // Qt makes the first push button the default when the dialog shows; the
    // dialog's own handling sends control 1's command, which ends it.
    QDialog dialog;
    SetUpDialog(&dialog, {8, 200, 120});
    auto* edit = new QLineEdit(&dialog);
    auto* clear = new QPushButton(&dialog);
    SetCtrlId(clear, 1001);
    int cleared = 0;
    QObject::connect(clear, &QPushButton::clicked, [&cleared] { ++cleared; });
    Show(dialog, edit);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(cleared, 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(KeyWalk, AChildDialogWalksItsOwnTabStopsOnly)
{
    QDialog top;
    SetUpDialog(&top, {8, 200, 120});
    auto* before = new QPushButton(&top);
    auto* panel = new QWidget(&top);
    MarkDialogWindow(panel);
    auto* a = new QPushButton(panel);
    auto* b = new QPushButton(panel);
    auto* after = new QPushButton(&top);
    Show(top, a);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_FALSE(before->hasFocus() || after->hasFocus());
}

// A panel disabled as a window keeps its controls enabled, but they are no
// tab stops and take no keys until the panel is enabled again.
TEST_F(KeyWalk, TabPassesOverTheControlsOfAWindowDisabledAsAWindow)
{
    QDialog top;
    SetUpDialog(&top, {8, 200, 120});
    auto* before = new QPushButton(&top);
    auto* panel = new QWidget(&top);
    auto* inside = new QPushButton(panel);
    auto* after = new QPushButton(&top);
    Show(top, before);
    EnableWindow(panel, false);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_TRUE(inside->isEnabled());

    EnableWindow(panel, true);
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(inside->hasFocus());
}

TEST_F(KeyWalk, QtsOwnWindowsKeepQtsOwnKeys)
{
    QDialog plain;
    auto* first = new QLineEdit(&plain);
    auto* second = new QLineEdit(&plain);
    Show(plain, first);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_FALSE(plain.isVisible());
}

} // namespace
