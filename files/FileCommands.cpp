#include "FileCommands.h"

#include "Archive.h"
#include "DataDefine.h"
#include "FileBytes.h"
#include "FileDialogs.h"
#include "FileHost.h"
#include "InputRoute.h"
#include "Language.h"
#include "LinkFlags.h"
#include "LockState.h"
#include "Prompt.h"
#include "QMX540Doc.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "TextCodec.h"
#include "TextFields.h"
#include "TwoLanguageText.h"

#include <QFileInfo>

const std::string g_strPresetFileExt = "qvas";
const std::string g_strAllPresetsFileExt = "qvaa";
const std::string g_strOutputMapFileExt = "kwvc";
const std::string g_strPresetFileFilter = ".qvas|*.qvas||";
const std::string g_strAllPresetsFileFilter = ".qvaa|*.qvaa||";
const std::string g_strOutputMapFileFilter = ".kwvc|*.kwvc||";
std::string g_strAllPresetsFilePath;

void ResetFileCommandGlobals()
{
    g_strAllPresetsFilePath.clear();
}

namespace {

// What each kind of file is called and said about, by Kind - 1.
struct KindTexts {
    const std::string& extension;
    const std::string& filter;
    std::size_t size;
    TwoLanguageText saveError;
    TwoLanguageText readError;
};
const KindTexts kKinds[] = {
    {g_strPresetFileExt, g_strPresetFileFilter, PRESET_FILE_SIZE, {"保存场景文件错误!", "Save presets file error!"},
     {"读场景文件错误!", "Read presets file  error!"}},
    {g_strAllPresetsFileExt, g_strAllPresetsFileFilter, ALL_PRESETS_FILE_SIZE,
     {"保存整机场景文件错误!", "Save all presets file error!"}, {"读整机场景文件错误!", "Read all presets file error!"}},
    {g_strOutputMapFileExt, g_strOutputMapFileFilter, OUTPUT_MAP_FILE_SIZE,
     {"保存输出配置错误!", "Save output map error!"}, {"读输出配置错误!", "Read output map error!"}},
};

const KindTexts& TextsOf(FileCommands::Kind kind)
{
    return kKinds[static_cast<int>(kind) - 1];
}

void ShowMessage(const TwoLanguageText& text)
{
    ShowPrompt(text.Current(), MB_OK, PromptCaption());
}

// The file a save of kind writes for the name chosen: one whose extension is
// not exactly the kind's (letter case included) gets it appended.
QString SavedName(FileCommands::Kind kind, const QString& name)
{
    const QString ext = QString::fromStdString(TextsOf(kind).extension);
    return QFileInfo(name).suffix() == ext ? name : name + QLatin1Char('.') + ext;
}

// The flags of the save and the open dialogs.
constexpr unsigned kSaveFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr unsigned kOpenFlags = kSaveFlags | OFN_HIDEREADONLY;

QString TitleOf(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

// The file's bytes, never more than its kind can hold plus one.
std::optional<std::vector<uint8_t>> ReadKind(FileCommands::Kind kind, const std::string& path)
{
    return ReadFileBytes(path, TextsOf(kind).size);
}

// A locked file's own password goes to the device with its data: the one
// in force before the load (none after an unlock or at start-up) would
// leave the device locked with a password nobody knows. Caller holds
// g_csCommand.
void TakeLoadedLockPassword()
{
    if (g_bDataLocked)
        g_strLockPassword = LockPasswordFromImage();
}

constexpr std::size_t kShownNameBytes = 13;
constexpr unsigned char kFirstDoubleByte = 0x80;

} // namespace

PresetNameOfTitle SplitPresetTitle(const QString& title)
{
    // Lengths count in the device's encoding, where a Chinese character takes
    // two bytes; a character is never cut in half.
    const std::string gbk = Utf8ToGbk(title.toStdString());
    const std::size_t n = std::min(gbk.size(), kShownNameBytes);
    std::string kept;
    std::string single;
    for (std::size_t i = 0; i < n;) {
        const bool wide = static_cast<unsigned char>(gbk[i]) >= kFirstDoubleByte;
        const std::size_t length = wide && i + 1 < gbk.size() ? 2 : 1;
        if (i + length > n)
            break;
        kept.append(gbk, i, length);
        if (!wide)
            single += gbk[i];
        i += length;
    }
    std::string shown = kept;
    // The thirteenth byte is not shown after a twelfth below 0x80, be that a
    // character of its own or the second byte of a Chinese one.
    const bool twelfthBelow80 = n == kShownNameBytes &&
                                static_cast<unsigned char>(gbk[kShownNameBytes - 2]) < kFirstDoubleByte;
    if (twelfthBelow80 && kept.size() == kShownNameBytes)
        shown.pop_back();
    return {QString::fromStdString(GbkToUtf8(shown)), single};
}

FileCommands::FileCommands(FileHost& host, CQMX540Doc& doc) : m_host(host), m_doc(doc)
{
    m_chooser = [this](Kind kind, bool save, const std::string& folder) {
        return ChooseWithDialog(m_host.DialogParent(), kind, save, folder);
    };
}

std::optional<std::string> FileCommands::ChooseWithDialog(QWidget* parent, Kind kind, bool save,
                                                          const std::string& folder)
{
    FileDialogRequest request;
    request.open = !save;
    request.flags = save ? kSaveFlags : kOpenFlags;
    request.defaultExt = QString::fromStdString(TextsOf(kind).extension);
    request.filters = FileDialogFilters(QString::fromStdString(TextsOf(kind).filter), QLatin1Char('|'));
    request.folder = QString::fromStdString(folder);
    // The dialog asks about the file the save will write.
    if (save)
        request.finalName = [kind](const QString& name) { return SavedName(kind, name); };
    CommonFileDialog dialog(parent, request);
    const std::optional<QStringList> chosen = CommonFileDialog::Run(dialog);
    if (!chosen)
        return std::nullopt;
    return chosen->front().toStdString();
}

std::optional<FileCommands::Chosen> FileCommands::Choose(Kind kind, bool save)
{
    const int index = static_cast<int>(kind);
    const std::optional<std::string> path = m_chooser(kind, save, m_host.LastFolder(index));
    if (!path)
        return std::nullopt;
    const QString name = QString::fromStdString(*path);
    m_host.RememberFolder(index, QFileInfo(name).absolutePath().toStdString());
    return Chosen{(save ? SavedName(kind, name) : name).toStdString(), TitleOf(name)};
}

// --- Preset files -------------------------------------------------------------------------

int FileCommands::SavePresetFile()
{
    const std::optional<Chosen> chosen = Choose(Kind::Preset, true);
    if (!chosen)
        return 0;
    CArchive ar;
    m_doc.SerializePreset(ar);
    if (!WriteFileBytes(chosen->path, ar.Data())) {
        ShowMessage(TextsOf(Kind::Preset).saveError);
        return 0;
    }
    SetPresetName(chosen->title);
    g_bChangeSent = 0;
    return 1;
}

// A load is sent to the device as it is applied: without a device it is
// refused before anything changes, also when the link went while the dialog
// was open.
std::optional<FileCommands::Chosen> FileCommands::ChooseToLoad(Kind kind)
{
    if (!m_host.RequireConnection())
        return std::nullopt;
    std::optional<Chosen> chosen = Choose(kind, false);
    if (chosen && !m_host.RequireConnection())
        return std::nullopt;
    return chosen;
}

int FileCommands::LoadPresetFile()
{
    const std::optional<Chosen> chosen = ChooseToLoad(Kind::Preset);
    if (!chosen)
        return 0;
    std::optional<std::vector<uint8_t>> bytes = ReadKind(Kind::Preset, chosen->path);
    bool loaded = false;
    if (bytes) {
        CommandLock lock(g_csCommand);
        CArchive ar(std::move(*bytes));
        loaded = m_doc.SerializePreset(ar) == 1;
        if (loaded) {
            g_bChangeSent = 0;
            m_host.RefreshChannelViews();
            SetPresetName(chosen->title);
            TakeLoadedLockPassword();
            m_host.SendCurrentAsPreset(0, false);
            m_host.CheckMapLock();
            ResetChannelSelection();
        }
    }
    if (!loaded) {
        ShowMessage(TextsOf(Kind::Preset).readError);
        return 0;
    }
    m_host.PostApplyLockState();
    return 1;
}

// --- Output map -------------------------------------------------------------------------

int FileCommands::SaveOutputMapFile()
{
    const std::optional<Chosen> chosen = Choose(Kind::OutputMap, true);
    if (!chosen)
        return 0;
    CArchive ar;
    m_doc.SerializeOutputMap(ar);
    if (!WriteFileBytes(chosen->path, ar.Data())) {
        ShowMessage(TextsOf(Kind::OutputMap).saveError);
        return 0;
    }
    return 1;
}

int FileCommands::LoadOutputMapFile()
{
    const std::optional<Chosen> chosen = Choose(Kind::OutputMap, false);
    if (!chosen)
        return 0;
    std::optional<std::vector<uint8_t>> bytes = ReadKind(Kind::OutputMap, chosen->path);
    if (bytes) {
        CArchive ar(std::move(*bytes));
        if (m_doc.SerializeOutputMap(ar) == 1)
            return 1;
    }
    ShowMessage(TextsOf(Kind::OutputMap).readError);
    return 0;
}

// --- All presets ------------------------------------------------------------------------

int FileCommands::ChooseAllPresetsFile()
{
    const std::optional<Chosen> chosen = Choose(Kind::AllPresets, true);
    if (!chosen)
        return 0;
    g_strAllPresetsFilePath = chosen->path;
    return 1;
}

int FileCommands::SaveAllPresetsFile()
{
    CArchive ar;
    m_doc.SerializeAllPresets(ar);
    if (g_strAllPresetsFilePath.empty() || !WriteFileBytes(g_strAllPresetsFilePath, ar.Data())) {
        ShowMessage(TextsOf(Kind::AllPresets).saveError);
        return 0;
    }
    return 1;
}

int FileCommands::LoadAllPresetsFile()
{
    const std::optional<Chosen> chosen = ChooseToLoad(Kind::AllPresets);
    if (!chosen)
        return 0;
    std::optional<std::vector<uint8_t>> bytes = ReadKind(Kind::AllPresets, chosen->path);
    bool loaded = false;
    if (bytes) {
        CommandLock lock(g_csCommand);
        CArchive ar(std::move(*bytes));
        loaded = m_doc.SerializeAllPresets(ar) == 1;
        if (loaded) {
            g_bChangeSent = 0;
            const int type = g_sysInput[0];
            g_curInput = type;
            g_inputMode = g_sysInput[1];
            // The input mode picks the routing table and the source type its row.
            g_inputRouteTables.Select(g_inputMode, type);
            const uint8_t variant = g_sysMisc[2];
            g_inputRouteTables.m_nVariant = variant == ROUTE_NO_VARIANT ? ROUTE_DEFAULT_VARIANT : variant;
            m_host.SetInputSource(type, false);
            m_host.RefreshChannelViews();
            m_host.RecheckOutputMap(false);
            TakeLoadedLockPassword();
            m_host.SendAllPresets();
            m_host.RefreshStrips();
            m_host.CheckMapLock();
            ResetChannelSelection();
            ShowPresetNameOrDefault();
        }
    }
    if (!loaded) {
        ShowMessage(TextsOf(Kind::AllPresets).readError);
        return 0;
    }
    m_host.PostApplyLockState();
    return 1;
}

// --- Preset name ------------------------------------------------------------------------

void FileCommands::SetPresetName(const QString& title)
{
    const PresetNameOfTitle name = SplitPresetTitle(title);
    // The last name is the one the user sees, not the one stored: an edit
    // must still rename what the user sees.
    m_doc.m_ktvData.SetPresetName(name.imageName, name.shown.toStdString());
    m_host.ShowPresetNameText(name.shown, true);
}

void FileCommands::ShowPresetNameOrDefault()
{
    const std::string name = m_doc.m_ktvData.CurrentPresetName();
    const bool custom = name == g_strCustom;
    m_host.ShowPresetNameText(custom && g_bChinese ? QStringLiteral("自定义") : QString::fromStdString(name), false);
    g_bPresetNamePending = PresetNameRequest::AsCurrentData;
}
