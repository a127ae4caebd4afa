/*
 * The program's main view: it builds one helper per job and hands each the view through the narrow
 * interfaces that job needs. It then creates the form, pages, strips, menus and transfer window in
 * OnInitialUpdate. After that, most public methods forward to a single helper. Private messages
 * come in through Post or Send as WindowEvent custom events; StripMessages gets the first try,
 * then a static table of handlers. Global pointers to the view and its windows are set during the
 * initial update and cleared in OnDestroy, which also sets m_bClosing so that later messages are
 * dropped.
 */
#include "QMX540View.h"

#include "BitButton.h"
#include "CFStatic.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "DeviceNotices.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "Encryption.h"
#include "EnTabCtrl.h"
#include "FileCommands.h"
#include "FirmwareUpdateHost.h"
#include "GainDlg.h"
#include "GradientProgressCtrl.h"
#include "InputSource.h"
#include "InPutDlg.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkControl.h"
#include "LinkTexts.h"
#include "LockCommands.h"
#include "LockDataDlg.h"
#include "MixInPutCom.h"
#include "OutputDlg.h"
#include "OutRoute_Dlg.h"
#include "QMX540App.h"
#include "QMX540Doc.h"
#include "ScaledPictures.h"
#include "SendSequences.h"
#include "SequenceWindow.h"
#include "ShareFileInfo.h"
#include "ShellGlobals.h"
#include "Show_Link.h"
#include "Skins.h"
#include "StdAfx.h"
#include "StripLinkGroups.h"
#include "StripMessages.h"
#include "Sync.h"
#include "ViewCommands.h"
#include "ViewFiles.h"
#include "ViewGlobals.h"
#include "ViewOutputPageHost.h"
#include "ViewSettings.h"
#include "ViewWindows.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMetaType>
#include <QPainter>
#include <QTimerEvent>

using namespace viewform;

namespace {
// The class is known by its name from the start, so that a view can be made
// from the name alone.
[[maybe_unused]] const int kViewTypeRegistered = qRegisterMetaType<CQMX540View*>();
} // namespace

// Delegates with HidApiBackend() as the USB backend. No document is given, so m_pDocument,
// m_filesHost, m_files and m_lock stay null and the file and lock forwards return 0 or do nothing.
CQMX540View::CQMX540View(CKTV_Data* data, QWidget* parent) : CQMX540View(data, parent, HidApiBackend()) {}

// The helpers take the view in the roles they need of it: first its window
// (the owner of their boxes, menus and timers), then, as each needs, its
// message queue and the narrow interfaces of their job.
CQMX540View::CQMX540View(CKTV_Data* data, QWidget* parent, HidBackend hid)
    : QWidget(parent),
      m_pDocumentData(data),
      m_pKtvData(data),
      m_link(std::make_unique<LinkControl>(*this, *this, *this, *data, std::move(hid))),
      m_sequenceWindow(std::make_unique<SequenceWindow>(*m_link, [this] { return OnChooseAllPresetsFile(); })),
      m_sends(std::make_unique<SendSequences>(m_link->Link().m_ktvCommand, *data, m_link->Link().m_bConnected,
                                              *m_sequenceWindow)),
      m_update(std::make_unique<FirmwareUpdateHost>(*this, *this, *m_link)),
      m_notices(std::make_unique<DeviceNotices>(*this, *this, *m_link, *m_update)),
      m_windows(std::make_unique<ViewWindows>(*this)),
      m_strips(std::make_unique<StripMessages>(*m_windows, *data, *m_sends)),
      m_linkGroups(std::make_unique<StripLinkGroups>(theApp.LinkTables(), *data, *m_windows)),
      m_commands(std::make_unique<ViewCommands>(*this, *this, *this, *m_link, m_bClosing)),
      m_settings(std::make_unique<ViewSettings>(m_update->FirmwareFolder())),
      m_shareFile(std::make_unique<CShareFileInfo>()),
      m_stcGraph(std::make_unique<CFStatic>()),
      m_inputPage(std::make_unique<CInPutDlg>())
{
    // The graphs follow the product variant the main frame sets.
    CFStatic::SetProductVariant(&g_nProductVariant);
}

// Same as the next constructor, with HidApiBackend() as the USB backend.
CQMX540View::CQMX540View(CQMX540Doc* document, QWidget* parent)
    : CQMX540View(document, parent, HidApiBackend())
{
}

// First builds the whole view on the document's own data set, so m_pDocumentData and m_pKtvData
// both point into the document; only then adds the document-bound parts.
CQMX540View::CQMX540View(CQMX540Doc* document, QWidget* parent, HidBackend hid)
    : CQMX540View(&document->m_ktvData, parent, std::move(hid))
{
    // Set after the delegated constructor has finished, so none of the helpers built there can see
    // the document.
    m_pDocument = document;
    // m_filesHost must exist before the file and lock commands, which both keep a reference to it.
    // Being declared before them, it is also destroyed after them.
    m_filesHost = std::make_unique<ViewFiles>(*this);
    m_files = std::make_unique<FileCommands>(*m_filesHost, *document);
    m_lock = std::make_unique<LockCommands>(*m_filesHost, *document);
}

// OnDestroy runs here while every helper is still alive, because the unique_ptr members are
// destroyed only after the destructor's body ends.
CQMX540View::~CQMX540View()
{
    // Shuts the link down and clears the globals before the windows that the globals point at are
    // deleted along with the view.
    OnDestroy();
}

void CQMX540View::OnDestroy()
{
    // From here on the link's messages are only answered, not acted on.
    m_bClosing = true;
    // Device notices stop first, then the link is shut down.
    m_notices->Unregister();
    m_link->Shutdown();
    {
        // g_pTransferProgress is read and written under g_csCommand, the same lock
        // CreateChildWindows holds when it publishes the transfer window.
        CommandLock lock(g_csCommand);
        // Cleared only if it still names this view's transfer window, so a pointer to any other
        // window is left alone.
        if (g_pTransferProgress.load() == m_pDisplayDlg)
            g_pTransferProgress = nullptr;
    }
    if (g_pDisplayDlg == m_pDisplayDlg)
        g_pDisplayDlg = nullptr;
    if (g_pLockDataDlg == m_pLockDataDlg)
        g_pLockDataDlg = nullptr;
    // compare_exchange_strong needs an lvalue for its expected value. Converting to MessageTarget*
    // gives the base-class address that the global holds, which under multiple inheritance need
    // not equal this.
    MessageTarget* self = this;
    // Resets g_pNotifyView only when it points at this view; if it points at another target it is
    // left unchanged.
    g_pNotifyView.compare_exchange_strong(self, nullptr);
    // Plain compare: g_pView is set to this in OnInitialUpdate.
    if (g_pView == this)
        g_pView = nullptr;
}

// The link's own steps (its owner, the worker's fields, the notify target)
// were done when the link objects were built; the rest keeps its order.
void CQMX540View::OnInitialUpdate()
{
    // The background pictures and the template places assume this fixed size.
    setFixedSize(kViewWidth, kViewHeight);
    // The controls must exist before ConnectButtons wires them up and before CreateChildWindows
    // styles them.
    CreateControls();
    m_commands->ConnectButtons();
    // Published here, before the child windows are made.
    g_pView = this;
    // All four backgrounds are loaded once; paintEvent picks one by language and lock state on
    // every paint.
    m_bmpBackCn = LoadBitmap(kBackCn);
    m_bmpBackEn = LoadBitmap(kBackEn);
    m_bmpBackLockedCn = LoadBitmap(kBackLockedCn);
    m_bmpBackLockedEn = LoadBitmap(kBackLockedEn);
    // Each background covers the whole view: nothing is erased under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Points m_pKtvData back at the document's data set before the pages and strips are bound to
    // it.
    AttachDataSet();
    m_szStartFolder = QDir::currentPath().toStdString();
    // The work folder starts out as the folder the program was started in.
    g_szWorkFolder = m_szStartFolder;
    // Each output starts in its own link group, e.g. output 3 in group 3, so nothing is linked.
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        g_linkGroup[i] = i;
    // The help files come with the program, wherever it was started from.
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    // Built from the executable's folder, not the current folder captured just above.
    g_szHelpFileCn = programFolder + "/CH_Help.chm";
    g_szHelpFileEn = programFolder + "/EN_Help.chm";
    // Seeds last-folder entry 3 with the documents folder before the stored folders are read.
    SetLastFolder(3, ViewSettings::DocumentsFolder());
    // The view starts out unconnected before anything reads the link state.
    m_link->Link().m_bConnected = 0;
    // Fills g_strLanguage from the stored settings, if any.
    LoadDspMcuSettings();
    // A language stored by an earlier run wins over the system's.
    if (g_strLanguage.empty()) {
        g_strLanguage = g_bChinese ? "Chinese" : "English";
        SaveDspMcuSettings();
    } else {
        // Any stored text other than exactly "Chinese" means English, e.g. "English" or "chinese"
        // both give g_bChinese 0.
        g_bChinese = g_strLanguage == "Chinese" ? 1 : 0;
    }
    // Runs after the language is settled, though the child windows are first filled with their
    // Chinese texts and looks.
    CreateChildWindows();
    // The strips' position buttons and the link groups follow the map's lock.
    m_windows->ApplyMapLock();
    // false: keeps the current language and applies it, replacing the Chinese texts
    // CreateChildWindows put in.
    SetLanguage(false);
    m_commands->ShowProcessorAmp();
    ShowModeSlot(0, false);
    // false: shows the stored page again instead of leaving one for it.
    ShowPage(g_curPage, false);
    // false: shows the stored source without sending it to the device.
    SetInputSource(g_sysInput[SYS_INPUT_SOURCE], false);
    // Registered only once the windows that device notices update exist.
    m_notices->Register();
    UpdateTitle();
    // The data log window is made hidden and published through g_pLockDataDlg, which OnDestroy
    // clears.
    m_pLockDataDlg = new CLockDataDlg(this);
    m_pLockDataDlg->hide();
    g_pLockDataDlg = m_pLockDataDlg;
    m_msgBox.CreateOnce(this);
    LoadDspMcuSettings();
    // The in-use marks' group; the settings store makes it with its first
    // mark, so nothing is kept. The devices themselves are listed by the
    // start-up message's handler.
    m_link->Link().m_hidDevice.OpenDeviceRegistryKey();
    // Called with index 0.
    SaveFolderSetting(0);
    LoadLineSet();
    // The whole view's rectangle is the area that drags the window.
    m_commands->SetDragArea(rect());
    // Posted, not called, so the link's start-up runs from the queue after the initial update has
    // returned.
    Post(WM_VIEW_STARTUP, 0, 0);
}

void CQMX540View::CreateControls()
{
    // One font at the template's point size for every control, so the template places and sizes
    // match.
    const QFont font = DialogFont(kTemplateFontPoints);
    // In the template's order, which is the order of its tab stops; the
    // members are bound in another.
    m_btnConnect = PlaceOnForm<CXPButton>(this, font, IDC_CONNECT);
    // The container gets its template place first; the next line stretches its height down to the
    // strips.
    m_tabPages = PlaceOnForm<CEnTabCtrl>(this, font, IDC_TAB_PAGES);
    // The pages are taller than the container's template height at our
    // dialog units (the output page's bypass row and car picture fell below
    // it): the container reaches down to the strips.
    m_tabPages->resize(m_tabPages->width(), kStripY - m_tabPages->y());
    m_btnPresetMenu = PlaceOnForm<CXPButton>(this, font, IDC_PRESET_MENU);
    m_btnSystem = PlaceOnForm<CXPButton>(this, font, IDC_SYSTEM);
    m_btnReport = PlaceOnForm<CXPButton>(this, font, IDC_REPORT);
    m_progress = PlaceOnForm<CGradientProgressCtrl>(this, font, IDC_PROGRESS);
    m_edtPresetName = PlaceOnForm<QLineEdit>(this, font, IDC_PRESET_NAME_EDIT);
    m_btnToolsMenu = PlaceOnForm<CXPButton>(this, font, IDC_TOOLS_MENU);
    // Mode slot k gets id IDC_MODE_FIRST + k, e.g. slot 2 gets IDC_MODE_FIRST + 2.
    for (int k = 0; k < kModeSlots; ++k)
        m_btnMode[k] = PlaceOnForm<CXPButton>(this, font, IDC_MODE_FIRST + k);
    m_btnProcessorAmp = PlaceOnForm<CBitButton>(this, font, IDC_PROCESSOR_AMP);
    m_btnPageInput = PlaceOnForm<CBitButton>(this, font, IDC_PAGE_INPUT);
    m_btnPageVolume = PlaceOnForm<CBitButton>(this, font, IDC_PAGE_VOLUME);
    m_btnPresetName = PlaceOnForm<CBitButton>(this, font, IDC_PRESET_NAME);
    m_btnMinimize = PlaceOnForm<CBitButton>(this, font, IDC_MINIMIZE);
    m_btnClose = PlaceOnForm<CBitButton>(this, font, IDC_CLOSE);
    m_stcLinkStatus = PlaceOnForm<CShow_Link>(this, font, IDC_LINK_STATUS);
    m_btnPageToggle = PlaceOnForm<CBitButton>(this, font, IDC_PAGE_TOGGLE);
    m_cmbSource = PlaceOnForm<CComBoxBtn>(this, font, IDC_SOURCE);
    m_btnLock = PlaceOnForm<CBitButton>(this, font, IDC_LOCK);
    m_btnMixer = PlaceOnForm<CBitButton>(this, font, IDC_MIXER);
    m_btnLinkLR = PlaceOnForm<CBitButton>(this, font, IDC_LINK_LR);
    m_btnResetMap = PlaceOnForm<CBitButton>(this, font, IDC_RESET_MAP);
    m_btnSystem->setText(QStringLiteral("System"));
    m_btnReport->setText(QStringLiteral("Report"));

    // The connect button only has pictures for its on state.
    m_btnConnect->SetCheck(1);
    // The button's click goes straight to the link's connect handler through OnConnectButton.
    connect(m_btnConnect, &QAbstractButton::clicked, this, [this] { OnConnectButton(); });
}

void CQMX540View::CreateChildWindows()
{
    m_progress->SetBkColor(kProgressBack);

    m_btnPresetName->SetDisabledBitmaps(kPresetNameOff, kPresetNameOn);
    m_btnPresetName->SetDisabledTextColor(kPresetNameText);
    m_btnPresetName->SetDisabledTextAlign(kAlignLeft);
    m_btnPresetName->SetDisabledTextIndent(kPresetNameIndent);
    m_btnPresetName->setText(QString());

    m_cmbSource->SetBitmaps(kSourceNormal, kSourceHover);
    // The source list's drop-down is created with the same id as the button.
    m_cmbSource->CreateDropList(this, IDC_SOURCE);
    m_cmbSource->ResetContent();
    // The list gets its Chinese texts here; SetLanguage in the initial update replaces them when
    // the language is English.
    for (const TwoLanguageText& text : kSourceTexts)
        m_cmbSource->AddString(QString::fromUtf8(text.chinese));
    m_cmbSource->EnableMouseNotify(true);

    // The Chinese looks are set now; the language pass can replace them later.
    SetLook(m_btnMixer, kMixerLooks.chinese);
    SetLook(m_btnLinkLR, kLinkLRLooks.chinese);
    SetLook(m_btnLock, kLockLooks.Current());
    m_stcLinkStatus->StartBlink();
    SetLook(m_btnMinimize, kMinimizeLook);
    SetLook(m_btnClose, kCloseLook);

    m_tabPages->SetBkgndColor(kPageBack);
    m_tabPages->SetDrawMode(kTabDrawWhole);
    // Called through the class, not through m_tabPages.
    CEnTabCtrl::EnableCustomLook(true, kTabLookAll);
    m_tabPages->update();
    m_tabPages->SetItemSize(kTabItemSize);

    // The three pages are children of the container, so they move and hide with it.
    m_outputPage = new COutputDlg(m_tabPages);
    m_outputPage->SetData(m_pKtvData);
    m_picturePage = new CEncryption(m_tabPages);
    m_mixPage = new CMixInPutCom(m_tabPages);
    // The container's rectangle after CreateControls stretched it, so each page reaches down to
    // the strips.
    const QRect pageRect = m_tabPages->rect();
    m_outputPage->ShowPage(0);
    m_picturePage->hide();
    m_mixPage->hide();
    m_outputPage->setGeometry(pageRect);
    m_mixPage->setGeometry(pageRect);
    m_picturePage->setGeometry(pageRect);

    m_fontText = ArialFont(20, 400);
    m_fontTextMedium = ArialFont(20, 500);
    m_edtPresetName->setFont(m_fontText);
    m_btnPresetName->SetDisabledFont(&m_fontText);

    m_outputPage->SetView(this);
    // The host is made here, once the pages exist, and handed to the output page as a raw pointer;
    // the view keeps ownership.
    m_outputHost = std::make_unique<ViewOutputPageHost>(*this);
    m_outputPage->SetHost(m_outputHost.get());
    m_outputPage->SetData(m_pKtvData);
    m_outputPage->ShowPage(0);
    // Fills the output page from the model after its host and data are set.
    m_outputPage->RefreshAll();

    m_mixPage->SetView(this);
    m_mixPage->hide();
    m_mixPage->SetData(m_pKtvData);
    // The mixer page's columns are made after its data set is attached.
    m_mixPage->CreateColumns();

    // Must come after the output page exists, because CreateStrips hands it a gain strip.
    CreateStrips();

    // The transfer window, hidden until a transfer shows it.
    g_pDisplayDlg = nullptr;
    m_pDisplayDlg = new CDisplayDlg(this);
    g_pDisplayDlg = m_pDisplayDlg;
    // The transfer window starts out hidden.
    m_pDisplayDlg->HideTransfer();
    {
        CommandLock lock(g_csCommand);
        // Published under g_csCommand; OnDestroy clears it under the same lock.
        g_pTransferProgress = m_pDisplayDlg;
    }

    // The three popup menus are built once and kept for the menu buttons to show.
    const FormMenus menus = MakeMenus(this);
    m_menuPresets = menus.presets;
    m_menuTools = menus.tools;
    m_menuLink = menus.link;
}

void CQMX540View::CreateStrips()
{
    // The master strip is a child of the view, not of the page container.
    m_gainStrip = new CGainDlg(this);
    m_gainStrip->Create();
    m_gainStrip->SetBackgroundBitmap(kMasterBackCn);
    m_gainStrip->SetView(this);
    m_gainStrip->SetUnitButtonBitmaps(kUnitNormal, kUnitHover);
    for (const char* unit : kUnitTexts)
        m_gainStrip->AddUnitText(QString::fromUtf8(unit));
    // Unit 0 is selected first.
    m_gainStrip->SelectUnit(0);
    const SliderSkin& channel = kMasterSliderChannel;
    const SliderSkin& thumb = kMasterSliderThumb;
    m_gainStrip->SetSliderChannelBitmaps(channel.normal, channel.active, channel.transparent, channel.keyColour, 0, 0);
    m_gainStrip->SetSliderThumbBitmaps(thumb.normal, thumb.active, thumb.transparent, thumb.keyColour, 0, 0);
    // The master slider spans 0 to MASTER_LEVEL_MAX.
    m_gainStrip->SetLevelRange(0, MASTER_LEVEL_MAX, false);
    m_gainStrip->setGeometry(kMasterStripRect);
    m_gainStrip->show();
    // The output page gets its own parentless gain strip, separate from the visible master strip,
    // and owns it through the unique_ptr.
    m_outputPage->HoldGainDlg(std::make_unique<CGainDlg>(nullptr));

    for (int i = 0; i < kOutStrips; ++i) {
        auto* strip = new COutRoute_Dlg(this);
        m_outStrip[i] = strip;
        strip->SetBackBitmap(kStripBackCn);
        // Strip i takes three pictures spaced three apart per strip, e.g. strip 2 uses
        // kStripSelectFirst + 6, + 5 and + 7.
        strip->SetSelectBitmaps(kStripSelectFirst + 3 * i, kStripSelectFirst - 1 + 3 * i, kStripSelectFirst + 1 + 3 * i);
        const SliderSkin& channel = kStripSliderChannel;
        const SliderSkin& thumb = kStripSliderThumb;
        strip->SetGainSliderBitmaps(channel.normal, channel.active, channel.transparent, channel.keyColour, 0, 0);
        strip->SetGainThumbBitmaps(thumb.normal, thumb.active, thumb.transparent, thumb.keyColour, 0, 0);
        strip->setGeometry(StripRect(i));
        // The last two lie beyond the window's right edge and stay hidden.
        strip->setVisible(i < kVisibleStrips);
        strip->SetIndex(i);
        // Each strip keeps a pointer into the model's output i, so the model must outlive the
        // strips.
        strip->SetOutput(&m_pKtvData->GetOut(i));
        strip->SetView(this);
        strip->SetSelected(false);
        strip->UpdateCaption();
        // One bit per strip, e.g. strip 0 gives 1 and strip 11 gives 0x800.
        strip->SetMemberMask(1 << i);
        strip->SetLinkGroups(m_linkGroups.get(), m_windows.get());
    }
    // A stored g_curOutput outside 0..kOutStrips-1 selects no strip instead of indexing past the
    // array.
    if (g_curOutput >= 0 && g_curOutput < kOutStrips)
        m_outStrip[g_curOutput]->SetSelected(true);
    ShowMasterLevel();
    // Every strip is filled from the model after all of them exist, since filling one can involve
    // its link group.
    for (int i = 0; i < kOutStrips; ++i)
        m_windows->FillStrip(i);
}

void CQMX540View::AttachDataSet()
{
    // Always the document's data set, which was fixed at construction.
    m_pKtvData = m_pDocumentData;
}

// --- Settings ---------------------------------------------------------------------------

void CQMX540View::LoadDspMcuSettings() { m_update->LoadDspMcuSettings(); }

void CQMX540View::LoadLineSet() { m_settings->LoadLineSet(); }
// Reads the global g_bAuxDisplay directly, not through m_settings.
int CQMX540View::LineSet() const { return g_bAuxDisplay; }

void CQMX540View::SaveLineSet()
{
    // The switch is written first; the output page's graph then redraws with it.
    m_settings->SaveLineSet();
    // Before CreateChildWindows the output page doesn't exist yet, so only the setting is saved.
    if (m_outputPage)
        m_outputPage->RedrawGraph();
}

int CQMX540View::LoadFolderSetting(int index) { return m_settings->LoadFolderSetting(index); }
int CQMX540View::SaveFolderSetting(int index) { return m_settings->SaveFolderSetting(index); }
std::string CQMX540View::LastFolder(int text) const { return m_settings->LastFolder(text); }
void CQMX540View::SetLastFolder(int text, const std::string& folder) { m_settings->SetLastFolder(text, folder); }
bool CQMX540View::IsMissingFolder(const std::string& path) { return ViewSettings::IsMissingFolder(path); }

// --- Pages and strips -------------------------------------------------------------------

void CQMX540View::RefreshStrips() { m_windows->RefreshStrips(); }
void CQMX540View::ShowMasterLevel() { m_windows->ShowMasterLevel(); }
void CQMX540View::ShowPresetName(bool flag) { m_commands->ShowPresetName(flag); }
void CQMX540View::ShowPresetName(const QString& text) { m_commands->ShowPresetName(text); }
void CQMX540View::ShowPage(int page, bool hideOld) { m_commands->ShowPage(page, hideOld); }
void CQMX540View::ShowModeSlot(int slot, bool select) { m_commands->ShowModeSlot(slot, select); }
void CQMX540View::SetLanguage(bool toggle) { m_commands->SetLanguage(toggle); }
void CQMX540View::ApplyLanguageTexts() { m_commands->ApplyLanguageTexts(); }
void CQMX540View::UpdateTitle() { m_commands->UpdateTitle(); }
bool CQMX540View::PreTranslateMessage(QKeyEvent* key) { return m_commands->PreTranslateMessage(key); }
void CQMX540View::OnSettingChange(unsigned flags) { m_commands->OnSettingChange(flags); }
void CQMX540View::ShowReceivedPresetName() { m_commands->ShowReceivedPresetName(); }

QRect CQMX540View::MixColumnRect(int column) const
{
    // An index outside 0..kOutStrips-1 gives an empty QRect.
    return column >= 0 && column < kOutStrips ? m_rcColumns[column] : QRect();
}

void CQMX540View::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    // Any nonzero g_bDataLocked counts as locked.
    const bool locked = g_bDataLocked != 0;
    // Four pictures by two flags, e.g. English and locked gives m_bmpBackLockedEn.
    const QPixmap& back =
        g_bChinese ? (locked ? m_bmpBackLockedCn : m_bmpBackCn) : (locked ? m_bmpBackLockedEn : m_bmpBackEn);
    // Only the background is drawn; the attribute set in OnInitialUpdate spares the erase under
    // it.
    DrawPicture(painter, QPoint(0, 0), back);
}

// --- Messages ---------------------------------------------------------------------------

void CQMX540View::Post(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    // Queued: the message is handled later by customEvent on the window thread.
    PostWindowMessage(this, msg, wParam, lParam);
}

intptr_t CQMX540View::Send(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    // Runs the handler and returns its answer; per customEvent, an unhandled or closing-time
    // message answers 0.
    return SendWindowMessage(this, msg, wParam, lParam);
}

void CQMX540View::DeliverQueuedMessages()
{
    // Delivers only this view's queued WindowEvents now; other queued events keep waiting.
    QCoreApplication::sendPostedEvents(this, WindowEvent::EventType());
}

void CQMX540View::SetMixColumnRect(int column, const QRect& rect)
{
    // Out-of-range columns are ignored, matching MixColumnRect.
    if (column >= 0 && column < kOutStrips)
        m_rcColumns[column] = rect;
}

bool CQMX540View::OutputPageInSight() const
{
    // True only while page 1 is current and the output page exists and is visible.
    return g_curPage == 1 && m_outputPage && m_outputPage->isVisible();
}

void CQMX540View::customEvent(QEvent* event)
{
    // Events of any other custom type go to QWidget.
    if (event->type() != WindowEvent::EventType()) {
        QWidget::customEvent(event);
        return;
    }
    // A sent message that is not handled still answers 0 when the event ends.
    if (m_bClosing)
        return;
    // The static_cast is valid because the event type was checked above.
    const auto* message = static_cast<WindowEvent*>(event);
    Dispatch(message->Message(), message->WParam(), message->LParam());
}

// StripMessages gets every message first; a message it handles never reaches the table below.
void CQMX540View::Dispatch(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    // The strips', master strip's and mixer page's messages have their own table.
    if (m_strips->Dispatch(msg, wParam, lParam))
        return;
    using Handler = void (*)(CQMX540View&, intptr_t wParam, intptr_t lParam);
    // One row of the table: a message number and the handler it runs.
    struct Entry {
        unsigned message;
        Handler handler;
    };
    // Captureless lambdas convert to plain function pointers, which lets the table be a static
    // constexpr array built only once.
    static constexpr Entry kMessageMap[] = {
        {WM_VIEW_STARTUP, [](CQMX540View& v, intptr_t, intptr_t) { v.OnViewStartup(); }},
        {WM_SHOW_PAGE2, [](CQMX540View& v, intptr_t, intptr_t) { v.ShowPage(2, true); }},
        {WM_LINK_LOST, [](CQMX540View& v, intptr_t, intptr_t) { v.OnLinkLost(); }},
        {WM_DEVICE_ABNORMAL, [](CQMX540View& v, intptr_t, intptr_t) { v.OnDeviceAbnormal(); }},
        {WM_VERSION_RECEIVED, [](CQMX540View& v, intptr_t, intptr_t) { v.OnDeviceVersion(); }},
        {WM_WIFI_RESET_DONE, [](CQMX540View& v, intptr_t, intptr_t l) { v.OnWifiResetDone(l); }},
        {WM_DEVICE_REACHABLE, [](CQMX540View& v, intptr_t, intptr_t) { v.OnDeviceReachable(); }},
        {WM_NET_CONNECTED, [](CQMX540View& v, intptr_t, intptr_t) { v.OnNetConnected(); }},
        {WM_FWUPDATE_FAILED, [](CQMX540View& v, intptr_t, intptr_t) { v.OnFwUpdateFailed(); }},
        {WM_LINK_RETRY, [](CQMX540View& v, intptr_t, intptr_t) { v.OnLinkRetry(); }},
        {WM_PACKET_DONE, [](CQMX540View& v, intptr_t, intptr_t) { v.OnPacketDone(); }},
        {WM_PRESET_RECEIVED, [](CQMX540View& v, intptr_t w, intptr_t) { v.OnPresetReceived(static_cast<int>(w)); }},
        {WM_ALLPRESETS_RECEIVED, [](CQMX540View& v, intptr_t, intptr_t) { v.OnAllPresetsReceived(); }},
        {WM_OUTMAP_RECEIVED, [](CQMX540View& v, intptr_t w, intptr_t) { v.OnOutputMapReceived(static_cast<int>(w)); }},
        {WM_INPUTSTATUS_RECEIVED,
         [](CQMX540View& v, intptr_t, intptr_t l) { v.OnInputStatusReceived(static_cast<int>(l)); }},
        {WM_PRESETNAME_SENT, [](CQMX540View& v, intptr_t, intptr_t) { v.OnPresetNameSent(); }},
        {WM_HID_NOTICE, [](CQMX540View& v, intptr_t, intptr_t) { v.m_notices->TakeHidNotices(); }},
        {WM_NET_CONNECT_DONE, [](CQMX540View& v, intptr_t w, intptr_t l) { v.m_link->OnNetConnectDone(w, l != 0); }},
        {WM_FWUPDATE_DONE, [](CQMX540View& v, intptr_t, intptr_t l) { v.m_update->OnFirmwareDone(l); }},
        {WM_USB_REOPEN, [](CQMX540View& v, intptr_t, intptr_t) { v.m_link->OnUsbReopen(); }},
        {WM_RX_BYTES, [](CQMX540View& v, intptr_t, intptr_t l) { v.m_link->OnRxBytes(l); }},
        {WM_UPDATE_LINK_FAILED,
         [](CQMX540View& v, intptr_t w, intptr_t) { v.m_update->OnUpdateLinkFailed(static_cast<LinkType>(w)); }},
    };
    // Linear search; the first matching row runs. A message in no row is dropped without effect.
    for (const Entry& entry : kMessageMap)
        if (entry.message == msg) {
            entry.handler(*this, wParam, lParam);
            return;
        }
}

QAction* CQMX540View::RunPopupMenu(QMenu& menu, const QPoint& at)
{
    // exec blocks until the menu closes and returns the chosen action, or null when it is
    // dismissed.
    return menu.exec(at);
}

// --- Data the device sent --------------------------------------------------------------

void CQMX540View::OnPresetReceived(int preset) { m_strips->OnPresetReceived(preset); }

void CQMX540View::OnAllPresetsReceived()
{
    // The file is written before the transfer flag drops, so the flag is still up while saving.
    SaveAllPresetsFile();
    // Cleared whatever the save returned.
    g_bTransferActive = 0;
}

void CQMX540View::OnOutputMapReceived(int half) { m_strips->OnOutputMapReceived(half); }
void CQMX540View::RecheckOutputMap(bool keepLock) { m_strips->RecheckOutputMap(keepLock); }

void CQMX540View::OnInputStatusReceived(int byteCount) { m_strips->OnInputStatusReceived(byteCount); }

void CQMX540View::OnPresetNameSent()
{
    // The name is shown before RepeatPresetNameAsCurrent changes the model.
    ShowPresetName(PresetNameCaption(m_pKtvData->CurrentPresetName()));
    m_pKtvData->RepeatPresetNameAsCurrent();
}

void CQMX540View::SetPresetName(const std::string& text)
{
    // Only the model changes here; nothing is sent from this method.
    m_pKtvData->SetPresetName(text);
}

void CQMX540View::SetInputSource(int type, bool send)
{
    m_strips->SetInputSource(type, send);
}

// --- Strip, master strip and mixer messages -------------------------------------------

void CQMX540View::OnOutStripOnOff(int output, int on) { m_strips->OnOutStripOnOff(output, on); }
void CQMX540View::OnOutStripGain(int output, int gain) { m_strips->OnOutStripGain(output, gain); }
void CQMX540View::OnOutStripPolarity(int output, int polarity) { m_strips->OnOutStripPolarity(output, polarity); }
void CQMX540View::OnOutStripDelay(int output, int stripDelay) { m_strips->OnOutStripDelay(output, stripDelay); }
void CQMX540View::OnOutStripInput(int input, int output, int on) { m_strips->OnOutStripInput(input, output, on); }
void CQMX540View::ApplyReceivedLockState() { m_strips->ApplyReceivedLockState(); }
void CQMX540View::OnOutStripPosition(int output, int position) { m_strips->OnOutStripPosition(output, position); }
void CQMX540View::OnOutputDefaultMix(int output, int position) { m_strips->OnOutputDefaultMix(output, position); }
void CQMX540View::SelectOutput(int output) { m_strips->SelectOutput(output); }
void CQMX540View::OnInputSourceSelect(int controlId, int item) { m_strips->OnInputSourceSelect(controlId, item); }
void CQMX540View::OnMasterLevel(int controlId, int level) { m_strips->OnMasterLevel(controlId, level); }
void CQMX540View::OnMixPageToggle(int controlId, bool showMixer) { m_strips->OnMixPageToggle(controlId, showMixer); }
void CQMX540View::OnMixLevelRelay(int output, int input, int level) { m_strips->OnMixLevelRelay(output, input, level); }
void CQMX540View::OnApplyLockState() { m_strips->OnApplyLockState(); }
void CQMX540View::OnEffectReceived() { m_strips->OnEffectReceived(); }
void CQMX540View::SetStripsDelayUnit(int controlId, int unit) { m_strips->SetStripsDelayUnit(controlId, unit); }
void CQMX540View::RefreshGroupStrips(int source, int group) { m_strips->RefreshGroupStrips(source, group); }
void CQMX540View::SetDefaultMix(int output, int position) { m_strips->SetDefaultMix(output, position); }
bool CQMX540View::ApplyLinkPairs(int direction) { return m_strips->ApplyLinkPairs(direction); }

void CQMX540View::StartInputChangeGuard()
{
    // The busy flag is raised before the timer starts.
    m_bInputChangeBusy = true;
    // A running guard is stopped first, so only one timer ever runs; two changes one second apart
    // end the guard kInputChangeGuard after the second change.
    if (m_nInputGuardTimer)
        killTimer(m_nInputGuardTimer);
    m_nInputGuardTimer = startTimer(kInputChangeGuard);
}

void CQMX540View::OnTimer(int id)
{
    // Other ids do nothing.
    if (id == IDT_INPUT_GUARD) {
        // The timer is stopped on its first tick, so the guard works as a one-shot.
        if (m_nInputGuardTimer)
            killTimer(m_nInputGuardTimer);
        m_nInputGuardTimer = 0;
        m_bInputChangeBusy = false;
    }
}

void CQMX540View::timerEvent(QTimerEvent* event)
{
    // Qt numbers its timers itself; ours are told apart by the id it gave.
    if (m_nInputGuardTimer && event->timerId() == m_nInputGuardTimer)
        OnTimer(IDT_INPUT_GUARD);
    else
        QWidget::timerEvent(event);
}

// --- The link's state on the view -----------------------------------------------------

void CQMX540View::ShowLinkState(bool connected) { m_link->ShowLinkState(connected); }
void CQMX540View::ShowLinkClosed() { m_link->ShowLinkClosed(); }

// --- Files and the data lock ----------------------------------------------------------

bool CQMX540View::OnChooseAllPresetsFile() { return ChooseAllPresetsFile() != 0; }
// Every file forward returns 0 when the view has no document, so m_files is null.
int CQMX540View::SaveAllPresetsFile() { return m_files ? m_files->SaveAllPresetsFile() : 0; }
int CQMX540View::SavePresetFile() { return m_files ? m_files->SavePresetFile() : 0; }
int CQMX540View::LoadPresetFile() { return m_files ? m_files->LoadPresetFile() : 0; }
int CQMX540View::SaveOutputMapFile() { return m_files ? m_files->SaveOutputMapFile() : 0; }
int CQMX540View::LoadOutputMapFile() { return m_files ? m_files->LoadOutputMapFile() : 0; }
int CQMX540View::ChooseAllPresetsFile() { return m_files ? m_files->ChooseAllPresetsFile() : 0; }
int CQMX540View::LoadAllPresetsFile() { return m_files ? m_files->LoadAllPresetsFile() : 0; }
// Does nothing without a document.
void CQMX540View::ShowPresetNameOrDefault()
{
    if (m_files)
        m_files->ShowPresetNameOrDefault();
}
// Null when the view has no document.
FileHost* CQMX540View::FilesHost() const { return m_filesHost.get(); }

void CQMX540View::RunMachinePresetDialog(int mode) { m_commands->OnMachinePreset(mode); }
// Does nothing without a document, since m_lock is then null.
void CQMX540View::OnLockData()
{
    if (m_lock)
        m_lock->OnLockData();
}
void CQMX540View::ToggleDataLock(bool lock)
{
    if (m_lock)
        m_lock->ToggleDataLock(lock);
}

// --- Operations of later subsystems ---------------------------------------------------

void CQMX540View::RefreshChannelViews() { m_windows->RefreshChannelViews(); }

void CQMX540View::RefreshOutputBands()
{
    // Does nothing before the output page exists.
    if (m_outputPage)
        m_outputPage->RefreshBands();
}

// --- Forwards to the helpers ----------------------------------------------------------

CDeviceLink& CQMX540View::DeviceLink() { return m_link->Link(); }
bool CQMX540View::IsConnected() const { return m_link->IsConnected(); }
bool CQMX540View::IsConnecting() const { return m_link->IsConnecting(); }

void CQMX540View::OnViewStartup() { m_link->OnViewStartup(); }
int CQMX540View::ConnectNetwork() { return m_link->ConnectNetwork(); }
void CQMX540View::DisconnectNetwork() { m_link->DisconnectNetwork(); }
void CQMX540View::CloseUsb() { m_link->CloseUsb(); }
void CQMX540View::CloseSerial() { m_link->CloseSerial(); }
void CQMX540View::CloseLink() { m_link->CloseLink(); }
int CQMX540View::ToggleConnection() { return m_link->ToggleConnection(); }
void CQMX540View::ReconnectLink() { m_link->ReconnectLink(); }
void CQMX540View::OnConnectButton() { m_link->OnConnectButton(); }
void CQMX540View::OnCommand(int id) { m_link->OnCommand(id); }
void CQMX540View::OnDeviceVersion() { m_link->OnDeviceVersion(); }
void CQMX540View::OnLinkLost() { m_link->OnLinkLost(); }
void CQMX540View::OnDeviceAbnormal() { m_link->OnDeviceAbnormal(); }
void CQMX540View::OnWifiResetDone(intptr_t result) { m_link->OnWifiResetDone(result); }
void CQMX540View::OnDeviceReachable() { m_link->OnDeviceReachable(); }
void CQMX540View::OnNetConnected() { m_link->OnNetConnected(); }
void CQMX540View::OnFwUpdateFailed() { m_link->OnFwUpdateFailed(); }
void CQMX540View::OnLinkRetry() { m_link->OnLinkRetry(); }
bool CQMX540View::ConnectSerial(const std::string& portName) { return m_link->ConnectSerial(portName); }
bool CQMX540View::DisconnectSerial() { return m_link->DisconnectSerial(); }
void CQMX540View::ShowConnectFailure() { m_link->ShowConnectFailure(); }

void CQMX540View::ShowUsbConnectFailure() { m_link->ShowUsbConnectFailure(); }

void CQMX540View::OnFirmwareMenu() { m_update->OnFirmwareMenu(); }
// The value comes straight from the firmware update helper.
int CQMX540View::StopLinkForUpdate() { return m_update->StopLinkForUpdate(); }
std::vector<std::string> CQMX540View::ListUsbDevices() { return m_update->ListUsbDevices(); }
bool CQMX540View::IsNetworkReachable() { return m_update->IsNetworkReachable(); }
bool CQMX540View::ChooseFirmwareFile() { return m_update->ChooseFirmwareFile(); }
void CQMX540View::SaveDspMcuSettings() { m_update->SaveDspMcuSettings(); }
// The argument is passed through unchanged.
bool CQMX540View::LoadUpdateFile(int ignored) { return m_update->LoadUpdateFile(ignored); }
void CQMX540View::StartUpdateTransfer() { m_update->StartUpdateTransfer(); }
void CQMX540View::CancelUpdateLink() { m_update->CancelUpdateLink(); }
int CQMX540View::ConnectUsbForUpdate(const std::string& path) { return m_update->ConnectUsbForUpdate(path); }
int CQMX540View::ConnectNetworkForUpdate() { return m_update->ConnectNetworkForUpdate(); }
int CQMX540View::ReconnectForUpdate(bool keepTrying) { return m_update->ReconnectForUpdate(keepTrying); }
void CQMX540View::DiscardUpdateLink() { m_update->DiscardUpdateLink(); }

// May be called from any thread; DeviceNotices decides what reaches the window thread.
void CQMX540View::OnHidNotice(HidNotice notice, const std::string& path) { m_notices->OnHidNotice(notice, path); }
int CQMX540View::OnDeviceChange(HidNotice notice, const std::string& path)
{
    return m_notices->OnDeviceChange(notice, path);
}
void CQMX540View::StopLinkOnRemoval() { m_notices->StopLinkOnRemoval(); }

void CQMX540View::SendAllPresets() { m_sends->SendAllPresets(); }
void CQMX540View::SendCurrentAsPreset(int preset, bool whole) { m_sends->SendCurrentAsPreset(preset, whole); }
void CQMX540View::ReadAllPresets() { m_sends->ReadAllPresets(); }
// The second argument is dropped; only the preset is passed on.
void CQMX540View::ReadCurrentData(int preset, int) { m_sends->ReadCurrentData(preset); }
void CQMX540View::RequestDeviceInfo(bool all) { m_sends->RequestDeviceInfo(all); }
void CQMX540View::SendSystemCommand(int subType, int preset) { m_sends->SendSystemCommand(subType, preset); }
void CQMX540View::SendChannelData(int output, int mode) { m_sends->SendChannelData(output, mode); }
void CQMX540View::RecallPreset(int preset) { m_sends->RecallPreset(preset); }
void CQMX540View::MuteMaster(bool restore) { m_sends->MuteMaster(restore); }
void CQMX540View::RequestSystemDataSend(bool on) { m_sends->RequestSystemDataSend(on); }
void CQMX540View::RequestSourceSetSend(bool on) { m_sends->RequestSourceSetSend(on); }
// The second argument is dropped; only the input is passed on.
void CQMX540View::SendMusicInputBlock(int input, int) { m_sends->SendMusicInputBlock(input); }
void CQMX540View::SendOutputBlockLocked(int output) { m_sends->SendOutputBlock(output); }
void CQMX540View::SendOutputBlock(int output) { m_sends->SendOutputBlock(output); }
void CQMX540View::SendOutputOnState(int output) { m_sends->SendOutputOnState(output); }
void CQMX540View::CopyOutputAndSend(int from, int to) { m_sends->CopyOutputAndSend(from, to); }
void CQMX540View::CopyOutputAndSendChecked(int from, int to) { m_sends->CopyOutputAndSendChecked(from, to); }
void CQMX540View::SetTransferRange() { m_sends->SetTransferRange(); }
void CQMX540View::ResetMusicInputEq(int input) { m_sends->ResetMusicInputEq(input); }

void CQMX540View::ResetOutputEq()
{
    // The reset happens through the send helper; the output page then reloads its bands to show
    // it.
    m_sends->ResetOutputEq();
    RefreshOutputBands();
}

void CQMX540View::OnPacketDone()
{
    // The end of a packet ends the transfer: g_bTransferActive drops to 0, just as it does after a
    // bulk preset read.
    g_bTransferActive = 0;
}
