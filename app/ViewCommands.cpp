/*
 * Runs the main form's buttons, popup menus, language switch, page and mode-slot display, keys and
 * background drag. The view calls ConnectButtons once; it wires each button found on the form to
 * its entry in the button table. It also installs the drag's event filter and follows every
 * screen's work area. Menu choices come back through OnMenuCommand, which handles three ids itself
 * and looks the rest up in the menu table. Device work goes out through the view's
 * SendSystemCommand and the LinkControl, and state is shared with the rest of the program through
 * the g_ globals.
 */
#include "ViewCommands.h"

#include "BitButton.h"
#include "CVersionDlg.h"
#include "ComBoxBtn.h"
#include "CommandsHost.h"
#include "CurSYSDlg.h"
#include "DataDefine.h"
#include "DataViewDlg.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "FrameRequest.h"
#include "GainDlg.h"
#include "InputPagesHost.h"
#include "INIT.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkControl.h"
#include "LockState.h"
#include "InputNoiseDlg.h"
#include "InputSource.h"
#include "MixInPutCom.h"
#include "MsgBox.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "ProgramDlg.h"
#include "Prompt.h"
#include "RouteMixCom.h"
#include "StdAfx.h"
#include "SharedTexts.h"
#include "TextFields.h"
#include "ViewForm.h"
#include "ViewGlobals.h"
#include "WindowSystem.h"
#include "XPButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>


namespace {

// Byte 15 of the output-map system bytes: the processor + amplifier flag,
// sent with system sub-type 7.
constexpr int kProcessorAmpByte = 15;
// Byte 96 of the mode block: the current mode slot, sent with sub-type 64.
constexpr int kModeSlotByte = 96;
// The box of a missing help file.
constexpr unsigned kHelpBoxType = 6;
// The popups open this far below their button.
constexpr int kMenuGap = 2;

using Command = void (*)(ViewCommands&);
// One menu id and the captureless lambda that runs it; an id not in the table does nothing.
struct MenuCommand {
    int id;
    Command run;
};
// Machine-preset modes 0, 1 and 2 are load, save and delete, passed on to CProgramDlg as m_nMode.
constexpr MenuCommand kMenuCommands[] = {
    {ViewForm::ID_LOAD_MACHINE_PRESET, [](ViewCommands& c) { c.OnMachinePreset(0); }},
    {ViewForm::ID_SAVE_MACHINE_PRESET, [](ViewCommands& c) { c.OnMachinePreset(1); }},
    {ViewForm::ID_DELETE_MACHINE_PRESET, [](ViewCommands& c) { c.OnMachinePreset(2); }},
    {ViewForm::ID_LOAD_PRESET_FILE, [](ViewCommands& c) { c.OnLoadPresetFile(); }},
    {ViewForm::ID_LOAD_ALL_PRESETS, [](ViewCommands& c) { c.OnLoadAllPresetsFile(); }},
    {ViewForm::ID_SAVE_PRESET_FILE, [](ViewCommands& c) { c.OnSavePresetFile(); }},
    {ViewForm::ID_ADVANCED, [](ViewCommands& c) { c.OnAdvancedSettings(); }},
    {ViewForm::ID_HELP, [](ViewCommands& c) { c.OnHelp(); }},
    {ViewForm::ID_ABOUT, [](ViewCommands& c) { c.OnAbout(); }},
    {ViewForm::ID_FACTORY_RESET, [](ViewCommands& c) { c.OnFactoryReset(); }},
};

// One button id and its handler; ConnectButtons skips any id the form has no button for.
struct ButtonCommand {
    int id;
    Command run;
};
// The four mode-slot buttons are consecutive ids from IDC_MODE_FIRST, each passing its own slot
// index 0..3.
constexpr ButtonCommand kButtonCommands[] = {
    {ViewForm::IDC_PRESET_MENU, [](ViewCommands& c) { c.OnPresetsMenu(); }},
    {ViewForm::IDC_TOOLS_MENU, [](ViewCommands& c) { c.OnToolsMenu(); }},
    {ViewForm::IDC_SYSTEM, [](ViewCommands& c) { c.OnSystem(); }},
    {ViewForm::IDC_PROCESSOR_AMP, [](ViewCommands& c) { c.OnProcessorAmp(); }},
    {ViewForm::IDC_PAGE_INPUT, [](ViewCommands& c) { c.OnPageInput(); }},
    {ViewForm::IDC_PAGE_VOLUME, [](ViewCommands& c) { c.OnPageVolume(); }},
    {ViewForm::IDC_PAGE_TOGGLE, [](ViewCommands& c) { c.OnPageToggle(); }},
    {ViewForm::IDC_MIXER, [](ViewCommands& c) { c.OnMixerButton(); }},
    {ViewForm::IDC_LINK_LR, [](ViewCommands& c) { c.OnLinkLR(); }},
    {ViewForm::IDC_RESET_MAP, [](ViewCommands& c) { c.OnResetMap(); }},
    {ViewForm::IDC_LOCK, [](ViewCommands& c) { c.OnLockData(); }},
    {ViewForm::IDC_MODE_FIRST + 0, [](ViewCommands& c) { c.OnModeSlot(0); }},
    {ViewForm::IDC_MODE_FIRST + 1, [](ViewCommands& c) { c.OnModeSlot(1); }},
    {ViewForm::IDC_MODE_FIRST + 2, [](ViewCommands& c) { c.OnModeSlot(2); }},
    {ViewForm::IDC_MODE_FIRST + 3, [](ViewCommands& c) { c.OnModeSlot(3); }},
    {ViewForm::IDC_MINIMIZE, [](ViewCommands& c) { c.OnMinimize(); }},
    {ViewForm::IDC_CLOSE, [](ViewCommands& c) { c.OnClose(); }},
};

} // namespace

ViewCommands::ViewCommands(QWidget& form, CommandsHost& view, InputPagesHost& inputPages, LinkControl& link,
                           std::atomic<bool>& closing)
    : m_form(form), m_view(view), m_inputPages(inputPages), m_link(link), m_bClosing(closing)
{
}

ViewCommands::~ViewCommands()
{
    qApp->removeEventFilter(this);
}

template <class Control>
Control* ViewCommands::Ctrl(int id) const
{
    // Looks the control up on the form by id. ConnectButtons and ShowProcessorAmp test the result
    // for null; the other callers use it as found.
    return viewform::FormControl<Control>(m_form, id);
}

void ViewCommands::ConnectButtons()
{
    // Each handler is a plain function pointer copied into the slot, so a click calls it with this
    // object.
    for (const ButtonCommand& command : kButtonCommands)
        if (auto* button = Ctrl<QAbstractButton>(command.id))
            connect(button, &QAbstractButton::clicked, this, [this, run = command.run] { run(*this); });
    // The form's mouse events feed the background drag through eventFilter.
    m_form.installEventFilter(this);
    for (QScreen* screen : QGuiApplication::screens())
        WatchWorkArea(screen);
    // Screens plugged in later get the same work-area watch as those present now.
    connect(qApp, &QGuiApplication::screenAdded, this, &ViewCommands::WatchWorkArea);
}

void ViewCommands::WatchWorkArea(QScreen* screen)
{
    // A change of a screen's available area is handled like a work-area setting change.
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { OnSettingChange(SPI_SETWORKAREA); });
}

void ViewCommands::OnSettingChange(unsigned flags)
{
    // Only a work-area change, or flags of 0, refreshes the title and repaints; any other flag is
    // ignored.
    if (flags != SPI_SETWORKAREA && flags != 0)
        return;
    UpdateTitle();
    m_form.window()->repaint();
}

// --- Menus ------------------------------------------------------------------------------

void ViewCommands::ShowMenuBelow(int buttonId, QMenu& menu)
{
    const QWidget* button = Ctrl<QWidget>(buttonId);
    if (!button)
        return;
    // The popup's top-left corner sits at the button's bottom-left corner, kMenuGap pixels lower,
    // in global coordinates.
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + kMenuGap));
    // The chosen action carries its command id in its data; a dismissed menu returns no action and
    // runs nothing.
    if (QAction* chosen = m_view.RunPopupMenu(menu, at))
        OnMenuCommand(chosen->data().toInt());
}

// Every item can be chosen, with a device or without: an item that needs
// one says so when it is chosen without it.
void ViewCommands::OnPresetsMenu()
{
    ShowMenuBelow(ViewForm::IDC_PRESET_MENU, m_view.PresetsMenu());
}

void ViewCommands::OnToolsMenu()
{
    ShowMenuBelow(ViewForm::IDC_TOOLS_MENU, m_view.ToolsMenu());
}

void ViewCommands::OnMenuCommand(int id)
{
    switch (id) {
    // Reading every preset needs the device, so without a connection nothing further happens.
    case ViewForm::ID_SAVE_ALL_PRESETS:
        if (m_link.RequireConnection())
            m_view.ReadAllPresets();
        return;
    case ViewForm::ID_FIRMWARE_UPDATE:
        m_view.OnFirmwareMenu();
        return;
    case ViewForm::ID_LANGUAGE:
        SetLanguage(true);
        return;
    default:
        break;
    }
    // Ids not caught above are matched against the menu table; an id found nowhere is dropped.
    for (const MenuCommand& command : kMenuCommands)
        if (command.id == id) {
            command.run(*this);
            return;
        }
}

// --- Language ---------------------------------------------------------------------------

void ViewCommands::SetLanguage(bool toggle)
{
    // The flag always ends as 0 or 1: any nonzero value becomes 0, and 0 becomes 1.
    if (toggle)
        g_bChinese = g_bChinese ? 0 : 1;
    ApplyLanguageTexts();
    // Qt leaves opaque children (the pages, the graph) out of their parent's
    // update, and their pictures carry the language too.
    m_form.update();
    for (QWidget* child : m_form.findChildren<QWidget*>())
        child->update();
}

// In the order the language switch applies them.
void ViewCommands::ApplyLanguageTexts()
{
    using namespace viewform;
    auto* pageInput = Ctrl<CBitButton>(ViewForm::IDC_PAGE_INPUT);
    auto* pageVolume = Ctrl<CBitButton>(ViewForm::IDC_PAGE_VOLUME);
    auto* presetName = Ctrl<CBitButton>(ViewForm::IDC_PRESET_NAME);
    auto* source = Ctrl<CComBoxBtn>(ViewForm::IDC_SOURCE);
    CGainDlg* master = m_view.GainStrip();
    // Both page buttons and the link status are hidden before they are re-skinned; ShowLinkState
    // below updates the link status again.
    pageInput->hide();
    pageVolume->hide();
    Ctrl<QWidget>(ViewForm::IDC_LINK_STATUS)->hide();
    g_strLanguage = g_bChinese ? "Chinese" : "English";
    SetLook(Ctrl<CBitButton>(ViewForm::IDC_MIXER), kMixerLooks.Current());
    SetLook(Ctrl<CBitButton>(ViewForm::IDC_RESET_MAP), kResetMapLooks.Current());
    SetLook(Ctrl<CBitButton>(ViewForm::IDC_PROCESSOR_AMP), kProcessorAmpLooks.Current());
    SetLook(pageInput, kPageInputLooks.Current());
    SetLook(pageVolume, kPageVolumeLooks.Current());
    SetLook(Ctrl<CBitButton>(ViewForm::IDC_LOCK), kLockLooks.Current());
    SetLook(Ctrl<CBitButton>(ViewForm::IDC_LINK_LR), kLinkLRLooks.Current());
    RetextMenu(&m_view.ToolsMenu(), kToolsMenu);
    // The source list is refilled in the new language. The entry matching the stored source type
    // is selected again; if the type has no entry, nothing is selected.
    source->ResetContent();
    for (const TwoLanguageText& text : kSourceTexts)
        source->AddString(Shown(text));
    if (const std::optional<int> item = SourceItemOfType(g_sysInput[SYS_INPUT_SOURCE]))
        source->SetCurSel(*item);
    const int menuButtons[] = {ViewForm::IDC_PRESET_MENU, ViewForm::IDC_TOOLS_MENU};
    for (int i = 0; i < 2; ++i) {
        // The first index picks the language and the second the button; normal is its first bitmap
        // and other fills the remaining five.
        const MenuButtonLook& look = kMenuButtonLooks[g_bChinese ? 1 : 0][i];
        Ctrl<CXPButton>(menuButtons[i])->SetBitmaps(look.normal, look.other, look.other, look.other, look.other,
                                                   look.other);
    }
    m_view.ShowLinkState(m_view.IsConnected());
    RetextMenu(&m_view.PresetsMenu(), kPresetsMenu);
    // The default name reads in the language shown; any other name stays.
    const QString custom = QString::fromStdString(g_strCustom);
    const QString customCn = QStringLiteral("自定义");
    // Only the unedited default name of preset 0 is swapped. Going to Chinese (flag now 1), a
    // button reading g_strCustom becomes the Chinese name; going back, the Chinese name becomes
    // g_strCustom.
    if (g_editFlag && g_curPresetNo == 0 && presetName->text() == (g_bChinese ? custom : customCn))
        presetName->setText(g_bChinese ? customCn : custom);
    master->SetBackgroundBitmap(g_bChinese ? kMasterBackCn : kMasterBackEn);
    // Each output strip gets the background, link-group text, off text and caption of the new
    // language.
    for (int i = 0; i < ViewForm::kOutStrips; ++i) {
        COutRoute_Dlg* strip = m_view.OutStrip(i);
        strip->SetBackBitmap(g_bChinese ? kStripBackCn : kStripBackEn);
        strip->ShowLinkGroup();
        strip->ApplyLanguage(g_bChinese != 0);
        strip->RefreshOffText();
        strip->UpdateCaption();
    }
    m_view.SaveDspMcuSettings();
    m_view.OutputPage()->ApplyLanguage();
    m_view.MixPage()->RelabelColumns();
    master->RefreshOffText();
    master->SetLanguageBitmaps();
}

// --- Pages, mode slots, preset name, caption -------------------------------------------

void ViewCommands::ShowPage(int page, bool hideOld)
{
    auto* pageInput = Ctrl<CBitButton>(ViewForm::IDC_PAGE_INPUT);
    auto* pageVolume = Ctrl<CBitButton>(ViewForm::IDC_PAGE_VOLUME);
    COutputDlg* output = m_view.OutputPage();
    // With hideOld the old page's control is cleared and page becomes current. Without it the
    // argument is ignored and the current g_curPage is shown again.
    if (hideOld) {
        if (g_curPage == 0)
            pageInput->SetCheck(0);
        else if (g_curPage == 1)
            output->ShowPage(0);
        else if (g_curPage == 2)
            pageVolume->SetCheck(0);
        g_curPage = page;
    }
    // Page 0 and page 2 are shown by checking their buttons, and page 1 by the output page itself.
    // A g_curPage outside 0..2 shows nothing.
    if (g_curPage == 0) {
        pageInput->SetCheck(1);
    } else if (g_curPage == 1) {
        output->ShowPage(1);
        output->RefreshChannel();
    } else if (g_curPage == 2) {
        pageVolume->SetCheck(1);
    }
}

void ViewCommands::ShowModeSlot(int slot, bool select)
{
    uint8_t& current = g_sysBlock64[kModeSlotByte];
    // A stored slot past the last button is clamped, so the last slot's button is the one cleared
    // rather than an id beyond the range.
    const int shown = std::min<int>(current, ViewForm::kModeSlots - 1);
    // Selecting the slot already stored changes nothing.
    if (select && slot == current)
        return;
    // Only the stored slot's check is cleared here.
    Ctrl<CXPButton>(ViewForm::IDC_MODE_FIRST + shown)->SetCheck(0);
    // A slot outside 0..kModeSlots-1 is not stored, but the old check has already been cleared.
    if (select && slot >= 0 && slot < ViewForm::kModeSlots)
        current = static_cast<uint8_t>(slot);
}

void ViewCommands::ShowPresetName(bool flag)
{
    const QString name = QString::fromStdString(m_view.DataSet()->CurrentPresetName());
    auto* button = Ctrl<CBitButton>(ViewForm::IDC_PRESET_NAME);
    // The button is checked only while there is a name to show.
    button->SetCheck(name.isEmpty() ? 0 : 1);
    Ctrl<QLineEdit>(ViewForm::IDC_PRESET_NAME_EDIT)->setText(name);
    button->setText(name);
    // Shown for the preset just stored whole: its name goes out again, and
    // the data stay that preset.
    g_bPresetNamePending = flag ? PresetNameRequest::KeepPreset : PresetNameRequest::None;
}

void ViewCommands::ShowPresetName(const QString& text)
{
    auto* button = Ctrl<CBitButton>(ViewForm::IDC_PRESET_NAME);
    button->SetCheck(text.isEmpty() ? 0 : 1);
    button->setText(text);
}

// Only product variants 1 and 2 set the window title; any other variant keeps the title it has.
void ViewCommands::UpdateTitle()
{
    if (g_nProductVariant == 1 || g_nProductVariant == 2)
        m_form.window()->setWindowTitle(QString::fromUtf8(g_strProductName));
}

// --- Buttons ----------------------------------------------------------------------------

void ViewCommands::OnProcessorAmp()
{
    // EditsRefused guards the edit; when it refuses, neither the flag nor the device changes.
    if (EditsRefused())
        return;
    // The flag is toggled between 0 and 1 in the system bytes before the system command sends
    // them.
    g_sysOutputMap[kProcessorAmpByte] = g_sysOutputMap[kProcessorAmpByte] ? 0 : 1;
    ShowProcessorAmp();
    m_view.SendSystemCommand(SYS_SPK_TYPE_B, 0);
}

void ViewCommands::ShowProcessorAmp()
{
    if (auto* button = Ctrl<CBitButton>(ViewForm::IDC_PROCESSOR_AMP))
        button->SetCheck(g_sysOutputMap[kProcessorAmpByte] ? 1 : 0);
}

void ViewCommands::OnPageInput()
{
    if (g_curPage != 0)
        ShowPage(0, true);
}

void ViewCommands::OnPageVolume()
{
    if (g_curPage != 2)
        ShowPage(2, true);
}

void ViewCommands::OnPageToggle()
{
    CBitButton* button = Ctrl<CBitButton>(ViewForm::IDC_PAGE_TOGGLE);
    // An unchecked button means the mixer is about to be shown: the output page is hidden, the mix
    // page shown and the button checked. The next click reverses all three.
    const bool showMixer = button->GetCheck() == 0;
    m_view.OutputPage()->ShowPage(showMixer ? 0 : 1);
    m_view.MixPage()->setVisible(showMixer);
    button->SetCheck(showMixer ? 1 : 0);
}

void ViewCommands::OnMixerButton()
{
    if (EditsRefused())
        return;
    CBitButton* button = Ctrl<CBitButton>(ViewForm::IDC_MIXER);
    // The mixer page change itself goes through the view's OnMixPageToggle, with 0 as the control
    // id; the button shows the new state afterwards.
    const bool showMixer = button->GetCheck() == 0;
    m_view.OnMixPageToggle(0, showMixer);
    button->SetCheck(showMixer ? 1 : 0);
}

void ViewCommands::OnLinkLR()
{
    if (EditsRefused())
        return;
    CBitButton* button = Ctrl<CBitButton>(ViewForm::IDC_LINK_LR);
    // The target state is worked out before the page runs, because the page reports only success.
    const int linked = button->GetCheck() ? 0 : 1;
    // The page may refuse: no pair to link, or the user cancelled.
    if (m_view.OutputPage()->ToggleLRLink())
        button->SetCheck(linked);
}

void ViewCommands::OnResetMap()
{
    if (EditsRefused())
        return;
    m_view.OutputPage()->ResetOutputMap();
}

void ViewCommands::OnModeSlot(int slot)
{
    // Choosing the slot already stored sends nothing.
    if (g_sysBlock64[kModeSlotByte] == slot)
        return;
    ShowModeSlot(slot, true);
    // The command goes out after the slot byte of the mode block has been updated.
    m_view.SendSystemCommand(SYS_MODE_BLOCK, 0);
}

void ViewCommands::OnMinimize()
{
    m_form.window()->showMinimized();
}

void ViewCommands::OnClose()
{
    // The link shuts down first, then the shared closing flag is set, and only then does the
    // window close.
    m_link.Shutdown();
    m_bClosing = true;
    // The frame closes without a question.
    m_form.window()->close();
}

void ViewCommands::OnHelp()
{
    // The files come with the program, whatever folder it was started from,
    // and open in the desktop's viewer for them.
    const QString file = QString::fromStdString(g_bChinese ? g_szHelpFileCn : g_szHelpFileEn);
    // Both checks must pass: the file exists as a regular file and the desktop opens it. Otherwise
    // the message box reports that the help file was not found.
    if (QFileInfo(file).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return;
    CaptionedMessageBox(QString::fromUtf8(Tr("没有发现帮助文件!", "Not find help file!")), kHelpBoxType,
                        QString::fromUtf8(Tr("帮助", "Help")), 0);
}

void ViewCommands::OnAbout()
{
    CVersionDlg dlg(&m_form);
    dlg.exec();
}

void ViewCommands::OpenDataView()
{
    CDataViewDlg dlg(&m_form);
    // The dialog gets the view's data set, the product variant and the work folder before it runs.
    dlg.m_pData = m_view.DataSet();
    dlg.m_nProductVariant = g_nProductVariant;
    dlg.m_strWorkFolder = QString::fromStdString(g_szWorkFolder);
    dlg.exec();
}

void ViewCommands::OnFactoryReset()
{
    INIT dlg(&m_form);
    // Anything but acceptance cancels; after acceptance the reset is sent only when a connection
    // is there.
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (m_link.RequireConnection())
        m_view.SendSystemCommand(SYS_FACTORY_RESET, 0);
}

void ViewCommands::ShowReceivedPresetName()
{
    const std::string name = m_view.DataSet()->CurrentPresetName();
    // The Chinese default name is shown only for preset 0 whose stored name is g_strCustom while
    // Chinese is on; every other name is shown as received.
    const bool custom = g_curPresetNo == 0 && name == g_strCustom && g_bChinese;
    ShowPresetName(custom ? QStringLiteral("自定义") : QString::fromStdString(name));
}

// The advanced settings: the input noise gate, run modally; its switch sends itself.
void ViewCommands::OnAdvancedSettings()
{
    // No parent of its own: the main window owns it.
    CInputNoiseDlg dlg(m_form.window());
    // The dialog works on the input pages through this host pointer.
    dlg.m_pView = &m_inputPages;
    dlg.exec();
}

// --- Presets, files, lock and the dynamics dialog ---------------------------------------

void ViewCommands::OnMachinePreset(int mode)
{
    FileHost* files = m_view.FilesHost();
    // Nothing opens without the view's file host and a connection.
    if (!files || !m_link.RequireConnection())
        return;
    CProgramDlg dialog;
    dialog.m_pView = files;
    dialog.m_bConnected = m_view.IsConnected() ? 1 : 0;
    dialog.m_nMode = mode;
    dialog.exec();
    // The global dialog pointer is cleared once the modal dialog has returned.
    g_pProgramDlg = nullptr;
}
void ViewCommands::OnLoadPresetFile() { m_view.LoadPresetFile(); }
void ViewCommands::OnLoadAllPresetsFile() { m_view.LoadAllPresetsFile(); }
void ViewCommands::OnSavePresetFile() { m_view.SavePresetFile(); }
// The hidden "System" button: the dynamics dialog on the view's data set.
void ViewCommands::OnSystem()
{
    CCurSYSDlg dlg(&m_form);
    dlg.SetData(m_view.DataSet());
    dlg.exec();
}
void ViewCommands::OnLockData() { m_view.OnLockData(); }

// --- Keys -------------------------------------------------------------------------------

bool ViewCommands::PreTranslateMessage(QKeyEvent* key)
{
    // Returning false lets the key carry on.
    if (IsEnterKey(key) || IsEscapeKey(key)) {
        // The key goes on to its control; nothing of the form ends or
        // activates on it.
        m_form.setFocus();
        return false;
    }
    // Tab also returns false, so it reaches its control after the optional walk.
    if (IsTabKey(key)) {
        // Only a page in sight walks: the walk would otherwise put the focus
        // into a hidden edit.
        if (m_inputPages.OutputPageInSight())
            m_view.OutputPage()->BeginKeyNavigation();
        return false;
    }
    // The form view lets its frames' accelerators go before its own
    // dialog handling.
    if (auto* frame = dynamic_cast<KeyPreTranslator*>(m_form.window()); frame && m_form.window() != &m_form
                                                                          && frame->PreTranslateMessage(key))
        return true;
    // Otherwise the form's own dialog-key handling decides.
    return DialogKeys(&m_form, key);
}

// --- Window drag ------------------------------------------------------------------------

void ViewCommands::OnLButtonDown(const QPoint& point)
{
    // Where the compositor places the windows, its move takes the drag.
    if (!m_rcDrag.contains(point) || StartSystemMove(&m_form))
        return;
    // The press point stays in form coordinates; OnMouseMove maps it to the screen on each move.
    m_ptDragStart = point;
    // The press itself holds the mouse for the view until the release.
    m_bDragging = true;
}

void ViewCommands::OnMouseMove(const QPoint& globalPoint)
{
    // The pressed point stays under the cursor, whatever frame the window has.
    if (m_bDragging) {
        QWidget* window = m_form.window();
        // The window moves by the distance between the cursor and the pressed point's global
        // position. For a pressed point at global (110,205) and the cursor at (115,210), the
        // window moves by (5,5).
        window->move(window->pos() + globalPoint - m_form.mapToGlobal(m_ptDragStart));
    }
}

void ViewCommands::OnLButtonUp()
{
    // Clearing the flag ends the drag; later moves do nothing.
    m_bDragging = false;
}

bool ViewCommands::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only the form's own press, move and release events are looked at; all others pass through
    // untouched.
    if (watched != &m_form
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    // Moves are passed on whatever button is down; OnMouseMove acts only while a drag is running.
    if (type == QEvent::MouseMove)
        OnMouseMove(mouse->globalPosition().toPoint());
    else if (mouse->button() != Qt::LeftButton)
        return false;
    // A press a control of the form passed on is not on the background.
    else if (type == QEvent::MouseButtonPress && !m_form.childAt(point))
        OnLButtonDown(point);
    else if (type == QEvent::MouseButtonRelease)
        OnLButtonUp();
    // The filter never consumes an event, so the form still receives each one.
    return false;
}
