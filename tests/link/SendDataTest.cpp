/*
 * Checks how CSendData cuts a frame into HID output reports and how CSendDataQueue holds frames.
 * Each CopyNextChunk call writes a report id of 0 and the next HID_CHUNK_SIZE bytes into the
 * shared g_hidOutReport, zero-filling past the frame's end. It returns 0 once the cursor has
 * passed the last byte, and Rewind starts the frame over. With g_linkType at None the end marks
 * and the more flag are read through the cursor; with a link type they read as set. The queue
 * hands frames out head first and takes each one as a unique_ptr.
 */
#include "DataDefine.h"
#include "LinkFlags.h"
#include "SendData.h"
#include "SendDataQueue.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A frame of n bytes, none of them zero, so padding shows.
std::unique_ptr<CSendData> FrameOf(int n, int bufferSize = -1)
{
    // Without bufferSize the buffer holds exactly n bytes; a different size lets a test set a
    // length that disagrees with the held bytes. Each byte is i % 250 + 1, so it runs 1..250 and
    // is never zero: index 249 gives 250, and index 250 wraps to 1.
    Bytes bytes(bufferSize < 0 ? n : bufferSize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i % 250 + 1);
    auto f = std::make_unique<CSendData>();
    f->SetBuffer(std::move(bytes));
    // The length is set apart from the buffer, so it may exceed the held bytes, as
    // ChunksNeverReadPastTheHeldBytes needs.
    f->SetLength(n);
    return f;
}

// Sends the whole frame report by report; each report starts dirty so that a
// missing clear shows.
std::vector<Bytes> SendAll(CSendData& f)
{
    std::vector<Bytes> reports;
    for (;;) {
        // Refilling with 0xEE before each call means any byte CopyNextChunk leaves unwritten stays
        // 0xEE and fails the zero or data comparison.
        std::memset(g_hidOutReport, 0xEE, sizeof g_hidOutReport);
        // A zero return means the frame is exhausted, and that call's report is not kept.
        if (!f.CopyNextChunk())
            break;
        reports.emplace_back(g_hidOutReport, g_hidOutReport + HID_REPORT_SIZE);
    }
    return reports;
}

class SendDataTest : public StartUpTest {};

TEST_F(SendDataTest, FrameGoesOutIn64ByteChunksWithTheLastReportZeroFilled)
{
    struct Case {
        int length, reports;
    };
    // Each pair is a length and its report count, ceil(length / 64). A length of 65 needs a second
    // report holding one byte and 63 zeros, and 312 = 4 × 64 + 56 needs five.
    const Case cases[] = {{24, 1}, {64, 1}, {65, 2}, {128, 2}, {312, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        auto f = FrameOf(c.length);
        const std::vector<Bytes> reports = SendAll(*f);
        ASSERT_EQ(static_cast<int>(reports.size()), c.reports);

        Bytes sent;
        for (const Bytes& r : reports) {
            EXPECT_EQ(r[0], 0) << "report id";
            sent.insert(sent.end(), r.begin() + 1, r.end());
        }
        Bytes expected(f->GetBuffer(), f->GetBuffer() + c.length);
        // The expected stream is the frame padded with zeros to whole chunks: 24 bytes become 24
        // data bytes and 40 zeros.
        expected.resize(c.reports * HID_CHUNK_SIZE, 0);
        EXPECT_EQ(sent, expected);
        EXPECT_FALSE(f->HasMore()) << "the cursor stands at the frame's end";
    }
}

TEST_F(SendDataTest, OutputBlockFrameEndsWith56BytesAndEightZeros)
{
    auto f = FrameOf(312);
    const std::vector<Bytes> reports = SendAll(*f);
    ASSERT_EQ(reports.size(), 5u);
    const Bytes& last = reports[4];
    // 312 = 256 + 56, so the fifth report carries bytes 256..311 at positions 1..56 after the id,
    // then zeros at 57..64.
    EXPECT_EQ(Bytes(last.begin() + 1, last.begin() + 57), Bytes(f->GetBuffer() + 256, f->GetBuffer() + 312));
    EXPECT_EQ(Bytes(last.begin() + 57, last.end()), Bytes(8, 0));
}

TEST_F(SendDataTest, NothingMoreIsCopiedAfterTheLastChunkUntilRewind)
{
    auto f = FrameOf(24);
    ASSERT_EQ(SendAll(*f).size(), 1u);
    std::memset(g_hidOutReport, 0xEE, sizeof g_hidOutReport);
    // Calls after the end keep returning 0, and the 0xEE check below shows they write nothing.
    EXPECT_EQ(f->CopyNextChunk(), 0);
    EXPECT_EQ(f->CopyNextChunk(), 0);
    EXPECT_EQ(Bytes(g_hidOutReport, g_hidOutReport + HID_REPORT_SIZE), Bytes(HID_REPORT_SIZE, 0xEE))
        << "an exhausted frame leaves the report alone";

    // Rewind puts the cursor back at the first byte, so the same frame goes out again unchanged.
    f->Rewind();
    EXPECT_TRUE(f->HasMore());
    const std::vector<Bytes> again = SendAll(*f);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(Bytes(again[0].begin() + 1, again[0].begin() + 25), Bytes(f->GetBuffer(), f->GetBuffer() + 24));
}

TEST_F(SendDataTest, ChunksNeverReadPastTheHeldBytes)
{
    // A length of 100 over a 24-byte buffer: chunking stops at the held bytes. That gives one
    // report of 24 data bytes and 40 zeros, not the two reports a length of 100 would need.
    auto f = FrameOf(100, 24);   // a length larger than the buffer
    const std::vector<Bytes> reports = SendAll(*f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Bytes(reports[0].begin() + 25, reports[0].end()), Bytes(40, 0));
}

TEST_F(SendDataTest, EndMarksAndMoreFollowTheCursorOnlyWithoutALinkType)
{
    struct Case {
        LinkType linkType;
        int chunksSent;   // of the two of a 70-byte frame
        bool endOfRead, endOfWrite, more;
        bool expectEndOfRead, expectEndOfWrite, expectMore;
    };
    // With LinkType::None, an end mark reads true only when it is set and the cursor is at the
    // end. HasMore then means the cursor is short of the end, whatever the flag. With Usb or
    // Network each getter returns the value set, wherever the cursor stands.
    const Case cases[] = {
        {LinkType::None, 0, true, true, true, false, false, true},
        {LinkType::None, 1, true, true, false, false, false, true},
        {LinkType::None, 2, true, true, true, true, true, false},
        {LinkType::None, 2, false, false, true, false, false, false},
        {LinkType::Usb, 0, true, true, true, true, true, true},
        {LinkType::Usb, 2, false, false, true, false, false, true},
        {LinkType::Network, 2, false, true, false, false, true, false},
        {LinkType::Network, 0, true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "link type " << static_cast<int>(c.linkType) << " chunks " << c.chunksSent);
        g_linkType = c.linkType;
        auto f = FrameOf(70);
        f->SetEndOfRead(c.endOfRead);
        f->SetEndOfWrite(c.endOfWrite);
        f->SetMoreFlag(c.more);
        for (int i = 0; i < c.chunksSent; ++i)
            ASSERT_EQ(f->CopyNextChunk(), 1);
        EXPECT_EQ(f->IsEndOfRead(), c.expectEndOfRead);
        EXPECT_EQ(f->IsEndOfWrite(), c.expectEndOfWrite);
        EXPECT_EQ(f->HasMore(), c.expectMore);
    }
}

TEST_F(SendDataTest, FreshFrameHasMoreWheneverALinkTypeIsSet)
{
    for (LinkType linkType : {LinkType::Usb, LinkType::Network}) {
        g_linkType = linkType;
        // Under a link type HasMore returns the flag, so a fresh frame, even one with no buffer,
        // starts with the flag set.
        EXPECT_TRUE(CSendData().HasMore());
        EXPECT_TRUE(FrameOf(24)->HasMore());
    }
    g_linkType = LinkType::None;
    EXPECT_FALSE(CSendData().HasMore()) << "an empty frame has nothing to send";
}

TEST_F(SendDataTest, QueueKeepsItsFramesInOrderAndDropsTheHead)
{
    CSendDataQueue queue;
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.GetHead(), nullptr);
    queue.RemoveHead();   // nothing to remove
    EXPECT_EQ(queue.GetSize(), 0);

    CSendData* added[3];
    const int lengths[] = {24, 32, 312};
    for (int i = 0; i < 3; ++i) {
        auto f = FrameOf(lengths[i]);
        // Progress 1..3 labels the frames, so the head can be recognised after removals.
        f->SetProgress(i + 1);
        added[i] = f.get();
        queue.Add(std::move(f));
    }
    // A null pointer is ignored, so the size stays at 3.
    queue.Add(nullptr);   // a refused build adds nothing
    ASSERT_EQ(queue.GetSize(), 3);
    EXPECT_EQ(queue.GetHead(), added[0]);

    queue.RemoveHead();
    ASSERT_EQ(queue.GetSize(), 2);
    EXPECT_EQ(queue.GetHead(), added[1]);
    EXPECT_EQ(queue.GetHead()->GetProgress(), 2);
    queue.RemoveHead();
    ASSERT_EQ(queue.GetSize(), 1);
    EXPECT_EQ(queue.GetHead(), added[2]);
    // RemoveAll must also drop a frame added after earlier removals.
    queue.Add(FrameOf(24));

    queue.RemoveAll();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.GetHead(), nullptr);
}

} // namespace
