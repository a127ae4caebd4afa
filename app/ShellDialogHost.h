// What the shell's own dialogs (the advanced settings, the control panel)
// ask of the main view: the link's state and the connect toggle, the read
// of a preset, the sends of the system blocks, the Line_Set setting and the
// language texts. The view implements it with its members of these names;
// the dialogs keep a pointer to it as their view.
//
// Window thread only.
#pragma once

class ShellDialogHost {
public:
    virtual bool IsConnected() const = 0;
    // The connect button's press; the link's connected flag after it.
    virtual int ToggleConnection() = 0;
    // Reads the device's current data as preset (unused: the view's own).
    virtual void ReadCurrentData(int preset, int unused) = 0;
    virtual void SendSystemCommand(int subType, int preset) = 0;
    // The link's next idle step sends the master or the source block.
    virtual void RequestSystemDataSend(bool on) = 0;
    virtual void RequestSourceSetSend(bool on) = 0;
    // Stores g_bAuxDisplay and redraws the output page's graph.
    virtual void SaveLineSet() = 0;
    virtual void ApplyLanguageTexts() = 0;

protected:
    ~ShellDialogHost() = default;
};
