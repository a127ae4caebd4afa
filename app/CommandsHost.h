// What the view's own commands (ViewCommands: menus, language, buttons, keys)
// need of the main view besides its window: the popup menus, the link's
// state, the send and file entry points the commands run, and the pages and
// strips the language switch re-skins. The view implements it with its own
// members of these names.
//
// Window thread only.
#pragma once

class CGainDlg;
class CKTV_Data;
class CMixInPutCom;
class COutRoute_Dlg;
class COutputDlg;
class FileHost;
class QAction;
class QMenu;
class QPoint;

class CommandsHost {
public:
    // --- Menus ---
    virtual QMenu& PresetsMenu() const = 0;   // 112
    virtual QMenu& ToolsMenu() const = 0;     // 113
    // Shows a popup menu and returns the chosen item (null when none).
    virtual QAction* RunPopupMenu(QMenu& menu, const QPoint& at) = 0;

    // --- The link and what the commands send ---
    virtual bool IsConnected() const = 0;
    virtual void ShowLinkState(bool connected) = 0;
    virtual void SendSystemCommand(int subType, int preset) = 0;
    virtual void ReadAllPresets() = 0;
    virtual void OnFirmwareMenu() = 0;
    // Name, Path and Language of the DspMcu settings.
    virtual void SaveDspMcuSettings() = 0;

    // --- Files and the data lock; each 1 when done ---
    // Null without a document.
    virtual FileHost* FilesHost() const = 0;
    virtual int LoadPresetFile() = 0;
    virtual int LoadAllPresetsFile() = 0;
    virtual int SavePresetFile() = 0;
    virtual void OnLockData() = 0;

    // --- The pages and strips ---
    virtual CKTV_Data* DataSet() const = 0;
    virtual COutputDlg* OutputPage() const = 0;
    virtual CMixInPutCom* MixPage() const = 0;
    virtual CGainDlg* GainStrip() const = 0;
    virtual COutRoute_Dlg* OutStrip(int i) const = 0;
    // The mixer page (true) or the output page in sight.
    virtual void OnMixPageToggle(int controlId, bool showMixer) = 0;

protected:
    ~CommandsHost() = default;
};
