// The transfer window (timer-driven blinking, progress creep and self-closing,
// the disabled owner, the bar moved from the worker thread) and the data log
// window.
#include "DelayText.h"
#include "DisplayDlg.h"
#include "LockDataDlg.h"

#include "controls/ControlTestSupport.h"
#include "Drawing.h"
#include "FontStatic.h"
#include "GradientProgressCtrl.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Sync.h"
#include "TestReset.h"
#include "WindowEnable.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// The two colours the label blinks in; LabelPixelsOf counts the label pixels within 40 of one of
// them.
const QColor kBlue(0, 0, 128);
const QColor kRed(255, 0, 0);

class TransferWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllProgramState();
        m_owner.resize(600, 400);
        m_owner.show();
        m_dlg = new CDisplayDlg(&m_owner);   // the owner deletes it
    }
    void TearDown() override
    {
        ResetAllProgramState();
        ResetLinkWindowGlobals();
    }

    // Ticks until the window hides itself; the number of ticks it took.
    int TicksUntilHidden(int limit = 50)
    {
        for (int tick = 1; tick <= limit; ++tick) {
            FireTimer(m_dlg);
            if (!m_dlg->isVisible())
                return tick;
        }
        return -1;
    }

    int ShownBarValue()
    {
        // Posted window events for the bar are delivered first, because a SetPos reaches the
        // widget's value only through such events, as the thread test shows.
        QCoreApplication::sendPostedEvents(m_dlg->Progress(), WindowEvent::EventType());
        return m_dlg->Progress()->value();
    }

    int LabelPixelsOf(const QColor& colour) { return CountNearColour(m_dlg->Label()->grab().toImage(), colour, 40); }

    QWidget m_owner;
    CDisplayDlg* m_dlg = nullptr;
};

TEST_F(TransferWindowTest, TransferEndedBeforeTheFirstTickShowsItsEndAndHidesOnThatTick)
{
    g_bTransferActive = 1;
    m_dlg->ShowTransfer(0);
    ASSERT_TRUE(m_dlg->isVisible());
    ASSERT_EQ(Timers(m_dlg).size(), 1);
    EXPECT_EQ(Timers(m_dlg).front().interval, CDisplayDlg::kTransferTickMs);
    EXPECT_TRUE(m_dlg->windowFlags() & Qt::WindowStaysOnTopHint);

    // The transfer ends before any tick, so the first tick shows the end text, hides the window,
    // stops its timer and enables the owner again.
    g_bTransferActive = 0;
    FireTimer(m_dlg);

    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->Label()->text(), "End of data transmission");
    EXPECT_TRUE(Timers(m_dlg).isEmpty());
    EXPECT_TRUE(IsWindowEnabled(&m_owner));
}

TEST_F(TransferWindowTest, LabelBlinksRedAndBlueWhileTheTransferRuns)
{
    g_bTransferActive = 1;
    m_dlg->ShowTransfer(0);
    for (int tick = 1; tick <= 4; ++tick) {
        FireTimer(m_dlg);
        ASSERT_TRUE(m_dlg->isVisible());
        const bool red = tick % 2 == 1;   // the first tick leaves the blue phase
        EXPECT_EQ(LabelPixelsOf(kRed) > 0, red) << "tick " << tick;
        EXPECT_EQ(LabelPixelsOf(kBlue) > 0, !red) << "tick " << tick;
    }
    // In data mode the bar is the parser's alone.
    EXPECT_EQ(m_dlg->Progress()->GetCurrentPos(), 0);
}

TEST_F(TransferWindowTest, ProgressModeCreepsTo108ThenJumpsTo110AndClosesOnTheThirteenthTick)
{
    m_dlg->StartProgress(0);
    g_bTransferActive = 1;
    m_dlg->ShowTransfer(1);
    EXPECT_EQ(m_dlg->Progress()->GetRangeUpper(), 110);

    FireTimer(m_dlg);
    // One tick moves the bar to 1; after 150 ticks it is at 108, so while the transfer runs the
    // creep stops short of the top at 110.
    EXPECT_EQ(ShownBarValue(), 1);
    for (int tick = 2; tick <= 150; ++tick)
        FireTimer(m_dlg);
    EXPECT_EQ(ShownBarValue(), 108);
    EXPECT_TRUE(m_dlg->isVisible());

    g_bTransferActive = 0;
    // The first tick after the end jumps to 110. TicksUntilHidden counts from the next tick and
    // returns 12, so the window hides on the thirteenth tick after the end.
    FireTimer(m_dlg);
    EXPECT_EQ(ShownBarValue(), 110);
    EXPECT_EQ(TicksUntilHidden(), 12);   // the thirteenth tick after the end
    EXPECT_EQ(ShownBarValue(), 110);
    EXPECT_EQ(m_dlg->Label()->text(), "Load factory default success");
}

// The count of a finished command must not carry over: the next one shows
// its full bar for the same time instead of closing on its first tick.
TEST_F(TransferWindowTest, NextProgressCommandStartsItsCountAnew)
{
    for (int run = 0; run < 2; ++run) {
        m_dlg->StartProgress(0);
        g_bTransferActive = 1;
        m_dlg->ShowTransfer(1);
        g_bTransferActive = 0;
        // Both runs take 13 ticks, so the first run's count is not left over to cut the second run
        // short.
        EXPECT_EQ(TicksUntilHidden(), 13) << "run " << run;
    }
}

TEST_F(TransferWindowTest, BarMovedFromAnotherThreadReachesTheWindowByAPostedMessage)
{
    {
        CommandLock lock(g_csCommand);
        g_pTransferProgress = m_dlg;
    }
    m_dlg->Progress()->SetRange(0, 118);
    std::thread worker([] {
        CommandLock lock(g_csCommand);
        // The worker moves the bar under the command lock through the shared pointer, as a link
        // thread would.
        g_pTransferProgress.load()->SetPos(42);
    });
    worker.join();

    EXPECT_EQ(m_dlg->Progress()->GetCurrentPos(), 42);
    // The stored position changes at once, but the widget shows 42 only after the posted event is
    // delivered.
    EXPECT_EQ(m_dlg->Progress()->value(), 0);   // the worker did not touch the widget
    EXPECT_EQ(ShownBarValue(), 42);
}

TEST_F(TransferWindowTest, GoingAwayLeavesTheLinkDisplayPointersNull)
{
    auto* other = new CDisplayDlg(&m_owner);
    for (CDisplayDlg* dlg : {m_dlg, other}) {
        CommandLock lock(g_csCommand);
        g_pTransferProgress = dlg;
        g_pDisplayDlg = dlg;
    }
    m_dlg->Destroy();   // not the one the link shows: its pointer stays
    EXPECT_EQ(g_pTransferProgress.load(), other);
    EXPECT_EQ(g_pDisplayDlg, other);

    other->Destroy();
    EXPECT_EQ(g_pTransferProgress.load(), nullptr);
    EXPECT_EQ(g_pDisplayDlg, nullptr);
    // Deferred deletions are delivered before the next part builds a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto owned = std::make_unique<QWidget>();
    auto* dlg = new CDisplayDlg(owned.get());
    {
        CommandLock lock(g_csCommand);
        g_pTransferProgress = dlg;
    }
    // Only the owner is destroyed here, so the pointer must be cleared by the window's own going
    // away.
    owned.reset();   // the view going away takes its window along
    EXPECT_EQ(g_pTransferProgress.load(), nullptr);
    m_dlg = nullptr;
}

struct OwnerCase {
    int ownerMode;
    bool progress;
    bool dialogsOpen;   // the machine-preset and the link-settings dialogs
    // The values index the windows array below in order: parent 0, program dialog 1, settings
    // dialog 2.
    enum Disabled { Parent, ProgramDlg, AdvSeting } disabled;
};

// A mode that names a dialog holds it while it is open, else the parent: no
// transfer leaves the main view taking clicks.
TEST_F(TransferWindowTest, OwnerChosenByModeIsDisabledWhileShownAndEnabledAfter)
{
    // Mode 0 always disables the parent. Mode 1 disables the program dialog in data mode and the
    // settings dialog in progress mode when the dialogs are open, and the parent when their
    // pointers are null.
    const OwnerCase cases[] = {
        {0, false, true, OwnerCase::Parent},
        {0, true, true, OwnerCase::Parent},
        {1, false, true, OwnerCase::ProgramDlg},
        {1, false, false, OwnerCase::Parent},
        {1, true, true, OwnerCase::AdvSeting},
        {1, true, false, OwnerCase::Parent},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner mode " << c.ownerMode << " progress " << c.progress
                                        << " dialogs open " << c.dialogsOpen);
        QWidget programDlg;
        QWidget advSeting;
        g_pProgramDlg = c.dialogsOpen ? &programDlg : nullptr;
        g_pAdvSeting = c.dialogsOpen ? &advSeting : nullptr;
        QWidget* const windows[] = {&m_owner, &programDlg, &advSeting};

        if (c.progress)
            m_dlg->StartProgress(0);
        g_bTransferActive = 1;
        m_dlg->ShowTransfer(c.ownerMode);
        FireTimer(m_dlg);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(IsWindowEnabled(windows[i]), i != c.disabled) << "window " << i;
        EXPECT_TRUE(m_dlg->isEnabled());
        EXPECT_TRUE(m_dlg->Progress()->isEnabled());

        g_bTransferActive = 0;
        ASSERT_GT(TicksUntilHidden(), 0);
        for (QWidget* w : windows)
            EXPECT_TRUE(IsWindowEnabled(w));
    }
}

// A second showing while the first is up, for another owner, or a dialog
// pointer that changes meanwhile, must leave no window disabled after the hide.
TEST_F(TransferWindowTest, NoWindowStaysDisabledWhenTheOwnerChangesWhileShown)
{
    QWidget programDlg;
    g_pProgramDlg = &programDlg;
    g_bTransferActive = 1;
    m_dlg->ShowTransfer(0);
    // The second showing, in mode 1, moves the disabled state from the owner to the program dialog
    // instead of adding to it.
    m_dlg->ShowTransfer(1);
    EXPECT_TRUE(IsWindowEnabled(&m_owner));
    EXPECT_FALSE(IsWindowEnabled(&programDlg));

    g_pProgramDlg = nullptr;   // the machine-preset dialog's run has ended
    g_bTransferActive = 0;
    // The window hides on the first tick, and the program dialog must be enabled again although
    // g_pProgramDlg is already null.
    ASSERT_EQ(TicksUntilHidden(), 1);
    EXPECT_TRUE(IsWindowEnabled(&m_owner));
    EXPECT_TRUE(IsWindowEnabled(&programDlg));
}

struct TextCase {
    int chinese;
    bool progress;
    const char* caption;
    const char* label;
    const char* endLabel;
};

TEST_F(TransferWindowTest, CaptionAndLabelsFollowTheLanguageAndMode)
{
    const TextCase cases[] = {
        {0, false, "Data transmission", "Data transmission", "End of data transmission"},
        {1, false, "数据传输", "数据正在传输中", "数据传输结束"},
        {0, true, "Advanced", "Load factory defaults", "Load factory default success"},
        {1, true, "高级", "正在恢复出厂设置", "恢复出厂设置成功"},
    };
    // The data-mode English title is there before any showing.
    EXPECT_EQ(m_dlg->windowTitle(), "Data transmission");
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        g_bChinese = c.chinese;
        if (c.progress)
            m_dlg->StartProgress(0);
        g_bTransferActive = 1;
        m_dlg->ShowTransfer(0);
        EXPECT_EQ(m_dlg->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(m_dlg->Label()->text(), QString::fromUtf8(c.label));
        g_bTransferActive = 0;
        ASSERT_GT(TicksUntilHidden(), 0);
        EXPECT_EQ(m_dlg->Label()->text(), QString::fromUtf8(c.endLabel));
    }
}

TEST_F(TransferWindowTest, EnterEscapeAndTheCloseCommandLeaveTheWindowRunning)
{
    g_bTransferActive = 1;
    m_dlg->ShowTransfer(0);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(m_dlg, key);
    // close is refused while the transfer runs, and the timer keeps going.
    EXPECT_FALSE(m_dlg->close());

    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->result(), 0);
    EXPECT_EQ(Timers(m_dlg).size(), 1);
    EXPECT_FALSE(IsWindowEnabled(&m_owner));
}

TEST_F(TransferWindowTest, TemplateGeometryFollowsTheDialogFont)
{
    const QFont font = DialogFont(10);
    // The template's size in dialog units, 191 by 50, is turned into pixels with the 10-point
    // dialog font.
    EXPECT_EQ(m_dlg->size(), QSize(DluToPixelsX(191, font), DluToPixelsY(50, font)));
    EXPECT_EQ(FindCtrl(m_dlg, CDisplayDlg::IDC_LABEL)->geometry(),
              QRect(DluToPixelsX(22, font), DluToPixelsY(10, font), DluToPixelsX(136, font), DluToPixelsY(12, font)));
    EXPECT_EQ(FindCtrl(m_dlg, CDisplayDlg::IDC_PROGRESS)->geometry(),
              QRect(DluToPixelsX(22, font), DluToPixelsY(30, font), DluToPixelsX(136, font), DluToPixelsY(10, font)));
}

TEST_F(TransferWindowTest, GalleryPictures)
{
    const QString dir = QStringLiteral(GALLERY_DIR "/windows");
    ASSERT_TRUE(QDir().mkpath(dir));

    g_bTransferActive = 1;
    m_dlg->Progress()->SetRange(0, 118);
    m_dlg->ShowTransfer(0);
    m_dlg->SetPos(70);
    ShownBarValue();
    EXPECT_TRUE(m_dlg->grab().save(dir + "/transfer_data.png"));
    FireTimer(m_dlg);
    EXPECT_TRUE(m_dlg->grab().save(dir + "/transfer_data_blink.png"));
    g_bTransferActive = 0;
    TicksUntilHidden();

    g_bChinese = 1;
    m_dlg->StartProgress(0);
    g_bTransferActive = 1;
    m_dlg->ShowTransfer(0);
    // Sixty ticks let the progress bar creep to a visible position before the picture is taken.
    for (int tick = 0; tick < 60; ++tick)
        FireTimer(m_dlg);
    ShownBarValue();
    EXPECT_TRUE(m_dlg->grab().save(dir + "/transfer_progress_cn.png"));

    CLockDataDlg log(&m_owner);
    log.ShowLog();
    // The counter's frequency as the program's start-up reads it.
    using Clock = std::chrono::steady_clock;
    g_perfFreq = Clock::period::den / Clock::period::num;
    for (int line = 0; line < 30; ++line) {
        log.AppendSent(QStringLiteral("82 82 82 EE A1 01 00 03 %1").arg(line), 1, 1);
        log.AppendReceived(QStringLiteral("82 82 82 EE 51 01"), 0, 1);
    }
    EXPECT_TRUE(log.grab().save(dir + "/data_log.png"));
}

class DataLogTest : public ::testing::Test {
protected:
    QWidget m_owner;
    CLockDataDlg m_log{&m_owner};
};

TEST_F(DataLogTest, ClearButtonEmptiesBothLogs)
{
    m_log.ShowLog();
    m_log.AppendSent("A1 82", 0, 1);
    m_log.AppendReceived("53", 0, 0);
    m_log.AppendReceived("51", 0, 0);
    // With these arguments the sent line ends in a newline while the two received pieces run
    // together; the third argument, 1 for the sent text and 0 for the received, is what differs.
    EXPECT_EQ(m_log.SentEdit()->toPlainText(), "A1 82\n");
    EXPECT_EQ(m_log.ReceivedEdit()->toPlainText(), "5351");

    QTest::mouseClick(FindCtrl(&m_log, CLockDataDlg::IDC_CLEAR), Qt::LeftButton);
    EXPECT_TRUE(m_log.SentEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(m_log.ReceivedEdit()->toPlainText().isEmpty());
}

TEST_F(DataLogTest, ShowLogStartsEmpty)
{
    m_log.AppendSent("old", 0, 0);
    m_log.AppendReceived("old", 0, 0);
    // ShowLog empties both logs, so text appended before it does not show.
    m_log.ShowLog();
    EXPECT_TRUE(m_log.isVisible());
    EXPECT_TRUE(m_log.SentEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(m_log.ReceivedEdit()->toPlainText().isEmpty());
}

TEST_F(DataLogTest, TimedLineCarriesTheElapsedTimeAndScrollsToTheEnd)
{
    // The clock's rate, as the program reads it at start-up.
    using Clock = std::chrono::steady_clock;
    // The period's denominator over its numerator gives ticks per second; for a nanosecond period,
    // 1/1000000000, that is 1000000000.
    g_perfFreq = Clock::period::den / Clock::period::num;
    m_log.ShowLog();
    m_log.AppendSent("x", 1, 1);
    // The line is x, then a note of the elapsed seconds with six decimals, then a newline.
    const QRegularExpression timed(QStringLiteral("^x \\(延时\\(秒\\)=\\d+\\.\\d{6} \\)\\n$"));
    EXPECT_TRUE(timed.match(m_log.SentEdit()->toPlainText()).hasMatch()) << m_log.SentEdit()->toPlainText().toStdString();

    for (int line = 0; line < 200; ++line)
        m_log.AppendReceived(QString::number(line), 0, 1);
    const QScrollBar* bar = m_log.ReceivedEdit()->verticalScrollBar();
    // 200 lines overflow the view, so the bar has a range, and a value at its maximum shows the
    // log scrolled to the end.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    // This fixture has no reset step, so the frequency is put back to 0 here.
    g_perfFreq = 0;
}

}
