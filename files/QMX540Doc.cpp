#include "QMX540Doc.h"

#include "Archive.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "FieldChecks.h"
#include "KTV_OutData.h"
#include "LinkFlags.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "TextFields.h"

#include <QMetaType>

#include <array>
#include <cstring>
#include <vector>

const std::string g_strPresetFileTag = "QMX5400_File_2.0";
const std::string g_strAllPresetsFileTag = "QMX5400_ALLFile_2.0";
const std::string g_strOutputMapFileTag = "QMX5400_Map";
const std::string g_strModeFileTag = "Mode_File";

namespace {

// One byte of the all-presets file's settings: which system block and byte
// it comes from, in file order. The source type is there twice; on loading
// the second copy is the one that stays.
struct SettingByte {
    uint8_t* block;
    int index;
};
const std::array<SettingByte, ALL_PRESETS_SETTINGS_SIZE> kSettingBytes = {{
    {g_sysInput, 0},     {g_sysMaster, 2},    {g_sysMaster, 0},    {g_sysMaster, 1},    {g_sysInput, 1},
    {g_sysMaster, 3},    {g_sysInput, 0},     {g_sysMisc, 0},      {g_sysMisc, 2},      {g_sysMisc, 3},
    {g_sysMisc, 4},      {g_sysMisc, 5},      {g_sysMaster, 4},    {g_sysMaster, 5},    {g_sysMaster, 6},
    {g_sysOutputMap, 0}, {g_sysOutputMap, 1}, {g_sysOutputMap, 2}, {g_sysOutputMap, 3}, {g_sysOutputMap, 4},
    {g_sysOutputMap, 5}, {g_sysOutputMap, 6}, {g_sysOutputMap, 7}, {g_sysOutputMap, 8}, {g_sysOutputMap, 9},
    {g_sysOutputMap, 10}, {g_sysOutputMap, 11},
}};
// Where the settings are in kSettingBytes.
constexpr int kSettingSourceSecond = 6;
constexpr int kSettingInputMode = 4;
constexpr int kSettingRouteVariant = 8;
constexpr int kSettingFirstPosition = 15;

// The output-map file holds slope before family; the table holds family first.
constexpr int kMapRecordSlope = 2;
constexpr int kMapRecordFamily = 3;

constexpr int kModeRecordCount = 4;
constexpr int kModeSlotByte = 96;
constexpr int kModeLoadedSlotByte = 97;

// The tag, read and compared exactly; false leaves the archive failed or short.
bool ReadTag(CArchive& ar, const std::string& expected)
{
    std::string tag;
    ar >> tag;
    return !ar.IsFailed() && tag == expected;
}

// Loading an archive that holds exactly size bytes beginning with tag.
bool StartLoading(CArchive& ar, std::size_t size, const std::string& tag)
{
    return ar.IsLoading() && ar.Position() == 0 && ar.Remaining() == size && ReadTag(ar, tag);
}

// Step 3 of both image writers: the file lock marker, and the password while
// the data are locked. Caller holds g_csCommand.
void WriteFileLockFields()
{
    if (g_bDataLocked) {
        uint8_t field[LOCK_TEXT_SIZE + 1] = {};
        CStringToFixed(field, LOCK_TEXT_SIZE + 1, g_strLockPassword);
        g_curPresetImage[IMAGE_FILE_LOCK] = LOCK_MARK;
        std::memcpy(g_curPresetImage + IMAGE_LOCK_TEXT, field, LOCK_TEXT_SIZE);
    } else {
        g_curPresetImage[IMAGE_FILE_LOCK] = OPEN_MARK;
    }
}

// The data set into the image with its lock fields, then the image appended.
void StoreCurrentImage(CKTV_Data& data, CArchive& ar)
{
    CommandLock lock(g_csCommand);
    data.WriteAllToImage();
    WriteFileLockFields();
    ar.Write(g_curPresetImage, IMAGE_SIZE);
}

bool SettingsAreValid(const uint8_t* settings)
{
    if (!IsInputSettingValid(settings[kSettingSourceSecond], settings[kSettingInputMode],
                             settings[kSettingRouteVariant]))
        return false;
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        if (!IsSpeakerPositionValid(settings[kSettingFirstPosition + k]))
            return false;
    return true;
}

// The class is known by its name from the start, so that a document can be
// made from the name alone: QMetaType::fromName("CQMX540Doc").create().
[[maybe_unused]] const int kDocumentTypeRegistered = qRegisterMetaType<CQMX540Doc>();

} // namespace

CQMX540Doc::CQMX540Doc() = default;
CQMX540Doc::~CQMX540Doc() = default;

bool CQMX540Doc::OnNewDocument()
{
    m_strTitle.clear();
    return true;
}

void CQMX540Doc::Serialize(CArchive&) {}

int CQMX540Doc::SerializePreset(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << g_strPresetFileTag;
        StoreCurrentImage(m_ktvData, ar);
        return 1;
    }
    if (!StartLoading(ar, PRESET_FILE_SIZE, g_strPresetFileTag))
        return 0;
    std::vector<uint8_t> image(IMAGE_SIZE);
    if (!ar.Read(image.data(), IMAGE_SIZE))
        return 0;
    CommandLock lock(g_csCommand);
    // A tweeter's high-pass of 0 Hz is repaired, not refused: the checks see
    // the image as it will be loaded.
    FixTweeterCrossover(image.data());
    if (!IsLoadableImage(image.data()))
        return 0;
    std::memcpy(g_curPresetImage, image.data(), IMAGE_SIZE);
    g_bDataLocked = IsAnyOutputLocked() ? 1 : 0;
    m_ktvData.LoadFromImage(g_curPresetImage, LOAD_FROM_FILE);
    return 1;
}

int CQMX540Doc::SerializeAllPresets(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << g_strAllPresetsFileTag;
        {
            CommandLock lock(g_csCommand);
            ar.Write(g_presetStore, sizeof g_presetStore);
            StoreCurrentImage(m_ktvData, ar);
            for (const SettingByte& setting : kSettingBytes)
                ar << setting.block[setting.index];
        }
        return 1;
    }
    if (!StartLoading(ar, ALL_PRESETS_FILE_SIZE, g_strAllPresetsFileTag))
        return 0;
    std::vector<uint8_t> store(sizeof g_presetStore);
    std::vector<uint8_t> image(IMAGE_SIZE);
    std::array<uint8_t, ALL_PRESETS_SETTINGS_SIZE> settings{};
    if (!ar.Read(store.data(), store.size()) || !ar.Read(image.data(), IMAGE_SIZE) ||
        !ar.Read(settings.data(), settings.size()) || !IsLoadableImage(image.data()) ||
        !SettingsAreValid(settings.data()))
        return 0;
    CommandLock lock(g_csCommand);
    std::memcpy(g_presetStore, store.data(), store.size());
    std::memcpy(g_curPresetImage, image.data(), IMAGE_SIZE);
    g_bDataLocked = g_curPresetImage[IMAGE_FILE_LOCK] != OPEN_MARK ? 1 : 0;
    for (std::size_t i = 0; i < kSettingBytes.size(); ++i)
        kSettingBytes[i].block[kSettingBytes[i].index] = settings[i];
    m_ktvData.LoadFromImage(g_curPresetImage, LOAD_FROM_FILE);
    return 1;
}

int CQMX540Doc::SerializeOutputMap(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << g_strOutputMapFileTag;
        m_ktvData.CopyCrossoversToTable();
        CommandLock lock(g_csCommand);
        ar.Write(g_sysOutputMap, OUTPUT_COUNT);
        for (const uint8_t* record : g_xoverTable) {
            ar << ReadU16LE(record + XO_HP_FREQ) << record[XO_HP_SLOPE] << record[XO_HP_FAMILY];
            ar << ReadU16LE(record + XO_LP_FREQ) << record[XO_LP_SLOPE] << record[XO_LP_FAMILY];
        }
        return 1;
    }
    if (!StartLoading(ar, OUTPUT_MAP_FILE_SIZE, g_strOutputMapFileTag))
        return 0;
    uint8_t positions[OUTPUT_COUNT];
    uint8_t table[OUTPUT_COUNT][ITEM_SIZE];
    if (!ar.Read(positions, sizeof positions) || !ar.Read(table, sizeof table))
        return 0;
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        uint8_t* record = table[k];
        for (const int half : {XO_HP_FREQ, XO_LP_FREQ})
            std::swap(record[half + kMapRecordSlope], record[half + kMapRecordFamily]);
        if (!IsSpeakerPositionValid(positions[k]) || !IsCrossoverItemValid(record))
            return 0;
    }
    CommandLock lock(g_csCommand);
    std::memcpy(g_sysOutputMap, positions, sizeof positions);
    std::memcpy(g_xoverTable, table, sizeof table);
    return 1;
}

int CQMX540Doc::SerializeModeFile(CArchive& ar)
{
    if (ar.IsStoring()) {
        CommandLock lock(g_csCommand);
        const int record = g_sysBlock64[kModeSlotByte];
        // A slot past the four records has no bytes to write.
        if (record >= kModeRecordCount)
            return 0;
        ar << g_strModeFileTag << static_cast<uint8_t>(record);
        ar.Write(g_sysBlock64 + MODE_RECORD_SIZE * record, MODE_RECORD_SIZE);
        return 1;
    }
    if (!StartLoading(ar, MODE_FILE_SIZE, g_strModeFileTag))
        return 0;
    uint8_t record = 0;
    uint8_t bytes[MODE_RECORD_SIZE];
    ar >> record;
    if (!ar.Read(bytes, sizeof bytes) || record >= kModeRecordCount)
        return 0;
    CommandLock lock(g_csCommand);
    g_sysBlock64[kModeLoadedSlotByte] = record;
    std::memcpy(g_sysBlock64 + MODE_RECORD_SIZE * record, bytes, sizeof bytes);
    return 1;
}
