// The main view's settings besides the DspMcu group (FirmwareUpdateHost
// keeps that one): the auxiliary-display switch in Line_Set and the
// last-used folders in PC_File. The view forwards its members of these
// names here. Folder text 3 is the firmware folder, one value with DspMcu's
// Path: the update keeps it, and this reads and writes it there.
//
// Window thread only.
#pragma once

#include <array>
#include <string>

class ViewSettings {
public:
    static constexpr int kFolderCount = 4;

    // firmwareFolder: folder text 3 (not owned; outlives this).
    explicit ViewSettings(std::string& firmwareFolder);

    // The auxiliary-display switch g_bAuxDisplay (1 unless stored); only
    // the advanced settings use it after loading.
    void LoadLineSet();
    // Writes the switch when its group exists.
    void SaveLineSet();
    // The last-used folders: index 1 presets, 2 all presets, 3 output map,
    // 4 firmware. A missing group is made with the documents folder in all
    // four; a stored folder that no longer exists reads as that folder. A
    // folder that cannot be written is replaced by that folder. Both answer 1.
    int LoadFolderSetting(int index);
    int SaveFolderSetting(int index);
    // Folder text 0..3 (index - 1); empty outside.
    std::string LastFolder(int text) const;
    void SetLastFolder(int text, const std::string& folder);

    // True when path names no existing folder.
    static bool IsMissingFolder(const std::string& path);
    // The user's documents folder, not created.
    static std::string DocumentsFolder();

private:
    static constexpr int kFirmwareText = 3;
    // Folder text 0..3; text must lie inside.
    const std::string& Folder(int text) const;
    std::string& Folder(int text);

    std::array<std::string, kFirmwareText> m_szLastFolder;   // texts 0..2, by PC_File index - 1
    std::string& m_firmwareFolder;                           // text 3
};
