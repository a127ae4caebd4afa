// The file commands against a recording view and real files in a temporary
// folder: the folders they remember, the extensions they add, what a load
// refreshes and queues under the lock, the messages of refused files and
// failed saves (shown after the lock is released), and the preset name a
// file's title gives.
#include "FileCommands.h"

#include "FifoPeer.h"
#include "FileBytes.h"
#include "FilesTestSupport.h"
#include "InputRoute.h"
#include "Language.h"
#include "QMX540Doc.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>

namespace {

using filestest::RecordingHost;
using Kind = FileCommands::Kind;

// A prompt recorder that also notes whether the lock was held.
class LockedPrompts {
public:
    // The prompt handler records each message's text and whether the command lock was held when it
    // came, and answers IDOK to every prompt.
    LockedPrompts()
    {
        InstallPrompt([this](const std::string& text, int, int) {
            texts.push_back(text);
            whileLocked.push_back(filestest::CommandLockHeld());
            return IDOK;
        });
    }
    // Installing nullptr removes the handler, so no later prompt calls into this destroyed object.
    ~LockedPrompts() { InstallPrompt(nullptr); }
    std::vector<std::string> texts;
    std::vector<bool> whileLocked;
};

class FileCommandsTest : public StartUpTest {
protected:
    FileCommandsTest()
    {
        // The file-command globals are reset both here and in the destructor, so no value carries
        // from one test into the next.
        ResetFileCommandGlobals();
        host.connected = true;
        // The chooser stands in for the file dialog. It records what was asked and returns answer,
        // or nullopt when answer is empty, which the commands take as a cancel.
        commands.SetChooser([this](Kind kind, bool save, const std::string& folder) -> std::optional<std::string> {
            asked.push_back({kind, save, folder});
            if (answer.empty())
                return std::nullopt;
            return answer;
        });
    }
    ~FileCommandsTest() override { ResetFileCommandGlobals(); }
    std::string In(const std::string& name) const { return (dir.path() + "/" + QString::fromStdString(name)).toStdString(); }
    // Reads up to 1 << 20 bytes. A failed read gives an empty vector, so a missing file compares
    // as empty.
    std::vector<uint8_t> Bytes(const std::string& path) const { return ReadFileBytes(path, 1 << 20).value_or(std::vector<uint8_t>{}); }
    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) { ASSERT_TRUE(WriteFileBytes(path, bytes)); }

    struct Asked {
        Kind kind;
        bool save;
        std::string folder;
    };
    QTemporaryDir dir;
    // doc and host are declared before commands, so both already exist when commands is built from
    // them.
    CQMX540Doc doc;
    RecordingHost host;
    FileCommands commands{host, doc};
    std::string answer;            // the path the user picks; empty cancels
    std::vector<Asked> asked;
    LockedPrompts prompts;
};

TEST_F(FileCommandsTest, SavesAddTheirExtensionUnlessTypedExactly)
{
    struct Case {
        const char* typed;
        const char* written;
    };
    // Only the exact lower-case extension is accepted as typed. "mine.QVAS" and "mine.txt" get
    // ".qvas" appended.
    const Case cases[] = {{"mine", "mine.qvas"}, {"mine.qvas", "mine.qvas"}, {"mine.QVAS", "mine.QVAS.qvas"},
                          {"mine.txt", "mine.txt.qvas"}};
    for (const Case& c : cases) {
        answer = In(c.typed);
        // A successful save returns 1 and writes exactly PRESET_FILE_SIZE bytes.
        ASSERT_EQ(commands.SavePresetFile(), 1) << c.typed;
        EXPECT_EQ(Bytes(In(c.written)).size(), PRESET_FILE_SIZE) << c.typed;
    }
    answer = In("map");
    ASSERT_EQ(commands.SaveOutputMapFile(), 1);
    EXPECT_EQ(Bytes(In("map.kwvc")).size(), OUTPUT_MAP_FILE_SIZE);
    // The all-presets path is fixed first by ChooseAllPresetsFile, with the same extension rule,
    // and SaveAllPresetsFile then writes to that path.
    answer = In("all.QVAA");
    ASSERT_EQ(commands.ChooseAllPresetsFile(), 1);
    EXPECT_EQ(commands.AllPresetsFilePath(), In("all.QVAA.qvaa"));
    ASSERT_EQ(commands.SaveAllPresetsFile(), 1);
    EXPECT_EQ(Bytes(In("all.QVAA.qvaa")).size(), ALL_PRESETS_FILE_SIZE);
    // A successful save must show no message.
    EXPECT_TRUE(prompts.texts.empty());
}

TEST_F(FileCommandsTest, EachKindOpensInItsOwnFolderAndRemembersTheChosenFilesFolder)
{
    const QString sub = dir.path() + "/maps";
    QDir().mkpath(sub);
    // Going by the checks below, the keys 1, 2 and 3 hold the start folders for presets,
    // all-presets files and output maps.
    host.folders = {{1, "/presets"}, {2, "/all"}, {3, "/maps-before"}};
    answer = (sub + "/one").toStdString();
    commands.SaveOutputMapFile();
    commands.LoadOutputMapFile();
    answer = In("p");
    commands.SavePresetFile();
    // An empty answer cancels the all-presets load, the fourth question asked.
    answer.clear();
    commands.LoadAllPresetsFile();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].folder, "/maps-before");
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[1].folder, sub.toStdString());
    EXPECT_FALSE(asked[1].save);
    EXPECT_EQ(asked[2].folder, "/presets");
    EXPECT_EQ(asked[3].folder, "/all");
    // The map folder becomes the chosen file's directory, and that is why the map load, the second
    // question, already started there.
    EXPECT_EQ(host.folders[3], sub.toStdString());
    EXPECT_EQ(host.folders[1], dir.path().toStdString());
    // A cancelled dialog remembers nothing.
    EXPECT_EQ(host.folders[2], "/all");
}

TEST_F(FileCommandsTest, ALoadedPresetIsRefreshedNamedAndQueuedUnderTheLock)
{
    // State 1 is saved under "Studio A.qvas" and copied from g_curPresetImage. State 2 then
    // overwrites the image, so only the load can bring state 1 back.
    filestest::VaryState(doc.m_ktvData, 1);
    answer = In("Studio A.qvas");
    ASSERT_EQ(commands.SavePresetFile(), 1);
    const std::vector<uint8_t> image(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);
    filestest::VaryState(doc.m_ktvData, 2);
    doc.m_ktvData.WriteAllToImage();
    host.calls.clear();
    // The flag is set so the test can see the load clear it.
    g_bChangeSent = 1;

    ASSERT_EQ(commands.LoadPresetFile(), 1);
    EXPECT_EQ(g_bChangeSent, 0);
    using Call = RecordingHost::Call;
    // Each call is paired with whether the lock was held: every call but PostApplyLockState must
    // run under it, and the name comes from the file title.
    const std::vector<Call> expected = {
        {"RefreshChannelViews", true}, {"ShowPresetNameText Studio A", true}, {"SendCurrentAsPreset 0", true},
        {"CheckMapLock", true},        {"PostApplyLockState", false}};
    EXPECT_EQ(host.calls, expected);
    // The image the file carried, renamed after the file.
    EXPECT_TRUE(std::equal(image.begin() + PRESET_NAME_SIZE, image.end(), g_curPresetImage + PRESET_NAME_SIZE));
    EXPECT_EQ(doc.m_ktvData.CurrentPresetName(), "Studio A");
    EXPECT_EQ(g_bPresetNamePending, PresetNameRequest::AsCurrentData);
}

TEST_F(FileCommandsTest, ALoadedAllPresetsFileSetsTheInputAndSendsEverythingUnderTheLock)
{
    filestest::VaryState(doc.m_ktvData, 1);
    // These input and misc values are saved, then ResetToStartUp clears them, so whatever is seen
    // after the load must come from the file.
    g_sysInput[0] = 3;
    g_sysInput[1] = 1;
    g_sysMisc[2] = 255;
    answer = In("all");
    ASSERT_EQ(commands.ChooseAllPresetsFile(), 1);
    ASSERT_EQ(commands.SaveAllPresetsFile(), 1);
    ResetToStartUp();
    host.calls.clear();

    answer = In("all.qvaa");
    ASSERT_EQ(commands.LoadAllPresetsFile(), 1);
    EXPECT_EQ(g_curInput, 3);
    EXPECT_EQ(g_inputMode, 1);
    EXPECT_EQ(g_inputRouteTables.m_nVariant, ROUTE_DEFAULT_VARIANT);
    const std::vector<std::string> expected = {
        "SetInputSource 3", "RefreshChannelViews", "RecheckOutputMap", "SendAllPresets", "RefreshStrips",
        "CheckMapLock",     "ShowPresetNameText " + doc.m_ktvData.CurrentPresetName(), "PostApplyLockState"};
    EXPECT_EQ(host.Names(), expected);
    // Every call but the last must run under the lock; the last, PostApplyLockState, must come
    // after its release.
    for (size_t i = 0; i + 1 < host.calls.size(); ++i)
        EXPECT_TRUE(host.calls[i].locked) << host.calls[i].what;
    EXPECT_FALSE(host.calls.back().locked);
}

TEST_F(FileCommandsTest, ARefusedFileShowsItsMessageAfterTheLockAndChangesNothing)
{
    answer = In("good");
    commands.SavePresetFile();
    commands.SaveOutputMapFile();
    commands.ChooseAllPresetsFile();
    commands.SaveAllPresetsFile();
    // Each broken file is made from a good one: a preset copy with its second byte set to 'q', an
    // output map with one extra zero byte, and an empty all-presets file.
    std::vector<uint8_t> wrongCase = Bytes(In("good.qvas"));
    wrongCase[1] = 'q';
    WriteBytes(In("wrong-case.qvas"), wrongCase);
    std::vector<uint8_t> longer = Bytes(In("good.kwvc"));
    longer.push_back(0);
    WriteBytes(In("long.kwvc"), longer);
    WriteBytes(In("empty.qvaa"), {});

    struct Case {
        Kind kind;
        std::string file;
        const char* chinese;
        const char* english;
    };
    // Each kind must also refuse a good file of another kind and a missing file, with its own
    // message. The texts are compared exactly, the double space in the English preset text
    // included.
    const Case cases[] = {
        {Kind::Preset, "wrong-case.qvas", "读场景文件错误!", "Read presets file  error!"},
        {Kind::Preset, "good.qvaa", "读场景文件错误!", "Read presets file  error!"},
        {Kind::Preset, "missing.qvas", "读场景文件错误!", "Read presets file  error!"},
        {Kind::AllPresets, "empty.qvaa", "读整机场景文件错误!", "Read all presets file error!"},
        {Kind::AllPresets, "good.qvas", "读整机场景文件错误!", "Read all presets file error!"},
        {Kind::OutputMap, "long.kwvc", "读输出配置错误!", "Read output map error!"},
        {Kind::OutputMap, "good.qvas", "读输出配置错误!", "Read output map error!"},
    };
    filestest::VaryState(doc.m_ktvData, 3);
    g_bChangeSent = 1;
    // The snapshot is taken after the state is varied and compared at the end, so any change a
    // refused load made would show.
    const filestest::Snapshot before(doc.m_ktvData);
    host.calls.clear();
    for (const int chinese : {1, 0}) {
        g_bChinese = chinese;
        for (const Case& c : cases) {
            prompts.texts.clear();
            prompts.whileLocked.clear();
            answer = In(c.file);
            const int result = c.kind == Kind::Preset      ? commands.LoadPresetFile()
                               : c.kind == Kind::AllPresets ? commands.LoadAllPresetsFile()
                                                            : commands.LoadOutputMapFile();
            EXPECT_EQ(result, 0) << c.file;
            EXPECT_EQ(prompts.texts, std::vector<std::string>{chinese ? c.chinese : c.english}) << c.file;
            // Each refusal must show exactly one message, and only after the lock is released.
            EXPECT_EQ(prompts.whileLocked, std::vector<bool>{false}) << c.file;
        }
    }
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(filestest::Snapshot(doc.m_ktvData) == before);
}

// Only a regular file is opened for loading: a pipe would hold the window
// until something wrote into it, and a device may never end.
TEST_F(FileCommandsTest, ANameThatIsNoRegularFileIsRefusedUnopenedByEveryLoad)
{
    struct Case {
        Kind kind;
        const char* english;
    };
    const Case cases[] = {
        {Kind::Preset, "Read presets file  error!"},
        {Kind::AllPresets, "Read all presets file error!"},
        {Kind::OutputMap, "Read output map error!"},
    };
    g_bChinese = 0;
    filestest::VaryState(doc.m_ktvData, 3);
    const filestest::Snapshot before(doc.m_ktvData);
    for (const Case& c : cases) {
        // Each name carries its kind's extension, so it differs from a loadable name only in what
        // it points at.
        const std::string ext = "." + std::string(c.kind == Kind::Preset       ? "qvas"
                                                  : c.kind == Kind::AllPresets ? "qvaa"
                                                                               : "kwvc");
        FifoPeer pipe(In("pipe" + ext));
        ASSERT_TRUE(pipe.IsMade());
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(In("folder" + ext))));
        // A symbolic link to /dev/zero is a name for a device, whose reads never reach an end.
        std::filesystem::create_symlink("/dev/zero", In("zero" + ext));
        for (const std::string& name : {pipe.Path(), In("folder" + ext), In("zero" + ext)}) {
            SCOPED_TRACE(name);
            prompts.texts.clear();
            answer = name;
            const int result = c.kind == Kind::Preset      ? commands.LoadPresetFile()
                               : c.kind == Kind::AllPresets ? commands.LoadAllPresetsFile()
                                                            : commands.LoadOutputMapFile();
            EXPECT_EQ(result, 0);
            EXPECT_EQ(prompts.texts, std::vector<std::string>{c.english});
        }
        // No load may have opened the pipe for reading.
        EXPECT_FALSE(pipe.ReaderCame()) << ext;
    }
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(filestest::Snapshot(doc.m_ktvData) == before);
}

TEST_F(FileCommandsTest, AFailedSaveSaysSoAndLeavesTheOldFile)
{
    // A name so long that no temporary file can be made beside it.
    const std::string name(250, 'n');
    answer = In(name);
    // The first save under this name must succeed. The second, made over the existing file, must
    // fail and leave the old bytes in place.
    ASSERT_EQ(commands.SavePresetFile(), 1);
    const std::vector<uint8_t> old = Bytes(In(name + ".qvas"));
    ASSERT_EQ(old.size(), PRESET_FILE_SIZE);
    filestest::VaryState(doc.m_ktvData, 4);
    g_bChangeSent = 1;
    host.calls.clear();

    g_bChinese = 0;
    EXPECT_EQ(commands.SavePresetFile(), 0);
    EXPECT_EQ(prompts.texts, std::vector<std::string>{"Save presets file error!"});
    EXPECT_EQ(Bytes(In(name + ".qvas")), old);
    // A failed save must leave g_bChangeSent set and must call nothing on the host.
    EXPECT_EQ(g_bChangeSent, 1);
    EXPECT_TRUE(host.calls.empty());

    // A folder that does not exist makes the map save and the all-presets save fail too. Their
    // messages add to the one already recorded.
    answer = In("no-such-folder/map");
    EXPECT_EQ(commands.SaveOutputMapFile(), 0);
    answer = In("no-such-folder/all");
    commands.ChooseAllPresetsFile();
    EXPECT_EQ(commands.SaveAllPresetsFile(), 0);
    EXPECT_EQ(prompts.texts,
              (std::vector<std::string>{"Save presets file error!", "Save output map error!", "Save all presets file error!"}));
}

TEST_F(FileCommandsTest, AFileTitleGivesTheShownAndTheStoredPresetName)
{
    struct Case {
        const char* title;
        const char* shown;
        const char* stored;
    };
    // Going by the cases, the stored name takes the title's first 13 GBK bytes and drops the
    // two-byte characters. For example, "abcdefghij說xy" is cut to "abcdefghij說x", which leaves
    // "abcdefghijx". When nothing is left, the stored name is "Custom".
    const Case cases[] = {
        {"Bass", "Bass", "Bass"},
        {"abcdefghijklmn", "abcdefghijkl", "abcdefghijklm"},
        {"abcdefghijklm", "abcdefghijkl", "abcdefghijklm"},
        {"abcdefghijkl", "abcdefghijkl", "abcdefghijkl"},
        {"低音炮低音炮低音炮", "低音炮低音炮", "Custom"},
        {"A低音B", "A低音B", "AB"},
        {"abcdefghijk低音", "abcdefghijk低", "abcdefghijk"},
        // 說 is D5 66 in GBK: its second byte, the twelfth, is below 0x80.
        {"abcdefghij說xy", "abcdefghij說", "abcdefghijx"},
        {"abcdefghij低xy", "abcdefghij低x", "abcdefghijx"},
        {"", "", "Custom"},
    };
    for (const Case& c : cases) {
        commands.SetPresetName(QString::fromUtf8(c.title));
        EXPECT_EQ(host.shownName, QString::fromUtf8(c.shown)) << c.title;
        EXPECT_EQ(doc.m_ktvData.CurrentPresetName(), c.stored) << c.title;
    }
}

TEST_F(FileCommandsTest, TheDefaultNameShowsInTheLanguageShown)
{
    // The stored name is "Custom", yet in Chinese the shown name must be the Chinese default.
    doc.m_ktvData.SetPresetName("Custom");
    for (const int chinese : {1, 0}) {
        g_bChinese = chinese;
        // The pending request is cleared before each call, so the check below sees
        // ShowPresetNameOrDefault set it.
        g_bPresetNamePending = PresetNameRequest::None;
        commands.ShowPresetNameOrDefault();
        EXPECT_EQ(host.shownName, chinese ? QStringLiteral("自定义") : QStringLiteral("Custom"));
        EXPECT_EQ(g_bPresetNamePending, PresetNameRequest::AsCurrentData);
    }
}

} // namespace
