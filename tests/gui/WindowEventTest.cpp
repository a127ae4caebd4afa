#include "Drawing.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Answers every message with wParam + lParam and records what it handled.
class Receiver : public QObject {
public:
    std::vector<unsigned> handled;

protected:
    void customEvent(QEvent* e) override
    {
        if (e->type() != WindowEvent::EventType())
            return;
        auto* msg = static_cast<WindowEvent*>(e);
        handled.push_back(msg->Message());
        msg->SetResult(msg->WParam() + msg->LParam());
    }
};

// Runs the window thread's events until done; bounded in time, not in turns,
// so a worker that is slow to be scheduled still gets its message handled.
constexpr auto kPatience = std::chrono::seconds(30);

void PumpUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!done() && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Deletes the receiver when the window thread is woken for a message sent
// from another thread: the first event of a registered kind, not a window
// message, that reaches a plain QObject other than the receiver (the wake-up
// is posted only after the send is queued).
class DeleteOnWakeUp : public QObject {
public:
    explicit DeleteOnWakeUp(Receiver* receiver) : m_receiver(receiver) {}
    bool Killed() const { return m_receiver == nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (m_receiver && watched != m_receiver && watched->metaObject() == &QObject::staticMetaObject &&
            e->type() >= QEvent::User && e->type() != WindowEvent::EventType()) {
            delete m_receiver;
            m_receiver = nullptr;
        }
        return false;
    }

private:
    Receiver* m_receiver;
};

} // namespace

TEST(WindowEvent, PostedMessagesArriveInOrderOnTheReceiversThread)
{
    Receiver r;
    PostWindowMessage(&r, WM_PRESET_RECEIVED, 3, 0);
    PostWindowMessage(&r, WM_LINK_LOST, 0, 2);
    EXPECT_TRUE(r.handled.empty()) << "posting returns before handling";
    QCoreApplication::processEvents();
    EXPECT_EQ(r.handled, (std::vector<unsigned>{WM_PRESET_RECEIVED, WM_LINK_LOST}));
}

TEST(WindowEvent, SendOnTheSameThreadRunsTheHandlerAtOnce)
{
    Receiver r;
    EXPECT_EQ(SendWindowMessage(&r, WM_CTRL_MOUSEOVER, 4, 5), 9);
    EXPECT_EQ(r.handled.size(), 1u);
}

TEST(WindowEvent, SendFromAnotherThreadWaitsForTheHandler)
{
    Receiver r;
    QtMessageTarget target(&r);
    std::atomic<intptr_t> result{-1};
    std::thread worker([&] { result = target.Send(WM_OUTMAP_RECEIVED, 1, 40); });
    PumpUntil([&] { return result != -1; });
    worker.join();
    EXPECT_EQ(result, 41);
    EXPECT_EQ(r.handled, (std::vector<unsigned>{WM_OUTMAP_RECEIVED}));
}

TEST(WindowEvent, SendToAReceiverThatDiesReleasesTheSender)
{
    QCoreApplication::processEvents();   // nothing of earlier tests left to mistake for the wake-up
    auto* r = new Receiver;
    // Destroys the receiver once the sender has queued its message and woken
    // the window thread, before that thread ever runs the handler.
    DeleteOnWakeUp killer(r);
    QCoreApplication::instance()->installEventFilter(&killer);
    std::atomic<intptr_t> result{-1};
    std::thread worker([&] { result = SendWindowMessage(r, WM_OUTMAP_RECEIVED, 1, 1); });
    PumpUntil([&] { return result != -1; });
    worker.join();
    QCoreApplication::instance()->removeEventFilter(&killer);
    EXPECT_TRUE(killer.Killed());
    EXPECT_EQ(result, 0) << "a living receiver would answer 2";
}

TEST(ControlIds, FindTheControlByItsId)
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    SetCtrlId(child, 2830);
    EXPECT_EQ(CtrlId(child), 2830);
    EXPECT_EQ(FindCtrl(&parent, 2830), child);
    EXPECT_EQ(FindCtrl(&parent, 1), nullptr);
}

TEST(Drawing, ColoursConvertFromTheirWindowsForm)
{
    EXPECT_EQ(FromColorref(RGB(227, 228, 238)), QColor(227, 228, 238));
    EXPECT_EQ(FromArgb(ARGB(150, 50, 0, 255)), QColor(50, 0, 255, 150));
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
}

TEST(Drawing, DialogUnitsFollowTheTemplateFont)
{
    const QFont small = DialogFont(7);
    const QFont large = DialogFont(9);
    EXPECT_GT(DluToPixelsX(100, large), DluToPixelsX(100, small));
    EXPECT_GT(DluToPixelsY(100, large), DluToPixelsY(100, small));
    EXPECT_EQ(DluToPixelsX(0, large), 0);
}

// A template's points become pixels at 96 DPI rounded to the nearest pixel,
// as the system converts them; 8 points (10.67 pixels) are 11.
TEST(Drawing, ATemplateFontsPointsBecomeTheNearestPixelSize)
{
    const struct {
        int points;
        int pixels;
    } cases[] = {{7, 9}, {8, 11}, {9, 12}, {10, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(DialogFont(c.points).pixelSize(), c.pixels) << c.points << " pt";
}

TEST(WindowEvent, APumpOfSentMessagesRunsNoPostedOne)
{
    Receiver r;
    PostWindowMessage(&r, WM_LINK_LOST, 0, 0);
    std::atomic<intptr_t> result{-1};
    std::thread worker([&] { result = SendWindowMessage(&r, WM_OUTMAP_RECEIVED, 2, 3); });
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (result == -1 && std::chrono::steady_clock::now() < end) {
        DeliverSentMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_EQ(result, 5);
    EXPECT_EQ(r.handled, (std::vector<unsigned>{WM_OUTMAP_RECEIVED})) << "the posted message still waits";
    QCoreApplication::processEvents();
    EXPECT_EQ(r.handled, (std::vector<unsigned>{WM_OUTMAP_RECEIVED, WM_LINK_LOST}));
}
