// The program's one document: it owns the preset data set and carries the
// file formats in which the device image and the device-wide settings are
// kept on the computer. Each format is one function over an archive: storing
// packs the data set into the current image and appends the file's bytes to
// the archive; loading takes an archive holding the whole file.
//
// A load checks the file's exact length, its type tag (letter case included)
// and every field that later indexes a table or divides before it changes
// anything; then it applies the file in one step under g_csCommand. A
// refused file leaves the model, the globals and every flag as they were.
// A save packs and copies the image under g_csCommand.
//
// Plain C++: the fuzz build and the tests use it without a display.
#pragma once

#include "KTV_Data.h"

#include <cstddef>
#include <string>

class CArchive;

// The type tags at the head of each file.
extern const std::string g_strPresetFileTag;       // "QMX5400_File_2.0"
extern const std::string g_strAllPresetsFileTag;   // "QMX5400_ALLFile_2.0"
extern const std::string g_strOutputMapFileTag;    // "QMX5400_Map"
extern const std::string g_strModeFileTag;         // "Mode_File"

// A file's whole length: its tag with the one-byte length, then its data.
constexpr std::size_t PRESET_FILE_SIZE = 1 + 16 + IMAGE_SIZE;                                  // 5017
constexpr std::size_t ALL_PRESETS_SETTINGS_SIZE = 27;
constexpr std::size_t ALL_PRESETS_FILE_SIZE =
    1 + 19 + PRESET_COUNT * IMAGE_SIZE + IMAGE_SIZE + ALL_PRESETS_SETTINGS_SIZE;               // 35047
constexpr std::size_t OUTPUT_MAP_FILE_SIZE = 1 + 11 + OUTPUT_COUNT + OUTPUT_COUNT * ITEM_SIZE; // 120
constexpr std::size_t MODE_RECORD_SIZE = 24;
constexpr std::size_t MODE_FILE_SIZE = 1 + 9 + 1 + MODE_RECORD_SIZE;                            // 35
// The largest of them: a reader never needs more bytes than this plus one.
constexpr std::size_t LARGEST_FILE_SIZE = ALL_PRESETS_FILE_SIZE;

// Where the lock lives in the current image (output block 1).
constexpr int IMAGE_FILE_LOCK = OUTPUT_OFFSET + OUT_FILE_LOCK;   // 1736
constexpr int IMAGE_LOCK_TEXT = OUTPUT_OFFSET + OUT_LOCK_TEXT;   // 1738..1743

class CQMX540Doc {
public:
    CQMX540Doc();
    ~CQMX540Doc();
    CQMX540Doc(const CQMX540Doc&) = delete;
    CQMX540Doc& operator=(const CQMX540Doc&) = delete;

    // A new document has an empty title.
    bool OnNewDocument();
    const std::string& GetTitle() const { return m_strTitle; }
    // Opened from a file, whose bytes it does not read: its path and title.
    void SetPathName(const std::string& path, const std::string& title) { m_strPathName = path; m_strTitle = title; }
    const std::string& GetPathName() const { return m_strPathName; }
    // The framework's own saving: it writes and reads nothing.
    void Serialize(CArchive& ar);

    // 1 done, 0 a refused file. Window thread.
    int SerializePreset(CArchive& ar);
    int SerializeAllPresets(CArchive& ar);
    // The output-map reader fills g_sysOutputMap and g_xoverTable only; the
    // output page applies them.
    int SerializeOutputMap(CArchive& ar);
    // One record of the mode block; nothing in the program calls it.
    int SerializeModeFile(CArchive& ar);

    CKTV_Data m_ktvData;   // the preset data set; the view keeps a pointer to it

private:
    std::string m_strTitle;
    std::string m_strPathName;
};
