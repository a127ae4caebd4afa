#include "ViewCommands.h"

#include "BitButton.h"
#include "CVersionDlg.h"
#include "CurSYSDlg.h"
#include "DataDefine.h"
#include "DataViewDlg.h"
#include "FrameRequest.h"
#include "INIT.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkControl.h"
#include "LockState.h"
#include "InputNoiseDlg.h"
#include "MixInPutCom.h"
#include "MsgBox.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "Prompt.h"
#include "QMX540View.h"
#include "RouteMixCom.h"
#include "StdAfx.h"
#include "TextFields.h"
#include "ViewGlobals.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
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
// The presets menu's items by position that need a device.
constexpr int kDeviceItems[] = {0, 1, 2, 7, 8};
constexpr int kDeviceCommands[] = {CQMX540View::ID_LOAD_MACHINE_PRESET, CQMX540View::ID_SAVE_MACHINE_PRESET,
                                   CQMX540View::ID_DELETE_MACHINE_PRESET, CQMX540View::ID_LOAD_ALL_PRESETS,
                                   CQMX540View::ID_SAVE_ALL_PRESETS};
// The box of a missing help file.
constexpr unsigned kHelpBoxType = 6;
// The popups open this far below their button.
constexpr int kMenuGap = 2;

using Command = void (*)(ViewCommands&);
struct MenuCommand {
    int id;
    Command run;
};
constexpr MenuCommand kMenuCommands[] = {
    {CQMX540View::ID_LOAD_MACHINE_PRESET, [](ViewCommands& c) { c.OnMachinePreset(0); }},
    {CQMX540View::ID_SAVE_MACHINE_PRESET, [](ViewCommands& c) { c.OnMachinePreset(1); }},
    {CQMX540View::ID_DELETE_MACHINE_PRESET, [](ViewCommands& c) { c.OnMachinePreset(2); }},
    {CQMX540View::ID_LOAD_PRESET_FILE, [](ViewCommands& c) { c.OnLoadPresetFile(); }},
    {CQMX540View::ID_LOAD_ALL_PRESETS, [](ViewCommands& c) { c.OnLoadAllPresetsFile(); }},
    {CQMX540View::ID_SAVE_PRESET_FILE, [](ViewCommands& c) { c.OnSavePresetFile(); }},
    {CQMX540View::ID_ADVANCED, [](ViewCommands& c) { c.OnAdvanced(); }},
    {CQMX540View::ID_HELP, [](ViewCommands& c) { c.OnHelp(); }},
    {CQMX540View::ID_ABOUT, [](ViewCommands& c) { c.OnAbout(); }},
    {CQMX540View::ID_FACTORY_RESET, [](ViewCommands& c) { c.OnFactoryReset(); }},
};

struct ButtonCommand {
    int id;
    Command run;
};
constexpr ButtonCommand kButtonCommands[] = {
    {CQMX540View::IDC_PRESET_MENU, [](ViewCommands& c) { c.OnPresetsMenu(); }},
    {CQMX540View::IDC_TOOLS_MENU, [](ViewCommands& c) { c.OnToolsMenu(); }},
    {CQMX540View::IDC_SYSTEM, [](ViewCommands& c) { c.OnSystem(); }},
    {CQMX540View::IDC_PROCESSOR_AMP, [](ViewCommands& c) { c.OnProcessorAmp(); }},
    {CQMX540View::IDC_PAGE_INPUT, [](ViewCommands& c) { c.OnPageInput(); }},
    {CQMX540View::IDC_PAGE_VOLUME, [](ViewCommands& c) { c.OnPageVolume(); }},
    {CQMX540View::IDC_PAGE_TOGGLE, [](ViewCommands& c) { c.OnPageToggle(); }},
    {CQMX540View::IDC_MIXER, [](ViewCommands& c) { c.OnMixerToggle(); }},
    {CQMX540View::IDC_LINK_LR, [](ViewCommands& c) { c.OnLinkLR(); }},
    {CQMX540View::IDC_RESET_MAP, [](ViewCommands& c) { c.OnResetMap(); }},
    {CQMX540View::IDC_LOCK, [](ViewCommands& c) { c.OnLockData(); }},
    {CQMX540View::IDC_MODE_FIRST + 0, [](ViewCommands& c) { c.OnModeSlot(0); }},
    {CQMX540View::IDC_MODE_FIRST + 1, [](ViewCommands& c) { c.OnModeSlot(1); }},
    {CQMX540View::IDC_MODE_FIRST + 2, [](ViewCommands& c) { c.OnModeSlot(2); }},
    {CQMX540View::IDC_MODE_FIRST + 3, [](ViewCommands& c) { c.OnModeSlot(3); }},
    {CQMX540View::IDC_MINIMIZE, [](ViewCommands& c) { c.OnMinimize(); }},
    {CQMX540View::IDC_CLOSE, [](ViewCommands& c) { c.OnClose(); }},
};

} // namespace

ViewCommands::ViewCommands(CQMX540View& view, LinkControl& link, std::atomic<bool>& closing)
    : m_view(view), m_link(link), m_bClosing(closing)
{
}

ViewCommands::~ViewCommands()
{
    qApp->removeEventFilter(this);
}

template <class Control>
Control* ViewCommands::Ctrl(int id) const
{
    return m_view.findChild<Control*>(QStringLiteral("ctrl%1").arg(id), Qt::FindDirectChildrenOnly);
}

void ViewCommands::ConnectButtons()
{
    for (const ButtonCommand& command : kButtonCommands)
        if (auto* button = Ctrl<QAbstractButton>(command.id))
            connect(button, &QAbstractButton::clicked, this, [this, run = command.run] { run(*this); });
    m_view.installEventFilter(this);
    // Keys reach the view's children first; the filter sees them on their way.
    qApp->installEventFilter(this);
    for (QScreen* screen : QGuiApplication::screens())
        WatchWorkArea(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &ViewCommands::WatchWorkArea);
}

void ViewCommands::WatchWorkArea(QScreen* screen)
{
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { OnSettingChange(SPI_SETWORKAREA); });
}

void ViewCommands::OnSettingChange(unsigned flags)
{
    if (flags != SPI_SETWORKAREA && flags != 0)
        return;
    m_view.UpdateTitle();
    m_view.window()->repaint();
}

// --- Menus ------------------------------------------------------------------------------

void ViewCommands::ShowMenuBelow(int buttonId, QMenu& menu)
{
    const QWidget* button = Ctrl<QWidget>(buttonId);
    if (!button)
        return;
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + kMenuGap));
    if (QAction* chosen = m_view.RunPopupMenu(menu, at))
        OnMenuCommand(chosen->data().toInt());
}

void ViewCommands::UpdatePresetsMenuState()
{
    const QList<QAction*> items = m_view.PresetsMenu().actions();
    for (int position : kDeviceItems)
        if (position < items.size())
            items[position]->setEnabled(m_view.IsConnected());
}

void ViewCommands::OnPresetsMenu()
{
    UpdatePresetsMenuState();
    ShowMenuBelow(CQMX540View::IDC_PRESET_MENU, m_view.PresetsMenu());
}

void ViewCommands::OnToolsMenu()
{
    ShowMenuBelow(CQMX540View::IDC_TOOLS_MENU, m_view.ToolsMenu());
}

void ViewCommands::OnMenuCommand(int id)
{
    // The menu may have been opened before the link went; a device command
    // without a device is not run.
    for (int deviceId : kDeviceCommands)
        if (id == deviceId && !m_view.IsConnected())
            return;
    switch (id) {
    case CQMX540View::ID_SAVE_ALL_PRESETS:
        m_view.ReadAllPresets();
        return;
    case CQMX540View::ID_FIRMWARE_UPDATE:
        m_view.OnFirmwareMenu();
        return;
    case CQMX540View::ID_LANGUAGE:
        m_view.SetLanguage(true);
        return;
    default:
        break;
    }
    for (const MenuCommand& command : kMenuCommands)
        if (command.id == id) {
            command.run(*this);
            return;
        }
}

// --- Buttons ----------------------------------------------------------------------------

void ViewCommands::OnProcessorAmp()
{
    if (EditsRefused())
        return;
    g_sysOutputMap[kProcessorAmpByte] = g_sysOutputMap[kProcessorAmpByte] ? 0 : 1;
    ShowProcessorAmp();
    m_view.SendSystemCommand(SYS_SPK_TYPE_B, 0);
}

void ViewCommands::ShowProcessorAmp()
{
    if (auto* button = Ctrl<CBitButton>(CQMX540View::IDC_PROCESSOR_AMP))
        button->SetCheck(g_sysOutputMap[kProcessorAmpByte] ? 1 : 0);
}

void ViewCommands::OnPageInput()
{
    if (g_curPage != 0)
        m_view.ShowPage(0, true);
}

void ViewCommands::OnPageVolume()
{
    if (g_curPage != 2)
        m_view.ShowPage(2, true);
}

void ViewCommands::OnPageToggle()
{
    CBitButton* button = Ctrl<CBitButton>(CQMX540View::IDC_PAGE_TOGGLE);
    const bool showMixer = button->GetCheck() == 0;
    m_view.OutputPage()->ShowPage(showMixer ? 0 : 1);
    m_view.MixPage()->setVisible(showMixer);
    button->SetCheck(showMixer ? 1 : 0);
}

void ViewCommands::OnMixerToggle()
{
    if (EditsRefused())
        return;
    CBitButton* button = Ctrl<CBitButton>(CQMX540View::IDC_MIXER);
    const bool showMixer = button->GetCheck() == 0;
    m_view.Send(WM_MIXPAGE_TOGGLE, 0, showMixer ? 1 : 0);
    button->SetCheck(showMixer ? 1 : 0);
}

void ViewCommands::OnLinkLR()
{
    if (EditsRefused())
        return;
    CBitButton* button = Ctrl<CBitButton>(CQMX540View::IDC_LINK_LR);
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
    if (g_sysBlock64[kModeSlotByte] == slot)
        return;
    m_view.ShowModeSlot(slot, true);
    m_view.SendSystemCommand(SYS_MODE_BLOCK, 0);
}

void ViewCommands::OnMinimize()
{
    m_view.window()->showMinimized();
}

void ViewCommands::OnClose()
{
    m_link.Shutdown();
    m_bClosing = true;
    // The frame closes without a question.
    m_view.window()->close();
}

void ViewCommands::OnHelp()
{
    // The files come with the program, whatever folder it was started from,
    // and open in the desktop's viewer for them.
    const QString file = QString::fromStdString(g_bChinese ? g_szHelpFileCn : g_szHelpFileEn);
    if (QFileInfo(file).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return;
    CaptionedMessageBox(QString::fromUtf8(Tr("没有发现帮助文件!", "Not find help file!")), kHelpBoxType,
                        QString::fromUtf8(Tr("帮助", "Help")), 0);
}

void ViewCommands::OnAbout()
{
    CVersionDlg dlg(&m_view);
    dlg.exec();
}

void ViewCommands::OpenDataView()
{
    CDataViewDlg dlg(&m_view);
    dlg.m_pData = m_view.DataSet();
    dlg.m_nProductVariant = g_nProductVariant;
    dlg.m_strWorkFolder = QString::fromStdString(g_szWorkFolder);
    dlg.exec();
}

void ViewCommands::OnFactoryReset()
{
    INIT dlg(&m_view);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Queued only while a device is connected.
    m_view.SendSystemCommand(SYS_FACTORY_RESET, 0);
    if (!m_view.IsConnected())
        MsgBoxTimeout(&m_view, QString::fromUtf8(Tr("没有连接可以打开", "No connection can be opened")), QString(),
                      0, 0, PROMPT_TIMED);
}

void ViewCommands::ShowReceivedPresetName()
{
    const std::string name = m_view.DataSet()->CurrentPresetName();
    const bool custom = g_curPresetNo == 0 && name == g_strCustom && g_bChinese;
    m_view.ShowPresetName(custom ? QStringLiteral("自定义") : QString::fromStdString(name));
}

// The advanced settings: the input noise gate, run modally; its switch sends itself.
void ViewCommands::OnAdvanced()
{
    CInputNoiseDlg dlg(nullptr);
    dlg.m_pView = &m_view;
    dlg.exec();
}

// --- Presets, files, lock and the dynamics dialog ---------------------------------------

void ViewCommands::OnMachinePreset(int mode) { m_view.RunMachinePresetDialog(mode); }
void ViewCommands::OnLoadPresetFile() { m_view.LoadPresetFile(); }
void ViewCommands::OnLoadAllPresetsFile() { m_view.LoadAllPresetsFile(); }
void ViewCommands::OnSavePresetFile() { m_view.SavePresetFile(); }
// The hidden "System" button: the dynamics dialog on the view's data set.
void ViewCommands::OnSystem()
{
    CCurSYSDlg dlg(&m_view);
    dlg.SetData(m_view.DataSet());
    dlg.exec();
}
void ViewCommands::OnLockData() { m_view.OnLockData(); }

// --- Keys -------------------------------------------------------------------------------

QWidget* ViewCommands::OwnKeysWindow(QWidget* receiver) const
{
    for (QWidget* w = receiver; w && w != &m_view; w = w->parentWidget())
        if (dynamic_cast<COutRoute_Dlg*>(w) || dynamic_cast<CRouteMixCom*>(w))
            return w;
    return nullptr;
}

bool ViewCommands::PreTranslateMessage(QWidget* receiver, QKeyEvent* key)
{
    if (!receiver || (receiver != &m_view && !m_view.isAncestorOf(receiver)))
        return false;
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // A key goes from its control outwards: a strip or a mixer column takes
    // Enter, Escape and Tab in its controls before the view would see them
    // (its edit commits and the window keeps the focus). On the window
    // itself Tab stays there too.
    if (QWidget* own = OwnKeysWindow(receiver))
        return tab && receiver == own;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // The key goes on to its control; nothing of the form ends or
        // activates on it.
        m_view.setFocus();
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Only a page in sight takes the keys: the walk would otherwise put
        // the focus into a hidden edit.
        if (COutputDlg* page = m_view.OutputPage(); g_curPage == 1 && page && page->isVisible())
            page->BeginKeyNavigation();
        // Tab walks the bands, never the form's controls.
        return true;
    default:
        return false;
    }
}

// --- Window drag ------------------------------------------------------------------------

void ViewCommands::OnLButtonDown(const QPoint& point)
{
    if (!m_rcDrag.contains(point))
        return;
    m_ptDragStart = point;
    // The press itself holds the mouse for the view until the release.
    m_bDragging = true;
}

void ViewCommands::OnMouseMove(const QPoint& globalPoint)
{
    // The pressed point stays under the cursor, whatever frame the window has.
    if (m_bDragging) {
        QWidget* window = m_view.window();
        window->move(window->pos() + globalPoint - m_view.mapToGlobal(m_ptDragStart));
    }
}

void ViewCommands::OnLButtonUp()
{
    m_bDragging = false;
}

bool ViewCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
        return PreTranslateMessage(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    const QEvent::Type type = event->type();
    if (watched != &m_view
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    if (type == QEvent::MouseMove)
        OnMouseMove(mouse->globalPosition().toPoint());
    else if (mouse->button() != Qt::LeftButton)
        return false;
    // A press a control of the form passed on is not on the background.
    else if (type == QEvent::MouseButtonPress && !m_view.childAt(point))
        OnLButtonDown(point);
    else if (type == QEvent::MouseButtonRelease)
        OnLButtonUp();
    return false;
}
