// The firmware update: which files are update files, the real worker sending
// them to the emulator over TCP and over a stand-in USB device (the emulator
// rebuilds the images it was sent, so they can be compared with the file's),
// the device's refusals and silences, and the connection poll.
#include "DataDefine.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "FifoPeer.h"
#include "Firmware.h"
#include "FrameBuilder.h"
#include "FrameRequest.h"
#include "Language.h"
#include "LinkFlags.h"
#include "LinkTestSupport.h"
#include "model/ModelTestSupport.h"
#include "Prompt.h"
#include "Settings.h"
#include "SendData.h"
#include "StandInHid.h"
#include "Sync.h"
#include "TestReset.h"
#include "UpData_Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using devsim::Bytes;
using devsim::DeviceSim;
using devsim::Fault;
using linktest::ConnectToEmulator;
using linktest::Message;
using linktest::RecordingView;
using linktest::StandInDevices;
using linktest::WaitUntil;
using modeltest::PromptRecorder;

// Bound of every wait for something that should happen; a failing test ends
// here instead of hanging.
constexpr auto kPatience = 20s;

// --- Update files -----------------------------------------------------------------

Bytes Content(size_t size, int salt)
{
    // No two neighbouring frames carry the same bytes, so a misplaced frame shows.
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>((i * 131 + (i >> 8) * 7 + static_cast<size_t>(salt)) & 0xFF);
    return b;
}

Bytes Tagged(const char* tag, const Bytes& image)
{
    Bytes b(tag, tag + FW_TAG_SIZE);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}

Bytes DspFile(const Bytes& dsp, const char* secondTag = nullptr, const Bytes& mcu = {})
{
    Bytes b = Tagged("WDSP", dsp);
    b.push_back(0);   // the byte at 0x40003, not read
    if (secondTag) {
        const Bytes tail = Tagged(secondTag, mcu);
        b.insert(b.end(), tail.begin(), tail.end());
    }
    return b;
}

const Bytes kDsp = Content(FW_DSP_SIZE, 1);

// --- File classification ----------------------------------------------------------

TEST(FirmwareFileTest, OnlyTheTwoFileLayoutsWithAnMcuPartOfAtLeastItsHeaderAreUpdateFiles)
{
    struct Case {
        const char* what;
        Bytes file;
        bool accepted;
        bool dsp;
        Bytes mcu;
    };
    const Bytes mcu4 = Content(4, 2);
    const Bytes mcu100 = Content(100, 3);
    Bytes startsWithMcuTag = DspFile(kDsp);
    std::memcpy(startsWithMcuTag.data(), "WMCU", 4);
    const Bytes longMcu = Content(FW_MCU_TAG_OFFSET, 4);
    const Bytes mcuTagSecond = Tagged("ABCD", Tagged("WMCU", longMcu));
    const Case cases[] = {
        {"empty", {}, false, false, {}},
        {"shorter than a tag", Bytes{'W', 'M', 'C'}, false, false, {}},
        {"MCU tag alone", Tagged("WMCU", {}), false, false, {}},
        {"MCU part of 3 bytes", Tagged("WMCU", Content(3, 2)), false, false, {}},
        {"MCU part of its header alone", Tagged("WMCU", mcu4), true, false, mcu4},
        {"MCU only", Tagged("WMCU", mcu100), true, false, mcu100},
        {"DSP tag on a short file", Tagged("WDSP", mcu100), false, false, {}},
        {"unknown tag", Tagged("WXYZ", mcu100), false, false, {}},
        {"DSP only", DspFile(kDsp), true, true, {}},
        {"DSP and an untagged tail", DspFile(kDsp, "WXYZ", mcu100), true, true, {}},
        {"DSP and MCU", DspFile(kDsp, "WMCU", mcu100), true, true, mcu100},
        {"DSP and an MCU part of 3 bytes", DspFile(kDsp, "WMCU", Content(3, 2)), false, false, {}},
        {"DSP and an MCU part of its header alone", DspFile(kDsp, "WMCU", mcu4), true, true, mcu4},
        {"long file with the MCU tag first", startsWithMcuTag, false, false, {}},
        {"long file with the MCU tag second", mcuTagSecond, true, false, longMcu},
        {"unknown tag on a long file", Tagged("WXYZ", Content(FW_MCU_TAG_OFFSET, 4)), false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<FirmwareFile> file = ClassifyFirmwareFile(c.file);
        ASSERT_EQ(file.has_value(), c.accepted);
        if (!file)
            continue;
        EXPECT_EQ(file->dsp, c.dsp ? kDsp : Bytes{});
        EXPECT_EQ(file->mcu, c.mcu);
    }
}

class FirmwareLoadTest : public StartUpTest {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("fw-load-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        OpenSettings()->remove(QStringLiteral("Device/ChecksumSeed"));
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    PromptRecorder prompts;
    std::filesystem::path dir;
    RecordingView view;
    CDeviceLink link{&view};
    CFirmware firmware{link, &view};
};

TEST_F(FirmwareLoadTest, AMissingFileIsReportedAndForgotten)
{
    g_strFirmwareFile = (dir / "absent.bin").string();
    EXPECT_FALSE(firmware.LoadUpdateFile(0));
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"Update file error!"});
    EXPECT_TRUE(g_strFirmwareFile.empty());
}

// A pipe would hold the window until something wrote into it, and a device
// may never end: only a regular file is opened.
TEST_F(FirmwareLoadTest, ANameThatIsNoRegularFileIsReportedAndForgottenUnopened)
{
    FifoPeer pipe((dir / "pipe.bin").string());
    ASSERT_TRUE(pipe.IsMade());
    std::filesystem::create_directory(dir / "folder.bin");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.bin");
    for (const std::filesystem::path& name : {dir / "pipe.bin", dir / "folder.bin", dir / "zero.bin"}) {
        SCOPED_TRACE(name.string());
        prompts.texts.clear();
        g_strFirmwareFile = name.string();
        EXPECT_FALSE(firmware.LoadUpdateFile(0));
        EXPECT_EQ(prompts.texts, std::vector<std::string>{"Update file error!"});
        EXPECT_TRUE(g_strFirmwareFile.empty());
    }
    EXPECT_FALSE(pipe.ReaderCame());
}

TEST_F(FirmwareLoadTest, AFileThatIsNoUpdateFileIsReportedAndNothingIsLeftToSend)
{
    g_strFirmwareFile = Write("good.bin", Tagged("WMCU", Content(100, 3)));
    ASSERT_TRUE(firmware.LoadUpdateFile(0));
    const std::string bad = Write("bad.bin", Tagged("WMCU", Content(3, 3)));
    g_strFirmwareFile = bad;

    EXPECT_FALSE(firmware.LoadUpdateFile(0));
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"Update file error!"});
    EXPECT_EQ(g_strFirmwareFile, bad);
    EXPECT_EQ(g_statusFlags[SF_FW_HAS_MCU], 0);
    firmware.QueueNextFirmwareFrames();   // the preamble
    link.m_ktvCommand.SendNext();
    firmware.QueueNextFirmwareFrames();
    EXPECT_EQ(link.m_ktvCommand.GetCount(), 0) << "the earlier file's images are gone";
}

TEST_F(FirmwareLoadTest, AnMcuImageOfItsHeaderAloneGoesOutAsTheHeaderAndOneDataFrameOfFill)
{
    const Bytes mcu = Content(4, 5);
    g_strFirmwareFile = Write("header.bin", Tagged("WMCU", mcu));
    ASSERT_TRUE(firmware.LoadUpdateFile(0));
    firmware.QueueNextFirmwareFrames();   // the preamble
    link.m_ktvCommand.SendNext();
    firmware.QueueNextFirmwareFrames();

    struct Sent {
        int code;
        Bytes payload;
    };
    std::vector<Sent> sent;
    while (link.m_ktvCommand.GetCount() > 0) {
        {
            CommandLock lock(g_csCommand);
            const CSendData* head = link.m_ktvCommand.GetHead();
            const uint8_t* b = head->GetBuffer();
            constexpr int kPayload = 14;
            sent.push_back({b[8], Bytes(b + kPayload, b + head->GetLength() - 2)});
        }
        link.m_ktvCommand.SendNext();
    }
    const std::vector<Sent> expected = {
        {FW_START, Bytes(16, 0)},
        {FW_MCU_HEADER, mcu},
        {FW_MCU_DATA, Bytes(FW_MCU_DATA_BYTES, 0xFF)},
        {FW_END, {McuChecksum(mcu, FW_CHECKSUM_SEED_DEFAULT)}},
    };
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].code, expected[i].code) << i;
        EXPECT_EQ(sent[i].payload, expected[i].payload) << i;
    }
}

TEST_F(FirmwareLoadTest, AnUpdateFileSetsItsPartsTheBarsRangeAndTheChecksumFromTheSeedSetting)
{
    OpenSettings()->setValue(QStringLiteral("Device/ChecksumSeed"), QStringLiteral("0x3C"));
    const Bytes mcu = Content(100, 3);
    g_strFirmwareFile = Write("both.bin", DspFile(kDsp, "WMCU", mcu));
    ASSERT_TRUE(firmware.LoadUpdateFile(0));
    EXPECT_TRUE(prompts.texts.empty());
    EXPECT_EQ(g_statusFlags[SF_FW_HAS_DSP], 1);
    EXPECT_EQ(g_statusFlags[SF_FW_HAS_MCU], 1);
    EXPECT_EQ(firmware.GetChecksum(), McuChecksum(mcu, 0x3C));
    EXPECT_EQ(g_fwTotalSteps, (100 + 4) / 48 + 5957 + 6);

    g_strFirmwareFile = Write("dsp.bin", DspFile(kDsp));
    ASSERT_TRUE(firmware.LoadUpdateFile(0));
    EXPECT_EQ(g_statusFlags[SF_FW_HAS_MCU], 0);
    EXPECT_EQ(firmware.GetChecksum(), 0x3C) << "no MCU image: the checksum of nothing";
    EXPECT_EQ(g_fwTotalSteps, 5957 + 6);

    // A long file without its DSP image counts its length less five.
    const Bytes longMcu = Content(FW_MCU_TAG_OFFSET, 6);
    g_strFirmwareFile = Write("mcu-second.bin", Tagged("ABCD", Tagged("WMCU", longMcu)));
    ASSERT_TRUE(firmware.LoadUpdateFile(0));
    EXPECT_EQ(g_statusFlags[SF_FW_HAS_DSP], 0);
    EXPECT_EQ(g_statusFlags[SF_FW_HAS_MCU], 1);
    EXPECT_EQ(firmware.GetChecksum(), McuChecksum(longMcu, 0x3C));
    EXPECT_EQ(g_fwTotalSteps, (FW_MCU_TAG_OFFSET + 8 - 5) / 48 + 6);
}

TEST_F(FirmwareLoadTest, AFileLargerThanAnyImageIsRefusedUnread)
{
    const std::filesystem::path path = dir / "huge.bin";
    std::ofstream(path, std::ios::binary).write("WMCU", 4);
    std::filesystem::resize_file(path, FW_MAX_FILE_SIZE + 1);
    g_strFirmwareFile = path.string();
    EXPECT_FALSE(firmware.LoadUpdateFile(0));
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"Update file error!"});
}

TEST(FirmwareFileChoiceTest, TheChosenFileIsTakenAndOnlyALowerCaseBinFileGivesItsFolder)
{
    const struct {
        const char* path;
        bool stored;          // the answer: the caller stores the choice
        const char* folder;   // the firmware folder afterwards
    } cases[] = {
        {"/images/new/dsp.bin", true, "/images/new"},
        {"/images/new/dsp.BIN", false, "/old"},
        {"/images/new/dsp.Bin", false, "/old"},
        {"/images/new/dsp.hex", false, "/old"},
        {"/images/new/dsp", false, "/old"},
        {"/images/new/bin", false, "/old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        g_strFirmwareFile = "/old/dsp.bin";
        std::string folder = "/old";
        EXPECT_EQ(AcceptFirmwareFileChoice(c.path, folder), c.stored);
        EXPECT_EQ(g_strFirmwareFile, c.path);
        EXPECT_EQ(folder, c.folder);
    }
    g_strFirmwareFile.clear();
}

TEST_F(FirmwareLoadTest, AChosenFileWithAnUpperCaseExtensionIsLoaded)
{
    const std::string path = Write("update.BIN", Tagged("WMCU", Content(100, 4)));
    std::string folder = "/old";
    EXPECT_FALSE(AcceptFirmwareFileChoice(path, folder));
    EXPECT_TRUE(firmware.LoadUpdateFile(0));
    EXPECT_EQ(g_statusFlags[SF_FW_HAS_MCU], 1);
    EXPECT_TRUE(prompts.texts.empty());
}

// --- The update against the emulator ------------------------------------------------

LinkTimings FastLinkTimings()
{
    LinkTimings t;
    t.idleWait = 20ms;
    t.noLinkWait = 5ms;
    t.slice = 5ms;
    return t;
}

FirmwareTimings FastFirmwareTimings()
{
    FirmwareTimings t;
    t.usbPreamble = 10ms;
    t.netPreamble = 10ms;
    t.preamblePace = 1ms;
    t.usbRestart = 1ms;
    t.slice = 100ms;
    t.noFrameWait = 5ms;
    t.unreachableWait = 5ms;
    t.netReconnectPause = 5ms;
    t.netResendPause = 5ms;
    t.step = 5ms;
    return t;
}

// The step codes the device must receive for a file, in order.
std::vector<int> ExpectedCodes(const Bytes& dsp, const Bytes& mcu)
{
    std::vector<int> codes;
    if (!dsp.empty()) {
        codes = {FW_START, FW_DSP_ERASE};
        codes.insert(codes.end(), (dsp.size() + FW_DSP_DATA_BYTES - 1) / FW_DSP_DATA_BYTES, FW_DSP_DATA);
    }
    if (!mcu.empty()) {
        if (dsp.empty())
            codes.push_back(FW_START);
        codes.push_back(FW_MCU_HEADER);
        // An image of its header alone still gets one data frame.
        const size_t data = mcu.size() - FW_MCU_HEADER_BYTES;
        codes.insert(codes.end(), std::max<size_t>(1, (data + FW_MCU_DATA_BYTES - 1) / FW_MCU_DATA_BYTES),
                     FW_MCU_DATA);
    }
    codes.push_back(FW_END);
    return codes;
}

std::vector<int> ReceivedCodes(const DeviceSim& sim)
{
    std::vector<int> codes;
    for (const devsim::Frame& f : sim.ReceivedFrames())
        codes.push_back(f.channel);
    return codes;
}

int CountCode(const DeviceSim& sim, int code)
{
    const std::vector<int> codes = ReceivedCodes(sim);
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

// The rebuilt image is the file's, followed by the last frame's fill only
// (a whole frame of it when nothing follows the header).
void ExpectImage(const Bytes& rebuilt, const Bytes& original, size_t frameBytes, size_t headerBytes, uint8_t fill)
{
    const size_t data = original.size() - headerBytes;
    const size_t padded = headerBytes + std::max<size_t>(1, (data + frameBytes - 1) / frameBytes) * frameBytes;
    ASSERT_EQ(rebuilt.size(), padded);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), rebuilt.begin()));
    EXPECT_TRUE(std::all_of(rebuilt.begin() + static_cast<long>(original.size()), rebuilt.end(),
                            [fill](uint8_t b) { return b == fill; }));
}

class FirmwareUpdate : public StartUpTest {
protected:
    void SetUp() override
    {
        InstallPrompt([](const std::string&, int, int) { return IDOK; });
        dir = std::filesystem::temp_directory_path() / ("fw-update-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        if (link) {
            link->StopTransfer(true);
            link->m_hidDevice.ReleaseDeviceMark();
        }
        firmware.reset();
        link.reset();
        server.Stop();
        std::filesystem::remove_all(dir);
    }
    void MakeLink(HidBackend hid = HidApiBackend())
    {
        link = std::make_unique<CDeviceLink>(&view, std::move(hid));
        link->SetTimings(FastLinkTimings());
        firmware = std::make_unique<CFirmware>(*link, &view);
        firmware->SetTimings(FastFirmwareTimings());
    }
    void ConnectNetwork()
    {
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        MakeLink();
        ASSERT_TRUE(ConnectToEmulator(*link, server.Port()));
    }
    void Load(const Bytes& file)
    {
        const std::filesystem::path path = dir / "update.bin";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                    static_cast<std::streamsize>(file.size()));
        g_strFirmwareFile = path.string();
        ASSERT_TRUE(firmware->LoadUpdateFile(0));
    }
    // The link in firmware mode, as the update dialog opens it; until the
    // update is reported finished or lost.
    void RunUpdate()
    {
        g_statusFlags[SF_FIRMWARE_MODE] = 1;
        link->StartTransfer();
        ASSERT_TRUE(
            WaitUntil([&] { return !view.Of(WM_FWUPDATE_DONE).empty() || !view.Of(WM_LINK_LOST).empty(); }, kPatience));
        link->StopTransfer(true);
    }
    void ExpectSucceeded()
    {
        const std::vector<Message> done = view.Of(WM_FWUPDATE_DONE);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].lParam, FW_END);
        EXPECT_EQ(g_bUpdateDone, 1);
        EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
    }
    void ExpectFailed()
    {
        EXPECT_EQ(view.Of(WM_LINK_LOST).size(), 1u);
        EXPECT_TRUE(view.Of(WM_FWUPDATE_DONE).empty());
        EXPECT_EQ(g_bUpdateDone, 0);
    }
    // The frames in order, each sent once, and the images they rebuild.
    void ExpectDelivered(const Bytes& dsp, const Bytes& mcu)
    {
        ExpectRebuilt(dsp, mcu);
        EXPECT_EQ(ReceivedCodes(sim), ExpectedCodes(dsp, mcu));
    }
    void ExpectRebuilt(const Bytes& dsp, const Bytes& mcu)
    {
        // Over the network the end frame is not answered: the update is done
        // once it is written, and the device may take it a moment later.
        WaitUntil([&] { return !sim.Firmware().active; }, kPatience);
        const devsim::FirmwareImages got = sim.Firmware();
        EXPECT_EQ(got.starts, 1);
        EXPECT_FALSE(got.active);
        if (dsp.empty())
            EXPECT_TRUE(got.dsp.empty());
        else
            ExpectImage(got.dsp, dsp, FW_DSP_DATA_BYTES, 0, 0x00);
        if (mcu.empty())
            EXPECT_TRUE(got.mcu.empty());
        else
            ExpectImage(got.mcu, mcu, FW_MCU_DATA_BYTES, FW_MCU_HEADER_BYTES, 0xFF);
        EXPECT_EQ(got.endChecksum, McuChecksum(mcu, FW_CHECKSUM_SEED_DEFAULT));
    }

    DeviceSim sim;
    devsim::DevsimServer server{sim};
    StandInDevices devices{sim, {"/dev/hidraw-standin"}};
    RecordingView view;
    std::unique_ptr<CDeviceLink> link;
    std::unique_ptr<CFirmware> firmware;
    std::filesystem::path dir;
};

struct FileCase {
    const char* name;
    Bytes dsp;
    Bytes mcu;
    Bytes File() const
    {
        if (dsp.empty())
            return Tagged("WMCU", mcu);
        return mcu.empty() ? DspFile(dsp) : DspFile(dsp, "WMCU", mcu);
    }
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

class EachKindOfFile : public FirmwareUpdate, public ::testing::WithParamInterface<FileCase> {};

TEST_P(EachKindOfFile, ReachesTheDeviceWholeOverTheNetwork)
{
    ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    ASSERT_NO_FATAL_FAILURE(Load(GetParam().File()));
    ASSERT_NO_FATAL_FAILURE(RunUpdate());
    ExpectSucceeded();
    ExpectDelivered(GetParam().dsp, GetParam().mcu);
}

INSTANTIATE_TEST_SUITE_P(Firmware, EachKindOfFile,
                         ::testing::Values(FileCase{"DspOnly", kDsp, {}},
                                           // 300 bytes behind the header: the last data frame is filled.
                                           FileCase{"DspAndMcu", kDsp, Content(304, 5)},
                                           // 240 bytes behind the header: five full data frames, no fill.
                                           FileCase{"McuOnly", {}, Content(244, 6)},
                                           // Nothing behind the header: one data frame, all fill.
                                           FileCase{"McuHeaderAlone", {}, Content(4, 7)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EraseCase {
    const char* name;
    int refusals;   // -1: every time
    bool succeeds;
    friend void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.name; }
};

class ARefusedErase : public FirmwareUpdate, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(ARefusedErase, IsSentFourTimesInAllAtMostOverTheNetwork)
{
    ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    sim.SetFirmwareFault(FW_DSP_ERASE, Fault::Refuse, GetParam().refusals);
    ASSERT_NO_FATAL_FAILURE(Load(DspFile(kDsp)));
    ASSERT_NO_FATAL_FAILURE(RunUpdate());

    EXPECT_EQ(CountCode(sim, FW_DSP_ERASE), 4);
    if (GetParam().succeeds) {
        ExpectSucceeded();
        ExpectRebuilt(kDsp, {});
    } else {
        ExpectFailed();
        EXPECT_EQ(CountCode(sim, FW_DSP_DATA), 0) << "nothing is written to an unerased device";
    }
}

INSTANTIATE_TEST_SUITE_P(Firmware, ARefusedErase,
                         ::testing::Values(EraseCase{"AcceptedAtTheFourth", 3, true},
                                           EraseCase{"RefusedEveryTime", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Over the network only a refusal earns the erase its extra turns: one the
// device never answers is given up at its third turn, as any other frame.
TEST_F(FirmwareUpdate, AnEraseNeverAnsweredOverTheNetworkIsSentTwiceThenTheUpdateIsLost)
{
    ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    FirmwareTimings timings = FastFirmwareTimings();
    timings.slice = 10ms;   // the erase's answer is awaited 50 slices
    firmware->SetTimings(timings);
    sim.SetFirmwareFault(FW_DSP_ERASE, Fault::Silence);
    ASSERT_NO_FATAL_FAILURE(Load(DspFile(kDsp)));
    ASSERT_NO_FATAL_FAILURE(RunUpdate());

    ExpectFailed();
    EXPECT_EQ(CountCode(sim, FW_DSP_ERASE), 2);
    EXPECT_EQ(CountCode(sim, FW_DSP_DATA), 0);
}

// The end frame over the network is not awaited: the device restarts into its
// new firmware as it takes it. Over USB its acknowledge ends the update.
struct EndCase {
    const char* name;
    bool usb;
    Fault fault;
    bool succeeds;
    int endFramesSent;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class AnEndFrame : public FirmwareUpdate, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AnEndFrame, EndsTheUpdateOnceSentOverTheNetworkAndOnceAnsweredOverUsb)
{
    const EndCase& c = GetParam();
    if (c.usb) {
        MakeLink(devices.Backend());
        ASSERT_EQ(link->m_hidDevice.ConnectUsb(), 1);
    } else {
        ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    }
    sim.SetFirmwareFault(FW_END, c.fault);
    const Bytes mcu = Content(100, 7);
    ASSERT_NO_FATAL_FAILURE(Load(Tagged("WMCU", mcu)));
    ASSERT_NO_FATAL_FAILURE(RunUpdate());

    // Over the network the update ends once the frame is sent, which may be
    // before the emulator has taken it in.
    WaitUntil([&] { return CountCode(sim, FW_END) >= c.endFramesSent; }, kPatience);
    EXPECT_EQ(CountCode(sim, FW_END), c.endFramesSent);
    if (c.succeeds) {
        ExpectSucceeded();
        EXPECT_EQ(sim.Firmware().mcu, mcu) << "every data frame went out before the end frame";
    } else {
        ExpectFailed();
    }
}

INSTANTIATE_TEST_SUITE_P(Firmware, AnEndFrame,
                         ::testing::Values(EndCase{"NetworkDeviceRestartsUnanswered", false, Fault::Restart, true, 1},
                                           EndCase{"NetworkDeviceRefuses", false, Fault::Refuse, true, 1},
                                           EndCase{"UsbDeviceStaysSilent", true, Fault::Silence, false, 1},
                                           EndCase{"UsbDeviceRefuses", true, Fault::Refuse, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The module drops the connection between two frames, so the next frame's
// send fails. It goes out again on a new connection in the same turn, so that
// one more failure (a missing answer) still leaves it a turn; a module that
// no longer takes connections ends the update.
struct DroppedCase {
    const char* name;
    bool listening;   // the module takes the new connection
    bool succeeds;
    int dataFramesReceived;
    friend void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }
};

class AConnectionDroppedBeforeASend : public FirmwareUpdate, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(AConnectionDroppedBeforeASend, SendsTheFrameAgainOnANewConnectionInTheSameTurn)
{
    const DroppedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    FirmwareTimings timings = FastFirmwareTimings();
    timings.slice = 1000ms;   // every answer comes late below
    firmware->SetTimings(timings);
    sim.SetDelay(400ms);
    // The first data frame is answered, then the connection is reset.
    sim.SetFirmwareFault(FW_MCU_DATA, Fault::Reset, 1);
    const Bytes mcu = Content(100, 7);   // '6', '7', two '8', '9'
    ASSERT_NO_FATAL_FAILURE(Load(Tagged("WMCU", mcu)));
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    link->StartTransfer();

    // The answer needs the lock to be parsed: held until the reset has
    // arrived, the next send surely meets a dropped connection.
    ASSERT_TRUE(sim.WaitForFrames(3, kPatience));
    {
        CommandLock lock(g_csCommand);
        std::this_thread::sleep_for(1000ms);
        if (c.listening)
            sim.SetFirmwareFault(FW_MCU_DATA, Fault::Silence, 1);   // and the frame sent again goes unanswered once
        else
            server.Stop();
    }
    ASSERT_TRUE(
        WaitUntil([&] { return !view.Of(WM_FWUPDATE_DONE).empty() || !view.Of(WM_LINK_LOST).empty(); }, kPatience));
    link->StopTransfer(true);

    EXPECT_EQ(CountCode(sim, FW_MCU_DATA), c.dataFramesReceived);
    if (c.succeeds) {
        ExpectSucceeded();
        EXPECT_EQ(sim.Firmware().mcu, mcu);
    } else {
        ExpectFailed();
    }
}

INSTANTIATE_TEST_SUITE_P(Firmware, AConnectionDroppedBeforeASend,
                         ::testing::Values(DroppedCase{"ModuleTakesTheNewConnection", true, true, 3},
                                           DroppedCase{"ModuleTakesNoMoreConnections", false, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The module closes the connection instead of answering a data frame:
// handled as a reset connection, the frame goes out again on a new
// connection within its turns, and the update goes on.
TEST_F(FirmwareUpdate, AConnectionClosedWithoutAnAnswerIsMadeAgainAndTheFrameSentAgain)
{
    ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    sim.SetFirmwareFault(FW_MCU_DATA, Fault::Close, 1);
    const Bytes mcu = Content(100, 7);   // '6', '7', two '8', '9'
    ASSERT_NO_FATAL_FAILURE(Load(Tagged("WMCU", mcu)));
    ASSERT_NO_FATAL_FAILURE(RunUpdate());

    ASSERT_NO_FATAL_FAILURE(ExpectSucceeded());
    // The end frame counts once sent, maybe before the emulator took it in.
    ASSERT_TRUE(WaitUntil([&] { return CountCode(sim, FW_END) > 0; }, kPatience));
    EXPECT_EQ(ReceivedCodes(sim), (std::vector<int>{FW_START, FW_MCU_HEADER, FW_MCU_DATA, FW_MCU_DATA, FW_MCU_DATA,
                                                    FW_END}));
    EXPECT_EQ(server.ConnectionCount(), 2) << "the first connection and the one made again";
    ExpectRebuilt({}, mcu);
}

TEST_F(FirmwareUpdate, TheDoneMessageStopsTheWorkerLeavesFirmwareModeClosesTheLinkAndTellsTheUser)
{
    PromptRecorder prompts;
    ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    ASSERT_NO_FATAL_FAILURE(Load(Tagged("WMCU", Content(100, 9))));
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    link->StartTransfer();
    ASSERT_TRUE(WaitUntil([&] { return !view.Of(WM_FWUPDATE_DONE).empty(); }, kPatience));
    int closes = 0;
    auto closeLink = [&closes] { ++closes; };
    auto stopLink = [&] { link->StopTransfer(true); };

    firmware->OnFirmwareDone(0, closeLink, stopLink);
    EXPECT_TRUE(link->HasWorker()) << "only lParam 57 ends the update";
    firmware->OnFirmwareDone(view.Of(WM_FWUPDATE_DONE)[0].lParam, closeLink, stopLink);
    EXPECT_FALSE(link->HasWorker());
    EXPECT_EQ(g_statusFlags[SF_FIRMWARE_MODE], 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"Update successfully"});
}

// The window waits for the worker when it stops the link: a step waiting for
// its answer (8 s for the header) must not hold it.
TEST_F(FirmwareUpdate, AStopWhileAStepWaitsForItsAnswerReturnsPromptly)
{
    ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    FirmwareTimings timings = FastFirmwareTimings();
    timings.slice = FirmwareTimings{}.slice;
    firmware->SetTimings(timings);
    sim.SetFirmwareFault(FW_MCU_HEADER, Fault::Silence, 1);
    ASSERT_NO_FATAL_FAILURE(Load(Tagged("WMCU", Content(100, 13))));
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    link->StartTransfer();
    ASSERT_TRUE(WaitUntil([&] { return CountCode(sim, FW_MCU_HEADER) > 0; }, kPatience));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link->StopTransfer(true), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the stop waited for the step's answer";
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

// A device that answers a firmware frame with empty data has not taken it:
// the view is told once and the update goes no further, so no frame reaches
// the device twice.
class AnEmptyAnswer : public FirmwareUpdate, public ::testing::WithParamInterface<bool> {};

TEST_P(AnEmptyAnswer, EndsTheUpdateWithNoFrameSentTwice)
{
    const bool usb = GetParam();
    if (usb) {
        MakeLink(devices.Backend());
        ASSERT_EQ(link->m_hidDevice.ConnectUsb(), 1);
    } else {
        ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    }
    sim.SetFirmwareFault(FW_MCU_DATA, Fault::EmptyData, 1);
    ASSERT_NO_FATAL_FAILURE(Load(Tagged("WMCU", Content(100, 12))));   // two data frames
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    link->StartTransfer();
    ASSERT_TRUE(WaitUntil([&] { return !view.Of(WM_DEVICE_ABNORMAL).empty(); }, kPatience));
    const size_t sent = sim.ReceivedFrames().size();

    EXPECT_FALSE(sim.WaitForFrames(sent + 1, 300ms)) << "nothing more goes out";
    link->StopTransfer(true);
    EXPECT_EQ(CountCode(sim, FW_MCU_DATA), 1);
    EXPECT_EQ(view.Of(WM_DEVICE_ABNORMAL).size(), 1u);
    EXPECT_TRUE(view.Of(WM_FWUPDATE_DONE).empty());
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty()) << "the abnormal device is the one report";
}

INSTANTIATE_TEST_SUITE_P(Firmware, AnEmptyAnswer, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "OverUsb" : "OverTheNetwork"); });

// --- The data link after an update ------------------------------------------------------

// However an update ended, the data link that follows it waits for each reply
// as long as one before any update: the firmware steps' waits (2 s to 50 s)
// belong to their connection alone.
enum class UpdateEnd { None, Finished, StartRefused, Cancelled };
enum class DataDevice {
    Slow,         // every reply comes after 1.2 s: too late for the data link
    SilentOnce,   // the first request goes unanswered
};

struct AfterUpdateCase {
    const char* name;
    UpdateEnd end;
    DataDevice device;
    friend void PrintTo(const AfterUpdateCase& c, std::ostream* os) { *os << c.name; }
};

class TheDataLinkAfterAnUpdate : public FirmwareUpdate, public ::testing::WithParamInterface<AfterUpdateCase> {
protected:
    // The update as the device sees it, with the steps' real reply waits.
    void Update(UpdateEnd end)
    {
        FirmwareTimings timings = FastFirmwareTimings();
        timings.slice = FirmwareTimings{}.slice;
        firmware->SetTimings(timings);
        ASSERT_NO_FATAL_FAILURE(Load(Tagged("WMCU", Content(100, 11))));
        switch (end) {
        case UpdateEnd::None:
            return;
        case UpdateEnd::Finished:
            ASSERT_NO_FATAL_FAILURE(RunUpdate());
            ASSERT_NO_FATAL_FAILURE(ExpectSucceeded());
            return;
        case UpdateEnd::StartRefused:
            sim.SetFirmwareFault(FW_START, Fault::Refuse, 1);
            ASSERT_NO_FATAL_FAILURE(RunUpdate());
            ASSERT_NO_FATAL_FAILURE(ExpectFailed());
            return;
        case UpdateEnd::Cancelled:
            // Quit while the header's answer is awaited: paused, then stopped.
            sim.SetFirmwareFault(FW_MCU_HEADER, Fault::Silence, 1);
            g_statusFlags[SF_FIRMWARE_MODE] = 1;
            link->StartTransfer();
            ASSERT_TRUE(WaitUntil([&] { return CountCode(sim, FW_MCU_HEADER) > 0; }, kPatience));
            g_bLinkPaused = 1;
            link->StopTransfer(true);
            g_bLinkPaused = 0;
            return;
        }
    }
    // A new connection for data, as the connect button opens it, with one
    // read queued.
    void ConnectForData(DataDevice device)
    {
        g_statusFlags[SF_FIRMWARE_MODE] = 0;
        link->m_netSocket.Close();
        view.Clear();
        sim.ClearFaults();
        sim.ClearReceived();
        if (device == DataDevice::Slow)
            sim.SetDelay(1200ms);
        else
            sim.SetFault(Fault::Silence, 1);
        LinkTimings timings = FastLinkTimings();
        timings.netReconnectPause = 10ms;
        link->SetTimings(timings);
        ASSERT_TRUE(ConnectToEmulator(*link, server.Port()));
        CommandLock lock(g_csCommand);
        link->m_ktvCommand.ClearQueue();   // a failed update leaves its frame
        link->m_ktvCommand.AddCommand(BuildSystemReadFrame(SYS_VERSION, 0));
    }
};

TEST_P(TheDataLinkAfterAnUpdate, WaitsForEachReplyAsLongAsBeforeAnyUpdate)
{
    const AfterUpdateCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ConnectNetwork());
    ASSERT_NO_FATAL_FAILURE(Update(c.end));
    ASSERT_NO_FATAL_FAILURE(ConnectForData(c.device));
    link->StartTransfer();

    if (c.device == DataDevice::Slow) {
        ASSERT_TRUE(WaitUntil(
            [&] { return !view.Of(WM_LINK_LOST).empty() || link->m_ktvCommand.GetCount() == 0; }, kPatience));
        link->StopTransfer(true);
        EXPECT_EQ(view.Of(WM_LINK_LOST).size(), 1u) << "a reply after 1.2 s is too late";
        EXPECT_EQ(link->m_ktvCommand.GetCount(), 1) << "the read was never answered in time";
        EXPECT_EQ(sim.ReceivedFrames().size(), 2u) << "sent twice, given up on its third turn";
        return;
    }
    // One second without an answer, then the read goes out again on a new
    // connection; the update's own waits were 10 s and more.
    ASSERT_TRUE(sim.WaitForFrames(1, kPatience));
    const auto unanswered = std::chrono::steady_clock::now();
    ASSERT_TRUE(sim.WaitForFrames(2, kPatience));
    const auto resent = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return link->m_ktvCommand.GetCount() == 0; }, kPatience));
    link->StopTransfer(true);
    EXPECT_GE(resent - unanswered, 900ms);
    EXPECT_LT(resent - unanswered, 5s);
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Firmware, TheDataLinkAfterAnUpdate,
    ::testing::Values(AfterUpdateCase{"SlowDeviceWithoutUpdate", UpdateEnd::None, DataDevice::Slow},
                      AfterUpdateCase{"SlowDeviceAfterAFinishedUpdate", UpdateEnd::Finished, DataDevice::Slow},
                      AfterUpdateCase{"SlowDeviceAfterARefusedStart", UpdateEnd::StartRefused, DataDevice::Slow},
                      AfterUpdateCase{"SlowDeviceAfterACancelledUpdate", UpdateEnd::Cancelled, DataDevice::Slow},
                      AfterUpdateCase{"SilentDeviceAfterARefusedStart", UpdateEnd::StartRefused,
                                      DataDevice::SilentOnce},
                      AfterUpdateCase{"SilentDeviceAfterACancelledUpdate", UpdateEnd::Cancelled,
                                      DataDevice::SilentOnce}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Over USB, through a stand-in device ------------------------------------------------

TEST_F(FirmwareUpdate, ADspAndMcuFileReachesTheDeviceOverUsbWhichIsOpenedAgainAfterTheStartFrame)
{
    MakeLink(devices.Backend());
    ASSERT_EQ(link->m_hidDevice.ConnectUsb(), 1);
    const Bytes mcu = Content(300, 8);
    ASSERT_NO_FATAL_FAILURE(Load(DspFile(kDsp, "WMCU", mcu)));
    ASSERT_NO_FATAL_FAILURE(RunUpdate());

    ExpectSucceeded();
    ExpectDelivered(kDsp, mcu);
    EXPECT_EQ(devices.opened, 2);
}

TEST_F(FirmwareUpdate, ARefusedEraseOverUsbIsSentFourTimesInAllThenTheUpdateIsLost)
{
    MakeLink(devices.Backend());
    ASSERT_EQ(link->m_hidDevice.ConnectUsb(), 1);
    sim.SetFirmwareFault(':', Fault::Refuse);
    ASSERT_NO_FATAL_FAILURE(Load(DspFile(kDsp)));
    ASSERT_NO_FATAL_FAILURE(RunUpdate());

    ExpectFailed();
    EXPECT_EQ(CountCode(sim, FW_DSP_ERASE), 4);
    EXPECT_EQ(CountCode(sim, FW_DSP_DATA), 0);
}

// After the start frame the device leaves the bus until it is opened again:
// meanwhile the worker waits for it between its turns rather than spinning.
TEST_F(FirmwareUpdate, WhileTheUsbDeviceIsAwayTheWorkerWaitsForItRatherThanSpinning)
{
    MakeLink(devices.Backend());
    ASSERT_NO_FATAL_FAILURE(Load(DspFile(kDsp)));
    g_linkType = LinkType::Usb;
    g_statusFlags[SF_FIRMWARE_MODE] = 1;
    link->StartTransfer();
    const std::clock_t cpuBefore = std::clock();
    std::this_thread::sleep_for(500ms);
    const double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    link->StopTransfer(true);

    EXPECT_EQ(devices.opened, 0);
    EXPECT_LT(cpuSeconds, 0.2) << "the worker spun while the device was away";
    EXPECT_TRUE(view.Of(WM_LINK_LOST).empty());
    EXPECT_TRUE(sim.ReceivedFrames().empty());
}

// --- The connection poll -------------------------------------------------------------

class PollTest : public ::testing::Test {
protected:
    // Answers each attempt from the script (0 once it runs out) and records it.
    int Attempt(bool keepTrying)
    {
        std::lock_guard lock(mutex);
        flags.push_back(keepTrying);
        const int result = next < script.size() ? script[next] : 0;
        ++next;
        return result;
    }
    std::vector<bool> Flags()
    {
        std::lock_guard lock(mutex);
        return flags;
    }

    RecordingView owner;
    std::mutex mutex;
    std::vector<int> script;
    size_t next = 0;
    std::vector<bool> flags;
    std::atomic<int> discarded{0};
};

TEST_F(PollTest, TwentyQuietAttemptsFollowAFailedOpenAndTheTwentyFirstReportsTheFailure)
{
    CUpData_Thread poll(&owner, [this](bool keep) { return Attempt(keep); }, [this] { ++discarded; });
    poll.StartPolling(1ms, [] { return 0; });
    ASSERT_TRUE(WaitUntil([&] { return !owner.Of(WM_UPDATE_POLL_RESULT).empty(); }, kPatience));
    EXPECT_FALSE(poll.IsPolling());
    std::this_thread::sleep_for(20ms);   // room for a stray tick to show

    std::vector<bool> expected(CUpData_Thread::QUIET_ATTEMPTS, true);
    expected.push_back(false);
    EXPECT_EQ(Flags(), expected);
    EXPECT_EQ(poll.GetAttemptCount(), 1 + CUpData_Thread::QUIET_ATTEMPTS + 1);
    const std::vector<Message> results = owner.Of(WM_UPDATE_POLL_RESULT);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].lParam, 0);
}

// A direct open slower than one period owes no attempts for the time it
// ran: the k-th quiet attempt comes no sooner than k periods after the open
// returned (lower bounds only: a busy machine may make each later still).
TEST_F(PollTest, AfterASlowDirectOpenTheAttemptsRunThePeriodFromItsEnd)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto period = 40ms;
    Clock::time_point openEnd;
    std::vector<Clock::time_point> starts;
    script = {0, 0, 0, 1};
    CUpData_Thread poll(
        &owner,
        [&](bool keep) {
            {
                std::lock_guard lock(mutex);
                starts.push_back(Clock::now());
            }
            return Attempt(keep);
        },
        [this] { ++discarded; });
    poll.StartPolling(period, [&] {
        std::this_thread::sleep_for(3 * period);
        std::lock_guard lock(mutex);
        openEnd = Clock::now();
        return 0;
    });
    ASSERT_TRUE(WaitUntil([&] { return !owner.Of(WM_UPDATE_POLL_RESULT).empty(); }, kPatience));

    std::lock_guard lock(mutex);
    ASSERT_EQ(starts.size(), script.size());
    for (size_t k = 0; k < starts.size(); ++k)
        EXPECT_GE(starts[k] - openEnd, static_cast<int>(k + 1) * period) << "attempt " << k + 1;
}

TEST_F(PollTest, ASuccessReportsOnceAndEndsThePoll)
{
    struct Case {
        const char* what;
        int openResult;
        std::vector<int> script;
        size_t attempts;
    };
    const Case cases[] = {
        {"opened at once", 1, {}, 0},
        {"found at the third attempt", 0, {0, 0, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner.Clear();
        script = c.script;
        next = 0;
        flags.clear();
        CUpData_Thread poll(&owner, [this](bool keep) { return Attempt(keep); }, [this] { ++discarded; });
        poll.StartPolling(1ms, [&c] { return c.openResult; });
        ASSERT_TRUE(WaitUntil([&] { return !owner.Of(WM_UPDATE_POLL_RESULT).empty(); }, kPatience));
        std::this_thread::sleep_for(20ms);

        EXPECT_FALSE(poll.IsPolling());
        EXPECT_EQ(Flags().size(), c.attempts);
        const std::vector<Message> results = owner.Of(WM_UPDATE_POLL_RESULT);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].lParam, 1);
    }
    EXPECT_EQ(discarded, 0);
}

// An attempt under way when the poll is stopped is given up when it ends,
// whatever it found: what it left is discarded and nobody is told. Also the
// twenty-first, which has stopped the poll itself before it began.
TEST_F(PollTest, AnAttemptUnderWayWhenThePollIsStoppedIsDiscardedAndNotReported)
{
    struct Case {
        const char* what;
        bool last;    // the twenty-first attempt, else the direct open
        int result;
    };
    const Case cases[] = {
        {"the direct open succeeds late", false, 1},
        {"the direct open fails late", false, 0},
        {"the twenty-first attempt fails late", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner.Clear();
        discarded = 0;
        std::mutex gate;
        std::unique_lock held(gate);
        std::atomic<bool> attempting{false};
        // Until the test has stopped the poll.
        auto heldAttempt = [&] {
            attempting = true;
            std::lock_guard wait(gate);
            return c.result;
        };
        CUpData_Thread poll(
            &owner, [&](bool keep) { return keep ? Attempt(keep) : heldAttempt(); }, [this] { ++discarded; });
        if (c.last)
            poll.StartPolling(1ms, [] { return 0; });
        else
            poll.StartPolling(1ms, heldAttempt);
        ASSERT_TRUE(WaitUntil([&] { return attempting.load(); }, kPatience));
        poll.StopPolling();
        held.unlock();

        ASSERT_TRUE(WaitUntil([] { return !CUpData_Thread::IsAttemptRunning(); }, kPatience));
        EXPECT_EQ(discarded, 1);
        EXPECT_TRUE(owner.Of(WM_UPDATE_POLL_RESULT).empty());
    }
}

} // namespace

// --- Intel HEX images, read a line at a time ---------------------------------------------

namespace {

// One record with its checksum: ":" count address type data checksum.
std::string HexLine(uint16_t address, int type, const Bytes& data)
{
    Bytes record = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                    static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(type)};
    record.insert(record.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : record)
        sum = static_cast<uint8_t>(sum + b);
    record.push_back(static_cast<uint8_t>(-sum));
    std::string line = ":";
    char pair[3];
    for (uint8_t b : record) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    return line;
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

class HexImageTest : public StartUpTest {};

TEST_F(HexImageTest, RecordsAppendTheirBytesByKindAndMode)
{
    const struct {
        const char* what;
        int mode;
        std::string line;
        Bytes appended;
        uint32_t address;   // noted afterwards, starting from 0x00010000
    } cases[] = {
        {"data, mode 0", 0, HexLine(0x1234, 0, {1, 2, 3}), {1, 2, 3}, 0x00011234},
        {"data, mode 1: address first", 1, HexLine(0x1234, 0, {1, 2, 3}), {0x12, 0x34, 1, 2, 3}, 0x00011234},
        {"upper address, mode 0", 0, HexLine(0, 4, {0x08, 0x00}), {0x08, 0x00}, 0x08000000},
        {"upper address, mode 1", 1, HexLine(0, 4, {0x08, 0x00}), {}, 0x08000000},
        {"end of file", 0, HexLine(0, 1, {}), {}, 0x00010000},
        {"lower-case digits and a line end", 0, ":03001000010203e7\r\n", {1, 2, 3}, 0x00010010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetHexParseState();
        g_hexParseState.address = 0x00010000;
        Bytes image = {0xAA};
        ASSERT_TRUE(ParseHexLine(c.mode, c.line, image));
        Bytes want = {0xAA};
        want.insert(want.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(image, want);
        EXPECT_EQ(g_hexParseState.address, c.address);
        EXPECT_EQ(g_hexParseState.recordCount, 1);
    }
}

TEST_F(HexImageTest, ALineThatIsNoWellFormedRecordChangesNothing)
{
    std::string badChecksum = HexLine(0x10, 0, {1, 2, 3});
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    for (const std::string& line : {std::string(), std::string("0300100001020300E7"), std::string(":03001000010203"),
                                    std::string(":0300100001020G03E7"), std::string(":0400100001020303E6"),
                                    std::string(":03001000010203E"), badChecksum, HexLine(0, 4, {8})}) {
        SCOPED_TRACE(line);
        ResetHexParseState();
        Bytes image = {0xAA};
        EXPECT_FALSE(ParseHexLine(0, line, image));
        EXPECT_EQ(image, Bytes{0xAA});
        EXPECT_EQ(g_hexParseState.recordCount, 0);
        EXPECT_EQ(g_hexParseState.address, 0u);
    }
}

// An image whose version record sits at 0x0800:8000 and whose last record
// ends at the noted address.
void ReadImage(const std::string& version, uint16_t lastAddress)
{
    ResetHexParseState();
    Bytes image;
    Bytes text = Text(version);
    text.resize(16, 0);
    for (const std::string& line : {HexLine(0, 4, {0x08, 0x00}), HexLine(HEX_VERSION_ADDRESS, 0, text),
                                    HexLine(lastAddress, 0, {0xFF}), HexLine(0, 1, {})})
        ASSERT_TRUE(ParseHexLine(0, line, image));
}

TEST_F(HexImageTest, TheVersionCheckRefusesAWrongImageAndOtherwiseAsks)
{
    const struct {
        const char* what;
        const char* version;
        uint16_t lastAddress;
        int answer;
        bool chinese;
        bool accepted;
        std::string prompt;
    } cases[] = {
        {"yes", "MPQV-CV1.05", 0x5000, IDYES, false, true, "Firmware Update toMPQV-CV1.05?"},
        {"no", "MPQV-CV1.05", 0x5000, IDNO, false, false, "Firmware Update toMPQV-CV1.05?"},
        {"yes, Chinese", "MPQV-CV1.99", 0x5000, IDYES, true, true, "是否将当前固件更新到MPQV-CV1.99版本?"},
        {"wrong end", "MPQV-CV1.05", 0x5010, IDYES, false, false, "Update file is error!"},
        {"wrong line", "MPQV-CV2.00", 0x5000, IDYES, false, false, "Update version error!"},
        {"wrong line, Chinese", "MPNB-MV1.00", 0x5000, IDYES, true, false, "更新版本错误!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_bChinese = c.chinese ? 1 : 0;
        ReadImage(c.version, c.lastAddress);
        std::vector<std::string> prompts;
        InstallPrompt([&](const std::string& text, int, int) {
            prompts.push_back(text);
            return c.answer;
        });
        EXPECT_EQ(CheckUpdateFileVersion(), c.accepted);
        EXPECT_EQ(prompts, std::vector<std::string>{c.prompt});
        InstallPrompt(nullptr);
    }
}

} // namespace
