#include "DevsimClient.h"
#include "DevsimServer.h"
#include "DeviceSim.h"
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using devsim::Bytes;
using devsim::DeviceSim;
using devsim::Fault;
using linktest::WireFrame;

// Frames as this test expects them on the wire.
const Bytes kZeros8(8, 0);

Bytes Read(int preset, int block, int channel, int item)
{
    // The four frame helpers differ only in the command byte given to WireFrame; a read carries
    // eight zero bytes as its payload.
    return WireFrame(0xA2, preset, block, channel, item, kZeros8);
}
Bytes Write(int preset, int block, int channel, int item, const Bytes& payload)
{
    return WireFrame(0xA1, preset, block, channel, item, payload);
}
// Ack and Nak carry no payload, and the 16 passed to Ask for them is their whole length.
Bytes Ack(int preset, int block, int channel, int item) { return WireFrame(0x51, preset, block, channel, item); }
Bytes Nak(int preset, int block, int channel, int item) { return WireFrame(0x52, preset, block, channel, item); }
Bytes Data(int preset, int block, int channel, int item, const Bytes& payload)
{
    return WireFrame(0x53, preset, block, channel, item, payload);
}

Bytes Text(const std::string& s, size_t size)
{
    // Pads with zeros to size, or cuts a longer string to size; Text("Custom", 16) is six letters
    // and ten zeros.
    Bytes b(s.begin(), s.end());
    b.resize(size, 0);
    return b;
}

// What the test puts into the emulator's images after the 16 name bytes.
Bytes Pattern(int preset, size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>((i * 13 + preset * 57 + 5) & 0xFF);
    return b;
}
constexpr int kPatternFrom = 16;

// The status report: the input bytes in bytes 0..7, master enable in byte 14.
Bytes Status(const Bytes& input, uint8_t masterEnable)
{
    // 35 bytes, zero outside the input copy and byte 14; the input must not be longer than 35
    // bytes.
    Bytes status(35, 0);
    std::copy(input.begin(), input.end(), status.begin());
    status[14] = masterEnable;
    return status;
}
// Matches the seeded source set, {1, 0, 60, ...}, and byte 6 of the seeded master reply, which is
// 1.
const Bytes kStartStatus = Status({1, 0, 60, 60, 60, 60, 60, 60}, 1);
Bytes ImageBytes(int preset, int offset, int n)
{
    const Bytes all = Pattern(preset, 5000 - kPatternFrom);
    // Image offset o is pattern index o - 16, so ImageBytes(0, 32, 96) is pattern indices 16 to
    // 111; offset must be at least 16 and offset + n at most 5000.
    return Bytes(all.begin() + (offset - kPatternFrom), all.begin() + (offset - kPatternFrom + n));
}

class DevsimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Preset 7 is left unseeded, and a read of it is expected to be refused.
        for (int p = 0; p <= 6; ++p)
            sim.SetImageBytes(p, kPatternFrom, Pattern(p, 5000 - kPatternFrom));
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        // One connection serves the whole test, so the exchanges run in order on it.
        ASSERT_TRUE(client.Connect(server.Port()));
    }

    std::optional<Bytes> Ask(const Bytes& request, size_t replySize)
    {
        // An empty optional when the send fails, so the comparison fails instead of reading.
        if (!client.Send(request))
            return std::nullopt;
        // The expected reply's length decides how many bytes are read.
        return client.ReadExactly(replySize);
    }

    DeviceSim sim;
    devsim::DevsimServer server{sim};
    devsim::DevsimClient client;
};

struct Exchange {
    const char* what;
    Bytes request;
    Bytes reply;
};

TEST_F(DevsimTest, AnswersEachRequestKindByteForByte)
{
    // The first three cases are written out byte by byte; the rest use the helpers.
    const Exchange cases[] = {
        {"handshake",
         {0x82, 0x82, 0x82, 0xEE, 0xA2, 0x01, 0x00, 0x09, 0xCC, 0x00, 0x00, 0x00, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x6E, 0xAA},
         {0x82, 0x82, 0x82, 0xEE, 0x53, 0x01, 0x00, 0x09, 0xCC, 0x00, 0x00, 0x00, 0x01, 0x00, 0x55, 0xC3, 0xAA}},
        {"version",
         {0x82, 0x82, 0x82, 0xEE, 0xA2, 0x01, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0xA6, 0xAA},
         {0x82, 0x82, 0x82, 0xEE, 0x53, 0x01, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x0B, 0x00, 'M', 'P', 'Q', 'V', '-', 'C',
          'V', '1', '.', '0', '0', 0x69, 0xAA}},
        {"status poll", Read(0, 9, 3, 0), Data(0, 9, 3, 0, kStartStatus)},
        {"current preset name", Read(0, 9, 0, 0), Data(0, 9, 0, 0, Text("Custom", 16))},
        {"stored preset name", Read(3, 9, 0, 0), Data(3, 9, 0, 0, Text("Preset 3", 16))},
        {"source set", Read(0, 9, 2, 0), Data(0, 9, 2, 0, {1, 0, 60, 60, 60, 60, 60, 60})},
        {"master", Read(0, 9, 5, 0), Data(0, 9, 5, 0, {60, 0, 0, 55, 0, 0, 1, 0})},
        {"positions 1..8", Read(0, 9, 6, 0), Data(0, 9, 6, 0, {6, 12, 15, 18, 0, 0, 0, 0})},
        {"positions 9..12", Read(0, 9, 7, 0), Data(0, 9, 7, 0, {22, 23, 0, 0, 0, 0, 0, 0})},
        {"current preset number", Read(0, 9, 52, 0), Data(0, 9, 52, 0, {0})},
        {"system block", Read(0, 9, 64, 0), Data(0, 9, 64, 0, Bytes(98, 0))},
        {"output 12 of the current image", Read(0, 4, 11, 0x77), Data(0, 4, 11, 0x77, ImageBytes(0, 1448 + 11 * 296, 296))},
        {"music input 3 of preset 4", Read(4, 3, 2, 0x77), Data(4, 3, 2, 0x77, ImageBytes(4, 296 + 2 * 288, 288))},
        {"microphone", Read(0, 1, 0, 0x77), Data(0, 1, 0, 0x77, ImageBytes(0, 184, 112))},
        {"effect block: its first 96 bytes", Read(1, 2, 0, 0x77), Data(1, 2, 0, 0x77, ImageBytes(1, 32, 96))},
        {"one output item", Read(0, 4, 3, 31), Data(0, 4, 3, 31, ImageBytes(0, 1448 + 3 * 296 + 248, 8))},
        {"item write",
         {0x82, 0x82, 0x82, 0xEE, 0xA1, 0x01, 0x00, 0x04, 0x02, 0x1F, 0x00, 0x00, 0x08, 0x00, 1, 0, 0x58, 0x02, 0, 0, 0, 12, 0xE6, 0xAA},
         {0x82, 0x82, 0x82, 0xEE, 0x51, 0x01, 0x00, 0x04, 0x02, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x49, 0xAA}},
        {"unknown block type", Read(0, 5, 0, 0x77), Nak(0, 5, 0, 0x77)},
        {"preset 7", Read(7, 4, 0, 0x77), Nak(7, 4, 0, 0x77)},
        {"output channel 12", Read(0, 4, 12, 0x77), Nak(0, 4, 12, 0x77)},
        {"item beyond the block", Read(0, 4, 0, 37), Nak(0, 4, 0, 37)},
        {"unknown system read", Read(0, 9, 0x30, 0), Nak(0, 9, 0x30, 0)},
        {"read-only system bytes", Write(0, 9, 4, 0, Bytes(11, 'x')), Nak(0, 9, 4, 0)},
        {"system write of the wrong length", Write(0, 9, 2, 0, Bytes(7, 1)), Nak(0, 9, 2, 0)},
        {"block write of the wrong length", Write(0, 4, 0, 0, Bytes(100, 1)), Nak(0, 4, 0, 0)},
        {"unknown command", WireFrame(0x99, 0, 4, 0, 0, kZeros8), Nak(0, 4, 0, 0)},
    };
    // The cases share one emulator and one connection, one exchange after another.
    for (const Exchange& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Ask(c.request, c.reply.size()), c.reply);
    }
}

struct Store {
    const char* what;
    Bytes request;
    std::function<void(DeviceSim&)> check;
};

TEST_F(DevsimTest, StoresWhatIsWrittenAndAcknowledges)
{
    const Bytes item = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes output = Pattern(9, 296);
    const Bytes effect = Pattern(10, 96);
    // Copies the whole image of a preset, then slices n bytes from offset.
    auto imageAt = [](DeviceSim& s, int preset, int offset, size_t n) {
        const Bytes image = s.Image(preset);
        return Bytes(image.begin() + offset, image.begin() + offset + static_cast<long>(n));
    };
    // The cases run in order on the same emulator, so each one sees the writes of the cases before
    // it.
    const Store cases[] = {
        {"output item", Write(0, 4, 2, 31, item),
         [&](DeviceSim& s) { EXPECT_EQ(imageAt(s, 0, 1448 + 2 * 296 + 248, 8), item); }},
        {"effect name item", Write(0, 2, 0, 18, item), [&](DeviceSim& s) { EXPECT_EQ(imageAt(s, 0, 32 + 144, 8), item); }},
        {"whole output block as preset 3", Write(3, 4, 5, 0, output),
         [&](DeviceSim& s) {
             EXPECT_EQ(imageAt(s, 3, 1448 + 5 * 296, 296), output);
             // Writing preset 3 leaves the current image (preset 0) as seeded.
             EXPECT_EQ(imageAt(s, 0, 1448 + 5 * 296, 296), ImageBytes(0, 1448 + 5 * 296, 296));
         }},
        {"whole effect block", Write(0, 2, 0, 0, effect), [&](DeviceSim& s) {
             EXPECT_EQ(imageAt(s, 0, 32, 96), effect);
             // The 96 bytes written at 32 end at 128, and the 8 bytes there are still as seeded.
             EXPECT_EQ(imageAt(s, 0, 128, 8), ImageBytes(0, 128, 8));
         }},
        {"name of preset 5", Write(5, 9, 0, 0, Text("Stage", 16)),
         [&](DeviceSim& s) { EXPECT_EQ(imageAt(s, 5, 0, 16), Text("Stage", 16)); }},
        {"source set, which the status then reports", Write(0, 9, 2, 0, item),
         [&](DeviceSim& s) {
             EXPECT_EQ(s.System(2), item);
             // The status now begins with the written source set, and the enable is still 1.
             EXPECT_EQ(s.System(3), Status(item, 1));
         }},
        {"master, whose enable the status then reports", Write(0, 9, 5, 0, item),
         [&](DeviceSim& s) {
             EXPECT_EQ(s.System(5), item);
             // The source set written by the case before is still in bytes 0 to 7, and byte 6 of
             // the master, item[6] = 7, becomes the status's byte 14.
             EXPECT_EQ(s.System(3), Status(item, item[6]));
         }},
        {"positions 1..8", Write(0, 9, 6, 0, item), [&](DeviceSim& s) { EXPECT_EQ(s.System(6), item); }},
        {"positions 9..16", Write(0, 9, 7, 0, item), [&](DeviceSim& s) { EXPECT_EQ(s.System(7), item); }},
        {"current preset number", Write(0, 9, 52, 0, {4}), [](DeviceSim& s) { EXPECT_EQ(s.System(52), Bytes{4}); }},
        {"system block", Write(0, 9, 64, 0, Pattern(1, 98)), [](DeviceSim& s) { EXPECT_EQ(s.System(64), Pattern(1, 98)); }},
        {"WiFi-module reset", Write(0, 9, 65, 0, kZeros8), [](DeviceSim&) {}},
        {"factory reset", Write(0, 9, 96, 0, kZeros8), [](DeviceSim&) {}},
        {"firmware data step", Write(0, 9, ';', 0, Pattern(2, 48)), [](DeviceSim&) {}},
    };
    for (const Store& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes& r = c.request;
        // The acknowledgement's four fields are taken from request bytes 6 to 9, so the test
        // relies on WireFrame putting them there.
        EXPECT_EQ(Ask(r, 16), Ack(r[6], r[7], r[8], r[9]));
        c.check(sim);
    }
}

TEST_F(DevsimTest, DeliversAStoredPresetAsTheCurrentData)
{
    const Bytes stored = ImageBytes(2, 1448 + 4 * 296, 296);
    // 312 is the 16 frame bytes plus the 296 stored bytes.
    EXPECT_EQ(Ask(Read(2, 4, 4, 0), 312), Data(2, 4, 4, 0, stored));
    const Bytes current = sim.Image(0);
    // The read also copied preset 2's slice into the current image at the same offset.
    EXPECT_EQ(Bytes(current.begin() + 1448 + 4 * 296, current.begin() + 1448 + 5 * 296), stored);
}

TEST_F(DevsimTest, RecordsWhatItReceivesAndIgnoresDamagedFrames)
{
    Bytes damaged = Read(0, 9, 4, 0);
    // Flips the low bit of the byte before the last, the byte WithBadChecksum also changes.
    damaged[damaged.size() - 2] ^= 1;
    const Bytes status = Read(0, 9, 3, 0);
    // The damaged frame gets no answer: the first bytes back are the status reply.
    ASSERT_TRUE(client.Send(damaged));
    // 51 is 16 frame bytes plus the 35-byte status.
    EXPECT_EQ(Ask(status, 51), Data(0, 9, 3, 0, kStartStatus));
    // A frame split over several writes is one frame.
    const Bytes write = Write(0, 4, 1, 33, {100, 0, 100, 0, 100, 0, 100, 0});
    // The 24-byte frame goes out in writes of 5, 5, 5, 5 and 4; std::min trims the last one.
    for (size_t at = 0; at < write.size(); at += 5)
        ASSERT_TRUE(client.Send(Bytes(write.begin() + at, write.begin() + std::min(write.size(), at + 5))));
    EXPECT_EQ(client.ReadExactly(16), Ack(0, 4, 1, 33));

    const std::vector<devsim::Frame> frames = sim.ReceivedFrames();
    // The damaged frame is not among the received frames; it is counted only by RejectedCount.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].command, 0xA2);
    EXPECT_EQ(frames[0].channel, 3);
    EXPECT_EQ(frames[1].command, 0xA1);
    EXPECT_EQ(frames[1].block, 4);
    EXPECT_EQ(frames[1].channel, 1);
    EXPECT_EQ(frames[1].item, 33);
    EXPECT_EQ(frames[1].payload, (Bytes{100, 0, 100, 0, 100, 0, 100, 0}));
    EXPECT_EQ(sim.RejectedCount(), 1);
}

struct FaultCase {
    const char* what;
    std::function<void(DeviceSim&)> set;
    Bytes request;
    Bytes reply;
};

Bytes WithBadChecksum(Bytes b)
{
    // XOR with 0xFF flips every bit of that byte.
    b[b.size() - 2] ^= 0xFF;
    return b;
}

TEST_F(DevsimTest, FaultSwitchesChangeTheReply)
{
    const Bytes version = Read(0, 9, 4, 0);
    const Bytes versionReply = Data(0, 9, 4, 0, Text("MPQV-CV1.00", 11));
    const FaultCase cases[] = {
        {"refuse", [](DeviceSim& s) { s.SetFault(Fault::Refuse, 1); }, version, Nak(0, 9, 4, 0)},
        {"empty data reply", [](DeviceSim& s) { s.SetFault(Fault::EmptyData, 1); }, version, Data(0, 9, 4, 0, {})},
        {"bad checksum", [](DeviceSim& s) { s.SetFault(Fault::BadChecksum, 1); }, version, WithBadChecksum(versionReply)},
        {"wrong version", [](DeviceSim& s) { s.SetVersion("MPQV-CV2.00"); }, version,
         Data(0, 9, 4, 0, Text("MPQV-CV2.00", 11))},
        {"wrong handshake byte", [](DeviceSim& s) { s.SetHandshakeAnswer(0x54); }, Read(0, 9, 0xCC, 0),
         Data(0, 9, 0xCC, 0, {0x54})},
        {"delay", [](DeviceSim& s) { s.SetDelay(std::chrono::milliseconds(30)); }, version, versionReply},
        {"split", [](DeviceSim& s) { s.SetSplit(2, std::chrono::milliseconds(5)); s.SetFault(Fault::Split, 1); },
         version, versionReply},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its fault or value, checks one reply, then resets the version, the
        // handshake answer and the faults.
        c.set(sim);
        EXPECT_EQ(Ask(c.request, c.reply.size()), c.reply);
        // Counted faults are spent; the next reply is the ordinary one.
        sim.SetVersion("MPQV-CV1.00");
        sim.SetHandshakeAnswer(0x55);
        sim.ClearFaults();
        // The ordinary reply right after shows the case did not carry over.
        EXPECT_EQ(Ask(version, versionReply.size()), versionReply);
    }
}

TEST_F(DevsimTest, CountedFaultLastsForItsFrames)
{
    const Bytes request = Read(0, 9, 52, 0);
    sim.SetFault(Fault::Refuse, 2);
    // A count of 2 refuses two frames; the third gets its 17-byte data reply.
    EXPECT_EQ(Ask(request, 16), Nak(0, 9, 52, 0));
    EXPECT_EQ(Ask(request, 16), Nak(0, 9, 52, 0));
    EXPECT_EQ(Ask(request, 17), Data(0, 9, 52, 0, {0}));
}

TEST_F(DevsimTest, SilenceIgnoresTheFrame)
{
    sim.SetFault(Fault::Silence, 1);
    // The write would set the current preset number to 3.
    ASSERT_TRUE(client.Send(Write(0, 9, 52, 0, {3})));
    // Nothing came for the silenced write: the first bytes are the next reply,
    // and the write was not stored.
    EXPECT_EQ(Ask(Read(0, 9, 52, 0), 17), Data(0, 9, 52, 0, {0}));
    // The silenced write is still recorded as received, next to the read.
    EXPECT_EQ(sim.ReceivedFrames().size(), 2u);
}

TEST_F(DevsimTest, CloseEndsTheConnectionAndTheNextOneIsServed)
{
    sim.SetFault(Fault::Close, 1);
    ASSERT_TRUE(client.Send(Read(0, 9, 4, 0)));
    // ReadSome gives back no bytes because the emulator closed the connection instead of
    // answering.
    EXPECT_EQ(client.ReadSome(64), Bytes{});   // closed by the device

    ASSERT_TRUE(client.Connect(server.Port()));
    EXPECT_EQ(Ask(Read(0, 9, 52, 0), 17), Data(0, 9, 52, 0, {0}));
    // The reconnect is served as a second connection.
    EXPECT_EQ(server.ConnectionCount(), 2);
}

TEST_F(DevsimTest, CoalescedRepliesArriveTogether)
{
    // The first reply is held back and sent together with the second.
    sim.SetFault(Fault::Coalesce, 1);
    const Bytes first = Read(0, 9, 52, 0);
    const Bytes second = Read(0, 9, 6, 0);
    ASSERT_TRUE(client.Send(first));
    ASSERT_TRUE(client.Send(second));
    const Bytes both = [] {
        Bytes b = Data(0, 9, 52, 0, {0});
        const Bytes map = Data(0, 9, 6, 0, {6, 12, 15, 18, 0, 0, 0, 0});
        b.insert(b.end(), map.begin(), map.end());
        return b;
    }();
    // Both replies come back as one run of bytes: the 17-byte one first, then the 24-byte one.
    EXPECT_EQ(client.ReadExactly(both.size()), both);
}

// The device core alone: how its replies are cut into writes.
TEST(DevsimCore, SplitAndCoalesceShapeTheWrites)
{
    DeviceSim sim;
    const Bytes request = Read(0, 9, 4, 0);
    const Bytes reply = Data(0, 9, 4, 0, Text("MPQV-CV1.00", 11));

    sim.SetDelay(std::chrono::milliseconds(7));
    sim.SetSplit(10, std::chrono::milliseconds(3));
    sim.SetFault(Fault::Split, 1);
    devsim::Output out = sim.Receive(request.data(), request.size());
    ASSERT_EQ(out.writes.size(), 3u);   // 27 bytes in pieces of 10
    Bytes joined;
    for (size_t i = 0; i < out.writes.size(); ++i) {
        // The configured delay applies to the first piece only, and the split interval to each
        // later one.
        EXPECT_EQ(out.writes[i].delay.count(), i == 0 ? 7 : 3);
        EXPECT_LE(out.writes[i].bytes.size(), 10u);
        joined.insert(joined.end(), out.writes[i].bytes.begin(), out.writes[i].bytes.end());
    }
    EXPECT_EQ(joined, reply);

    sim.SetDelay(std::chrono::milliseconds(0));
    sim.SetFault(Fault::Coalesce, 1);
    // With Coalesce the first reply is held, so Receive writes nothing.
    EXPECT_TRUE(sim.Receive(request.data(), request.size()).writes.empty());
    // Two requests in one read: the held reply and both new ones.
    Bytes two = request;
    two.insert(two.end(), request.begin(), request.end());
    out = sim.Receive(two.data(), two.size());
    ASSERT_EQ(out.writes.size(), 2u);
    Bytes expected = reply;
    expected.insert(expected.end(), reply.begin(), reply.end());
    // The held reply goes out joined to the first new reply, and the second new reply is a write
    // of its own, since the count of 1 is spent.
    EXPECT_EQ(out.writes[0].bytes, expected);
    EXPECT_EQ(out.writes[1].bytes, reply);
}

TEST(DevsimCore, CloseDropsTheRestOfTheRead)
{
    DeviceSim sim;
    Bytes two = Read(0, 9, 4, 0);
    const Bytes second = Read(0, 9, 3, 0);
    two.insert(two.end(), second.begin(), second.end());
    sim.SetFault(Fault::Close, 1);
    // Two requests in one read with Close set.
    const devsim::Output out = sim.Receive(two.data(), two.size());
    EXPECT_TRUE(out.close);
    EXPECT_TRUE(out.writes.empty());
    // Neither request gets a reply written, though both are recorded as received.
    EXPECT_EQ(sim.ReceivedFrames().size(), 2u);
}

} // namespace
