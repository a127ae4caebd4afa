// The soak's instrument: what the relay reads back between two of the
// program's frames is the device's own state, byte for byte; the program on
// the other side sees none of it; and the comparison tells a difference from
// one the program means and from bytes the device would not give.
#include "DeviceReadback.h"
#include "StateComparison.h"
#include "WireRelay.h"

#include "DataDefine.h"
#include "DevsimClient.h"
#include "DevsimServer.h"
#include "DeviceSim.h"
#include "FrameRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;
using devsim::Bytes;
constexpr uint8_t kRead = 0xA2;
constexpr uint8_t kData = 0x53;
constexpr uint8_t kNak = 0x52;
const Bytes kZeros8(8, 0);

// A system frame of preset 0 on the wire.
Bytes SystemFrame(uint8_t command, int subType, const Bytes& payload)
{
    devsim::Frame f;
    f.command = command;
    f.block = BLOCK_SYSTEM;
    f.channel = static_cast<uint8_t>(subType);
    f.payload = payload;
    return devsim::Encode(f);
}

Bytes Pattern(int seed, size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>((i * 31 + seed * 7 + 3) & 0xFF);
    return b;
}

class SoakReadback : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim.SetImageBytes(0, PRESET_NAME_SIZE, Pattern(1, IMAGE_SIZE - PRESET_NAME_SIZE));
        sim.SetSystem(SYS_MODE_BLOCK, Pattern(2, SYS_BLOCK64_SIZE));
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        relay = std::make_unique<WireRelay>("127.0.0.1", server.Port());
        ASSERT_TRUE(relay->Start());
        ASSERT_TRUE(program.Connect(relay->Port()));
    }

    // One frame of the program's and its reply, through the relay.
    std::optional<Bytes> Ask(const Bytes& frame, size_t replySize)
    {
        if (!program.Send(frame))
            return std::nullopt;
        return program.ReadExactly(replySize);
    }

    devsim::DeviceSim sim;
    devsim::DevsimServer server{sim};
    std::unique_ptr<WireRelay> relay;
    devsim::DevsimClient program;
};

TEST_F(SoakReadback, ReadsTheDevicesCurrentPresetAndSystemBytesBetweenTwoOfTheProgramsFrames)
{
    const Bytes status = sim.System(SYS_STATUS);
    ASSERT_EQ(Ask(SystemFrame(kRead, SYS_STATUS, kZeros8), 16 + status.size()),
              SystemFrame(kData, SYS_STATUS, status));

    const std::vector<devsim::Frame> requests = ReadbackRequests();
    const auto replies = relay->Exchange(requests, 5s);
    ASSERT_TRUE(replies);
    const DeviceState device = AssembleDeviceState(requests, *replies);

    // Every byte the frames address, and only those: the 16 after the name are no block's.
    const Bytes image = sim.Image(0);
    for (int i = 0; i < IMAGE_SIZE; ++i) {
        const bool addressed = i < PRESET_NAME_SIZE || i >= EFFECT_OFFSET;
        ASSERT_EQ(device.known[i], addressed) << "byte " << i;
        if (addressed) {
            ASSERT_EQ(device.image[i], image[i]) << "byte " << i;
        }
    }
    for (int subType : {SYS_SOURCE_SET, SYS_STATUS, SYS_VERSION, SYS_SYSTEM_DATA, SYS_SPK_TYPE_A, SYS_SPK_TYPE_B,
                        SYS_CUR_PRESET, SYS_MODE_BLOCK})
        EXPECT_EQ(device.system.at(subType), sim.System(subType)) << "sub-type " << subType;

    // The program's next frame gets its own reply and nothing of the relay's reads.
    const Bytes version = sim.System(SYS_VERSION);
    EXPECT_EQ(Ask(SystemFrame(kRead, SYS_VERSION, kZeros8), 16 + version.size()),
              SystemFrame(kData, SYS_VERSION, version));
    EXPECT_EQ(relay->ProgramFrames(), 2);
    EXPECT_EQ(relay->Sessions(), 1);
}

TEST(SoakComparison, TellsADifferenceFromOneThatIsMeantAndFromBytesTheDeviceWouldNotGive)
{
    // Both sides equal, as the readback would assemble them.
    std::vector<devsim::Frame> requests = ReadbackRequests();
    std::vector<devsim::Frame> replies;
    DeviceState program;
    program.image = Pattern(3, IMAGE_SIZE);
    program.known.assign(IMAGE_SIZE, true);
    for (const devsim::Frame& r : requests) {
        devsim::Frame reply = r;
        reply.command = kData;
        reply.payload.clear();
        if (r.block == BLOCK_SYSTEM && r.channel == SYS_PRESET_NAME) {
            reply.payload.assign(program.image.begin(), program.image.begin() + PRESET_NAME_SIZE);
        } else if (r.block == BLOCK_SYSTEM) {
            reply.payload = Pattern(r.channel, 8);
            program.system[r.channel] = reply.payload;
        } else {
            for (const ChannelBlock& b : ChannelBlocks())
                if (b.blockType == r.block) {
                    const int at = b.offset + b.stride * r.channel + (r.item == 0x77 ? 0 : r.item * ITEM_SIZE);
                    const int size = r.item == 0x77 ? b.replySize : ITEM_SIZE;
                    reply.payload.assign(program.image.begin() + at, program.image.begin() + at + size);
                }
        }
        replies.push_back(reply);
    }
    ASSERT_TRUE(Compare(program, AssembleDeviceState(requests, replies)).differing.empty());

    // Output 3 refused; changed on the device: output 2's gain and speaker
    // position, output 4's position alone, the file-lock byte of outputs 1
    // and 5, a microphone band, the current preset number and the input
    // source. Only the bytes an item may rightly differ in are let through.
    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].block == BLOCK_OUTPUT && requests[i].channel == 2)
            replies[i].command = kNak;
    auto changeItem = [&](int block, int channel, int itemOffset) {
        for (size_t i = 0; i < requests.size(); ++i)
            if (requests[i].block == block && requests[i].channel == channel)
                replies[i].payload.at(static_cast<size_t>(itemOffset)) ^= 0xFF;
    };
    changeItem(BLOCK_OUTPUT, 1, OUT_GAIN);
    changeItem(BLOCK_OUTPUT, 1, OUT_POSITION);
    changeItem(BLOCK_OUTPUT, 3, OUT_POSITION);
    changeItem(BLOCK_OUTPUT, 0, OUT_FILE_LOCK);
    changeItem(BLOCK_OUTPUT, 4, OUT_FILE_LOCK);
    changeItem(BLOCK_MIC_IN, 0, 0);
    changeItem(BLOCK_SYSTEM, SYS_CUR_PRESET, 0);
    changeItem(BLOCK_SYSTEM, SYS_SOURCE_SET, 1);

    const ComparisonResult result = Compare(program, AssembleDeviceState(requests, replies));
    std::vector<std::string> differing;
    for (const Difference& d : result.differing)
        differing.push_back(d.item.name);
    std::vector<std::string> meant;
    for (const Difference& d : result.onPurpose)
        meant.push_back(d.item.name);
    EXPECT_EQ(differing,
              (std::vector<std::string>{"output 2 item 31", "output 5 item 36", "system 2", "system 52"}));
    EXPECT_EQ(meant, (std::vector<std::string>{"microphone item 0", "output 1 item 36", "output 4 item 31"}));
    EXPECT_EQ(result.unread, OUTPUT_SIZE / ITEM_SIZE);
}

} // namespace
