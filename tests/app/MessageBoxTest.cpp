/*
 * Checks the application's message boxes by installing a Recorder as the box runner, so each box
 * is shown, inspected and ended at once instead of waiting in a modal loop. The Recorder notes the
 * caption, text, visible buttons, any self-closing timer interval and the calling thread, then
 * ends the box by the press the test chose. Tests reach boxes through MsgBoxTimeout,
 * AfxMessageBox, ShowPrompt and CMessageBoxDlg itself, and read the answer and whether it came by
 * the OK path. TearDown resets program state such as g_bChinese. The test outside the fixture has
 * no Recorder, so its box really runs.
 */
#include "Drawing.h"
#include "Language.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "Prompt.h"
#include "TestReset.h"
#include "WindowFrames.h"
#include "WindowSize.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimerEvent>

#include <atomic>
#include <optional>
#include <thread>

namespace {

// How the recorder answers a box.
enum class Press { OkButton, CancelButton, Escape, CloseBox, Timer };

// What one box showed, as the recorder saw it.
struct Seen {
    QString caption;
    QString text;
    QStringList buttons;           // visible ones, OK first
    // Empty when the box had no timer registered; otherwise the interval of its first timer.
    std::optional<int> selfCloseMs;
    int centredButtonX = -1;       // x of the one visible button, centred
    // True when the dialog result is Accepted; Escape, the close box and Cancel end it otherwise.
    bool endedByOkPath = false;
    // Compared with the application's thread to show where a prompt from a worker thread was
    // shown.
    QThread* thread = nullptr;
};

// The static_cast holds only because callers pass the ids of the box's push buttons.
QPushButton* Button(CMessageBoxDlg& box, int id)
{
    return static_cast<QPushButton*>(FindCtrl(&box, id));
}

// Answers every box without blocking: it shows the box, notes what it shows
// and ends it the chosen way.
class Recorder {
public:
    Press press = Press::OkButton;
    std::vector<Seen> seen;

    // Every box goes to Run while this object lives; the destructor removes the runner so later
    // tests get the normal one.
    Recorder()
    {
        SetMessageBoxRunner([this](CMessageBoxDlg& box) { Run(box); });
    }
    ~Recorder() { SetMessageBoxRunner(nullptr); }

private:
    void Run(CMessageBoxDlg& box)
    {
        // Shown first because a child of a hidden widget never reports isVisible, so button
        // visibility could not be read otherwise.
        box.show();
        Seen s;
        s.caption = box.windowTitle();
        s.text = static_cast<QLabel*>(FindCtrl(&box, CMessageBoxDlg::IDC_TEXT))->text();
        for (int id : {IDOK, IDCANCEL}) {
            if (Button(box, id)->isVisible())
                s.buttons << Button(box, id)->text();
        }
        // Only a one-button box records a centred x; two-button boxes keep -1.
        if (s.buttons.size() == 1) {
            QPushButton* one = Button(box, IDOK)->isVisible() ? Button(box, IDOK) : Button(box, IDCANCEL);
            s.centredButtonX = one->x();
        }
        // Read while the box is shown; hiding the box ends its timer, as the minimise test checks.
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&box);
        if (!timers.isEmpty())
            s.selfCloseMs = timers.front().interval;
        s.thread = QThread::currentThread();

        switch (press) {
        case Press::OkButton: Button(box, IDOK)->click(); break;
        case Press::CancelButton: Button(box, IDCANCEL)->click(); break;
        case Press::Escape: QTest::keyClick(&box, Qt::Key_Escape); break;
        case Press::CloseBox: box.close(); break;
        // A timer event carrying the box's own timer id lets the box handle expiry at once; if
        // there is no timer, the assert leaves Run without recording.
        case Press::Timer: {
            ASSERT_FALSE(timers.isEmpty());
            QTimerEvent elapsed(timers.front().timerId);
            QCoreApplication::sendEvent(&box, &elapsed);
            break;
        }
        }
        s.endedByOkPath = box.result() == QDialog::Accepted;
        // Every press must close the box, whichever way it ends.
        EXPECT_FALSE(box.isVisible());
        seen.push_back(s);
    }
};

class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResetAllProgramState();
    }
    Recorder recorder;
};

} // namespace

// For example, code 2000 with Chinese off gives "Prompting" and a 2000 ms timer; negative codes
// fix the caption whatever the language and start no timer; 0 keeps the product title.
TEST_F(MessageBoxTest, CodeChoosesTheCaptionAndTheSelfClosingTime)
{
    const struct {
        int code;
        int chinese;
        const char* caption;
        std::optional<int> closesAfterMs;
    } cases[] = {
        {2000, 1, "提示", 2000},       {2000, 0, "Prompting", 2000}, {2001, 1, "警告", 2001},
        {2001, 0, "Warning", 2001},    {-2, 0, "提示", {}},          {-2, 1, "提示", {}},
        {-3, 1, "Prompting", {}},      {-3, 0, "Prompting", {}},     {-4, 0, "警告", {}},
        {-5, 1, "Warning", {}},        {0, 1, "RVT 48250 C", {}},    {0, 0, "RVT 48250 C", {}},
        {500, 0, "RVT 48250 C", 500},
    };
    for (const auto& c : cases) {
        g_bChinese = c.chinese;
        // The caption argument never shows: every case expects a caption chosen by the code.
        MsgBoxTimeout(nullptr, QStringLiteral("text"), QStringLiteral("ignored caption"), MB_OK, 0, c.code);
        const Seen& s = recorder.seen.back();
        EXPECT_EQ(s.caption, QString::fromUtf8(c.caption)) << c.code << " chinese " << c.chinese;
        EXPECT_EQ(s.selfCloseMs, c.closesAfterMs) << c.code;
        EXPECT_EQ(s.text, QStringLiteral("text"));
    }
}

// Types 2 and 0x30 fall outside the handled sets and keep the template's English texts even in
// Chinese.
TEST_F(MessageBoxTest, TypeChoosesTheButtonsAndTheirTexts)
{
    const struct {
        unsigned type;
        int chinese;
        QStringList buttons;
    } cases[] = {
        {MB_OK, 1, {"确定"}},          {MB_OK, 0, {"OK"}},
        {MB_OKCANCEL, 1, {"确定", "取消"}}, {MB_OKCANCEL, 0, {"OK", "Cancel"}},
        {MB_YESNO, 1, {"是", "否"}},    {MB_YESNO, 0, {"YES", "NO"}},
        {6, 1, {"退出"}},              {6, 0, {"Quit"}},
        {2, 1, {"OK", "Cancel"}},      {0x30, 1, {"OK", "Cancel"}},   // other sets and icon bits keep the template
    };
    for (const auto& c : cases) {
        g_bChinese = c.chinese;
        // A type 6 box shows only its Cancel slot, labelled Quit, so that is the button pressed.
        recorder.press = (c.type == 6) ? Press::CancelButton : Press::OkButton;
        AfxMessageBox(QStringLiteral("question"), c.type, 0);
        const Seen& s = recorder.seen.back();
        EXPECT_EQ(s.buttons, c.buttons) << c.type << " chinese " << c.chinese;
    }
}

TEST_F(MessageBoxTest, SingleButtonIsCentredOnTheBoxsOuterWidth)
{
    // The window system's frame, uneven as some are; a box has it once shown.
    const QMargins frame(3, 24, 9, 3);
    // Uneven margins of 3 left and 9 right make centring on the outer width differ from centring
    // on the client width: outer width is the probe's width plus 12.
    const Frames frames(frame);
    // Only its width and its OK button's width are used, the same as a one-button box's.
    CMessageBoxDlg probe(QString(), MB_OKCANCEL, QString(), 0);
    const int outerWidth = probe.width() + frame.left() + frame.right();
    for (unsigned type : {unsigned(MB_OK), 6u}) {
        AfxMessageBox(QStringLiteral("one button"), type, 0);
        const Seen& s = recorder.seen.back();
        EXPECT_EQ(s.centredButtonX, (outerWidth - Button(probe, IDOK)->width()) / 2) << type;
    }
}

TEST_F(MessageBoxTest, CentringMovesOneButtonToTheMiddleOfTheBoxOnly)
{
    const struct {
        const char* name;
        void (CMessageBoxDlg::*centre)();
        int moved;
        int kept;
    } cases[] = {
        {"CenterOkButton", &CMessageBoxDlg::CenterOkButton, IDOK, IDCANCEL},
        {"CenterCancelButton", &CMessageBoxDlg::CenterCancelButton, IDCANCEL, IDOK},
    };
    for (const auto& c : cases) {
        // Both buttons stand at their template places in an OK and Cancel box.
        CMessageBoxDlg box(QString(), MB_OKCANCEL, QString(), 0);
        const QRect before = Button(box, c.moved)->geometry();
        const QRect keptBefore = Button(box, c.kept)->geometry();

        (box.*c.centre)();

        const QRect after = Button(box, c.moved)->geometry();
        EXPECT_NE(after.x(), before.x()) << c.name;
        // The middle is taken from frameGeometry, which includes the window frame.
        EXPECT_EQ(after.x(), (box.frameGeometry().width() - before.width()) / 2) << c.name;
        EXPECT_EQ(after.y(), before.y()) << c.name;
        EXPECT_EQ(after.size(), before.size()) << c.name;
        EXPECT_EQ(Button(box, c.kept)->geometry(), keptBefore) << c.name;
    }
}

TEST_F(MessageBoxTest, BoxWhoseTimerEndsAnswersAsCancelWould)
{
    const struct {
        unsigned type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNO, IDNO},
        {6, IDCANCEL},
    };
    // A short life keeps each case quick; SetTimeoutResult below gives the same answer without any
    // timer.
    constexpr int kShortLifeMs = 30;
    for (const auto& c : cases) {
        CMessageBoxDlg box(QStringLiteral("short"), c.type, QString(), kShortLifeMs);
        // Ending by the timer takes the OK path, yet Result holds the answer Cancel would give:
        // IDNO for yes/no, IDOK for a plain OK box.
        EXPECT_EQ(box.DoModal(), IDOK) << c.type << ": ends by the OK path";
        EXPECT_EQ(box.Result(), c.answer) << c.type;

        CMessageBoxDlg direct(QStringLiteral("direct"), c.type, QString(), 0);
        direct.SetTimeoutResult();
        EXPECT_EQ(direct.Result(), c.answer) << c.type;
    }
}

TEST_F(MessageBoxTest, AnswerFollowsTheTypeAndHowTheBoxEnded)
{
    const struct {
        unsigned type;
        Press press;
        int answer;
        bool okPath;
    } cases[] = {
        {MB_OK, Press::OkButton, IDOK, true},         {MB_OK, Press::Escape, IDOK, false},
        {MB_OK, Press::CloseBox, IDOK, false},        {MB_OKCANCEL, Press::OkButton, IDOK, true},
        {MB_OKCANCEL, Press::CancelButton, IDCANCEL, false}, {MB_OKCANCEL, Press::Escape, IDCANCEL, false},
        {MB_YESNO, Press::OkButton, IDYES, true},     {MB_YESNO, Press::CancelButton, IDNO, false},
        {MB_YESNO, Press::CloseBox, IDNO, false},     {6, Press::CancelButton, IDCANCEL, false},
        {6, Press::Escape, IDCANCEL, false},          {6, Press::CloseBox, IDCANCEL, false},
    };
    for (const auto& c : cases) {
        recorder.press = c.press;
        // Code -3 gives a fixed caption and no timer, so only the chosen press ends the box.
        EXPECT_EQ(AfxMessageBox(QStringLiteral("answer"), c.type, -3), c.answer)
            << "type " << c.type << " press " << int(c.press);
        // Only the OK button goes by the OK path; Escape and the close box on an MB_OK box still
        // answer IDOK.
        EXPECT_EQ(recorder.seen.back().endedByOkPath, c.okPath) << "type " << c.type << " press " << int(c.press);
    }
}

TEST_F(MessageBoxTest, SelfClosingBoxEndsByTheOkPathAnsweringAsCancelWould)
{
    const struct {
        unsigned type;
        int code;
        int answer;
    } cases[] = {
        {MB_OK, PROMPT_TIMED, IDOK},
        {MB_OK, WARNING_TIMED, IDOK},
        {MB_OKCANCEL, PROMPT_TIMED, IDCANCEL},
        {MB_YESNO, PROMPT_TIMED, IDNO},
    };
    // Every box here ends by its timer firing, not by a button.
    recorder.press = Press::Timer;
    for (const auto& c : cases) {
        EXPECT_EQ(MsgBoxTimeout(nullptr, QStringLiteral("closing"), QString(), c.type, 0, c.code), c.answer) << c.type;
        EXPECT_TRUE(recorder.seen.back().endedByOkPath) << c.type;
    }
}

// The self-closing time counts from the box's opening: a minimise (the
// window system's hide) does not stop it, and the restore does not start it
// again.
TEST_F(MessageBoxTest, AMinimiseNeitherStopsNorRestartsTheSelfClosingTime)
{
    CMessageBoxDlg box(QStringLiteral("closing"), MB_OK, QString(), PROMPT_TIMED);
    box.show();
    QAbstractEventDispatcher* timers = QAbstractEventDispatcher::instance();
    const auto opened = timers->registeredTimers(&box);
    ASSERT_EQ(opened.size(), 1);
    // Time left at opening; after the restore it may only be less, which a restarted timer would
    // break.
    const int left = timers->remainingTime(opened.front().timerId);

    box.setWindowState(Qt::WindowMinimized);
    ASSERT_EQ(timers->registeredTimers(&box).size(), 1) << "minimised";
    box.setWindowState(Qt::WindowNoState);
    const auto restored = timers->registeredTimers(&box);
    ASSERT_EQ(restored.size(), 1) << "restored";
    EXPECT_LE(timers->remainingTime(restored.front().timerId), left);

    // Hiding the box ends it and removes its timer.
    box.hide();
    EXPECT_TRUE(timers->registeredTimers(&box).isEmpty()) << "ended";
}

TEST_F(MessageBoxTest, SetMessageIgnoresItsCaptionArgument)
{
    // Built with no message; code 0 keeps the product title and WARNING_CAPTION_EN replaces it,
    // whatever caption is passed.
    CMessageBoxDlg box(nullptr);
    box.SetMessage(QStringLiteral("t"), MB_OK, QStringLiteral("Mine"), 0);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("RVT 48250 C"));
    box.SetMessage(QStringLiteral("t"), MB_OK, QStringLiteral("Mine"), WARNING_CAPTION_EN);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Warning"));
}

TEST_F(MessageBoxTest, PromptsFromCoreCodeReachTheBoxOnTheWindowThread)
{
    // Lets ShowPrompt from code without windows reach the installed runner.
    InstallMessageBoxService();
    recorder.press = Press::OkButton;
    EXPECT_EQ(ShowPrompt("字符长度错误!", MB_OK, PROMPT_CAPTION_CN), IDOK);
    EXPECT_EQ(recorder.seen.back().text, QStringLiteral("字符长度错误!"));
    EXPECT_EQ(recorder.seen.back().caption, QStringLiteral("提示"));

    std::atomic<int> answer{-1};
    // The worker blocks inside ShowPrompt until the box is answered; -1 marks no answer yet.
    std::thread worker([&answer] { answer = ShowPrompt("Cancel the update?", MB_YESNO, WARNING_CAPTION_CN); });
    // qWaitFor spins the event loop, which is where the worker's prompt is delivered and shown.
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer != -1; }));
    worker.join();

    EXPECT_EQ(answer, IDYES);
    ASSERT_EQ(recorder.seen.size(), 2u);
    // The box ran on the application's thread, not on the worker's.
    EXPECT_EQ(recorder.seen.back().thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(recorder.seen.back().caption, QStringLiteral("警告"));
}

// The one test that lets a real box run: it must close itself and answer OK.
TEST(MessageBoxSelfClose, RealBoxClosesItselfAfterItsTime)
{
    QElapsedTimer clock;
    clock.start();
    // No runner is installed, so the box waits out PROMPT_TIMED before closing itself.
    EXPECT_EQ(MsgBoxTimeout(nullptr, QStringLiteral("Data has been sent"), QString(), MB_OK, 0, PROMPT_TIMED), IDOK);
    // A lower bound only, showing the box waited rather than closing at once.
    EXPECT_GE(clock.elapsed(), 1900) << "closes after its time, not at once";
}
