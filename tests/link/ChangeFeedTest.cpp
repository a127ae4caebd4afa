/*
 * Drives a ChangeFeed over a data set in the custom preset and checks which frame it puts into a
 * CKTVCommand queue each time it is asked. Ask takes g_csCommand, lets the feed queue at most one
 * frame, copies that frame's bytes and empties the queue again, so each call starts from an empty
 * queue. The copied bytes are compared with frames that BuildRequestedFrame makes from the same
 * image. Status polls are paced by the feed's interval, while an edit goes out on the next ask. An
 * edit made while the feed has no data set is still sent once the data set is back.
 */
#include "ChangeFeed.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "LinkTestSupport.h"
#include "Sync.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// What the feed queues when it asks for something to send: the head frame's
// bytes, after each call.
class ChangeFeedTest : public StartUpTest {
protected:
    void SetUp() override
    {
        // A fresh data set for each test, so an edit in one test is not seen by the next.
        data = linktest::StartUpDataSetInCustomPreset();
        feed.SetDataSet(data.get());
    }
    void TearDown() override
    {
        // The queue is emptied before the data set is released, which also drops a frame an
        // assertion may have left behind.
        command.ClearQueue();
        data.reset();
    }
    // Asks once; the frame queued, or nothing. The queue is emptied again.
    Bytes Ask()
    {
        CommandLock lock(g_csCommand);
        // A false return means nothing was queued, and the empty Bytes it gives back stands for
        // that case in every comparison below.
        if (!feed.QueueNext(command))
            return {};
        // The feed must queue exactly one frame per ask; if it queued more, only the head would be
        // compared.
        EXPECT_EQ(command.GetCount(), 1);
        const CSendData* head = command.GetHead();
        Bytes bytes(head->GetBuffer(), head->GetBuffer() + head->GetLength());
        command.ClearQueue();
        return bytes;
    }
    // The poll to compare with is whatever BuildRequestedFrame makes of a default FrameRequest.
    static Bytes StatusPoll() { return BytesOf(BuildRequestedFrame(FrameRequest{})); }
    // Built from the image as it is now: after the feed packed the edit.
    static Bytes GainItemOfOutput2()
    {
        FrameRequest item;
        item.kind = FrameRequest::Item;
        item.blockType = BLOCK_OUTPUT;
        item.channel = 2;
        item.item = 31;
        return BytesOf(BuildRequestedFrame(item));
    }
    static Bytes BytesOf(const std::unique_ptr<CSendData>& frame)
    {
        return Bytes(frame->GetBuffer(), frame->GetBuffer() + frame->GetLength());
    }
    void EditGainOfOutput2()
    {
        CommandLock lock(g_csCommand);
        // Takes the same lock Ask takes, so the edit and the feed's packing of it never run at the
        // same time.
        data->GetOut(2).SetGain(123);
    }

    // Built with nullptr where the socket tests pass a recording view.
    CKTVCommand command{nullptr};
    std::unique_ptr<CKTV_Data> data;
    ChangeFeed feed;
};

TEST_F(ChangeFeedTest, AnIdleDataSetGetsItsStatusPollAtMostOncePerInterval)
{
    feed.SetStatusPollInterval(1h);
    // The first ask polls even under a one-hour interval, since no poll has been made yet.
    EXPECT_EQ(Ask(), StatusPoll());
    EXPECT_EQ(Ask(), Bytes{}) << "inside the interval";
    EXPECT_EQ(Ask(), Bytes{});

    // With a zero interval the pacing never holds, so each ask gives a poll.
    feed.SetStatusPollInterval(0ms);
    EXPECT_EQ(Ask(), StatusPoll()) << "once the interval has passed";
    EXPECT_EQ(Ask(), StatusPoll());
}

TEST_F(ChangeFeedTest, AnEditGoesOutAtOnceEvenRightAfterAStatusPoll)
{
    feed.SetStatusPollInterval(1h);
    EXPECT_EQ(Ask(), StatusPoll());
    EditGainOfOutput2();
    // Ask runs on its own line, before GainItemOfOutput2, because the expected frame has to be
    // built from the image after the feed has packed the edit.
    const Bytes sent = Ask();
    EXPECT_EQ(sent, GainItemOfOutput2());
    EXPECT_EQ(Ask(), Bytes{}) << "nothing pending and the poll still paced";
}

TEST_F(ChangeFeedTest, WithoutADataSetNothingIsAskedOrQueued)
{
    feed.SetDataSet(nullptr);
    EditGainOfOutput2();
    EXPECT_EQ(Ask(), Bytes{});
    // The edit made while the feed was detached is not lost: the first ask after reattaching sends
    // it.
    feed.SetDataSet(data.get());
    const Bytes sent = Ask();
    EXPECT_EQ(sent, GainItemOfOutput2());
}

} // namespace
