/*
 * Tests the microphone input model CMIC_InData as held by CKTV_MicRoute: its defaults, loading
 * from and writing back to the preset image, the frame requests each writer returns, slot ids,
 * copying, setters with their pending flags, name truncation, bypass, display texts and archive
 * records. Each test uses a fresh Microphone fixture, whose route's first microphone is the
 * subject and whose prompt recorder catches any prompt shown. Image checks read g_curPresetImage
 * at MIC_OFFSET. g_bChinese selects the text language, and g_editFlag decides whether a setter
 * raises a pending flag.
 */
#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "FrameBuilder.h"
#include "KTV_MicRoute.h"
#include "Language.h"
#include "MIC_InData.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// prompts is declared before route, so it is constructed first and destroyed last, outliving every
// microphone the route builds.
class Microphone : public modeltest::StartUpState {
protected:
    // Returns a reference into the fixture's route, so repeated calls reach the same microphone
    // and its changes persist through a test.
    CMIC_InData& Mic() { return route.GetAt(0); }

    modeltest::PromptRecorder prompts;
    CKTV_MicRoute route;
};

using Block = std::array<uint8_t, MIC_SIZE>;

// The first microphone's block in the global image; writers with any argument store here, so tests
// read results back from it.
uint8_t* ImageBlock() { return g_curPresetImage + MIC_OFFSET; }

// A block with a different value in every field and a name filling all eight bytes.
Block VariedBlock()
{
    // Zero-initialised, so any byte not set below stays zero.
    Block b{};
    // Gives each band distinct values, e.g. j = 2 yields frequency 2100, gain 502, width 66, slope
    // 0 and type 2.
    for (int j = 0; j < MIC_BAND_COUNT; ++j) {
        uint8_t* slot = b.data() + ITEM_SIZE * j;
        WriteU16LE(slot + BAND_FREQ, static_cast<uint16_t>(100 + 1000 * j));
        WriteU16LE(slot + BAND_GAIN, static_cast<uint16_t>(420 + 41 * j));
        WriteU16LE(slot + BAND_WIDTH, static_cast<uint16_t>(33 * j));
        slot[BAND_SLOPE] = static_cast<uint8_t>(j % 2);
        slot[BAND_TYPE] = static_cast<uint8_t>(j % 3);
    }
    b[MIC_LEVEL] = 3;
    b[MIC_POLARITY] = 1;
    b[MIC_MODE] = 0x37;
    b[MIC_ON] = 0;
    WriteU16LE(b.data() + MIC_DELAY, 0x0102);
    WriteU16LE(b.data() + MIC_VOLUME, 0x0190);
    const uint8_t xover[ITEM_SIZE] = {0xC8, 0, 0, 1, 0x10, 0x27, 1, 2};   // 200 Hz, 10000 Hz
    std::memcpy(b.data() + MIC_XOVER, xover, ITEM_SIZE);
    b[MIC_NOISE_GATE] = 61;
    // Bytes 89 to 95 and 100 to 103 are filled with marker values; IsReservedByte names the same
    // ranges, and the round-trip test expects them left untouched by the writer.
    for (int i = 89; i < 96; ++i)
        b[i] = 0xEE;
    // Little-endian group level 0x012C = 300, then 5 and 7, the same values the writer test sets
    // and later finds in the frame payload.
    const uint8_t group[4] = {0x2C, 0x01, 0x05, 0x07};
    std::memcpy(b.data() + MIC_GROUP12, group, sizeof group);
    for (int i = 100; i < 104; ++i)
        b[i] = 0xCC;
    // Exactly MIC_NAME_SIZE bytes with no terminator, to check that a full name loads and writes
    // back without being refused.
    std::memcpy(b.data() + MIC_NAME, "Vocal 12", 8);
    return b;
}

bool IsReservedByte(int i)
{
    return (i >= 89 && i < 96) || (i >= 100 && i < 104);
}

// --- Construction -----------------------------------------------------------------------

TEST_F(Microphone, RouteBuildsMic1WithItsSettingsAndNothingPending)
{
    // The route builds MIC_COUNT microphones at construction; only the first one is examined here.
    ASSERT_EQ(route.GetCount(), MIC_COUNT);
    CMIC_InData& mic = Mic();
    EXPECT_EQ(mic.GetName(), "Mic 1");
    EXPECT_EQ(mic.GetColor(), RGB(255, 128, 51));
    EXPECT_EQ(mic.GetArgbColor(), g_micColors[0]);
    EXPECT_EQ(mic.GetChannelIndex(), 0);
    EXPECT_EQ(mic.GetLevel(), 0);
    EXPECT_EQ(mic.GetVolume(), 400);
    EXPECT_EQ(mic.GetMode(), 1);
    EXPECT_EQ(mic.GetOn(), 1);
    EXPECT_EQ(mic.GetNoiseGate(), 40);
    EXPECT_EQ(mic.GetGroupLevel(), 500);
    // Level 0 is shown as OFF padded with a space on each side.
    EXPECT_EQ(mic.GetLevelText(), " OFF ");
    ASSERT_EQ(mic.GetFilterCount(), MIC_FILTER_COUNT);
    EXPECT_EQ(mic.GetBand(0)->GetType(), FILTER_LOW_SHELF);
    EXPECT_EQ(mic.GetBand(MIC_LAST_BAND)->GetType(), FILTER_HIGH_SHELF);
    EXPECT_EQ(mic.GetHpf()->GetType(), FILTER_HIGH_PASS);
    EXPECT_EQ(mic.GetLpf()->GetFreq(), 20000);
    // A freshly built route raises no pending flag in any group or filter.
    EXPECT_EQ(mic.GetBasicPending() + mic.GetNamePending() + mic.GetNoiseGatePending() + mic.GetGroupPending(), 0);
    for (int i = 0; i < MIC_FILTER_COUNT; ++i)
        EXPECT_EQ(mic.GetBand(i)->GetPending(), 0) << "filter " << i;
}

// --- Image round trip -------------------------------------------------------------------

TEST_F(Microphone, LoadThenWriteAllReproducesEveryByteOfTheBlock)
{
    const Block sent = VariedBlock();
    std::vector<uint8_t> image(IMAGE_SIZE);
    std::memcpy(image.data() + MIC_OFFSET, sent.data(), MIC_SIZE);
    // Loads from a separate buffer, so the global block still holds other bytes until
    // WriteAllToImage runs.
    route.LoadFromImage(image.data());
    EXPECT_EQ(Mic().GetName(), "Vocal 12");
    EXPECT_EQ(Mic().GetMode(), 0x37);

    // Bytes the writer owns are seeded with 0x5A so any byte it skips shows as a mismatch;
    // reserved bytes are seeded with the sent values because the writer must leave them alone.
    for (int i = 0; i < MIC_SIZE; ++i)
        ImageBlock()[i] = IsReservedByte(i) ? sent[i] : 0x5A;
    route.WriteAllToImage();

    for (int i = 0; i < MIC_SIZE; ++i)
        EXPECT_EQ(ImageBlock()[i], sent[i]) << "byte " << i;
    EXPECT_TRUE(prompts.texts.empty()) << "a full eight-byte name is written, not refused";
    EXPECT_EQ(Mic().GetBasicPending() + Mic().GetNamePending() + Mic().GetGroupPending(), 0);
}

// Steps run in order on one microphone: unmuting after step one gives back 400, the constructed
// volume, so mute hides the stored volume rather than clearing it.
TEST_F(Microphone, MuteOrZeroVolumeIsReadAndPackedAsZero)
{
    CMIC_InData& mic = Mic();
    const struct {
        std::function<void()> act;
        int volume;
    } steps[] = {
        {[&] { mic.SetMute(1); }, 0},
        {[&] { mic.SetMute(0); }, 400},
        {[&] { mic.SetVolume(0); }, 0},
        {[&] { mic.SetVolume(250); }, 250},
    };
    for (const auto& step : steps) {
        step.act();
        // With false the writer packs the image without asking for a frame.
        mic.WriteBasicToImage(false);
        EXPECT_EQ(mic.GetVolume(), step.volume);
        EXPECT_EQ(ReadU16LE(ImageBlock() + MIC_VOLUME), step.volume);
    }
}

// --- Writers and frames ------------------------------------------------------------------

TEST_F(Microphone, EachWriterPacksItsItemAndNamesItInTheFrame)
{
    CMIC_InData& mic = Mic();
    // Known group values, so the frame built for item 12 below carries known bytes.
    mic.SetGroupLevel(300);
    mic.SetGroupValue2(5);
    mic.SetGroupValue3(7);
    const struct {
        std::function<std::optional<FrameRequest>(bool)> write;
        int item;
    } writers[] = {
        {[&](bool s) { return mic.WriteBasicToImage(s); }, 9},
        {[&](bool s) { return mic.WriteCrossoverToImage(s); }, 10},
        {[&](bool s) { return mic.WriteNoiseGateToImage(s); }, 11},
        {[&](bool s) { return mic.WriteGroupToImage(s); }, 12},
        {[&](bool s) { return mic.WriteNameToImage(s); }, 13},
    };
    // Each writer returns no request when told not to send, and with true names block
    // BLOCK_MIC_IN, microphone 0 and its item number, 9 through 13.
    for (const auto& w : writers) {
        EXPECT_FALSE(w.write(false).has_value()) << w.item;
        const std::optional<FrameRequest> request = w.write(true);
        ASSERT_TRUE(request.has_value()) << w.item;
        EXPECT_EQ(*request, FrameRequest::ItemWrite(BLOCK_MIC_IN, 0, w.item));
    }
    // Band writers return the request directly; here band 4 maps to item 4.
    EXPECT_EQ(mic.WriteBandToImage(4, 4), FrameRequest::ItemWrite(BLOCK_MIC_IN, 0, 4));

    // The payload after the frame header must hold the packed group item, 300 little-endian then 5
    // and 7.
    auto frame = BuildRequestedFrame(FrameRequest::ItemWrite(BLOCK_MIC_IN, 0, 12));
    ASSERT_NE(frame, nullptr);
    const uint8_t group[4] = {0x2C, 0x01, 0x05, 0x07};
    EXPECT_EQ(std::memcmp(frame->GetBuffer() + FRAME_HEADER_SIZE, group, sizeof group), 0);
}

// Each slot setter accepts ids 0 to 13; 14 and 255 are ignored and the last accepted id stays.
TEST_F(Microphone, SlotIdsStartAtTheirItemsAndRefuseIdsOutsideTheBlock)
{
    struct Case {
        const char* what;
        void (CMIC_InData::*set)(uint8_t);
        int (CMIC_InData::*get)() const;
        int initial;
    };
    const Case cases[] = {
        {"basic", &CMIC_InData::SetBasicSlot, &CMIC_InData::GetBasicSlot, 9},
        {"noise gate", &CMIC_InData::SetNoiseGateSlot, &CMIC_InData::GetNoiseGateSlot, 11},
        {"group", &CMIC_InData::SetGroupSlot, &CMIC_InData::GetGroupSlot, 12},
        {"name", &CMIC_InData::SetNameSlot, &CMIC_InData::GetNameSlot, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMIC_InData& mic = Mic();
        EXPECT_EQ((mic.*c.get)(), c.initial);
        (mic.*c.set)(0);
        EXPECT_EQ((mic.*c.get)(), 0);
        (mic.*c.set)(13);
        EXPECT_EQ((mic.*c.get)(), 13);
        for (uint8_t bad : {uint8_t(14), uint8_t(255)}) {
            (mic.*c.set)(bad);
            EXPECT_EQ((mic.*c.get)(), 13) << int(bad);
        }
    }
}

// Copy takes name, volume, delay and the filters; the copy keeps its own mute.
TEST_F(Microphone, CopyTakesNameVolumeDelayAndFiltersOnly)
{
    // A separate route supplies the source, so copying never reads and writes the same object.
    CKTV_MicRoute other;
    CMIC_InData& from = other.GetAt(0);
    from.SetName("Vox");
    from.SetVolume(350);
    from.SetMute(1);
    from.SetDelay(30);
    from.SetLevel(4);
    from.SetNoiseGate(0);
    from.GetBand(2)->SetGainIndex(260);

    // The copy takes the stored volume 350 although the source is muted; its own mute, level and
    // noise gate keep the defaults 0, 0 and 40.
    Mic().Copy(from);
    EXPECT_EQ(Mic().GetName(), "Vox");
    EXPECT_EQ(Mic().GetMute(), 0);
    EXPECT_EQ(Mic().GetVolume(), 350);
    EXPECT_EQ(Mic().GetDelay(), 30);
    EXPECT_EQ(Mic().GetBand(2)->GetGainIndex(), 260);
    EXPECT_EQ(Mic().GetLevel(), 0);
    EXPECT_EQ(Mic().GetNoiseGate(), 40);
}

TEST_F(Microphone, WholeImageCarriesTheCrossoverAsSetWhileConnected)
{
    // With edits sent, SetFreq leaves the sent frequency at 20 and marks the filter pending.
    g_editFlag = 1;
    Mic().GetHpf()->SetFreq(1000, 1);
    ASSERT_EQ(Mic().GetHpf()->GetSentFreq(), 20);
    // The whole-image write packs the frequency as set, 1000, not the sent one, and clears the
    // filter's pending flag.
    Mic().WriteAllToImage();
    EXPECT_EQ(ReadU16LE(ImageBlock() + MIC_XOVER + XO_HP_FREQ), 1000);
    EXPECT_EQ(Mic().GetHpf()->GetPending(), 0);
}

// --- Setters and pending flags ---------------------------------------------------------

enum Group { BASIC, NOISE_GATE, GROUP12, NAME };

// One setter under test: stored checks the value took, and group names the only pending flag it
// may raise; mute is checked as a volume reading of 0.
struct SetterCase {
    const char* name;
    std::function<void(CMIC_InData&)> set;
    std::function<bool(const CMIC_InData&)> stored;
    Group group;
};

const SetterCase kSetters[] = {
    {"level", [](CMIC_InData& m) { m.SetLevel(4); }, [](const CMIC_InData& m) { return m.GetLevel() == 4; }, BASIC},
    {"volume", [](CMIC_InData& m) { m.SetVolume(350); }, [](const CMIC_InData& m) { return m.GetVolume() == 350; }, BASIC},
    {"mute", [](CMIC_InData& m) { m.SetMute(1); }, [](const CMIC_InData& m) { return m.GetVolume() == 0; }, BASIC},
    {"delay", [](CMIC_InData& m) { m.SetDelay(30); }, [](const CMIC_InData& m) { return m.GetDelay() == 30; }, BASIC},
    {"on", [](CMIC_InData& m) { m.SetOn(0); }, [](const CMIC_InData& m) { return m.GetOn() == 0; }, BASIC},
    {"polarity", [](CMIC_InData& m) { m.SetPolarity(1); }, [](const CMIC_InData& m) { return m.GetPolarity() == 1; }, BASIC},
    {"mode", [](CMIC_InData& m) { m.SetMode(2); }, [](const CMIC_InData& m) { return m.GetMode() == 2; }, BASIC},
    {"noise gate", [](CMIC_InData& m) { m.SetNoiseGate(0); }, [](const CMIC_InData& m) { return m.GetNoiseGate() == 0; }, NOISE_GATE},
    {"group level", [](CMIC_InData& m) { m.SetGroupLevel(-5); }, [](const CMIC_InData& m) { return m.GetGroupLevel() == -5; }, GROUP12},
    {"group value 2", [](CMIC_InData& m) { m.SetGroupValue2(5); }, [](const CMIC_InData& m) { return m.GetGroupValue2() == 5; }, GROUP12},
    {"group value 3", [](CMIC_InData& m) { m.SetGroupValue3(7); }, [](const CMIC_InData& m) { return m.GetGroupValue3() == 7; }, GROUP12},
    {"name", [](CMIC_InData& m) { m.SetName("Vox"); }, [](const CMIC_InData& m) { return m.GetName() == "Vox"; }, NAME},
};

// Runs every setter with edits off and on.
TEST_F(Microphone, EachSetterStoresItsValueAndRaisesOnlyItsGroupWhileEditsAreSent)
{
    for (int editFlag : {0, 1}) {
        for (const SetterCase& c : kSetters) {
            SCOPED_TRACE(std::string(c.name) + " edit flag " + std::to_string(editFlag));
            // The route is built with the flag off so construction raises nothing; the flag under
            // test is set only before the setter.
            g_editFlag = 0;
            CKTV_MicRoute fresh;
            CMIC_InData& mic = fresh.GetAt(0);
            g_editFlag = editFlag;
            c.set(mic);
            EXPECT_TRUE(c.stored(mic));
            // Listed in Group enum order, so flags[g] lines up with each case's group.
            const int flags[] = {mic.GetBasicPending(), mic.GetNoiseGatePending(), mic.GetGroupPending(), mic.GetNamePending()};
            for (int g = BASIC; g <= NAME; ++g)
                EXPECT_EQ(flags[g], g == c.group ? editFlag : 0) << "group " << g;
        }
    }
}

// --- The name -------------------------------------------------------------------------------

TEST_F(Microphone, NameKeepsAtMostEightBytesAndWholeCharacters)
{
    // The name is cut to MIC_NAME_SIZE bytes without splitting a character: four two-byte
    // characters fill eight bytes, while A plus three needs seven and a fourth would need nine.
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"ABCDEFGH", "ABCDEFGH"},
        {"ABCDEFGHIJ", "ABCDEFGH"},
        {"50% mix", "50% mix"},
        {"麦克风话筒", "麦克风话"},   // two bytes each in the device's encoding
        {"A麦克风话", "A麦克风"},      // the fourth character would be cut in half
        {"", ""},
    };
    for (const auto& c : cases) {
        Mic().SetName(c.given);
        EXPECT_EQ(Mic().GetName(), c.kept) << c.given;
        Mic().WriteNameToImage(false);
        // After each write, the image holds exactly the microphone's name buffer.
        EXPECT_EQ(std::memcmp(ImageBlock() + MIC_NAME, Mic().GetNameBuffer(), MIC_NAME_SIZE), 0) << c.given;
    }
    EXPECT_TRUE(prompts.texts.empty());

    Mic().SetName("ABCDEFGH");
    Mic().WriteNameToImage(false);
    EXPECT_EQ(std::memcmp(ImageBlock() + MIC_NAME, "ABCDEFGH", MIC_NAME_SIZE), 0) << "no terminator when full";
    Mic().SetName("Vox");
    Mic().WriteNameToImage(false);
    EXPECT_EQ(std::memcmp(ImageBlock() + MIC_NAME, "Vox\0\0\0\0\0", MIC_NAME_SIZE), 0) << "the rest zero-filled";
}

// --- Bypass ----------------------------------------------------------------------------------

TEST_F(Microphone, BypassAllCoversEveryFilterAndRestoresEach)
{
    // Band 2 gets a gain change so its own bypass state can be checked after restoring.
    CMIC_InData& mic = Mic();
    mic.GetBand(2)->SetGainIndex(260);
    EXPECT_EQ(mic.UpdateAllBypassed(), 0);

    // Bypassing all reaches the high-pass filter too, whose stored temporary bypass becomes 1.
    mic.BypassAllBands(1);
    EXPECT_EQ(mic.UpdateAllBypassed(), 1);
    EXPECT_EQ(modeltest::StoredTempBypass(*mic.GetHpf()), 1);

    // Clearing restores every filter, including band 2 and the high-pass filter.
    mic.BypassAllBands(0);
    EXPECT_EQ(mic.UpdateAllBypassed(), 0);
    EXPECT_EQ(mic.GetBand(2)->GetBypass(), 0);
    EXPECT_EQ(modeltest::StoredTempBypass(*mic.GetHpf()), 0);
}

// --- Texts ----------------------------------------------------------------------------------

TEST_F(Microphone, ReportTextsInBothLanguages)
{
    using Getter = std::string (CMIC_InData::*)() const;
    // Cases run in sequence on one microphone, so each sets the state its text needs; the muted
    // case sets volume 400 first to show mute overrides it.
    const struct {
        const char* what;
        std::function<void(CMIC_InData&)> set;
        Getter text;
        const char* chinese;
        const char* english;
    } cases[] = {
        {"level 0", [](CMIC_InData& m) { m.SetLevel(0); }, &CMIC_InData::GetLevelText, " 关 ", " OFF "},
        {"level 3", [](CMIC_InData& m) { m.SetLevel(3); }, &CMIC_InData::GetLevelText, " 3级", " 3Level"},
        // Volumes on the scale of the music gains: value x 0.1 - 60 dB.
        {"volume 400", [](CMIC_InData& m) { m.SetVolume(400); }, &CMIC_InData::GetVolumeText, "-20.0dB", "-20.0dB"},
        {"volume 600", [](CMIC_InData& m) { m.SetVolume(600); }, &CMIC_InData::GetVolumeText, "0.0dB", "0.0dB"},
        {"volume 0", [](CMIC_InData& m) { m.SetVolume(0); }, &CMIC_InData::GetVolumeText, "-60.0dB", "-60.0dB"},
        {"muted", [](CMIC_InData& m) { m.SetVolume(400); m.SetMute(1); }, &CMIC_InData::GetVolumeText, "-60.0dB", "-60.0dB"},
        {"gate 40", [](CMIC_InData& m) { m.SetNoiseGate(40); }, &CMIC_InData::GetNoiseGateText, "-80.0dBu", "-80.0dBu"},
        {"gate 0", [](CMIC_InData& m) { m.SetNoiseGate(0); }, &CMIC_InData::GetNoiseGateText, "OFF", "OFF"},
        {"on", [](CMIC_InData& m) { m.SetOn(1); }, &CMIC_InData::GetOnText, "On", "On"},
        {"off", [](CMIC_InData& m) { m.SetOn(0); }, &CMIC_InData::GetOnText, "OFF", "OFF"},
        {"polarity 1", [](CMIC_InData& m) { m.SetPolarity(1); }, &CMIC_InData::GetPolarityText, "反相", "Pol-"},
        {"polarity 0", [](CMIC_InData& m) { m.SetPolarity(0); }, &CMIC_InData::GetPolarityText, "正相", "Pol+"},
        {"delay 7", [](CMIC_InData& m) { m.SetDelay(7); }, &CMIC_InData::GetDelayText, "0.7ms", "0.7ms"},
        {"delay 120", [](CMIC_InData& m) { m.SetDelay(120); }, &CMIC_InData::GetDelayText, "30.0ms", "30.0ms"},
        {"group 500", [](CMIC_InData& m) { m.SetGroupLevel(500); }, &CMIC_InData::GetGroupLevelText, "20.0", "20.0"},
    };
    for (const auto& c : cases) {
        c.set(Mic());
        // Each getter is called in Chinese and then in English.
        g_bChinese = 1;
        EXPECT_EQ((Mic().*c.text)(), c.chinese) << c.what;
        g_bChinese = 0;
        EXPECT_EQ((Mic().*c.text)(), c.english) << c.what;
    }
}

// --- Archive ----------------------------------------------------------------------------------

TEST_F(Microphone, ArchiveRestoresEveryRecordedValueAndAFullName)
{
    CMIC_InData& a = Mic();
    // Exactly eight bytes including a percent sign, to check a full name survives the archive.
    a.SetName("Vox 100%");
    a.SetLevel(2);
    a.SetOn(0);
    a.SetPolarity(1);
    a.SetMode(3);
    // Volume 0 is stored so the restored microphone must read as muted.
    a.SetVolume(0);
    a.SetDelay(44);
    a.SetNoiseGate(9);
    a.SetGroupLevel(-200);
    a.SetGroupValue2(8);
    a.SetGroupValue3(250);
    a.GetBand(6)->SetGainIndex(90);
    a.GetLpf()->SetFreq(9000, 0);
    CArchive out;
    ASSERT_TRUE(route.Serialize(out));

    CKTV_MicRoute target;
    CArchive in(out.Data());
    ASSERT_TRUE(target.Serialize(in));
    // Reading must consume every byte the route wrote, with nothing left over.
    EXPECT_TRUE(in.AtEnd());
    CMIC_InData& b = target.GetAt(0);
    EXPECT_EQ(b.GetName(), "Vox 100%");
    EXPECT_EQ(b.GetLevel(), 2);
    EXPECT_EQ(b.GetOn(), 0);
    EXPECT_EQ(b.GetPolarity(), 1);
    EXPECT_EQ(b.GetMode(), 3);
    EXPECT_EQ(b.GetVolume(), 0);
    EXPECT_EQ(b.GetMute(), 1);
    EXPECT_EQ(b.GetDelay(), 44);
    EXPECT_EQ(b.GetNoiseGate(), 9);
    EXPECT_EQ(b.GetGroupLevel(), -200);
    EXPECT_EQ(b.GetGroupValue2(), 8);
    EXPECT_EQ(b.GetGroupValue3(), 250);
    // Filters are compared by their packed bytes, so every field of each filter must match.
    for (int i = 0; i < MIC_FILTER_COUNT; ++i)
        EXPECT_EQ(b.GetEq()->PackBand(i), a.GetEq()->PackBand(i)) << "filter " << i;
}

TEST_F(Microphone, ArchivedNameIsCutToEightBytesAndShortRecordChangesNothing)
{
    // A hand-built single-microphone record: a name, seven int32 ones (level reads back as 1), an
    // int16 of 500, three int32 zeros and then a default filter section.
    CArchive out;
    out << std::string("Microphone");
    for (int i = 0; i < 7; ++i)
        out << int32_t{1};
    out << int16_t{500};
    for (int i = 0; i < 3; ++i)
        out << int32_t{0};
    CKTV_MicRoute source;
    source.GetAt(0).GetEq()->Serialize(out);

    std::vector<uint8_t> whole = out.Data();
    // Drops the final byte so the record is one byte short.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
    CArchive shortRecord(cut);
    // A failed read leaves the microphone as constructed, with the default name and level 0.
    EXPECT_FALSE(Mic().Serialize(shortRecord));
    EXPECT_EQ(Mic().GetName(), "Mic 1");
    EXPECT_EQ(Mic().GetLevel(), 0);

    CArchive full(whole);
    ASSERT_TRUE(Mic().Serialize(full));
    // A ten-byte name is kept to its first eight bytes.
    EXPECT_EQ(Mic().GetName(), "Micropho");
    EXPECT_EQ(Mic().GetLevel(), 1);
}

} // namespace
