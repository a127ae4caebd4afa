/*
 * Tests a hidden host widget that shows message boxes, and the auto-closing box it runs, against
 * real modal dialogs. The fixture can install a message-box runner that records each
 * CMessageBoxDlg's caption, text and result into an Ended record. Before the box runs modally, the
 * runner starts a single-shot guard that rejects the box after five seconds. TearDown removes the
 * runner and resets program state, so later tests run boxes their normal way. The tests cover
 * creation through the constructor or CreateOnce, the timing of ShowAutoClose, and PressEnter
 * accepting the active box with its default answer.
 */
#include "Drawing.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "Prompt.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The window title the created box must carry; the creation test compares windowTitle() against
// it.
constexpr const char* kWindowName = "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}";

// What a box run for real showed and how it ended.
struct Ended {
    // Count of boxes the runner saw; it stays 0 if the code under test never routes a box through
    // the runner.
    int boxes = 0;
    QString text;
    QString caption;
    int answer = 0;
    // Set from QDialog::Accepted; the guard's reject() never produces that, so a box that timed
    // out leaves it false.
    bool byOkPath = false;
};

class MsgBoxTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The runner's lambda captures this, so it is removed before the fixture is destroyed and
        // before the program state is reset.
        SetMessageBoxRunner(nullptr);
        ResetAllProgramState();
    }

    // Runs every box modally, as the program does; a box still open after
    // the guard is cancelled, so a box that never closes fails the test
    // instead of hanging it.
    void RunBoxesForReal()
    {
        SetMessageBoxRunner([this](CMessageBoxDlg& box) {
            ++ended.boxes;
            ended.caption = box.windowTitle();
            // The cast assumes the IDC_TEXT control is a QLabel; caption and text are read as they
            // stand when the box opens, before DoModal.
            ended.text = static_cast<QLabel*>(FindCtrl(&box, CMessageBoxDlg::IDC_TEXT))->text();
            // The guard fires only from the event loop that DoModal spins, so kGuardMs bounds how
            // long a box that never closes can hold the test.
            QTimer::singleShot(kGuardMs, &box, [&box] { box.reject(); });
            box.DoModal();
            // Result() is the box's own answer code, such as IDOK or IDYES, kept apart from
            // QDialog::result() read on the next line.
            ended.answer = box.Result();
            ended.byOkPath = box.result() == QDialog::Accepted;
        });
    }

    // Must exceed the auto-close delay, so that a working box closes itself well before the guard
    // would cancel it.
    static constexpr int kGuardMs = 5000;
    Ended ended;
};

} // namespace

// Each case builds the box one way and then calls CreateOnce with a different parent; the checks
// show the first parent stays, so a repeated creation is a no-op.
TEST_F(MsgBoxTest, CreatesOneHiddenEmptyChildOfItsParent)
{
    const struct {
        const char* name;
        std::function<void(CMsgBox&, QWidget&)> create;   // empty: the constructor made it
        bool byConstructor;
    } cases[] = {
        {"CreateOnce", [](CMsgBox& box, QWidget& parent) { box.CreateOnce(&parent); }, false},
        {"constructor", nullptr, true},
    };
    for (const auto& c : cases) {
        QWidget parent;
        QWidget other;
        // The constructor case is created on construction; the other case starts uncreated and is
        // created through c.create.
        std::unique_ptr<CMsgBox> box = c.byConstructor ? std::make_unique<CMsgBox>(&parent) : std::make_unique<CMsgBox>();
        if (c.create) {
            EXPECT_FALSE(box->IsCreated()) << c.name;
            c.create(*box, parent);
        }
        box->CreateOnce(&other);   // a second creation changes nothing
        // Showing the parent would also show a visible child, so isVisible() being false below
        // proves the box is kept hidden.
        parent.show();

        EXPECT_TRUE(box->IsCreated()) << c.name;
        EXPECT_EQ(box->parentWidget(), &parent) << c.name;
        EXPECT_EQ(FindCtrl(&parent, CMsgBox::IDC_MSGBOX), box.get()) << c.name;
        EXPECT_FALSE(box->isVisible()) << c.name;
        EXPECT_TRUE(box->size().isEmpty()) << c.name;
        EXPECT_EQ(box->windowTitle(), QString::fromLatin1(kWindowName)) << c.name;
        EXPECT_STREQ(box->metaObject()->className(), "CMsgBox") << c.name;
        box.reset();
    }
}

// ShowAutoClose blocks in the box's modal loop until its own timer presses Enter, so the elapsed
// time is measured around that single call.
TEST_F(MsgBoxTest, ShowAutoClosePressesEnterForItsBoxAfterASecond)
{
    QWidget view;
    CMsgBox msgBox;
    msgBox.CreateOnce(&view);
    view.show();
    RunBoxesForReal();

    QElapsedTimer clock;
    clock.start();
    // Returns only after the box has closed; the runner fills ended meanwhile.
    msgBox.ShowAutoClose(QStringLiteral("Saved"));

    // The 100 ms slack allows for coarse timers.
    EXPECT_GE(clock.elapsed(), CMsgBox::kAutoCloseMs - 100) << "closes after its second, not at once";
    EXPECT_EQ(ended.boxes, 1);
    EXPECT_EQ(ended.text, QStringLiteral("Saved"));
    EXPECT_EQ(ended.caption, QStringLiteral("RVT 48250 C"));
    EXPECT_TRUE(ended.byOkPath) << "Enter ends the box as OK";
    EXPECT_EQ(ended.answer, IDOK);
    // No timer left registered on msgBox means its auto-close timer was killed rather than left to
    // fire again.
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&msgBox).isEmpty()) << "its timer is killed";
    EXPECT_FALSE(msgBox.isVisible());
}

// Each box is shown without a modal loop and made the active window, because PressEnter acts on
// the focused box.
TEST_F(MsgBoxTest, PressEnterPressesTheDefaultButtonOfTheFocusedBox)
{
    const struct {
        unsigned type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_YESNO, IDYES},
    };
    for (const auto& c : cases) {
        CMessageBoxDlg box(QStringLiteral("Press"), c.type, QString(), 0);
        box.show();
        box.activateWindow();
        // ASSERT ends the case if the box never becomes active, because PressEnter would then
        // reach no box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box)) << c.type;

        CMsgBox::PressEnter();

        EXPECT_FALSE(box.isVisible()) << c.type;
        EXPECT_EQ(box.result(), QDialog::Accepted) << c.type;
        // The default button depends on the type: OK for the OK and OK/Cancel boxes, Yes for
        // Yes/No.
        EXPECT_EQ(box.Result(), c.answer) << c.type;
    }
}
