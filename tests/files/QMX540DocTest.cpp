// The three file formats byte for byte, a file written by one program state
// and read into another, the refusals that leave everything as it was, and
// the lock fields the writers set and the readers follow.
#include "QMX540Doc.h"

#include "Archive.h"
#include "ByteOrder.h"
#include "FilesTestSupport.h"
#include "LockState.h"
#include "SpeakerGroups.h"

#include <gtest/gtest.h>

#include <QMetaType>

#include <functional>
#include <memory>

namespace {

using filestest::Snapshot;

enum class Format { Preset, AllPresets, OutputMap };

int RunFormat(CQMX540Doc& doc, Format format, CArchive& ar)
{
    switch (format) {
    case Format::Preset:
        return doc.SerializePreset(ar);
    case Format::AllPresets:
        return doc.SerializeAllPresets(ar);
    case Format::OutputMap:
        return doc.SerializeOutputMap(ar);
    }
    return 0;
}

class QMX540DocTest : public StartUpTest {
protected:
    std::vector<uint8_t> Save(Format format)
    {
        CArchive ar;
        EXPECT_EQ(RunFormat(*doc, format, ar), 1);
        return ar.Data();
    }
    int Load(Format format, std::vector<uint8_t> bytes)
    {
        CArchive ar(std::move(bytes));
        return RunFormat(*doc, format, ar);
    }
    // The program as it starts, with a fresh document.
    void Restart()
    {
        doc.reset();
        ResetToStartUp();
        doc = std::make_unique<CQMX540Doc>();
    }

    std::unique_ptr<CQMX540Doc> doc = std::make_unique<CQMX540Doc>();
};

// The document is made from its class name alone, as a new one: no title.
TEST(QMX540DocClass, ADocumentIsMadeFromItsClassName)
{
    const QMetaType type = QMetaType::fromName("CQMX540Doc");
    ASSERT_TRUE(type.isValid());
    std::unique_ptr<CQMX540Doc, std::function<void(CQMX540Doc*)>> doc(
        static_cast<CQMX540Doc*>(type.create()), [type](CQMX540Doc* d) { type.destroy(d); });
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->GetTitle().empty());
}

TEST_F(QMX540DocTest, PresetFileIsTheTagAndTheImageAndLoadsIntoAnotherStateUnchanged)
{
    filestest::VaryState(doc->m_ktvData, 1);
    const std::vector<uint8_t> file = Save(Format::Preset);
    ASSERT_EQ(file.size(), 5017u);
    EXPECT_EQ(file[0], 16);
    EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 17), "QMX5400_File_2.0");
    EXPECT_TRUE(std::equal(file.begin() + 17, file.end(), g_curPresetImage));
    const std::vector<uint8_t> image(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);

    Restart();
    ASSERT_EQ(Load(Format::Preset, file), 1);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), g_curPresetImage));
    EXPECT_EQ(doc->m_ktvData.GetOut(3).GetGain(), 100 + 10 * 3 + 1);
    EXPECT_EQ(doc->m_ktvData.GetMusic(2).GetBand(4)->GetFreq(), 200 + 30 * 4 + 2 + 1);
    EXPECT_EQ(Save(Format::Preset), file);
}

TEST_F(QMX540DocTest, AllPresetsFileHoldsStoreImageAndSettingsInFileOrder)
{
    filestest::VaryState(doc->m_ktvData, 2);
    const std::vector<uint8_t> file = Save(Format::AllPresets);
    ASSERT_EQ(file.size(), 35047u);
    EXPECT_EQ(file[0], 19);
    EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 20), "QMX5400_ALLFile_2.0");
    EXPECT_TRUE(std::equal(file.begin() + 20, file.begin() + 30020, g_presetStore));
    EXPECT_TRUE(std::equal(file.begin() + 30020, file.begin() + 35020, g_curPresetImage));
    // The settings: the source type twice, the master word in memory order.
    const std::vector<uint8_t> settings(file.begin() + 35020, file.end());
    const std::vector<uint8_t> expected = {
        g_sysInput[0],     g_sysMaster[2],     g_sysMaster[0],     g_sysMaster[1],     g_sysInput[1],
        g_sysMaster[3],    g_sysInput[0],      g_sysMisc[0],       g_sysMisc[2],       g_sysMisc[3],
        g_sysMisc[4],      g_sysMisc[5],       g_sysMaster[4],     g_sysMaster[5],     g_sysMaster[6],
        g_sysOutputMap[0], g_sysOutputMap[1],  g_sysOutputMap[2],  g_sysOutputMap[3],  g_sysOutputMap[4],
        g_sysOutputMap[5], g_sysOutputMap[6],  g_sysOutputMap[7],  g_sysOutputMap[8],  g_sysOutputMap[9],
        g_sysOutputMap[10], g_sysOutputMap[11]};
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(ReadU16LE(file.data() + 35022), ReadU16LE(g_sysMaster));
    const Snapshot written(doc->m_ktvData);

    Restart();
    ASSERT_EQ(Load(Format::AllPresets, file), 1);
    const Snapshot read(doc->m_ktvData);
    EXPECT_EQ(read.store, written.store);
    EXPECT_EQ(read.image, written.image);
    EXPECT_EQ(read.input[0], written.input[0]);
    EXPECT_EQ(read.input[1], written.input[1]);
    EXPECT_EQ(std::vector<uint8_t>(read.master.begin(), read.master.begin() + 7),
              std::vector<uint8_t>(written.master.begin(), written.master.begin() + 7));
    EXPECT_EQ(Save(Format::AllPresets), file);
}

TEST_F(QMX540DocTest, TheSecondCopyOfTheSourceTypeIsTheOneThatStays)
{
    std::vector<uint8_t> file = Save(Format::AllPresets);
    file[35020] = 1;
    file[35026] = 3;
    Restart();
    ASSERT_EQ(Load(Format::AllPresets, file), 1);
    EXPECT_EQ(g_sysInput[0], 3);
}

TEST_F(QMX540DocTest, OutputMapFileSwapsFamilyAndSlopeAndReadsBackTheTable)
{
    filestest::VaryState(doc->m_ktvData, 3);
    const std::vector<uint8_t> file = Save(Format::OutputMap);
    ASSERT_EQ(file.size(), 120u);
    EXPECT_EQ(file[0], 11);
    EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 12), "QMX5400_Map");
    EXPECT_TRUE(std::equal(file.begin() + 12, file.begin() + 24, g_sysOutputMap));
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        const uint8_t* record = file.data() + 24 + 8 * k;
        const CFilter* hp = doc->m_ktvData.GetOut(k).GetHpf();
        const CFilter* lp = doc->m_ktvData.GetOut(k).GetLpf();
        EXPECT_EQ(ReadU16LE(record), hp->GetFreq());
        EXPECT_EQ(record[2], hp->GetSlope());
        EXPECT_EQ(record[3], hp->GetFamily());
        EXPECT_EQ(ReadU16LE(record + 4), lp->GetFreq());
        EXPECT_EQ(record[6], lp->GetSlope());
        EXPECT_EQ(record[7], lp->GetFamily());
    }
    const Snapshot written(doc->m_ktvData);

    Restart();
    ASSERT_EQ(Load(Format::OutputMap, file), 1);
    const Snapshot read(doc->m_ktvData);
    EXPECT_EQ(read.xover, written.xover);
    EXPECT_TRUE(std::equal(read.outputMap.begin(), read.outputMap.begin() + 12, written.outputMap.begin()));
    // The outputs are the output page's to change.
    EXPECT_EQ(read.dataSet, Snapshot(std::make_unique<CQMX540Doc>()->m_ktvData).dataSet);
}

// --- Refusals ---------------------------------------------------------------------------

using Mutation = std::function<void(std::vector<uint8_t>&)>;

struct Refusal {
    const char* name;
    Format format;
    Mutation mutate;
};

void Truncate(std::vector<uint8_t>& f, size_t n) { f.resize(n); }
void SetWord(std::vector<uint8_t>& f, size_t at, uint16_t v) { WriteU16LE(f.data() + at, v); }

// File offsets of fields in the current image of a preset file.
constexpr size_t kPresetImage = 17;
constexpr size_t kAllImage = 30020;
size_t OutBlock(size_t image, int k) { return image + OutputOffset(k); }

const Refusal kRefusals[] = {
    {"empty", Format::Preset, [](auto& f) { f.clear(); }},
    {"only the tag length", Format::Preset, [](auto& f) { Truncate(f, 1); }},
    {"tag cut", Format::Preset, [](auto& f) { Truncate(f, 10); }},
    {"tag only", Format::Preset, [](auto& f) { Truncate(f, 17); }},
    {"half the image", Format::Preset, [](auto& f) { Truncate(f, 2500); }},
    {"one byte short", Format::Preset, [](auto& f) { Truncate(f, 5016); }},
    {"one byte too long", Format::Preset, [](auto& f) { f.push_back(0); }},
    {"tag in small letters", Format::Preset, [](auto& f) { f[1] = 'q'; }},
    {"tag length wrong", Format::Preset, [](auto& f) { f[0] = 15; }},
    {"speaker position 25", Format::Preset, [](auto& f) { f[OutBlock(kPresetImage, 4) + OUT_POSITION] = 25; }},
    {"band frequency 0", Format::Preset, [](auto& f) { SetWord(f, OutBlock(kPresetImage, 2) + BAND_FREQ, 0); }},
    {"band frequency negative", Format::Preset,
     [](auto& f) { SetWord(f, OutBlock(kPresetImage, 2) + 8 * 30 + BAND_FREQ, 0x8000); }},
    {"bandwidth index 296", Format::Preset, [](auto& f) { SetWord(f, OutBlock(kPresetImage, 5) + BAND_WIDTH, 296); }},
    {"band slope 9", Format::Preset, [](auto& f) { f[OutBlock(kPresetImage, 0) + BAND_SLOPE] = 9; }},
    {"band type 5", Format::Preset, [](auto& f) { f[OutBlock(kPresetImage, 11) + BAND_TYPE] = 5; }},
    {"crossover family 3", Format::Preset,
     [](auto& f) { f[OutBlock(kPresetImage, 6) + OUT_XOVER + XO_LP_FAMILY] = 3; }},
    {"crossover slope 9", Format::Preset, [](auto& f) { f[OutBlock(kPresetImage, 7) + OUT_XOVER + XO_HP_SLOPE] = 9; }},
    {"crossover frequency 0", Format::Preset, [](auto& f) { SetWord(f, OutBlock(kPresetImage, 8) + OUT_XOVER, 0); }},
    {"music band frequency 0", Format::Preset,
     [](auto& f) { SetWord(f, kPresetImage + MusicOffset(3) + 8 * 12 + BAND_FREQ, 0); }},
    {"music crossover family 7", Format::Preset,
     [](auto& f) { f[kPresetImage + MusicOffset(1) + MUS_XOVER + XO_HP_FAMILY] = 7; }},
    {"microphone bandwidth 1000", Format::Preset,
     [](auto& f) { SetWord(f, kPresetImage + MIC_OFFSET + 8 * 8 + BAND_WIDTH, 1000); }},

    {"a preset file", Format::AllPresets, [](auto& f) { Truncate(f, 5017); }},
    {"empty", Format::AllPresets, [](auto& f) { f.clear(); }},
    {"store cut", Format::AllPresets, [](auto& f) { Truncate(f, 15000); }},
    {"settings cut", Format::AllPresets, [](auto& f) { Truncate(f, 35030); }},
    {"one byte too long", Format::AllPresets, [](auto& f) { f.push_back(0); }},
    {"tag in small letters", Format::AllPresets, [](auto& f) { f[9] = 'a'; }},
    {"source type 6", Format::AllPresets, [](auto& f) { f[35026] = 6; }},
    {"input mode 3", Format::AllPresets, [](auto& f) { f[35024] = 3; }},
    {"route variant 7", Format::AllPresets, [](auto& f) { f[35028] = 7; }},
    {"settings position 25", Format::AllPresets, [](auto& f) { f[35046] = 25; }},
    {"image position 200", Format::AllPresets, [](auto& f) { f[OutBlock(kAllImage, 0) + OUT_POSITION] = 200; }},
    {"image bandwidth 296", Format::AllPresets, [](auto& f) { SetWord(f, OutBlock(kAllImage, 9) + BAND_WIDTH, 296); }},

    {"empty", Format::OutputMap, [](auto& f) { f.clear(); }},
    {"positions cut", Format::OutputMap, [](auto& f) { Truncate(f, 18); }},
    {"one byte short", Format::OutputMap, [](auto& f) { Truncate(f, 119); }},
    {"one byte too long", Format::OutputMap, [](auto& f) { f.push_back(0); }},
    {"tag in small letters", Format::OutputMap, [](auto& f) { f[11] = 'P'; }},
    {"position 25", Format::OutputMap, [](auto& f) { f[12] = 25; }},
    {"frequency 0", Format::OutputMap, [](auto& f) { SetWord(f, 24 + 8 * 3, 0); }},
    {"slope 9", Format::OutputMap, [](auto& f) { f[24 + 8 * 5 + 2] = 9; }},
    {"family 3", Format::OutputMap, [](auto& f) { f[24 + 8 * 11 + 7] = 3; }},
};

TEST_F(QMX540DocTest, ADamagedFileIsRefusedWithTheModelAndEveryFlagUnchanged)
{
    filestest::VaryState(doc->m_ktvData, 4);
    const std::vector<uint8_t> files[] = {Save(Format::Preset), Save(Format::AllPresets), Save(Format::OutputMap)};
    // A state other than the one the files were written in, with its flags up.
    filestest::VaryState(doc->m_ktvData, 5);
    g_bChangeSent = 1;
    g_bDataUnlocked = 1;
    g_bPresetNamePending = PresetNameRequest::AsCurrentData;
    g_strLockPassword = "abc123";
    const Snapshot before(doc->m_ktvData);
    for (const Refusal& c : kRefusals) {
        std::vector<uint8_t> file = files[static_cast<int>(c.format)];
        c.mutate(file);
        EXPECT_EQ(Load(c.format, file), 0) << c.name;
        EXPECT_TRUE(Snapshot(doc->m_ktvData) == before) << c.name;
    }
    // Each format refuses the other two whole.
    for (const Format reader : {Format::Preset, Format::AllPresets, Format::OutputMap}) {
        for (const Format written : {Format::Preset, Format::AllPresets, Format::OutputMap}) {
            if (reader == written)
                continue;
            EXPECT_EQ(Load(reader, files[static_cast<int>(written)]), 0);
        }
    }
    EXPECT_TRUE(Snapshot(doc->m_ktvData) == before);
}

TEST_F(QMX540DocTest, TheUntouchedFilesOfTheRefusalTableLoad)
{
    // The table's mutations are what makes each file bad.
    for (const Format f : {Format::Preset, Format::AllPresets, Format::OutputMap})
        EXPECT_EQ(Load(f, Save(f)), 1);
}

// --- Lock fields ----------------------------------------------------------------------

TEST_F(QMX540DocTest, SavingLockedWritesMarkerAndPasswordAndUnlockedOnlyTheOpenMarker)
{
    struct Case {
        Format format;
        size_t image;
    };
    for (const Case c : {Case{Format::Preset, 17}, Case{Format::AllPresets, 20 + 30000}}) {
        std::memset(g_curPresetImage + IMAGE_LOCK_TEXT, 'x', LOCK_TEXT_SIZE);
        g_bDataLocked = 0;
        std::vector<uint8_t> file = Save(c.format);
        EXPECT_EQ(file[c.image + 1736], ' ');
        EXPECT_EQ(std::string(file.begin() + c.image + 1738, file.begin() + c.image + 1744), "xxxxxx");

        g_bDataLocked = 1;
        g_strLockPassword = "Pa$s-9";
        file = Save(c.format);
        EXPECT_EQ(file[c.image + 1736], '!');
        EXPECT_EQ(std::string(file.begin() + c.image + 1738, file.begin() + c.image + 1744), "Pa$s-9");
        // Output block 2 begins right after the password.
        EXPECT_EQ(file[c.image + 1744], g_curPresetImage[1744]);
    }
}

TEST_F(QMX540DocTest, TheTwoReadersTakeTheLockFromDifferentBytes)
{
    struct Case {
        Format format;
        bool fileMarker;      // image byte 1736 is '!'
        bool outputMarkers;   // byte 289 of the output blocks is '!'
        bool locked;
    };
    const Case cases[] = {
        {Format::Preset, true, false, false},
        {Format::Preset, false, true, true},
        {Format::AllPresets, true, false, true},
        {Format::AllPresets, false, true, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = Save(c.format);
        const size_t image = c.format == Format::Preset ? 17 : 30020;
        file[image + IMAGE_FILE_LOCK] = c.fileMarker ? '!' : ' ';
        for (int k = 0; k < OUTPUT_COUNT; ++k)
            file[image + OutputOffset(k) + OUT_LOCK_MARKER] = c.outputMarkers ? '!' : ' ';
        g_bDataLocked = c.locked ? 0 : 1;
        ASSERT_EQ(Load(c.format, file), 1);
        EXPECT_EQ(g_bDataLocked, c.locked ? 1 : 0);
    }
}

TEST_F(QMX540DocTest, OnlyThePresetReaderRepairsATweetersCrossoverAndDoesSoBeforeItsChecks)
{
    struct Crossover {
        int hp, hpSlope, lp;
    };
    struct Case {
        const char* name;
        Format format;
        int position;
        Crossover file;
        int loads;
        Crossover loaded;
    };
    const Case cases[] = {
        {"tweeter at 10 Hz", Format::Preset, POS_FR_TWEETER, {10, SLOPE_OFF, 15}, 1, {20, 1, 20000}},
        {"tweeter at 0 Hz", Format::Preset, POS_FL_TWEETER, {0, SLOPE_OFF, 0}, 1, {20, 1, 20000}},
        {"tweeter at 0 Hz, low-pass kept", Format::Preset, POS_C_TWEETER, {0, 3, 5000}, 1, {20, 3, 5000}},
        {"woofer at 0 Hz", Format::Preset, POS_FL_WOOFER, {0, SLOPE_OFF, 0}, 0, {}},
        {"all presets, tweeter at 10 Hz", Format::AllPresets, POS_FR_TWEETER, {10, SLOPE_OFF, 15}, 1,
         {10, SLOPE_OFF, 15}},
        {"all presets, tweeter at 0 Hz", Format::AllPresets, POS_FR_TWEETER, {0, SLOPE_OFF, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPosition(0) = static_cast<uint8_t>(c.position);
        std::vector<uint8_t> file = Save(c.format);
        const size_t xover = (c.format == Format::Preset ? 17 : 30020) + OutputOffset(0) + OUT_XOVER;
        SetWord(file, xover + XO_HP_FREQ, static_cast<uint16_t>(c.file.hp));
        file[xover + XO_HP_SLOPE] = static_cast<uint8_t>(c.file.hpSlope);
        SetWord(file, xover + XO_LP_FREQ, static_cast<uint16_t>(c.file.lp));
        ASSERT_EQ(Load(c.format, file), c.loads);
        if (!c.loads)
            continue;
        const uint8_t* loaded = g_curPresetImage + OutputOffset(0) + OUT_XOVER;
        EXPECT_EQ(ReadU16LE(loaded + XO_HP_FREQ), c.loaded.hp);
        EXPECT_EQ(loaded[XO_HP_SLOPE], c.loaded.hpSlope);
        EXPECT_EQ(ReadU16LE(loaded + XO_LP_FREQ), c.loaded.lp);
    }
}

TEST_F(QMX540DocTest, ModeFileCarriesOneRecordAndRefusesSlotsPastTheFour)
{
    for (int i = 0; i < SYS_BLOCK64_SIZE; ++i)
        g_sysBlock64[i] = static_cast<uint8_t>(i);
    g_sysBlock64[96] = 2;
    CArchive out;
    ASSERT_EQ(doc->SerializeModeFile(out), 1);
    std::vector<uint8_t> file = out.Data();
    ASSERT_EQ(file.size(), MODE_FILE_SIZE);
    EXPECT_EQ(file[10], 2);
    EXPECT_TRUE(std::equal(file.begin() + 11, file.end(), g_sysBlock64 + 48));

    std::memset(g_sysBlock64, 0, SYS_BLOCK64_SIZE);
    CArchive in(file);
    ASSERT_EQ(doc->SerializeModeFile(in), 1);
    EXPECT_EQ(g_sysBlock64[97], 2);
    EXPECT_EQ(g_sysBlock64[96], 0);
    EXPECT_EQ(g_sysBlock64[48], 48);

    file[10] = 4;
    CArchive past(file);
    EXPECT_EQ(doc->SerializeModeFile(past), 0);
    g_sysBlock64[96] = 4;
    CArchive none;
    EXPECT_EQ(doc->SerializeModeFile(none), 0);
}

} // namespace
