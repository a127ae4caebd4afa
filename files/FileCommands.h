// The file commands of the main view: save and load a preset file, load an
// all-presets file, choose and later write the all-presets file of a bulk
// read, save and load the output map, and the preset name that goes with a
// file. Each shows a file dialog in the folder last used for its kind,
// remembers the chosen file's folder, and runs the document's format.
//
// The preset and all-presets loads go to the device: without one they are
// refused with the no-connection message before anything changes. Saves
// need none.
//
// A load reads the whole file (never more than its format can hold), and
// the document checks it before anything changes; the preset and
// all-presets loads apply it, refresh and queue it under g_csCommand, and a
// refused file's message comes after the lock is released. A save writes a
// complete new file over the old one or leaves the old one as it was.
//
// Window thread only.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

class CQMX540Doc;
class FileHost;
class QWidget;

// The file dialogs' default extensions and filters ("description|pattern||").
extern const std::string g_strPresetFileExt;          // "qvas"
extern const std::string g_strAllPresetsFileExt;      // "qvaa"
extern const std::string g_strOutputMapFileExt;       // "kwvc"
extern const std::string g_strPresetFileFilter;       // ".qvas|*.qvas||"
extern const std::string g_strAllPresetsFileFilter;   // ".qvaa|*.qvaa||"
extern const std::string g_strOutputMapFileFilter;    // ".kwvc|*.kwvc||"

// The path chosen for the next all-presets save, kept until the next
// choice. Window thread; ResetFileCommandGlobals empties it.
extern std::string g_strAllPresetsFilePath;
void ResetFileCommandGlobals();

class FileCommands {
public:
    // The kinds of file, numbered as their PC_File folder index.
    enum class Kind { Preset = 1, AllPresets = 2, OutputMap = 3 };

    // Shows the file dialog of kind (save or open) in folder; the chosen
    // path as the dialog took it (a save adds its kind's extension to it),
    // or nothing when cancelled. Tests choose without a dialog.
    using Chooser = std::function<std::optional<std::string>(Kind kind, bool save, const std::string& folder)>;

    // Neither is owned; both outlive this object.
    FileCommands(FileHost& host, CQMX540Doc& doc);

    void SetChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    // Each returns 1 when done, 0 when cancelled or failed (after its message).
    int SavePresetFile();
    int LoadPresetFile();
    int SaveOutputMapFile();
    int LoadOutputMapFile();
    // Before a bulk read: where the all-presets file will go.
    int ChooseAllPresetsFile();
    // Once the bulk read has arrived.
    int SaveAllPresetsFile();
    int LoadAllPresetsFile();

    // A file's title as the preset name: shown in up to 13 bytes, and its
    // single-byte characters as the image's name ("Custom" when none).
    void SetPresetName(const QString& title);
    // The current image's name on the preset-name button.
    void ShowPresetNameOrDefault();

    const std::string& AllPresetsFilePath() const { return g_strAllPresetsFilePath; }

    // The file dialogs the program shows.
    static std::optional<std::string> ChooseWithDialog(QWidget* parent, Kind kind, bool save,
                                                       const std::string& folder);

private:
    // A chosen file: the path read or written, and its title (the name
    // chosen, without folder and extension).
    struct Chosen {
        std::string path;
        QString title;
    };
    // The dialog, then the chosen file's folder remembered; nothing when cancelled.
    std::optional<Chosen> Choose(Kind kind, bool save);
    // The open dialog of a load the device gets; nothing without a device
    // (before the dialog or after it), after the no-connection message.
    std::optional<Chosen> ChooseToLoad(Kind kind);

    FileHost& m_host;
    CQMX540Doc& m_doc;
    Chooser m_chooser;
};

// What a file title shows as the preset name and what goes into the image.
struct PresetNameOfTitle {
    QString shown;
    std::string imageName;   // single-byte characters only; may be empty
};
PresetNameOfTitle SplitPresetTitle(const QString& title);
