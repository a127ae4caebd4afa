// The main view's form as data: the ids of its controls, menus, timer and
// own messages, where each control of template 101 stands and how it starts,
// and the pictures and texts the controls wear in each language. The view
// derives from ViewForm, so its ids also read CQMX540View::IDC_...; its
// helpers take them from here without the view's header.
#pragma once

#include "Colors.h"
#include "Drawing.h"
#include "SliderSkin.h"
#include "TwoLanguageText.h"
#include "WindowMessage.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

class CBitButton;
class QMenu;

struct ViewForm {
    // --- The controls of the form ---
    static constexpr int IDC_CONNECT = 1413;
    static constexpr int IDC_TAB_PAGES = 1368;
    static constexpr int IDC_PRESET_MENU = 8801;
    static constexpr int IDC_TOOLS_MENU = 8802;
    static constexpr int IDC_SYSTEM = 8803;
    static constexpr int IDC_REPORT = 8804;
    static constexpr int IDC_PROGRESS = 1414;
    static constexpr int IDC_PRESET_NAME_EDIT = 1002;
    static constexpr int IDC_MODE_FIRST = 2066;          // mode slots 0..3: 2066..2069
    static constexpr int IDC_PROCESSOR_AMP = 2561;
    static constexpr int IDC_PAGE_INPUT = 2562;
    static constexpr int IDC_PAGE_VOLUME = 2563;
    static constexpr int IDC_PRESET_NAME = 2770;
    static constexpr int IDC_MINIMIZE = 2772;
    static constexpr int IDC_CLOSE = 2773;
    static constexpr int IDC_LINK_STATUS = 2776;
    static constexpr int IDC_PAGE_TOGGLE = 2819;
    static constexpr int IDC_SOURCE = 2820;
    static constexpr int IDC_LOCK = 1415;
    static constexpr int IDC_MIXER = 2855;
    static constexpr int IDC_LINK_LR = 1417;
    static constexpr int IDC_RESET_MAP = 2821;
    static constexpr int kModeSlots = 4;
    static constexpr int kOutStrips = 12;
    static constexpr int kVisibleStrips = 10;
    // The view's size: that of its background pictures.
    static constexpr int kViewWidth = 1280;
    static constexpr int kViewHeight = 730;
    // The master strip and the output strips below the pages.
    static constexpr QRect kMasterStripRect{6, 516, 94, 203};
    static constexpr int kStripFirstX = 121;
    static constexpr int kStripStepX = 117;
    static constexpr int kStripY = 516;
    static constexpr int kStripWidth = 91;
    static constexpr int kStripHeight = 210;
    static constexpr QRect StripRect(int i) { return {kStripFirstX + kStripStepX * i, kStripY, kStripWidth, kStripHeight}; }

    // --- Menus 112 (presets) and 113 (tools); their items ---
    static constexpr int ID_LOAD_MACHINE_PRESET = 720;
    static constexpr int ID_SAVE_MACHINE_PRESET = 721;
    static constexpr int ID_DELETE_MACHINE_PRESET = 722;
    static constexpr int ID_LOAD_PRESET_FILE = 723;
    static constexpr int ID_LOAD_ALL_PRESETS = 724;
    static constexpr int ID_SAVE_PRESET_FILE = 725;
    static constexpr int ID_SAVE_ALL_PRESETS = 726;
    static constexpr int ID_FIRMWARE_UPDATE = 727;
    static constexpr int ID_ADVANCED = 728;
    static constexpr int ID_LANGUAGE = 729;
    static constexpr int ID_HELP = 730;
    static constexpr int ID_ABOUT = 731;
    static constexpr int ID_FACTORY_RESET = 32775;
    // Menu 114 and the device list the connect button builds.
    static constexpr int ID_LINK_USB = 732;
    static constexpr int ID_LINK_NETWORK = 733;
    static constexpr int ID_DEVICE_FIRST = 6600;
    static constexpr int ID_DEVICE_LAST = 6700;

    // --- The view's own messages: results of work done off the window thread ---
    static constexpr unsigned WM_NET_CONNECT_DONE = WM_USER + 170;    // purpose / 1 connected
    static constexpr unsigned WM_HID_NOTICE = WM_USER + 171;          // 0 / 0: a USB notice is queued
    static constexpr unsigned WM_UPDATE_LINK_FAILED = WM_USER + 172;  // link type / 0

    // The timer that ends the guard over the user's own input change.
    static constexpr int IDT_INPUT_GUARD = 9999;
    // The device's status reports are ignored this long after the user
    // changed the input source or a level, so they cannot undo it.
    static constexpr std::chrono::milliseconds kInputChangeGuard{1000};
};

namespace viewform {

// --- Template 101: where each control stands, in dialog units of Arial 8 ---
constexpr int kTemplateFontPoints = 8;

// How a control of the template starts.
enum class Start { Visible, Hidden, HiddenDisabled, VisibleDisabled };

struct Place {
    int id;
    TemplateRect rect;
    Start start;
};

// In the order the form binds them; the four mode slots share one place.
inline constexpr Place kPlaces[] = {
    {ViewForm::IDC_RESET_MAP, {150, 20, 39, 12}, Start::Visible},
    {ViewForm::IDC_MIXER, {9, 20, 38, 12}, Start::Visible},
    {ViewForm::IDC_LINK_LR, {103, 20, 38, 12}, Start::Visible},
    {ViewForm::IDC_LOCK, {56, 20, 38, 12}, Start::Visible},
    {ViewForm::IDC_PAGE_TOGGLE, {311, 0, 28, 10}, Start::HiddenDisabled},
    {ViewForm::IDC_LINK_STATUS, {526, 7, 130, 14}, Start::VisibleDisabled},
    {ViewForm::IDC_MINIMIZE, {810, 3, 13, 10}, Start::Visible},
    {ViewForm::IDC_CLOSE, {830, 3, 13, 10}, Start::Visible},
    {ViewForm::IDC_PRESET_NAME, {46, 2, 50, 11}, Start::HiddenDisabled},
    {ViewForm::IDC_PROCESSOR_AMP, {261, 19, 55, 12}, Start::Visible},
    {ViewForm::IDC_PAGE_INPUT, {369, 0, 80, 14}, Start::Visible},
    {ViewForm::IDC_PAGE_VOLUME, {449, 0, 80, 14}, Start::Visible},
    {ViewForm::IDC_MODE_FIRST, {750, 56, 8, 8}, Start::Hidden},
    {ViewForm::IDC_PRESET_NAME_EDIT, {765, 19, 6, 12}, Start::Hidden},
    {ViewForm::IDC_PRESET_MENU, {107, 3, 38, 12}, Start::Visible},
    {ViewForm::IDC_SYSTEM, {663, 71, 38, 12}, Start::Hidden},
    {ViewForm::IDC_REPORT, {590, 72, 48, 17}, Start::Hidden},
    {ViewForm::IDC_TOOLS_MENU, {151, 3, 38, 12}, Start::Visible},
    {ViewForm::IDC_CONNECT, {796, 20, 38, 12}, Start::Visible},
    {ViewForm::IDC_PROGRESS, {761, 20, 9, 13}, Start::Hidden},
    {ViewForm::IDC_TAB_PAGES, {0, 37, 852, 255}, Start::Visible},
    {ViewForm::IDC_SOURCE, {403, 21, 53, 12}, Start::Visible},
};

// The place of control id; a mode slot's is the first slot's.
const Place& PlaceOf(int id);

// A control of the form made at its place, as the template starts it.
template <class Control>
Control* PlaceOnForm(QWidget* view, const QFont& templateFont, int id)
{
    const Place& place = PlaceOf(id);
    auto* control = new Control(view);
    control->setGeometry(DluToPixels(place.rect, templateFont));
    SetCtrlId(control, id);
    control->setVisible(place.start == Start::Visible || place.start == Start::VisibleDisabled);
    control->setEnabled(place.start == Start::Visible || place.start == Start::Hidden);
    return control;
}

// A control of the form by its id: a direct child of the view, since the
// pages' controls may carry the same ids. Null when there is none.
template <class Control>
Control* FormControl(const QWidget& view, int id)
{
    return view.findChild<Control*>(QStringLiteral("ctrl%1").arg(id), Qt::FindDirectChildrenOnly);
}

// --- How the form's own controls start ---
constexpr COLORREF kProgressBack = RGB(128, 128, 128);
constexpr COLORREF kPresetNameText = RGB(0x0E, 0x0E, 0x8B);
constexpr int kPresetNameIndent = 50;
constexpr unsigned kAlignLeft = 0;   // DT_LEFT
constexpr COLORREF kPageBack = RGB(0xE3, 0xE4, 0xEE);
constexpr int kTabDrawWhole = 2;     // the tab control paints all of itself
constexpr uint32_t kTabLookAll = 0x1F;
constexpr QSize kTabItemSize{-1, -20};
constexpr int kPresetNameOff = 718;   // the preset-name button's disabled pictures
constexpr int kPresetNameOn = 716;
constexpr int kSourceNormal = 701;    // the input-source drop-down's
constexpr int kSourceHover = 702;
// The backgrounds by language, and while the data are locked.
constexpr int kBackCn = 285;
constexpr int kBackEn = 284;
constexpr int kBackLockedCn = 1208;
constexpr int kBackLockedEn = 1209;

// --- Skins ---
// Six pictures of a bitmap button: normal, hover, pressed, checked normal,
// checked hover, checked pressed.
using Look = std::array<int, 6>;
struct Looks {
    Look english;
    Look chinese;
    const Look& Current() const { return g_bChinese ? chinese : english; }
};
inline constexpr Looks kMixerLooks{{1013, 1014, 1015, 1015, 1017, 1013}, {1011, 1010, 1012, 1012, 1016, 1011}};
inline constexpr Looks kResetMapLooks{{4407, 4406, 4406, 0, 0, 0}, {4403, 4402, 4402, 0, 0, 0}};
inline constexpr Looks kProcessorAmpLooks{{4300, 4301, 4302, 4302, 4302, 4302}, {4310, 4311, 4311, 4312, 4312, 4312}};
inline constexpr Looks kPageInputLooks{{4303, 4304, 4305, 4305, 4305, 4305}, {4313, 4314, 4315, 4315, 4315, 4315}};
inline constexpr Looks kPageVolumeLooks{{4306, 4307, 4308, 4308, 4308, 4308}, {4316, 4317, 4318, 4318, 4318, 4318}};
inline constexpr Looks kLockLooks{{1129, 1130, 1130, 1131, 1210, 1210}, {1125, 1126, 1126, 1127, 1128, 1128}};
inline constexpr Looks kLinkLRLooks{{1142, 1143, 1144, 1144, 1145, 1142}, {1138, 1139, 1140, 1140, 1141, 1138}};
inline constexpr Look kMinimizeLook{4946, 4947, 4947, 0, 0, 0};
inline constexpr Look kCloseLook{4948, 4949, 4949, 0, 0, 0};

void SetLook(CBitButton* button, const Look& look);

// The menu buttons 8801 + i: the normal picture, then one for every other
// state; [Chinese][i].
struct MenuButtonLook {
    int normal;
    int other;
};
inline constexpr MenuButtonLook kMenuButtonLooks[2][2] = {{{8720, 8730}, {8721, 8731}}, {{8701, 8710}, {8702, 8711}}};

// The connect button's on-state pictures by language and link state; the
// off-state pictures stay 0. [Chinese][connected]
struct LinkLook {
    int normal;
    int hover;
    int pressed;
};
inline constexpr LinkLook kLinkLooks[2][2] = {
    {{8753, 8742, 8742}, {8743, 8752, 8752}},
    {{8751, 8740, 8740}, {8741, 8750, 8750}},
};

// The input-source list in its item order.
inline constexpr TwoLanguageText kSourceTexts[] = {
    {"高电平", "Hi.level"}, {"低电平", "AUX"}, {"数字", "SPDIF"}, {"蓝牙", "Phone"}};

// The output strips' pictures.
constexpr int kStripBackCn = 1151;
constexpr int kStripBackEn = 1152;
constexpr int kStripSelectFirst = 818;   // strip i: 818 + 3i normal, 817 + 3i pressed, 819 + 3i checked
// The faders' key colour: opaque black (alpha 255, colour 0), which a slider
// reads as its key pixel's colour. The faders are drawn opaque, so no mask
// is made with it.
constexpr COLORREF kSliderKeyColour = 0xFF000000;
constexpr SliderSkin kStripSliderChannel{281, 281, false, kSliderKeyColour};
constexpr SliderSkin kStripSliderThumb{358, 280, false, kSliderKeyColour};
// The master strip's.
constexpr int kMasterBackCn = 739;
constexpr int kMasterBackEn = 1153;
constexpr SliderSkin kMasterSliderChannel{357, 357, false, kSliderKeyColour};
constexpr SliderSkin kMasterSliderThumb{358, 282, false, kSliderKeyColour};
constexpr int kUnitNormal = 1148;
constexpr int kUnitHover = 1147;
// The delay units in list order, the same texts in both languages.
inline constexpr const char* kUnitTexts[] = {"毫秒", "厘米", "英寸"};

// --- Menus: their items by position; id 0 is a separator ---
struct MenuItem {
    int id;
    TwoLanguageText text;
};
inline constexpr MenuItem kPresetsMenu[] = {
    {ViewForm::ID_LOAD_MACHINE_PRESET, {"加载 机器预置场景(&E)", "Load Machine Preset(&E)"}},
    {ViewForm::ID_SAVE_MACHINE_PRESET, {"另存为 机器预置场景(&I)", "Save As Machine Preset(&I)"}},
    {ViewForm::ID_DELETE_MACHINE_PRESET, {"删除 机器预置场景(&D)", "Delete Machine Preset(&D)"}},
    {0, {"", ""}},
    {ViewForm::ID_LOAD_PRESET_FILE, {"加载 电脑上场景文件(&O)", "Load PC Presets File(&O)"}},
    {ViewForm::ID_SAVE_PRESET_FILE, {"另存为 电脑上场景文件(&S)", "Save As PC Presets File(&S)"}},
    {0, {"", ""}},
    {ViewForm::ID_LOAD_ALL_PRESETS, {"加载 整机场景", "Load All Presets"}},
    {ViewForm::ID_SAVE_ALL_PRESETS, {"保存 整机场景", "Save All Presets"}},
};
// Item 729 names the other language (MenuItemText).
inline constexpr MenuItem kToolsMenu[] = {
    {ViewForm::ID_LANGUAGE, {"English", "Chinese"}},
    {ViewForm::ID_ADVANCED, {"高级", "Advanced"}},
    {ViewForm::ID_FIRMWARE_UPDATE, {"固件更新", "Firmware Update"}},
    {ViewForm::ID_HELP, {"帮助(&F)", "Help(&F)"}},
    {ViewForm::ID_ABOUT, {"关于(&A)...", "About(&A)"}},
    {ViewForm::ID_FACTORY_RESET, {"恢复出厂设置", "Restore factory settings"}},
};

// Menu 114: the link types, named alike in both languages.
inline constexpr MenuItem kLinkMenu[] = {
    {ViewForm::ID_LINK_USB, {"USB", "USB"}},
    {ViewForm::ID_LINK_NETWORK, {"WIFI", "WIFI"}},
};

// The view's three popups, children of the view.
struct FormMenus {
    QMenu* presets;   // 112
    QMenu* tools;     // 113
    QMenu* link;      // 114
};
FormMenus MakeMenus(QWidget* view);

// An item's text in the current language.
QString MenuItemText(const MenuItem& item);
void FillMenu(QMenu* menu, std::span<const MenuItem> items);
// The items' texts in the current language, by command id.
void RetextMenu(QMenu* menu, std::span<const MenuItem> items);

// What the preset-name button shows for the current data's name: the
// default name in the language shown.
QString PresetNameCaption(const std::string& name);

} // namespace viewform
