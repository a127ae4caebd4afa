/*
 * Turns the record plus a snapshot of the current preset image's music and output blocks and the
 * system byte arrays into a cJSON tree, and applies such a tree back. Writing copies every shared
 * byte under g_csCommand into one SharedBytes value, then builds the tree from that copy and the
 * record's fields outside any further locking. Both directions walk the same key tables, which
 * pair each JSON key with a member pointer. Reading stages the descriptive keys in a fresh record,
 * then under the lock stages copies of the image and system bytes, reads and checks every block
 * into those copies, and only then writes the globals and assigns the staged record. WriteFile and
 * ReadFile wrap this in printing, parsing and file bytes.
 */
#include "ShareFileInfo.h"

#include "DataDefine.h"
#include "InputRoute.h"
#include "FieldChecks.h"
#include "FileBytes.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Prompt.h"
#include "QMX540Doc.h"
#include "SpeakerGroups.h"
#include "Sync.h"

#include <cjson/cJSON.h>

#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace {

// A share file is a few tens of kilobytes; anything far beyond is not one.
constexpr std::size_t kShareFileLimit = 4 * 1024 * 1024;
// Only byte 0 is ever filled, by TakeSharedBytes and by FromJson; the other seven bytes stay zero
// because SharedBytes is value-initialised with {} and SystemBytes zero-initialises the field.
constexpr int kCurPresetField = 8;        // the current-preset field, byte 0 the number
// Only the first 50 bytes of g_sysBlock64 are written. On reading, the array fills the staged copy
// from the front, so bytes past the file's array keep the values already in g_sysBlock64.
constexpr int kSoundDelayWritten = 50;    // of the mode block's bytes
// ReadSystem checks just this many leading output-map bytes as speaker positions; later bytes are
// taken as they come.
constexpr int kOutputPositions = 12;      // of the output-map system bytes

// ContactObject and ReadContact both walk kContactKeys, so one row here adds a field to writing
// and reading alike.
struct ContactKey {
    const char* key;
    std::string CShareFileInfo::Contact::* text;
};
constexpr ContactKey kContactKeys[] = {
    {"company_brand", &CShareFileInfo::Contact::brand},
    {"company_briefing_en", &CShareFileInfo::Contact::briefingEn},
    {"company_briefing_zh", &CShareFileInfo::Contact::briefingZh},
    {"company_contacts", &CShareFileInfo::Contact::contacts},
    {"company_name", &CShareFileInfo::Contact::name},
    {"company_qq", &CShareFileInfo::Contact::qq},
    {"company_tel", &CShareFileInfo::Contact::tel},
    {"company_web", &CShareFileInfo::Contact::web},
    {"company_weixin", &CShareFileInfo::Contact::weixin},
};

// A data-info key: a text, a number, or the encryption flag.
struct InfoKey {
    const char* key;
    std::string CShareFileInfo::* text;
    int CShareFileInfo::* number;
};
// Each row fills exactly one of text and number. The encryption row is picked out by key name
// before either pointer is used, so its number pointer never decides how it is written or read.
constexpr InfoKey kInfoKeys[] = {
    {"data_android_version", &CShareFileInfo::m_strAndroidVersion, nullptr},
    {"data_car_brand", &CShareFileInfo::m_strCarBrand, nullptr},
    {"data_car_type", &CShareFileInfo::m_strCarType, nullptr},
    {"data_eff_briefing", &CShareFileInfo::m_strEffBriefing, nullptr},
    {"data_encryption_bool", nullptr, &CShareFileInfo::m_nEncryption},
    {"data_encryption_byte", nullptr, &CShareFileInfo::m_nEncryptionByte},
    {"data_group_name", &CShareFileInfo::m_strGroupName, nullptr},
    {"data_group_num", nullptr, &CShareFileInfo::m_nGroupNum},
    {"data_head_data", nullptr, &CShareFileInfo::m_nHeadData},
    {"data_ios_version", &CShareFileInfo::m_strIosVersion, nullptr},
    {"data_json_version", &CShareFileInfo::m_strJsonVersion, nullptr},
    {"data_machine_type", &CShareFileInfo::m_strMachineType, nullptr},
    {"data_mcu_version", &CShareFileInfo::m_strMcuVersion, nullptr},
    {"data_pc_version", &CShareFileInfo::m_strPcVersion, nullptr},
    {"data_upload_time", &CShareFileInfo::m_strUploadTime, nullptr},
    {"data_user_info", &CShareFileInfo::m_strUserInfo, nullptr},
    {"data_user_mailbox", &CShareFileInfo::m_strUserMailbox, nullptr},
    {"data_user_name", &CShareFileInfo::m_strUserName, nullptr},
    {"data_user_tel", &CShareFileInfo::m_strUserTel, nullptr},
};
// Matched against each row's key with strcmp, so it must equal the table's text exactly.
constexpr const char* kEncryptionKey = "data_encryption_bool";

// What the writer takes from the image and the globals, copied under the lock.
struct SharedBytes {
    uint8_t music[MUSIC_COUNT][MUSIC_SIZE];
    uint8_t output[OUTPUT_COUNT][OUTPUT_SIZE];
    uint8_t curPreset[kCurPresetField];
    uint8_t input[sizeof g_sysInput];
    uint8_t block64[kSoundDelayWritten];
    uint8_t master[sizeof g_sysMaster];
    uint8_t outputMap[sizeof g_sysOutputMap];
    // Taken from g_bDataLocked under the lock and written as the encryption flag in place of
    // m_nEncryption, so the flag always matches whether output 1's bytes were blanked.
    bool locked;
};

// One hold of g_csCommand covers every copy, so the blocks and the globals belong to the same
// moment; the lock is released on return, before any tree is built.
SharedBytes TakeSharedBytes()
{
    SharedBytes b{};
    CommandLock lock(g_csCommand);
    for (int k = 0; k < MUSIC_COUNT; ++k)
        std::memcpy(b.music[k], g_curPresetImage + MusicOffset(k), MUSIC_SIZE);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        std::memcpy(b.output[k], g_curPresetImage + OutputOffset(k), OUTPUT_SIZE);
    // Only the copy is blanked; g_curPresetImage keeps its lock bytes.
    b.locked = g_bDataLocked != 0;
    // The password stays on the computer: output 1's lock bytes go out blank.
    if (b.locked)
        std::memset(b.output[0] + OUT_FILE_LOCK, ' ', OUTPUT_SIZE - OUT_FILE_LOCK);
    b.curPreset[0] = g_curPresetNo;
    std::memcpy(b.input, g_sysInput, sizeof b.input);
    std::memcpy(b.block64, g_sysBlock64, sizeof b.block64);
    std::memcpy(b.master, g_sysMaster, sizeof b.master);
    std::memcpy(b.outputMap, g_sysOutputMap, sizeof b.outputMap);
    return b;
}

// cJSON_CreateIntArray takes ints, so each byte is widened first, e.g. byte 0xFF becomes 255.
cJSON* ByteArray(std::span<const uint8_t> bytes)
{
    std::vector<int> values(bytes.begin(), bytes.end());
    return cJSON_CreateIntArray(values.data(), static_cast<int>(values.size()));
}

cJSON* ContactObject(const CShareFileInfo::Contact& contact)
{
    cJSON* object = cJSON_CreateObject();
    for (const ContactKey& k : kContactKeys)
        cJSON_AddItemToObject(object, k.key, cJSON_CreateString((contact.*k.text).c_str()));
    return object;
}

// An array of blocks, each a byte array, inside an object under the same name.
template <std::size_t N, std::size_t Size>
cJSON* BlockObject(const char* name, const uint8_t (&blocks)[N][Size])
{
    // For music this gives {"music":[[...],[...]]}, and ToJson puts that object under "music"
    // again, so the blocks sit at data.music.music.
    cJSON* list = cJSON_CreateArray();
    for (const auto& block : blocks)
        cJSON_AddItemToArray(list, ByteArray(block));
    cJSON* object = cJSON_CreateObject();
    cJSON_AddItemToObject(object, name, list);
    return object;
}

// --- Reading ---------------------------------------------------------------------------
// Keys match in any letter case ("ZYR" finds "zyr"), as cJSON's plain look-up does.

const cJSON* Object(const cJSON* parent, const char* key)
{
    // Null for a missing key or a non-object, which lets FromJson test every required part in one
    // condition.
    const cJSON* item = cJSON_GetObjectItem(parent, key);
    return cJSON_IsObject(item) ? item : nullptr;
}

// A missing or non-string key leaves text unchanged, so the staged record keeps its constructor
// default.
void ReadText(const cJSON* parent, const char* key, std::string& text)
{
    const cJSON* item = cJSON_GetObjectItem(parent, key);
    if (cJSON_IsString(item) && item->valuestring)
        text = item->valuestring;
}

void ReadNumber(const cJSON* parent, const char* key, int& number)
{
    const cJSON* item = cJSON_GetObjectItem(parent, key);
    // Values outside the int range are ignored rather than converted, since converting an
    // out-of-range double to int is undefined; -2147483648 is refused too. A fraction is truncated
    // toward zero, e.g. 94.7 gives 94.
    constexpr double kLimit = 2147483647.0;
    if (cJSON_IsNumber(item) && item->valuedouble >= -kLimit && item->valuedouble <= kLimit)
        number = static_cast<int>(item->valuedouble);
}

void ReadContact(const cJSON* object, CShareFileInfo::Contact& contact)
{
    for (const ContactKey& k : kContactKeys)
        ReadText(object, k.key, contact.*k.text);
}

// A byte array into the front of target, element by element as the low byte
// of its number, as far as target reaches. A missing key leaves target as it
// is; a key that is no array is damage.
bool ReadBytes(const cJSON* array, std::span<uint8_t> target)
{
    if (!array)
        return true;
    if (!cJSON_IsArray(array))
        return false;
    std::size_t i = 0;
    // Extra elements are ignored and a short array leaves the rest of target untouched. The cast
    // keeps the low byte: 300 stores 44 and -1 stores 255.
    for (const cJSON* item = array->child; item && i < target.size(); item = item->next, ++i)
        target[i] = static_cast<uint8_t>(item->valueint);
    return true;
}

// object[name] holds an array of blocks of blockSize bytes, block k going to
// image + offset(k); blocks past count are not read.
bool ReadBlocks(const cJSON* object, const char* name, int count, int blockSize, int (*offset)(int),
                uint8_t* image)
{
    // Unlike ReadBytes, a missing list refuses the file. With fewer blocks than count, the
    // remaining blocks keep what the image copy already holds; a block that is not an array
    // refuses the file.
    const cJSON* list = cJSON_GetObjectItem(object, name);
    if (!cJSON_IsArray(list))
        return false;
    int k = 0;
    for (const cJSON* block = list->child; block && k < count; block = block->next, ++k)
        if (!cJSON_IsArray(block) || !ReadBytes(block, {image + offset(k), static_cast<std::size_t>(blockSize)}))
            return false;
    return true;
}

// The system bytes a share file may set, staged before anything is applied.
struct SystemBytes {
    // FromJson fills all but curPreset from the globals before reading, so a key that is missing
    // keeps the current bytes.
    uint8_t curPreset[kCurPresetField] = {};
    uint8_t input[sizeof g_sysInput];
    uint8_t block64[sizeof g_sysBlock64];
    uint8_t master[sizeof g_sysMaster];
    uint8_t outputMap[sizeof g_sysOutputMap];
};

// All five arrays are read into s before any check. A missing key passes and leaves its bytes as
// staged, so the checks then see the current values.
bool ReadSystem(const cJSON* system, SystemBytes& s)
{
    auto item = [system](const char* key) { return cJSON_GetObjectItem(system, key); };
    if (!ReadBytes(item("cur_password_data"), s.curPreset) || !ReadBytes(item("pc_source_set"), s.input) ||
        !ReadBytes(item("sound_delay_field"), s.block64) || !ReadBytes(item("system_data"), s.master) ||
        !ReadBytes(item("system_spk_type"), s.outputMap))
        return false;
    // The preset byte is accepted whenever it is not above PRESET_COUNT; only bytes 0 and 1 of the
    // input array are checked, as an input setting.
    if (s.curPreset[0] > PRESET_COUNT || !IsInputSettingValid(s.input[0], s.input[1], ROUTE_NO_VARIANT))
        return false;
    for (int k = 0; k < kOutputPositions; ++k)
        if (!IsSpeakerPositionValid(s.outputMap[k]))
            return false;
    return true;
}

} // namespace

// These values are the defaults both for a new record and for any key a file leaves out, because
// FromJson reads into a freshly constructed record. The braces follow Contact's member order:
// brand, briefingEn, briefingZh, contacts, name, qq, tel, web, weixin.
CShareFileInfo::CShareFileInfo()
    : m_company{"Sample brand", "Sample briefing", "示例简介", "Sample contact", "Sample company",
                "10000", "000-0000000", "www.example.com", "sample"},
      m_client{"Client brand", "Client briefing", "客户简介", "Client contact", "Client name",
               "10001", "000-0000001", "www.example.org", "client"},
      m_strAndroidVersion("1.0"),
      m_strCarBrand("Car brand"),
      m_strCarType("Car type"),
      m_strEffBriefing("Sample tuning"),
      m_strGroupName("Share"),
      m_nHeadData(94),
      m_strIosVersion("1.0"),
      m_strJsonVersion("JsonV1.00"),
      m_strMachineType("RVT 48250 C"),
      m_strMcuVersion("1.0"),
      m_strPcVersion("1.00"),
      m_strUploadTime("2026-01-01 00:00:00"),
      m_strUserInfo("Sample user"),
      m_strUserMailbox("user@example.com"),
      m_strUserName("User"),
      m_strUserTel("000-0000002"),
      fileType("single")
{
}

cJSON* CShareFileInfo::ToJson() const
{
    // The snapshot is taken first, so the whole tree describes one moment of the image and
    // globals.
    const SharedBytes b = TakeSharedBytes();
    cJSON* root = cJSON_CreateObject();
    cJSON_AddItemToObject(root, "zyr", ContactObject(m_company));
    cJSON_AddItemToObject(root, "client", ContactObject(m_client));

    cJSON* info = cJSON_CreateObject();
    for (const InfoKey& k : kInfoKeys) {
        // The flag is written from the snapshot's lock state, not from m_nEncryption.
        if (std::strcmp(k.key, kEncryptionKey) == 0)
            cJSON_AddItemToObject(info, k.key, cJSON_CreateBool(b.locked));
        else if (k.text)
            cJSON_AddItemToObject(info, k.key, cJSON_CreateString((this->*k.text).c_str()));
        else
            cJSON_AddItemToObject(info, k.key, cJSON_CreateNumber(this->*k.number));
    }
    cJSON_AddItemToObject(root, "data_info", info);

    cJSON* system = cJSON_CreateObject();
    cJSON_AddItemToObject(system, "cur_password_data", ByteArray(b.curPreset));
    // The three group arrays come from the record itself, each kGroupNames (16) ints, not from the
    // device data.
    cJSON_AddItemToObject(system, "eff_group_name", cJSON_CreateIntArray(m_effGroupName.data(), kGroupNames));
    cJSON_AddItemToObject(system, "out_led", cJSON_CreateIntArray(m_outLed.data(), kGroupNames));
    cJSON_AddItemToObject(system, "pc_source_set", ByteArray(b.input));
    cJSON_AddItemToObject(system, "sound_delay_field", ByteArray(b.block64));
    cJSON_AddItemToObject(system, "system_data", ByteArray(b.master));
    cJSON_AddItemToObject(system, "system_group_name",
                          cJSON_CreateIntArray(m_systemGroupName.data(), kGroupNames));
    cJSON_AddItemToObject(system, "system_spk_type", ByteArray(b.outputMap));

    cJSON* data = cJSON_CreateObject();
    cJSON_AddItemToObject(data, "music", BlockObject("music", b.music));
    cJSON_AddItemToObject(data, "output", BlockObject("output", b.output));
    cJSON_AddItemToObject(data, "system", system);
    cJSON_AddItemToObject(root, "data", data);
    cJSON_AddItemToObject(root, "fileType", cJSON_CreateString(fileType.c_str()));
    return root;
}

// Fails before any staging unless zyr, client, data_info and data with music, output and system
// objects are all present.
bool CShareFileInfo::FromJson(const cJSON* root)
{
    const cJSON* company = Object(root, "zyr");
    const cJSON* client = Object(root, "client");
    const cJSON* info = Object(root, "data_info");
    const cJSON* data = Object(root, "data");
    const cJSON* music = data ? Object(data, "music") : nullptr;
    const cJSON* output = data ? Object(data, "output") : nullptr;
    const cJSON* system = data ? Object(data, "system") : nullptr;
    if (!company || !client || !info || !music || !output || !system)
        return false;

    // staged starts from constructor defaults, not from this record, so a file without
    // data_car_brand yields "Car brand" whatever this held before.
    CShareFileInfo staged;
    ReadContact(company, staged.m_company);
    ReadContact(client, staged.m_client);
    for (const InfoKey& k : kInfoKeys) {
        if (std::strcmp(k.key, kEncryptionKey) == 0) {
            const cJSON* flag = cJSON_GetObjectItem(info, k.key);
            if (cJSON_IsBool(flag))
                staged.m_nEncryption = cJSON_IsTrue(flag) ? 1 : 0;
        } else if (k.text) {
            ReadText(info, k.key, staged.*k.text);
        } else {
            ReadNumber(info, k.key, staged.*k.number);
        }
    }
    ReadText(root, "fileType", staged.fileType);

    // The lock is held from here to the return, covering the reads of the globals, the checks and
    // the writes, so no half-applied file is ever visible under it.
    CommandLock lock(g_csCommand);
    // The image is read into a copy, so a block that fails leaves g_curPresetImage untouched.
    std::vector<uint8_t> image(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);
    SystemBytes s;
    std::memcpy(s.input, g_sysInput, sizeof s.input);
    std::memcpy(s.block64, g_sysBlock64, sizeof s.block64);
    std::memcpy(s.master, g_sysMaster, sizeof s.master);
    std::memcpy(s.outputMap, g_sysOutputMap, sizeof s.outputMap);
    // Byte 0 starts as the current preset number, so a file without cur_password_data keeps it.
    s.curPreset[0] = g_curPresetNo;
    // Order is music, output, a check of the whole staged image, then the system bytes; any
    // failure returns with every global unchanged and the staged record discarded.
    if (!ReadBlocks(music, "music", MUSIC_COUNT, MUSIC_SIZE, MusicOffset, image.data()) ||
        !ReadBlocks(output, "output", OUTPUT_COUNT, OUTPUT_SIZE, OutputOffset, image.data()) ||
        !AreMusicAndOutputBlocksValid(image.data()) || !ReadSystem(system, s))
        return false;

    std::memcpy(g_curPresetImage, image.data(), IMAGE_SIZE);
    // The preset number goes through SetCurPresetNo with the Send notice rather than a direct
    // write.
    SetCurPresetNo(s.curPreset[0], CurPresetNotice::Send);
    std::memcpy(g_sysInput, s.input, sizeof s.input);
    std::memcpy(g_sysBlock64, s.block64, sizeof s.block64);
    std::memcpy(g_sysMaster, s.master, sizeof s.master);
    std::memcpy(g_sysOutputMap, s.outputMap, sizeof s.outputMap);
    // The lock state is recomputed from the outputs just applied rather than taken from the file's
    // flag.
    g_bDataLocked = IsAnyOutputLocked() ? 1 : 0;
    // The file's group arrays are looked up, not applied: the record keeps its own.
    staged.m_effGroupName = m_effGroupName;
    staged.m_outLed = m_outLed;
    staged.m_systemGroupName = m_systemGroupName;
    *this = staged;
    return true;
}

int CShareFileInfo::WriteFile(const std::string& path) const
{
    // Both owners free with cJSON's own functions; the printed text is formatted, and a failed
    // print gives 0 with nothing written.
    const std::unique_ptr<cJSON, void (*)(cJSON*)> tree(ToJson(), cJSON_Delete);
    const std::unique_ptr<char, void (*)(void*)> text(cJSON_Print(tree.get()), cJSON_free);
    if (!text)
        return 0;
    const std::size_t length = std::strlen(text.get());
    // The bytes exclude the terminating zero, so the file holds exactly the printed text.
    const std::vector<uint8_t> bytes(text.get(), text.get() + length);
    return WriteFileBytes(path, bytes) ? 1 : 0;
}

int CShareFileInfo::ReadFile(const std::string& path)
{
    // ReadFileBytes is given the size limit and the size is checked again here; parsing with an
    // explicit length needs no terminating zero.
    const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path, kShareFileLimit);
    cJSON* tree = nullptr;
    if (bytes && bytes->size() <= kShareFileLimit)
        tree = cJSON_ParseWithLength(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // The message covers only an unreadable or unparsable file; a tree that FromJson refuses
    // returns 0 silently.
    if (!tree) {
        ShowPrompt(Tr("读音乐文件错误!", "Read MusicFile  Error"), MB_OK, 0);
        return 0;
    }
    const bool applied = FromJson(tree);
    // ReadText copies each string into the record, so nothing refers to the tree once it is
    // deleted.
    cJSON_Delete(tree);
    return applied ? 1 : 0;
}
