// The main view: the program's one working window. It owns the pages and
// strips, the device link and the transfer and data log windows, keeps a
// pointer to the preset data set and receives every private message of the
// program. Its members keep the names the rest of the program calls them by;
// the work is done by helpers, one per job, each reaching the view through a
// narrow interface the view implements:
//   LinkControl         connecting, closing, retries, the version check and
//                       the link's state on the form (LinkHost)
//   DeviceNotices       USB devices coming and going
//   FirmwareUpdateHost  the firmware update dialog's host
//   SendSequences       the send entry points and bulk transfers (link/)
//   ViewCommands        menus, language, the form's buttons, keys, window
//                       drag (CommandsHost)
//   StripMessages       the strips', mixer's and master strip's messages and
//                       the device's preset and map (ViewSurface)
//   ViewWindows         the view's windows as ViewSurface and the strips'
//                       link groups see them; fills the strips from the model
//   ViewSettings        Line_Set and the last-used folders
// and the model applies what the device sent (CKTV_Data, OutputMap). Its form
// (ids, places, skins) is ViewForm's. Pages, files and the shell's dialogs see
// it only as InputPagesHost, OutputPageHost, FileHost or ShellDialogHost.
//
// Threads: everything here runs on the window thread unless a method says
// otherwise.
#pragma once

#include "CommandsHost.h"
#include "InputPagesHost.h"
#include "KeyWalk.h"
#include "LinkHost.h"
#include "MsgBox.h"
#include "ShellDialogHost.h"
#include "ViewForm.h"
#include "ViewGlobals.h"
#include "WindowMessage.h"

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBitButton;
class CComBoxBtn;
class CDeviceLink;
class CEncryption;
class CFStatic;
class CEnTabCtrl;
class CGainDlg;
class CGradientProgressCtrl;
class CInPutDlg;
class CKTV_Data;
class CLockDataDlg;
class CQMX540Doc;
class CDisplayDlg;
class CMixInPutCom;
class COutRoute_Dlg;
class COutputDlg;
class CShareFileInfo;
class CShow_Link;
class CXPButton;
class DeviceNotices;
class FileCommands;
class FileHost;
class FirmwareUpdateHost;
class LinkControl;
class LockCommands;
class QAction;
class QLineEdit;
class QMenu;
class SendSequences;
class SequenceWindow;
class StripMessages;
class StripLinkGroups;
class ViewCommands;
class ViewFiles;
class ViewWindows;
class ViewOutputPageHost;
class ViewSettings;
enum class HidNotice;
struct HidBackend;

// Its ids (ViewForm) read CQMX540View::IDC_... as well.
class CQMX540View : public QWidget,
                    public MessageTarget,
                    public InputPagesHost,
                    public LinkHost,
                    public CommandsHost,
                    public ShellDialogHost,
                    public KeyPreTranslator,
                    public ViewForm {
    Q_OBJECT
public:
    // data: the preset data set (not owned, not null; it outlives the view).
    // hid: how USB devices are listed and opened; tests put a stand-in here.
    explicit CQMX540View(CKTV_Data* data, QWidget* parent = nullptr);
    CQMX540View(CKTV_Data* data, QWidget* parent, HidBackend hid);
    // On the document's data set, with the file and lock commands. A view
    // built on a plain data set has no document and its file commands do
    // nothing. The class is known by its name, so a view can be made from it:
    // QMetaType::fromName("CQMX540View*").metaObject()->newInstance(...).
    Q_INVOKABLE explicit CQMX540View(CQMX540Doc* document, QWidget* parent = nullptr);
    CQMX540View(CQMX540Doc* document, QWidget* parent, HidBackend hid);
    // OnDestroy, then the view goes.
    ~CQMX540View() override;
    // The view's shut-down, once however often it is called: the worker, the
    // serial link, the reachability poll and any connect attempt stop, the
    // USB device's in-use mark is released, and no global points at the view
    // or its windows any more.
    void OnDestroy();

    // Creates the view's windows, reads its settings, publishes g_pView and
    // posts WM_VIEW_STARTUP to itself. The link has had the view since it
    // was built.
    void OnInitialUpdate();
    // The pages, the master strip, the output strips, the transfer window
    // and the menus; part of the initial update.
    void CreateChildWindows();
    // m_pKtvData from the document's data set (the one given at construction).
    void AttachDataSet();

    // --- Settings: the DspMcu, Line_Set and PC_File groups ---
    // Firmware file and folder and the stored language (g_strLanguage); a
    // missing group is written from the current values.
    void LoadDspMcuSettings();
    // The auxiliary-display switch g_bAuxDisplay (1 unless stored); only
    // the advanced settings use it after loading.
    void LoadLineSet();
    // Writes the switch when its group exists.
    void SaveLineSet() override;
    int LineSet() const;
    // The last-used folders: index 1 presets, 2 all presets, 3 output map,
    // 4 firmware. A missing group is made with the documents folder in all
    // four; a stored folder that no longer exists reads as that folder.
    int LoadFolderSetting(int index);
    int SaveFolderSetting(int index);
    std::string LastFolder(int text) const;
    void SetLastFolder(int text, const std::string& folder);
    // True when path names no existing folder.
    static bool IsMissingFolder(const std::string& path);

    // --- The pages and strips after a change of the model ---
    // The twelve strips' values, the output and mixer pages and the master
    // strip from the model; after bulk changes.
    void RefreshStrips();
    // The current source's level and the master mute on the master strip.
    void ShowMasterLevel();
    // The current image's name on the preset-name button; flag: the worker
    // sends the name to the device next.
    void ShowPresetName(bool flag);
    // The preset-name button shows text, checked unless it is empty.
    void ShowPresetName(const QString& text);
    // The name of a preset the device sent, as the preset-name button shows it.
    void ShowReceivedPresetName();
    // page 1 is the output page; pages 0 and 2 are marked by their buttons.
    // hideOld: leave the current page for `page`; else show it again.
    void ShowPage(int page, bool hideOld);
    // The hidden mode-slot buttons' check state (slot 0..3).
    void ShowModeSlot(int slot, bool select);
    // toggle: switch the language first. Then every text and picture in it.
    void SetLanguage(bool toggle);
    void ApplyLanguageTexts() override;
    // The main window's caption, for the product variants 1 and 2.
    void UpdateTitle();
    // Enter and Escape focus the view and go on; Tab on the output page
    // starts its band walk; other keys get the form's own handling.
    bool PreTranslateMessage(QKeyEvent* key) override;
    // A system setting changed: for the work area (SPI_SETWORKAREA) or an
    // unnamed change (0), the caption and an immediate repaint of the window.
    void OnSettingChange(unsigned flags);
    // Where the mixer page put column i (page coordinates), for repaints.
    QRect MixColumnRect(int column) const;

    // --- MessageTarget: what the link posts and sends to ---
    void Post(unsigned msg, intptr_t wParam, intptr_t lParam) override;
    intptr_t Send(unsigned msg, intptr_t wParam, intptr_t lParam) override;
    // The messages waiting in the view's queue, handled now (the input page's flush).
    void DeliverQueuedMessages() override;
    bool OutputPageInSight() const override;
    void SetMixColumnRect(int column, const QRect& rect) override;

    // --- Connection lifecycle (LinkControl) ---
    void OnViewStartup();
    int ConnectNetwork();
    void DisconnectNetwork();
    void CloseUsb();
    void CloseSerial();
    void CloseLink();
    int ToggleConnection() override;
    void ReconnectLink();
    void OnConnectButton();
    void OnCommand(int id);
    void OnDeviceVersion();
    void OnLinkLost();
    void OnDeviceAbnormal();
    void OnWifiResetDone(intptr_t result);
    void OnDeviceReachable();
    void OnNetConnected();
    void OnFwUpdateFailed();
    void OnLinkRetry();
    bool ConnectSerial(const std::string& portName);
    bool DisconnectSerial();
    void ShowConnectFailure();
    void ShowUsbConnectFailure();

    // --- Firmware update (FirmwareUpdateHost) ---
    void OnFirmwareMenu() override;
    int StopLinkForUpdate();
    std::vector<std::string> ListUsbDevices();
    bool IsNetworkReachable();
    bool ChooseFirmwareFile();
    void SaveDspMcuSettings() override;
    bool LoadUpdateFile(int ignored);
    void StartUpdateTransfer();
    void CancelUpdateLink();
    // The update's poll thread.
    int ConnectUsbForUpdate(const std::string& path);
    int ConnectNetworkForUpdate();
    int ReconnectForUpdate(bool keepTrying);
    void DiscardUpdateLink();

    // --- USB device arrival and removal (DeviceNotices) ---
    // Any thread.
    void OnHidNotice(HidNotice notice, const std::string& path);
    int OnDeviceChange(HidNotice notice, const std::string& path);
    void StopLinkOnRemoval();

    // --- Send entry points and bulk transfers (SendSequences) ---
    void SendAllPresets();
    void SendCurrentAsPreset(int preset, bool whole);
    void ReadAllPresets() override;
    void ReadCurrentData(int preset, int unused = 0) override;
    void RequestDeviceInfo(bool all);
    void SendSystemCommand(int subType, int preset) override;
    void SendChannelData(int output, int mode);
    void RecallPreset(int preset);
    void MuteMaster(bool restore);
    void RequestSystemDataSend(bool on) override;
    void RequestSourceSetSend(bool on) override;
    void SendMusicInputBlock(int input, int unused = 0) override;
    void SendOutputBlockLocked(int output);
    void SendOutputBlock(int output);
    void SendOutputOnState(int output);
    void CopyOutputAndSend(int from, int to);
    void CopyOutputAndSendChecked(int from, int to);
    void ResetOutputEq();
    void ResetMusicInputEq(int input) override;
    void SetTransferRange();
    void OnPacketDone();

    // --- Data the device sent ---
    void OnPresetReceived(int preset);
    void OnAllPresetsReceived();
    // Sent by the worker (it waits) for the positions of outputs 1..8 (half 0)
    // and 9..12 (half 1); posted with half 0 after the mode block.
    void OnOutputMapReceived(int half);
    void OnInputStatusReceived(int byteCount);
    void OnPresetNameSent();

    // --- What the strips, the master strip and the mixer page send (StripMessages) ---
    void OnOutStripOnOff(int output, int on);
    void OnOutStripGain(int output, int gain);
    void OnOutStripPolarity(int output, int polarity);
    void OnOutStripDelay(int output, int stripDelay);
    // WM_OUTSTRIP_INPUT1..16: input 1..16 of the output switched on or off.
    void OnOutStripInput(int input, int output, int on);
    void OnOutStripInput1(int output, int on) { OnOutStripInput(1, output, on); }
    void OnOutStripInput2(int output, int on) { OnOutStripInput(2, output, on); }
    void OnOutStripInput3(int output, int on) { OnOutStripInput(3, output, on); }
    void OnOutStripInput4(int output, int on) { OnOutStripInput(4, output, on); }
    void OnOutStripInput5(int output, int on) { OnOutStripInput(5, output, on); }
    void OnOutStripInput6(int output, int on) { OnOutStripInput(6, output, on); }
    void OnOutStripInput7(int output, int on) { OnOutStripInput(7, output, on); }
    void OnOutStripInput8(int output, int on) { OnOutStripInput(8, output, on); }
    void OnOutStripInput9(int output, int on) { OnOutStripInput(9, output, on); }
    void OnOutStripInput10(int output, int on) { OnOutStripInput(10, output, on); }
    void OnOutStripInput11(int output, int on) { OnOutStripInput(11, output, on); }
    void OnOutStripInput12(int output, int on) { OnOutStripInput(12, output, on); }
    void OnOutStripInput13(int output, int on) { OnOutStripInput(13, output, on); }
    void OnOutStripInput14(int output, int on) { OnOutStripInput(14, output, on); }
    void OnOutStripInput15(int output, int on) { OnOutStripInput(15, output, on); }
    void OnOutStripInput16(int output, int on) { OnOutStripInput(16, output, on); }
    void OnOutStripPosition(int output, int position);
    void OnOutputDefaultMix(int output, int position);
    void SelectOutput(int output);
    void OnInputSourceSelect(int controlId, int item);
    void OnMasterLevel(int controlId, int level);
    void OnMixPageToggle(int controlId, bool showMixer) override;
    void OnMixLevelRelay(int output, int input, int level);
    void OnApplyLockState();
    // The lock state of a received preset's image; the caller holds g_csCommand.
    void ApplyReceivedLockState();
    void OnEffectReceived();
    void SetStripsDelayUnit(int controlId, int unit);
    void RefreshGroupStrips(int source, int group);
    void SetDefaultMix(int output, int position);
    bool ApplyLinkPairs(int direction);

    // --- The device's data, kept consistent by the view ---
    // The output map from the device's positions with duplicates removed; the
    // corrected positions go back to the device. keepLock keeps the map lock.
    void RecheckOutputMap(bool keepLock);
    // The name of the current data as the user typed it; the next scan sends it.
    void SetPresetName(const std::string& text);
    // type 0..5; with send it is stored and queued for the device.
    void SetInputSource(int type, bool send);
    // The user changed the source or a level: the device's status reports are
    // ignored for kInputChangeGuard (restarted by every change).
    void StartInputChangeGuard() override;
    bool IsInputChangeBusy() const { return m_bInputChangeBusy; }
    // The view's timers by id; IDT_INPUT_GUARD ends the guard.
    void OnTimer(int id);

    // --- Files (FileCommands) and the data lock (LockCommands) ---
    CQMX540Doc* GetDocument() const { return m_pDocument; }
    // The all-presets file chosen before a bulk read, and written when the
    // read has arrived.
    virtual bool OnChooseAllPresetsFile();
    virtual int SaveAllPresetsFile();   // 1 written, 0 failed
    // Each 1 when done, 0 when cancelled or failed.
    int SavePresetFile() override;
    int LoadPresetFile() override;
    int SaveOutputMapFile();
    int LoadOutputMapFile();
    int ChooseAllPresetsFile();
    int LoadAllPresetsFile() override;
    void ShowPresetNameOrDefault();
    // Button 1415; lock true locks, false unlocks or resets.
    void OnLockData() override;
    void ToggleDataLock(bool lock);
    // Commands 720, 721, 722: the machine-preset dialog in mode 0 load,
    // 1 save as, 2 delete, run modally.
    void RunMachinePresetDialog(int mode);
    // Null without a document.
    FileHost* FilesHost() const override;
    FileCommands* Files() const { return m_files.get(); }
    LockCommands* Lock() const { return m_lock.get(); }

    // --- Operations of later subsystems ---
    // After a bulk change of the data set. The model's part runs now; the
    // pages and strips refresh themselves here once they exist.
    void RefreshChannelViews();
    // The output page reloads the current output's bands.
    void RefreshOutputBands();

    // --- The link's state on the view ---
    void ShowLinkState(bool connected) override;
    // A link closed: the bars back to 0, the transfer window hidden, the
    // state shown.
    void ShowLinkClosed();
    // Shows a popup menu and returns the chosen item (null when none).
    // Tests choose without a menu on screen.
    QAction* RunPopupMenu(QMenu& menu, const QPoint& at) override;

    // --- What the view's helpers and the tests reach; pages use the members above ---
    CDeviceLink& DeviceLink();
    // The preset data set the pages and dialogs show.
    CKTV_Data* DataSet() const override { return m_pKtvData; }
    SendSequences& Sequences() override { return *m_sends; }
    ViewCommands& Commands() { return *m_commands; }
    LinkControl& Link() { return *m_link; }
    bool IsConnected() const override;
    // True while a network connect attempt runs off the window thread.
    bool IsConnecting() const;
    // The view is going away: the link's messages are no longer acted on.
    bool IsClosing() const override { return m_bClosing; }
    CXPButton* ConnectButton() const override { return m_btnConnect; }
    CShow_Link* LinkStatus() const { return m_stcLinkStatus; }
    QMenu& LinkMenu() const override { return *m_menuLink; }
    QMenu& PresetsMenu() const override { return *m_menuPresets; }
    QMenu& ToolsMenu() const override { return *m_menuTools; }
    COutputDlg* OutputPage() const override { return m_outputPage; }
    CMixInPutCom* MixPage() const override { return m_mixPage; }
    CEncryption* PicturePage() const { return m_picturePage; }
    CInPutDlg& InputPage() const { return *m_inputPage; }
    CGainDlg* GainStrip() const override { return m_gainStrip; }
    COutRoute_Dlg* OutStrip(int i) const override { return m_outStrip.at(i); }
    CEnTabCtrl* TabPages() const { return m_tabPages; }
    CBitButton* PresetNameButton() const { return m_btnPresetName; }
    CBitButton* MixerButton() const { return m_btnMixer; }
    CComBoxBtn* SourceList() const { return m_cmbSource; }
    CBitButton* LockButton() const { return m_btnLock; }
    // The current folder at the initial update.
    const std::string& StartFolder() const { return m_szStartFolder; }

protected:
    void customEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Runs the handler of a private message, by the message map.
    void Dispatch(unsigned msg, intptr_t wParam, intptr_t lParam);
    // The controls of the form at their template places.
    void CreateControls();
    void CreateStrips();

    CKTV_Data* const m_pDocumentData;   // the document's data set
    CKTV_Data* m_pKtvData;
    std::unique_ptr<LinkControl> m_link;
    std::unique_ptr<SequenceWindow> m_sequenceWindow;
    std::unique_ptr<SendSequences> m_sends;
    std::unique_ptr<FirmwareUpdateHost> m_update;
    std::unique_ptr<DeviceNotices> m_notices;
    std::unique_ptr<ViewWindows> m_windows;       // the windows as the strip handlers see them
    std::unique_ptr<StripMessages> m_strips;
    std::unique_ptr<StripLinkGroups> m_linkGroups;
    std::unique_ptr<ViewCommands> m_commands;   // menus, buttons, keys, window drag
    std::unique_ptr<ViewSettings> m_settings;     // Line_Set and the last-used folders (m_szLastFolder)
    CQMX540Doc* m_pDocument = nullptr;            // the document; null on a plain data set
    std::unique_ptr<ViewFiles> m_filesHost;       // the view as the file commands see it
    std::unique_ptr<FileCommands> m_files;        // null without a document
    std::unique_ptr<LockCommands> m_lock;         // null without a document
    std::unique_ptr<CShareFileInfo> m_shareFile;  // the share-file record; nothing reads or writes it
    std::unique_ptr<ViewOutputPageHost> m_outputHost;   // what the output page asks of the view

    // The form's controls (children of the view).
    CBitButton* m_btnResetMap = nullptr;
    CBitButton* m_btnMixer = nullptr;
    CBitButton* m_btnLinkLR = nullptr;
    CBitButton* m_btnLock = nullptr;
    CBitButton* m_btnPageToggle = nullptr;
    CShow_Link* m_stcLinkStatus = nullptr;
    CBitButton* m_btnMinimize = nullptr;
    CBitButton* m_btnClose = nullptr;
    CBitButton* m_btnPresetName = nullptr;
    CBitButton* m_btnProcessorAmp = nullptr;
    CBitButton* m_btnPageInput = nullptr;
    CBitButton* m_btnPageVolume = nullptr;
    std::array<CXPButton*, kModeSlots> m_btnMode{};   // slot k is button 2066 + k
    QLineEdit* m_edtPresetName = nullptr;
    CXPButton* m_btnPresetMenu = nullptr;
    CXPButton* m_btnSystem = nullptr;
    CXPButton* m_btnReport = nullptr;
    CXPButton* m_btnToolsMenu = nullptr;
    CXPButton* m_btnConnect = nullptr;
    CGradientProgressCtrl* m_progress = nullptr;
    CEnTabCtrl* m_tabPages = nullptr;             // holds the pages; no tab items
    std::unique_ptr<CFStatic> m_stcGraph;         // the form's own response graph: never shown
    CComBoxBtn* m_cmbSource = nullptr;

    // Backgrounds by language, and while the data are locked.
    QPixmap m_bmpBackCn;
    QPixmap m_bmpBackEn;
    QPixmap m_bmpBackLockedCn;
    QPixmap m_bmpBackLockedEn;

    QMenu* m_menuPresets = nullptr;               // menu 112
    QMenu* m_menuTools = nullptr;                 // menu 113
    QMenu* m_menuLink = nullptr;                  // menu 114: "USB" 732, "WIFI" 733
    std::array<QRect, kOutStrips> m_rcColumns{};  // the mixer page's columns

    // The pages and strips (children of the page container or the view);
    // the input page is never made a window.
    std::unique_ptr<CInPutDlg> m_inputPage;
    COutputDlg* m_outputPage = nullptr;
    CEncryption* m_picturePage = nullptr;
    CMixInPutCom* m_mixPage = nullptr;
    CGainDlg* m_gainStrip = nullptr;
    std::array<COutRoute_Dlg*, kOutStrips> m_outStrip{};

    std::string m_szStartFolder;                  // current folder at the initial update
    QFont m_fontText;
    QFont m_fontTextMedium;
    CDisplayDlg* m_pDisplayDlg = nullptr;         // the transfer window (a child)
    CLockDataDlg* m_pLockDataDlg = nullptr;       // the data log window, hidden
    CMsgBox m_msgBox;                             // hidden and idle: no box is shown through it

    std::atomic<bool> m_bClosing{false};          // the view is going away; read by the connect thread
    bool m_bInputChangeBusy = false;              // the user's input change is guarded
    int m_nInputGuardTimer = 0;                   // the running guard timer, 0 none
};
