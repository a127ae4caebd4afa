// The share file: its keys in order, every block whole, a round trip through
// a real file into another program state, the password left out of a locked
// share, and the refusals that leave everything as it was.
#include "ShareFileInfo.h"

#include "DataLock.h"
#include "FifoPeer.h"
#include "FileBytes.h"
#include "FilesTestSupport.h"
#include "Language.h"
#include "QMX540Doc.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using Tree = std::unique_ptr<cJSON, void (*)(cJSON*)>;

// Each test gets its own document and share record. Files go to the temporary folder under fixed
// names, so a test that writes a name replaces the file an earlier run left there.
class ShareFileInfoTest : public StartUpTest {
protected:
    std::string Path(const char* name) const { return (std::filesystem::temp_directory_path() / name).string(); }
    std::string Text(const std::string& path) const
    {
        // The read is capped at 1 << 22 bytes (4 MiB); a failed read gives an empty text.
        const auto bytes = ReadFileBytes(path, 1 << 22);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    void Write(const std::string& path, const std::string& text) const
    {
        // A fatal assertion here returns only from this helper; the calling test carries on after
        // it.
        ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end())));
    }

    CQMX540Doc doc;
    CShareFileInfo record;
};

TEST_F(ShareFileInfoTest, TheFileHoldsTheGroupsInOrderAndEveryBlockWhole)
{
    // The Tree owns the returned tree and frees it with cJSON_Delete.
    const Tree tree(record.ToJson(), cJSON_Delete);
    std::vector<std::string> keys;
    // Walking child and next follows the document's order, so the comparison below checks the
    // order of the keys as well as their presence.
    for (const cJSON* item = tree->child; item; item = item->next)
        keys.push_back(item->string);
    EXPECT_EQ(keys, (std::vector<std::string>{"zyr", "client", "data_info", "data", "fileType"}));
    const cJSON* data = cJSON_GetObjectItem(tree.get(), "data");
    const cJSON* music = cJSON_GetObjectItem(cJSON_GetObjectItem(data, "music"), "music");
    const cJSON* output = cJSON_GetObjectItem(cJSON_GetObjectItem(data, "output"), "output");
    // There are 4 music blocks and 12 output blocks. Only the last block of each is measured (288
    // and 296 numbers); a cut anywhere before it would not show here.
    ASSERT_EQ(cJSON_GetArraySize(music), 4);
    ASSERT_EQ(cJSON_GetArraySize(output), 12);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetArrayItem(music, 3)), 288);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetArrayItem(output, 11)), 296);
    const cJSON* system = cJSON_GetObjectItem(data, "system");
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(system, "cur_password_data")), 8);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(system, "sound_delay_field")), 50);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(system, "system_spk_type")), 16);
    const cJSON* info = cJSON_GetObjectItem(tree.get(), "data_info");
    // An unlocked start writes false here and a version text of "JsonV1.00".
    EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItem(info, "data_encryption_bool")));
    EXPECT_STREQ(cJSON_GetObjectItem(info, "data_json_version")->valuestring, "JsonV1.00");
    EXPECT_EQ(cJSON_GetObjectItem(info, "data_head_data")->valueint, 94);
    EXPECT_STREQ(cJSON_GetObjectItem(tree.get(), "fileType")->valuestring, "single");
}

TEST_F(ShareFileInfoTest, AFileWrittenInOneStateReadsBackIntoAnother)
{
    filestest::VaryState(doc.m_ktvData, 1);
    doc.m_ktvData.WriteAllToImage();
    g_curPresetNo = 4;
    for (int i = 0; i < 50; ++i)
        g_sysBlock64[i] = static_cast<uint8_t>(200 - i);
    // Non-ASCII characters check that the name's text survives the write and the read whole.
    record.m_company.name = "Werkstatt 工作室";
    record.m_nGroupNum = 7;
    // The snapshot is taken only after the image and the globals are set, so it holds what the
    // file is written from.
    const filestest::Snapshot written(doc.m_ktvData);
    const std::string path = Path("share.json");
    ASSERT_EQ(record.WriteFile(path), 1);

    // Resetting between the write and the read means any match below can only come from the file.
    ResetToStartUp();
    CShareFileInfo read;
    ASSERT_EQ(read.ReadFile(path), 1);
    const filestest::Snapshot now(doc.m_ktvData);
    // Music blocks are compared one by one at their own offsets, while the output part runs from
    // OUTPUT_OFFSET to the end of the image.
    for (int k = 0; k < MUSIC_COUNT; ++k)
        EXPECT_TRUE(std::equal(now.image.begin() + MusicOffset(k), now.image.begin() + MusicOffset(k) + MUSIC_SIZE,
                               written.image.begin() + MusicOffset(k)));
    EXPECT_TRUE(std::equal(now.image.begin() + OUTPUT_OFFSET, now.image.end(), written.image.begin() + OUTPUT_OFFSET));
    EXPECT_EQ(now.input, written.input);
    EXPECT_EQ(now.master, written.master);
    EXPECT_EQ(now.outputMap, written.outputMap);
    EXPECT_TRUE(std::equal(now.block64.begin(), now.block64.begin() + 50, written.block64.begin()));
    EXPECT_EQ(g_curPresetNo, 4);
    EXPECT_EQ(read.m_company.name, "Werkstatt 工作室");
    EXPECT_EQ(read.m_nGroupNum, 7);
    EXPECT_EQ(g_bDataLocked, 0);
}

TEST_F(ShareFileInfoTest, KeysAreFoundInAnyLetterCase)
{
    doc.m_ktvData.WriteAllToImage();
    g_sysOutputMap[0] = 7;
    record.m_company.name = "Werkstatt";
    record.m_nGroupNum = 7;
    const std::string path = Path("cases.json");
    ASSERT_EQ(record.WriteFile(path), 1);
    std::string text = Text(path);
    // The renamed keys cover the top level, the client group, the data group, data_info and the
    // nested system group. Each pattern includes the quotes and the colon so that only a key can
    // match, and only the first match is replaced.
    const std::pair<std::string, std::string> renamed[] = {
        {"\"zyr\":", "\"ZYR\":"},
        {"\"company_name\":", "\"Company_Name\":"},
        {"\"data\":", "\"Data\":"},
        {"\"data_group_num\":", "\"DATA_GROUP_NUM\":"},
        {"\"system_spk_type\":", "\"System_Spk_Type\":"},
    };
    for (const auto& [key, other] : renamed) {
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        text.replace(at, key.size(), other);
    }
    Write(path, text);

    ResetToStartUp();
    ASSERT_NE(g_sysOutputMap[0], 7);
    CShareFileInfo read;
    filestest::PromptRecorder prompts;
    ASSERT_EQ(read.ReadFile(path), 1);
    EXPECT_EQ(read.m_company.name, "Werkstatt");
    EXPECT_EQ(read.m_nGroupNum, 7);
    EXPECT_EQ(g_sysOutputMap[0], 7);
    // An empty list shows that the read accepted the case-changed keys without any message.
    EXPECT_TRUE(prompts.texts.empty());
}

// A pipe would hold the window until something wrote into it: only a regular
// file is opened.
TEST_F(ShareFileInfoTest, ANameThatIsNoRegularFileShowsTheReadMessageUnopened)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    FifoPeer pipe((dir / "pipe.json").string());
    ASSERT_TRUE(pipe.IsMade());
    std::filesystem::create_directory(dir / "folder.json");
    const filestest::Snapshot before(doc.m_ktvData);
    // This selects the English message text that the loop expects.
    g_bChinese = 0;
    for (const std::filesystem::path& name : {dir / "pipe.json", dir / "folder.json"}) {
        SCOPED_TRACE(name.string());
        filestest::PromptRecorder prompts;
        EXPECT_EQ(record.ReadFile(name.string()), 0);
        EXPECT_EQ(prompts.texts, std::vector<std::string>{"Read MusicFile  Error"});
    }
    // False here shows that the reader never opened the pipe, which is how the fixture's note says
    // a pipe would block.
    EXPECT_FALSE(pipe.ReaderCame());
    EXPECT_TRUE(filestest::Snapshot(doc.m_ktvData) == before);
}

TEST_F(ShareFileInfoTest, ALockedShareCarriesNoPasswordAndSaysItIsLocked)
{
    doc.m_ktvData.WriteAllToImage();
    ASSERT_TRUE(LockData(doc.m_ktvData, "Hid3Me"));
    const std::string path = Path("locked.json");
    ASSERT_EQ(record.WriteFile(path), 1);
    const std::string text = Text(path);
    const Tree tree(cJSON_Parse(text.c_str()), cJSON_Delete);
    const cJSON* info = cJSON_GetObjectItem(tree.get(), "data_info");
    EXPECT_TRUE(cJSON_IsTrue(cJSON_GetObjectItem(info, "data_encryption_bool")));
    const cJSON* out0 = cJSON_GetArrayItem(
        cJSON_GetObjectItem(cJSON_GetObjectItem(cJSON_GetObjectItem(tree.get(), "data"), "output"), "output"), 0);
    // From OUT_FILE_LOCK to the end of output block 0, every number written is a space (32).
    for (int i = OUT_FILE_LOCK; i < OUTPUT_SIZE; ++i)
        EXPECT_EQ(cJSON_GetArrayItem(out0, i)->valueint, ' ') << i;
    // Neither as characters nor as the numbers of its bytes.
    EXPECT_EQ(text.find("Hid3Me"), std::string::npos);
    EXPECT_EQ(text.find("72, 105, 100, 51, 77, 101"), std::string::npos);
    // The image keeps its password; only the share leaves it out.
    EXPECT_EQ(std::string(g_curPresetImage + IMAGE_LOCK_TEXT, g_curPresetImage + IMAGE_LOCK_TEXT + 6), "Hid3Me");

    ResetToStartUp();
    // The read comes back locked, so the locked state travels in the file even without the
    // password.
    ASSERT_EQ(record.ReadFile(path), 1);
    EXPECT_EQ(g_bDataLocked, 1);
}

TEST_F(ShareFileInfoTest, MissingOrWrongTypedDescriptiveKeysTakeTheirDefaults)
{
    doc.m_ktvData.WriteAllToImage();
    const Tree tree(record.ToJson(), cJSON_Delete);
    cJSON* info = cJSON_GetObjectItem(tree.get(), "data_info");
    cJSON_DeleteItemFromObject(info, "data_car_brand");
    cJSON_ReplaceItemInObject(info, "data_group_num", cJSON_CreateString("seven"));
    cJSON_ReplaceItemInObject(info, "data_user_name", cJSON_CreateNumber(5));
    cJSON_DeleteItemFromObject(tree.get(), "fileType");
    CShareFileInfo read;
    // These non-default starting values show that FromJson puts defaults back, rather than leaving
    // a missing or wrong-typed key's field as it was.
    read.m_strCarBrand = "changed";
    read.m_nGroupNum = 3;
    ASSERT_TRUE(read.FromJson(tree.get()));
    const CShareFileInfo defaults;
    EXPECT_EQ(read.m_strCarBrand, defaults.m_strCarBrand);
    EXPECT_EQ(read.m_nGroupNum, defaults.m_nGroupNum);
    EXPECT_EQ(read.m_strUserName, defaults.m_strUserName);
    // A missing fileType reads as "single".
    EXPECT_EQ(read.fileType, "single");
}

TEST_F(ShareFileInfoTest, TheGroupArraysOfAFileAreNotAppliedAndTheRecordKeepsItsOwn)
{
    doc.m_ktvData.WriteAllToImage();
    for (int i = 0; i < CShareFileInfo::kGroupNames; ++i) {
        record.m_effGroupName[i] = i + 1;
        record.m_outLed[i] = 2 * i;
        record.m_systemGroupName[i] = 100 - i;
    }
    const std::string path = Path("groups.json");
    ASSERT_EQ(record.WriteFile(path), 1);

    CShareFileInfo read;
    // The fills differ from what the record wrote, so finding them unchanged after the read shows
    // that the file's group arrays were skipped.
    read.m_effGroupName.fill(7);
    read.m_outLed.fill(8);
    read.m_systemGroupName.fill(9);
    ASSERT_EQ(read.ReadFile(path), 1);
    for (int i = 0; i < CShareFileInfo::kGroupNames; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.m_effGroupName[i], 7);
        EXPECT_EQ(read.m_outLed[i], 8);
        EXPECT_EQ(read.m_systemGroupName[i], 9);
    }
}

using Damage = std::function<void(cJSON* root)>;
// name labels a failing case; damage changes a copy of a good tree in one way.
struct Refusal {
    const char* name;
    Damage damage;
};

// Follows the keys one level at a time from root and returns the item at the end of the path.
cJSON* At(cJSON* root, std::initializer_list<const char*> path)
{
    cJSON* item = root;
    for (const char* key : path)
        item = cJSON_GetObjectItem(item, key);
    return item;
}
// A double value lets cases put numbers such as 256 or -1, outside a byte, into an array.
void SetByte(cJSON* array, int index, double value)
{
    cJSON_ReplaceItemInArray(array, index, cJSON_CreateNumber(value));
}

// The first seven cases take away a group or give it the wrong type. The rest put a single value
// into place that the reader must refuse, such as 30 at OUT_POSITION of output block 3, or 7 as
// the current preset at index 0 of cur_password_data.
const Refusal kRefusals[] = {
    {"no zyr", [](cJSON* r) { cJSON_DeleteItemFromObject(r, "zyr"); }},
    {"client not an object", [](cJSON* r) { cJSON_ReplaceItemInObject(r, "client", cJSON_CreateString("x")); }},
    {"no data_info", [](cJSON* r) { cJSON_DeleteItemFromObject(r, "data_info"); }},
    {"no data", [](cJSON* r) { cJSON_DeleteItemFromObject(r, "data"); }},
    {"no music", [](cJSON* r) { cJSON_DeleteItemFromObject(At(r, {"data"}), "music"); }},
    {"no output list", [](cJSON* r) { cJSON_DeleteItemFromObject(At(r, {"data", "output"}), "output"); }},
    {"no system", [](cJSON* r) { cJSON_DeleteItemFromObject(At(r, {"data"}), "system"); }},
    {"speaker position 30 in a block",
     [](cJSON* r) { SetByte(cJSON_GetArrayItem(At(r, {"data", "output", "output"}), 3), OUT_POSITION, 30); }},
    {"band frequency 0",
     [](cJSON* r) {
         // Both of the first two numbers of output block 1 are set to zero.
         cJSON* block = cJSON_GetArrayItem(At(r, {"data", "output", "output"}), 1);
         SetByte(block, 0, 0);
         SetByte(block, 1, 0);
     }},
    {"system position 25", [](cJSON* r) { SetByte(At(r, {"data", "system", "system_spk_type"}), 11, 25); }},
    {"source type 6", [](cJSON* r) { SetByte(At(r, {"data", "system", "pc_source_set"}), 0, 6); }},
    {"input mode 3", [](cJSON* r) { SetByte(At(r, {"data", "system", "pc_source_set"}), 1, 3); }},
    {"current preset 7", [](cJSON* r) { SetByte(At(r, {"data", "system", "cur_password_data"}), 0, 7); }},
    {"sound field not an array",
     [](cJSON* r) { cJSON_ReplaceItemInObject(At(r, {"data", "system"}), "sound_delay_field", cJSON_CreateNumber(1)); }},
};

TEST_F(ShareFileInfoTest, ADamagedShareIsRefusedWholeWithEverythingUnchanged)
{
    // The good tree is built from state 2 and the document is then moved to state 3, so a partial
    // apply of any damaged tree would show as a change from before.
    filestest::VaryState(doc.m_ktvData, 2);
    doc.m_ktvData.WriteAllToImage();
    const Tree good(record.ToJson(), cJSON_Delete);
    filestest::VaryState(doc.m_ktvData, 3);
    doc.m_ktvData.WriteAllToImage();
    g_curPresetNo = 2;
    record.m_strCarType = "kept";
    const filestest::Snapshot before(doc.m_ktvData);
    for (const Refusal& c : kRefusals) {
        // Each case damages a fresh deep copy, so damages never add up across cases.
        const Tree damaged(cJSON_Duplicate(good.get(), true), cJSON_Delete);
        c.damage(damaged.get());
        EXPECT_FALSE(record.FromJson(damaged.get())) << c.name;
        EXPECT_TRUE(filestest::Snapshot(doc.m_ktvData) == before) << c.name;
        // A refusal leaves the record's own text fields untouched as well as the document.
        EXPECT_EQ(record.m_strCarType, "kept") << c.name;
    }
    // The undamaged tree is accepted, so each refusal above comes from its damage alone.
    EXPECT_TRUE(record.FromJson(good.get()));
}

// What does not fit is left out: blocks past the count, numbers past a
// block's or a field's size. Each byte is the low byte of its number.
TEST_F(ShareFileInfoTest, LongerArraysAreCutAndEachByteIsTheLowByteOfItsNumber)
{
    filestest::VaryState(doc.m_ktvData, 2);
    doc.m_ktvData.WriteAllToImage();
    const Tree good(record.ToJson(), cJSON_Delete);
    // gain is the image index of output 0's gain byte.
    const int gain = OutputOffset(0) + OUT_GAIN;
    struct Case {
        const char* name;
        Damage change;
        int gainByte;   // the output's gain byte read back; -1: as written
    };
    // Extra blocks and extra numbers are dropped, leaving the image as written. A number keeps
    // only its low byte: 256 gives 0, 300 gives 44 (300 - 256), -1 gives 255, and the text "7" is
    // read as 0.
    const Case cases[] = {
        {"five music blocks",
         [](cJSON* r) { cJSON_AddItemToArray(At(r, {"data", "music", "music"}), cJSON_CreateIntArray(nullptr, 0)); },
         -1},
        {"thirteen output blocks",
         [](cJSON* r) {
             cJSON* list = At(r, {"data", "output", "output"});
             cJSON_AddItemToArray(list, cJSON_Duplicate(cJSON_GetArrayItem(list, 0), true));
         },
         -1},
        {"an output block too long",
         [](cJSON* r) { cJSON_AddItemToArray(cJSON_GetArrayItem(At(r, {"data", "output", "output"}), 2), cJSON_CreateNumber(1)); },
         -1},
        {"system data too long",
         [](cJSON* r) { cJSON_AddItemToArray(At(r, {"data", "system", "system_data"}), cJSON_CreateNumber(9)); },
         -1},
        {"byte 256", [](cJSON* r) { SetByte(cJSON_GetArrayItem(At(r, {"data", "output", "output"}), 0), OUT_GAIN, 256); }, 0},
        {"byte 300", [](cJSON* r) { SetByte(cJSON_GetArrayItem(At(r, {"data", "output", "output"}), 0), OUT_GAIN, 300); }, 44},
        {"byte -1", [](cJSON* r) { SetByte(cJSON_GetArrayItem(At(r, {"data", "output", "output"}), 0), OUT_GAIN, -1); }, 255},
        {"byte a text",
         [](cJSON* r) {
             cJSON_ReplaceItemInArray(cJSON_GetArrayItem(At(r, {"data", "output", "output"}), 0), OUT_GAIN,
                                      cJSON_CreateString("7"));
         },
         0},
    };
    // asWritten is the image the untouched good tree produces, and it is the base for every case's
    // expected image.
    ASSERT_TRUE(record.FromJson(good.get()));
    const filestest::Snapshot asWritten(doc.m_ktvData);
    for (const Case& c : cases) {
        // Moving to state 3 before each case makes any byte that the changed tree failed to set
        // show up as a difference.
        filestest::VaryState(doc.m_ktvData, 3);
        doc.m_ktvData.WriteAllToImage();
        const Tree changed(cJSON_Duplicate(good.get(), true), cJSON_Delete);
        c.change(changed.get());
        ASSERT_TRUE(record.FromJson(changed.get())) << c.name;
        filestest::Snapshot expected = asWritten;
        // Only the gain byte differs from asWritten, and only in the cases that change it.
        if (c.gainByte >= 0)
            expected.image[gain] = static_cast<uint8_t>(c.gainByte);
        // The music and output blocks, which fill the image from the first music block on.
        const filestest::Snapshot now(doc.m_ktvData);
        EXPECT_TRUE(std::equal(now.image.begin() + MusicOffset(0), now.image.end(),
                               expected.image.begin() + MusicOffset(0)))
            << c.name;
        EXPECT_EQ(now.master, expected.master) << c.name;
    }
}

TEST_F(ShareFileInfoTest, AFileThatDoesNotParseShowsTheReadMessage)
{
    struct Case {
        const char* text;
        bool message;
    };
    // The first three texts do not parse and show the message. "[1, 2]" and "{}" parse but are
    // still refused, and they fail with no message.
    const Case cases[] = {{"", true}, {"{\"zyr\": ", true}, {"\x89PNG\r\n", true}, {"[1, 2]", false}, {"{}", false}};
    const filestest::Snapshot before(doc.m_ktvData);
    // Each case is run in both languages, each with its own message text.
    for (const int chinese : {0, 1}) {
        g_bChinese = chinese;
        for (const Case& c : cases) {
            filestest::PromptRecorder prompts;
            const std::string path = Path("bad.json");
            Write(path, c.text);
            EXPECT_EQ(record.ReadFile(path), 0) << c.text;
            const std::vector<std::string> expected =
                c.message ? std::vector<std::string>{chinese ? "读音乐文件错误!" : "Read MusicFile  Error"}
                          : std::vector<std::string>{};
            EXPECT_EQ(prompts.texts, expected) << c.text;
        }
    }
    filestest::PromptRecorder prompts;
    // A missing file shows one message and reads nothing.
    EXPECT_EQ(record.ReadFile(Path("missing.json")), 0);
    EXPECT_EQ(prompts.texts.size(), 1u);
    EXPECT_TRUE(filestest::Snapshot(doc.m_ktvData) == before);
}

// A share is some tens of kilobytes; a file of megabytes is not read into
// memory whole, however it ends.
TEST_F(ShareFileInfoTest, AFileFarLargerThanAnyShareIsRefusedWithTheReadMessage)
{
    filestest::VaryState(doc.m_ktvData, 2);
    doc.m_ktvData.WriteAllToImage();
    const std::string path = Path("large.json");
    ASSERT_EQ(record.WriteFile(path), 1);
    std::string text = Text(path);
    // The file is padded with spaces to 4,194,305 bytes, one past 4 MiB. Whitespace after the
    // closing brace is valid JSON, so only the size can cause the refusal.
    text.resize(4 * 1024 * 1024 + 1, ' ');
    Write(path, text);
    filestest::VaryState(doc.m_ktvData, 3);
    doc.m_ktvData.WriteAllToImage();
    // The document is moved to state 3, away from the file's state 2, so applying the file would
    // show as a change from before.
    const filestest::Snapshot before(doc.m_ktvData);
    g_bChinese = 0;
    filestest::PromptRecorder prompts;
    EXPECT_EQ(record.ReadFile(path), 0);
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"Read MusicFile  Error"});
    EXPECT_TRUE(filestest::Snapshot(doc.m_ktvData) == before);
}

} // namespace
