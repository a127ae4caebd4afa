// Every bitmap and PNG id the program loads, with the size its control takes
// and the caption the picture carries. Pages add their rows here, in id order.
#include "Skins.h"

#include <algorithm>
#include <array>

namespace {

using K = SkinKind;
using S = SkinState;
using M = SkinMarkKind;

// The main catalogue, one row per resource id. Each row gives the id, the pixel width and height,
// a kind, a state, two caption pointers, and on ChannelTag and Groove rows a trailing colour. A
// null caption marks a picture whose control draws its own text, or one with no text at all. Class
// template argument deduction takes the element type and count from the initialisers, so adding a
// row needs no size edit. Rows must stay in strictly ascending id order. FindSkin's binary search
// depends on that order, and the static_asserts below stop the build if a row is out of place or
// repeats an id.
constexpr std::array kSkins = {
    // The About box's picture.
    SkinEntry{275, 128, 133, K::Panel, S::Normal, "RVT 48250 C", "RVT 48250 C"},
    SkinEntry{280, 20, 10, K::Button, S::Hover, nullptr, nullptr},
    SkinEntry{281, 37, 106, K::Channel, S::Normal, nullptr, nullptr},
    SkinEntry{282, 20, 10, K::Button, S::Pressed, nullptr, nullptr},
    SkinEntry{283, 37, 106, K::Channel, S::Highlight, nullptr, nullptr},

    // Backgrounds of the main view and its pages and strips. Pictures of one
    // language carry that language's title in both fields; a locked look
    // has its own frame.
    SkinEntry{284, 1280, 730, K::Panel, S::Normal, "DSP Tuning", "DSP Tuning"},
    SkinEntry{285, 1280, 730, K::Panel, S::Normal, "DSP 调音", "DSP 调音"},
    SkinEntry{286, 1280, 665, K::Panel, S::Normal, "Output", "Output"},
    SkinEntry{287, 1280, 665, K::Panel, S::Normal, "输出", "输出"},
    // The master level's scale: its caption is the word at its bottom, one
    // picture loaded once, so the same in both languages.
    SkinEntry{357, 80, 116, K::LevelScale, S::Normal, "OFF", "OFF"},
    SkinEntry{358, 20, 10, K::Button, S::Normal, nullptr, nullptr},

    // The output page's equaliser reset (English; the Chinese pair is 7003, 7004).
    SkinEntry{359, 47, 16, K::Button, S::Normal, "RESET", "RESET"},
    SkinEntry{360, 47, 16, K::Button, S::Hover, "RESET", "RESET"},

    // The input page's English background.
    SkinEntry{383, 1248, 652, K::Panel, S::Normal, "Input", "Input"},

    SkinEntry{387, 30, 12, K::Button, S::Normal, nullptr, nullptr},
    SkinEntry{388, 70, 112, K::Channel, S::Normal, nullptr, nullptr},

    // The input page's Chinese background.
    SkinEntry{389, 1248, 652, K::Panel, S::Normal, "输入", "输入"},

    // The input page's source picture by input kind, English then Chinese.
    SkinEntry{452, 47, 16, K::Button, S::Disabled, "S/PDIF", "S/PDIF"},
    SkinEntry{453, 47, 16, K::Button, S::Disabled, "Hi.Level", "Hi.Level"},
    SkinEntry{454, 47, 16, K::Button, S::Disabled, "Phone", "Phone"},
    SkinEntry{455, 47, 16, K::Button, S::Disabled, "AUX1", "AUX1"},
    SkinEntry{456, 47, 16, K::Button, S::Disabled, "AUX2", "AUX2"},
    SkinEntry{457, 47, 16, K::Button, S::Disabled, "AUX3", "AUX3"},
    SkinEntry{459, 47, 16, K::Button, S::Disabled, "数字", "数字"},
    SkinEntry{460, 47, 16, K::Button, S::Disabled, "高电平", "高电平"},
    SkinEntry{461, 47, 16, K::Button, S::Disabled, "蓝牙", "蓝牙"},
    SkinEntry{462, 47, 16, K::Button, S::Disabled, "低电平1", "低电平1"},
    SkinEntry{463, 47, 16, K::Button, S::Disabled, "低电平2", "低电平2"},
    SkinEntry{464, 47, 16, K::Button, S::Disabled, "低电平3", "低电平3"},

    SkinEntry{523, 1248, 652, K::DarkPanel, S::Normal, nullptr, nullptr},
    SkinEntry{526, 37, 16, K::Button, S::Normal, "ON", "开"},
    SkinEntry{527, 37, 16, K::Button, S::Hover, "ON", "开"},
    SkinEntry{528, 37, 16, K::Button, S::Checked, "MUTE", "静音"},
    SkinEntry{529, 37, 16, K::Button, S::Normal, "MUTE", "静音"},
    SkinEntry{530, 37, 16, K::Button, S::Hover, "MUTE", "静音"},
    SkinEntry{531, 37, 16, K::Button, S::Pressed, "MUTE", "静音"},
    SkinEntry{538, 40, 12, K::Button, S::Normal, nullptr, nullptr},
    SkinEntry{539, 76, 143, K::Channel, S::Normal, nullptr, nullptr},

    // The car picture's subwoofer buttons: normal, hover, pressed. Each
    // stands for one position, which its caption names: the subwoofer, the
    // left one, the right one.
    SkinEntry{582, 20, 20, K::RoundPng, S::Normal, "SUB", "SUB"},
    SkinEntry{583, 20, 20, K::RoundPng, S::Hover, "SUB", "SUB"},
    SkinEntry{584, 20, 20, K::RoundPng, S::Pressed, "SUB", "SUB"},
    SkinEntry{585, 20, 20, K::RoundPng, S::Normal, "LSW", "LSW"},
    SkinEntry{586, 20, 20, K::RoundPng, S::Hover, "LSW", "LSW"},
    SkinEntry{587, 20, 20, K::RoundPng, S::Pressed, "LSW", "LSW"},
    SkinEntry{588, 20, 20, K::RoundPng, S::Normal, "RSW", "RSW"},
    SkinEntry{589, 20, 20, K::RoundPng, S::Hover, "RSW", "RSW"},
    SkinEntry{590, 20, 20, K::RoundPng, S::Pressed, "RSW", "RSW"},
    SkinEntry{594, 75, 16, K::DarkButton, S::Normal, nullptr, nullptr},
    SkinEntry{595, 75, 16, K::DarkButton, S::Hover, nullptr, nullptr},
    SkinEntry{596, 75, 16, K::DarkButton, S::Pressed, nullptr, nullptr},

    // The output page's band gain bars: channel (active 610) and thumbs (612
    // outside the pass band in graphic mode, 613 active).
    SkinEntry{610, 26, 96, K::Channel, S::Highlight, nullptr, nullptr},
    SkinEntry{611, 22, 10, K::Button, S::Normal, nullptr, nullptr},
    SkinEntry{612, 22, 10, K::Button, S::Disabled, nullptr, nullptr},
    SkinEntry{613, 22, 10, K::Button, S::Hover, nullptr, nullptr},
    SkinEntry{615, 26, 96, K::Channel, S::Normal, nullptr, nullptr},

    // The input page's gain bars: graphic channels (first, middle, last band),
    // parametric channels, and the thumbs.
    SkinEntry{620, 50, 121, K::Channel, S::Normal, nullptr, nullptr},
    SkinEntry{621, 33, 121, K::Channel, S::Normal, nullptr, nullptr},
    SkinEntry{622, 33, 121, K::Channel, S::Normal, nullptr, nullptr},
    SkinEntry{623, 50, 83, K::Channel, S::Normal, nullptr, nullptr},
    SkinEntry{624, 33, 83, K::Channel, S::Normal, nullptr, nullptr},
    SkinEntry{625, 33, 83, K::Channel, S::Normal, nullptr, nullptr},
    SkinEntry{626, 22, 10, K::Button, S::Normal, nullptr, nullptr},
    SkinEntry{627, 22, 10, K::Button, S::Hover, nullptr, nullptr},
    SkinEntry{628, 22, 10, K::Button, S::Disabled, nullptr, nullptr},

    SkinEntry{641, 75, 16, K::DarkButton, S::Disabled, nullptr, nullptr},

    // The input page's input-mode buttons in English: three AUX pairs, four and
    // two, six.
    SkinEntry{679, 47, 16, K::Button, S::Normal, "2+2+2", "2+2+2"},
    SkinEntry{680, 47, 16, K::Button, S::Hover, "2+2+2", "2+2+2"},
    SkinEntry{681, 47, 16, K::Button, S::Pressed, "2+2+2", "2+2+2"},
    SkinEntry{682, 47, 16, K::Button, S::Normal, "4+2", "4+2"},
    SkinEntry{683, 47, 16, K::Button, S::Hover, "4+2", "4+2"},
    SkinEntry{684, 47, 16, K::Button, S::Pressed, "4+2", "4+2"},
    SkinEntry{685, 47, 16, K::Button, S::Normal, "6", "6"},
    SkinEntry{686, 47, 16, K::Button, S::Hover, "6", "6"},
    SkinEntry{687, 47, 16, K::Button, S::Pressed, "6", "6"},

    // The view's input-source drop-down.
    SkinEntry{701, 79, 16, K::DropList, S::Normal, nullptr, nullptr},
    SkinEntry{702, 79, 16, K::DropList, S::Hover, nullptr, nullptr},

    // The advanced settings' auxiliary-display switch.
    SkinEntry{704, 75, 12, K::Button, S::Normal, "Show EQ", "Show EQ"},
    SkinEntry{705, 75, 12, K::Button, S::Checked, "Show EQ", "Show EQ"},
    SkinEntry{706, 75, 12, K::Button, S::Normal, "显示EQ", "显示EQ"},
    SkinEntry{707, 75, 12, K::Button, S::Checked, "显示EQ", "显示EQ"},
    SkinEntry{710, 29, 12, K::Button, S::Checked, "L/R", "L/R"},

    // The preset-name button, shown disabled; the button draws the name.
    SkinEntry{716, 75, 15, K::Button, S::DisabledChecked, nullptr, nullptr},
    SkinEntry{718, 75, 15, K::Button, S::Disabled, nullptr, nullptr},

    // The input page's route button before its language is applied.
    SkinEntry{722, 47, 16, K::Button, S::Normal, "Route", "路由"},
    SkinEntry{723, 47, 16, K::Button, S::Hover, "Route", "路由"},

    // Master strip backgrounds.
    SkinEntry{739, 94, 203, K::DarkPanel, S::Normal, "总音量", "总音量"},

    // The output page's equaliser mode: English PEQ/GEQ, then Chinese.
    SkinEntry{740, 47, 16, K::Button, S::Normal, "PEQ", "PEQ"},
    SkinEntry{741, 47, 16, K::Button, S::Hover, "PEQ", "PEQ"},
    SkinEntry{742, 47, 16, K::Button, S::Checked, "GEQ", "GEQ"},
    SkinEntry{743, 47, 16, K::Button, S::CheckedHover, "GEQ", "GEQ"},
    SkinEntry{744, 47, 16, K::Button, S::Normal, "参量", "参量"},
    SkinEntry{745, 47, 16, K::Button, S::CheckedHover, "图示", "图示"},
    SkinEntry{746, 47, 16, K::Button, S::Checked, "图示", "图示"},
    SkinEntry{747, 47, 16, K::Button, S::Hover, "参量", "参量"},

    // The input page's equaliser mode while disabled, English then Chinese.
    SkinEntry{749, 47, 16, K::Button, S::Disabled, "PEQ", "PEQ"},
    SkinEntry{751, 47, 16, K::Button, S::DisabledChecked, "GEQ", "GEQ"},
    SkinEntry{753, 47, 16, K::Button, S::Disabled, "参量", "参量"},
    SkinEntry{755, 47, 16, K::Button, S::DisabledChecked, "图示", "图示"},

    // The advanced settings' backgrounds, the size of their template (592 x
    // 207 dialog units of Arial 8), which the dialog takes, dark under the
    // white values of its fields; and Quit.
    SkinEntry{788, 888, 310, K::DarkPanel, S::Normal, "Advanced Setting", "Advanced Setting"},
    SkinEntry{789, 888, 310, K::DarkPanel, S::Normal, "高级", "高级"},
    SkinEntry{790, 58, 16, K::Button, S::Normal, "Quit", "Quit"},
    SkinEntry{791, 58, 16, K::Button, S::Pressed, "Quit", "Quit"},
    SkinEntry{792, 58, 16, K::Button, S::Hover, "Quit", "Quit"},
    SkinEntry{793, 58, 16, K::Button, S::Normal, "退出", "退出"},
    SkinEntry{794, 58, 16, K::Button, S::Pressed, "退出", "退出"},
    SkinEntry{795, 58, 16, K::Button, S::Hover, "退出", "退出"},

    // The input page's gain-row caption, Chinese and English.
    SkinEntry{796, 47, 16, K::Button, S::DisabledChecked, "增益", "增益"},
    SkinEntry{797, 47, 16, K::Button, S::Disabled, "GAIN", "GAIN"},

    // Delay step buttons: none, the left, the middle and the right zone lit;
    // the level page's, then the output page's.
    SkinEntry{800, 64, 17, K::StepField, S::Normal, nullptr, nullptr},
    SkinEntry{801, 64, 17, K::StepField, S::Hover, nullptr, nullptr},
    SkinEntry{802, 64, 17, K::StepField, S::Pressed, nullptr, nullptr},
    SkinEntry{803, 64, 17, K::StepField, S::Checked, nullptr, nullptr},
    SkinEntry{804, 80, 17, K::StepField, S::Normal, nullptr, nullptr},
    SkinEntry{805, 80, 17, K::StepField, S::Hover, nullptr, nullptr},
    SkinEntry{806, 80, 17, K::StepField, S::Pressed, nullptr, nullptr},
    SkinEntry{807, 80, 17, K::StepField, S::Checked, nullptr, nullptr},
    SkinEntry{817, 67, 16, K::Button, S::Hover, "CH1", "通道1"},
    SkinEntry{818, 67, 16, K::Button, S::Normal, "CH1", "通道1"},
    SkinEntry{819, 67, 16, K::Button, S::Checked, "CH1", "通道1"},
    SkinEntry{820, 67, 16, K::Button, S::Hover, "CH2", "通道2"},
    SkinEntry{821, 67, 16, K::Button, S::Normal, "CH2", "通道2"},
    SkinEntry{822, 67, 16, K::Button, S::Checked, "CH2", "通道2"},
    SkinEntry{823, 67, 16, K::Button, S::Hover, "CH3", "通道3"},
    SkinEntry{824, 67, 16, K::Button, S::Normal, "CH3", "通道3"},
    SkinEntry{825, 67, 16, K::Button, S::Checked, "CH3", "通道3"},
    SkinEntry{826, 67, 16, K::Button, S::Hover, "CH4", "通道4"},
    SkinEntry{827, 67, 16, K::Button, S::Normal, "CH4", "通道4"},
    SkinEntry{828, 67, 16, K::Button, S::Checked, "CH4", "通道4"},
    SkinEntry{829, 67, 16, K::Button, S::Hover, "CH5", "通道5"},
    SkinEntry{830, 67, 16, K::Button, S::Normal, "CH5", "通道5"},
    SkinEntry{831, 67, 16, K::Button, S::Checked, "CH5", "通道5"},
    SkinEntry{832, 67, 16, K::Button, S::Hover, "CH6", "通道6"},
    SkinEntry{833, 67, 16, K::Button, S::Normal, "CH6", "通道6"},
    SkinEntry{834, 67, 16, K::Button, S::Checked, "CH6", "通道6"},
    SkinEntry{835, 67, 16, K::Button, S::Hover, "CH7", "通道7"},
    SkinEntry{836, 67, 16, K::Button, S::Normal, "CH7", "通道7"},
    SkinEntry{837, 67, 16, K::Button, S::Checked, "CH7", "通道7"},
    SkinEntry{838, 67, 16, K::Button, S::Hover, "CH8", "通道8"},
    SkinEntry{839, 67, 16, K::Button, S::Normal, "CH8", "通道8"},
    SkinEntry{840, 67, 16, K::Button, S::Checked, "CH8", "通道8"},
    SkinEntry{841, 67, 16, K::Button, S::Hover, "CH9", "通道9"},
    SkinEntry{842, 67, 16, K::Button, S::Normal, "CH9", "通道9"},
    SkinEntry{843, 67, 16, K::Button, S::Checked, "CH9", "通道9"},
    SkinEntry{844, 67, 16, K::Button, S::Hover, "CH10", "通道10"},
    SkinEntry{845, 67, 16, K::Button, S::Normal, "CH10", "通道10"},
    SkinEntry{846, 67, 16, K::Button, S::Checked, "CH10", "通道10"},
    SkinEntry{847, 67, 16, K::Button, S::Hover, "CH11", "通道11"},
    SkinEntry{848, 67, 16, K::Button, S::Normal, "CH11", "通道11"},
    SkinEntry{849, 67, 16, K::Button, S::Checked, "CH11", "通道11"},
    SkinEntry{850, 67, 16, K::Button, S::Hover, "CH12", "通道12"},
    SkinEntry{851, 67, 16, K::Button, S::Normal, "CH12", "通道12"},
    SkinEntry{852, 67, 16, K::Button, S::Checked, "CH12", "通道12"},

    // The delay-unit panel's Chinese background.
    SkinEntry{873, 93, 111, K::DarkPanel, S::Normal, "延时单位", "延时单位"},

    // The control panel and its password box.
    SkinEntry{875, 374, 591, K::Panel, S::Normal, "控制面板", "控制面板"},
    SkinEntry{876, 374, 591, K::Panel, S::Normal, "Control Panel", "Control Panel"},
    SkinEntry{877, 374, 591, K::Panel, S::Normal, "RVT 48250 C", "RVT 48250 C"},
    SkinEntry{878, 74, 28, K::Button, S::Normal, "English", "English"},
    SkinEntry{879, 74, 28, K::Button, S::Hover, "English", "English"},
    SkinEntry{880, 74, 28, K::Button, S::Pressed, "English", "English"},
    SkinEntry{881, 74, 28, K::Button, S::Checked, "中文", "中文"},
    SkinEntry{882, 74, 28, K::Button, S::CheckedHover, "中文", "中文"},
    SkinEntry{883, 74, 28, K::Button, S::CheckedPressed, "中文", "中文"},
    SkinEntry{884, 40, 28, K::Button, S::Normal, "连接", "连接"},
    SkinEntry{885, 40, 28, K::Button, S::Hover, "连接", "连接"},
    SkinEntry{886, 40, 28, K::Button, S::Checked, "断开", "断开"},
    SkinEntry{887, 40, 28, K::Button, S::CheckedHover, "断开", "断开"},
    SkinEntry{888, 74, 28, K::Button, S::Normal, "返回", "返回"},
    SkinEntry{889, 74, 28, K::Button, S::Hover, "返回", "返回"},
    SkinEntry{890, 40, 28, K::Button, S::Normal, "Connect", "Connect"},
    SkinEntry{891, 40, 28, K::Button, S::Hover, "Connect", "Connect"},
    SkinEntry{892, 40, 28, K::Button, S::Checked, "Disconnect", "Disconnect"},
    SkinEntry{893, 40, 28, K::Button, S::CheckedHover, "Disconnect", "Disconnect"},
    SkinEntry{894, 74, 28, K::Button, S::Normal, "Back", "Back"},
    SkinEntry{895, 74, 28, K::Button, S::Hover, "Back", "Back"},
    SkinEntry{896, 74, 28, K::Button, S::Normal, "场景1", "场景1"},
    SkinEntry{897, 74, 28, K::Button, S::Normal, "场景2", "场景2"},
    SkinEntry{898, 74, 28, K::Button, S::Normal, "场景3", "场景3"},
    SkinEntry{899, 74, 28, K::Button, S::Normal, "场景4", "场景4"},
    SkinEntry{900, 74, 28, K::Button, S::Normal, "5", "5"},
    SkinEntry{901, 74, 28, K::Button, S::Normal, "6", "6"},
    SkinEntry{906, 74, 28, K::Button, S::Checked, "场景1", "场景1"},
    SkinEntry{907, 74, 28, K::Button, S::Checked, "场景2", "场景2"},
    SkinEntry{908, 74, 28, K::Button, S::Checked, "场景3", "场景3"},
    SkinEntry{909, 74, 28, K::Button, S::Checked, "场景4", "场景4"},
    SkinEntry{910, 74, 28, K::Button, S::Checked, "5", "5"},
    SkinEntry{911, 74, 28, K::Button, S::Checked, "6", "6"},
    SkinEntry{916, 74, 28, K::Button, S::Normal, "Preset 1", "Preset 1"},
    SkinEntry{917, 74, 28, K::Button, S::Normal, "Preset 2", "Preset 2"},
    SkinEntry{918, 74, 28, K::Button, S::Normal, "Preset 3", "Preset 3"},
    SkinEntry{919, 74, 28, K::Button, S::Normal, "Preset 4", "Preset 4"},
    SkinEntry{920, 74, 28, K::Button, S::Checked, "Preset 1", "Preset 1"},
    SkinEntry{921, 74, 28, K::Button, S::Checked, "Preset 2", "Preset 2"},
    SkinEntry{922, 74, 28, K::Button, S::Checked, "Preset 3", "Preset 3"},
    SkinEntry{923, 74, 28, K::Button, S::Checked, "Preset 4", "Preset 4"},
    SkinEntry{924, 74, 28, K::Button, S::Normal, "密码", "密码"},
    SkinEntry{925, 74, 28, K::Button, S::Hover, "密码", "密码"},
    SkinEntry{926, 74, 28, K::Button, S::Pressed, "密码", "密码"},
    SkinEntry{927, 74, 28, K::Button, S::Normal, "Password", "Password"},
    SkinEntry{928, 74, 28, K::Button, S::Hover, "Password", "Password"},
    SkinEntry{929, 74, 28, K::Button, S::Pressed, "Password", "Password"},
    SkinEntry{930, 74, 28, K::Button, S::Normal, "场景", "场景"},
    SkinEntry{931, 74, 28, K::Button, S::Hover, "场景", "场景"},
    SkinEntry{932, 74, 28, K::Button, S::Normal, "Presets", "Presets"},
    SkinEntry{933, 74, 28, K::Button, S::Hover, "Presets", "Presets"},
    SkinEntry{934, 16, 19, K::Button, S::Normal, "_", "_"},
    SkinEntry{935, 16, 19, K::Button, S::Hover, "_", "_"},
    SkinEntry{936, 22, 21, K::Button, S::Normal, "X", "X"},
    SkinEntry{937, 22, 21, K::Button, S::Hover, "X", "X"},
    SkinEntry{939, 374, 363, K::Panel, S::Normal, "RVT 48250 C", "RVT 48250 C"},
    SkinEntry{940, 154, 19, K::Button, S::Normal, "确定", "确定"},
    SkinEntry{941, 154, 19, K::Button, S::Hover, "确定", "确定"},
    SkinEntry{942, 154, 19, K::Button, S::Normal, "OK", "OK"},
    SkinEntry{943, 154, 19, K::Button, S::Hover, "OK", "OK"},
    SkinEntry{944, 16, 19, K::Button, S::Normal, "X", "X"},

    // The curve strip's background and its CH1..CH12 buttons (normal, hover, set).
    SkinEntry{968, 46, 222, K::DarkPanel, S::Normal, nullptr, nullptr},
    SkinEntry{969, 34, 16, K::ChannelTag, S::Normal, "CH1", "CH1", RGB(255, 150, 40)},
    SkinEntry{970, 34, 16, K::ChannelTag, S::Hover, "CH1", "CH1", RGB(255, 150, 40)},
    SkinEntry{971, 34, 16, K::ChannelTag, S::Checked, "CH1", "CH1", RGB(255, 150, 40)},
    SkinEntry{972, 34, 16, K::ChannelTag, S::Normal, "CH2", "CH2", RGB(255, 80, 80)},
    SkinEntry{973, 34, 16, K::ChannelTag, S::Hover, "CH2", "CH2", RGB(255, 80, 80)},
    SkinEntry{974, 34, 16, K::ChannelTag, S::Checked, "CH2", "CH2", RGB(255, 80, 80)},
    SkinEntry{975, 34, 16, K::ChannelTag, S::Normal, "CH3", "CH3", RGB(250, 90, 250)},
    SkinEntry{976, 34, 16, K::ChannelTag, S::Hover, "CH3", "CH3", RGB(250, 90, 250)},
    SkinEntry{977, 34, 16, K::ChannelTag, S::Checked, "CH3", "CH3", RGB(250, 90, 250)},
    SkinEntry{978, 34, 16, K::ChannelTag, S::Normal, "CH4", "CH4", RGB(90, 150, 255)},
    SkinEntry{979, 34, 16, K::ChannelTag, S::Hover, "CH4", "CH4", RGB(90, 150, 255)},
    SkinEntry{980, 34, 16, K::ChannelTag, S::Checked, "CH4", "CH4", RGB(90, 150, 255)},
    SkinEntry{981, 34, 16, K::ChannelTag, S::Normal, "CH5", "CH5", RGB(64, 224, 208)},
    SkinEntry{982, 34, 16, K::ChannelTag, S::Hover, "CH5", "CH5", RGB(64, 224, 208)},
    SkinEntry{983, 34, 16, K::ChannelTag, S::Checked, "CH5", "CH5", RGB(64, 224, 208)},
    SkinEntry{984, 34, 16, K::ChannelTag, S::Normal, "CH6", "CH6", RGB(80, 210, 80)},
    SkinEntry{985, 34, 16, K::ChannelTag, S::Hover, "CH6", "CH6", RGB(80, 210, 80)},
    SkinEntry{986, 34, 16, K::ChannelTag, S::Checked, "CH7", "CH7", RGB(170, 220, 50)},
    SkinEntry{987, 34, 16, K::ChannelTag, S::Checked, "CH6", "CH6", RGB(80, 210, 80)},
    SkinEntry{988, 34, 16, K::ChannelTag, S::Normal, "CH7", "CH7", RGB(170, 220, 50)},
    SkinEntry{989, 34, 16, K::ChannelTag, S::Hover, "CH7", "CH7", RGB(170, 220, 50)},
    SkinEntry{990, 34, 16, K::ChannelTag, S::Normal, "CH8", "CH8", RGB(245, 225, 60)},
    SkinEntry{991, 34, 16, K::ChannelTag, S::Hover, "CH8", "CH8", RGB(245, 225, 60)},
    SkinEntry{992, 34, 16, K::ChannelTag, S::Checked, "CH8", "CH8", RGB(245, 225, 60)},

    // The mixer page's background (one for both languages); its input names
    // stand on the dark column at its left.
    SkinEntry{993, 1280, 449, K::Panel, S::Normal, nullptr, nullptr},
    SkinEntry{995, 92, 440, K::MixColumn, S::Normal, nullptr, nullptr},
    SkinEntry{996, 39, 19, K::Button, S::Normal, "正相", "正相"},
    SkinEntry{997, 39, 19, K::Button, S::Hover, "正相", "正相"},
    SkinEntry{998, 39, 19, K::Button, S::Checked, "反相", "反相"},
    SkinEntry{999, 39, 19, K::Button, S::CheckedHover, "反相", "反相"},
    SkinEntry{1000, 39, 19, K::Button, S::Normal, "0°", "0°"},
    SkinEntry{1001, 39, 19, K::Button, S::Hover, "0°", "0°"},
    SkinEntry{1002, 39, 19, K::Button, S::Checked, "180°", "180°"},
    SkinEntry{1003, 39, 19, K::Button, S::CheckedHover, "180°", "180°"},

    // The delay-unit panel's English background.
    SkinEntry{1005, 93, 111, K::DarkPanel, S::Normal, "Delay Unit", "Delay Unit"},
    SkinEntry{1006, 38, 22, K::Button, S::Hover, "Mute", "静音"},
    SkinEntry{1007, 38, 22, K::Button, S::Normal, "Mute", "静音"},
    SkinEntry{1008, 38, 22, K::Button, S::Checked, "Mute", "静音"},
    SkinEntry{1009, 38, 22, K::Button, S::CheckedHover, "Mute", "静音"},

    // The mixer / equaliser toggle.
    SkinEntry{1010, 70, 24, K::Button, S::Hover, "混音", "混音"},
    SkinEntry{1011, 70, 24, K::Button, S::Normal, "混音", "混音"},
    SkinEntry{1012, 70, 24, K::Button, S::Checked, "混音", "混音"},
    SkinEntry{1013, 70, 24, K::Button, S::Normal, "Mixer", "Mixer"},
    SkinEntry{1014, 70, 24, K::Button, S::Hover, "Mixer", "Mixer"},
    SkinEntry{1015, 70, 24, K::Button, S::Checked, "Mixer", "Mixer"},
    SkinEntry{1016, 70, 24, K::Button, S::CheckedHover, "混音", "混音"},
    SkinEntry{1017, 70, 24, K::Button, S::CheckedHover, "Mixer", "Mixer"},
    SkinEntry{1018, 30, 16, K::Button, S::Normal, "联调", "联调"},
    SkinEntry{1019, 30, 16, K::Button, S::Normal, "Link", "Link"},
    SkinEntry{1020, 30, 16, K::Button, S::Checked, "组1", "组1"},
    SkinEntry{1021, 30, 16, K::Button, S::Checked, "组2", "组2"},
    SkinEntry{1022, 30, 16, K::Button, S::Checked, "组3", "组3"},
    SkinEntry{1023, 30, 16, K::Button, S::Checked, "组4", "组4"},
    SkinEntry{1024, 30, 16, K::Button, S::Checked, "组5", "组5"},
    SkinEntry{1025, 30, 16, K::Button, S::Checked, "组6", "组6"},
    SkinEntry{1026, 30, 16, K::Button, S::Checked, "组7", "组7"},
    SkinEntry{1027, 30, 16, K::Button, S::Checked, "组8", "组8"},
    SkinEntry{1028, 30, 16, K::Button, S::Checked, "G1", "G1"},
    SkinEntry{1029, 30, 16, K::Button, S::Checked, "G2", "G2"},
    SkinEntry{1030, 30, 16, K::Button, S::Checked, "G3", "G3"},
    SkinEntry{1031, 30, 16, K::Button, S::Checked, "G4", "G4"},
    SkinEntry{1032, 30, 16, K::Button, S::Checked, "G5", "G5"},
    SkinEntry{1033, 30, 16, K::Button, S::Checked, "G6", "G6"},
    SkinEntry{1034, 30, 16, K::Button, S::Checked, "G7", "G7"},
    SkinEntry{1035, 30, 16, K::Button, S::Checked, "G8", "G8"},
    SkinEntry{1095, 54, 16, K::Groove, S::Normal, nullptr, nullptr, RGB(81, 108, 89)},
    SkinEntry{1096, 54, 16, K::Groove, S::Normal, nullptr, nullptr, RGB(81, 103, 107)},
    SkinEntry{1097, 54, 16, K::Groove, S::Normal, nullptr, nullptr, RGB(111, 97, 84)},
    SkinEntry{1098, 54, 16, K::Groove, S::Normal, nullptr, nullptr, RGB(108, 82, 82)},
    SkinEntry{1099, 20, 12, K::Button, S::Normal, nullptr, nullptr},
    SkinEntry{1100, 20, 12, K::Button, S::Hover, nullptr, nullptr},
    SkinEntry{1101, 30, 16, K::Button, S::Checked, "组9", "组9"},
    SkinEntry{1102, 30, 16, K::Button, S::Checked, "组10", "组10"},
    SkinEntry{1103, 30, 16, K::Button, S::Checked, "组11", "组11"},
    SkinEntry{1104, 30, 16, K::Button, S::Checked, "组12", "组12"},
    SkinEntry{1105, 30, 16, K::Button, S::Checked, "G9", "G9"},
    SkinEntry{1106, 30, 16, K::Button, S::Checked, "G10", "G10"},
    SkinEntry{1107, 30, 16, K::Button, S::Checked, "G11", "G11"},
    SkinEntry{1108, 30, 16, K::Button, S::Checked, "G12", "G12"},

    // The data lock.
    SkinEntry{1125, 57, 16, K::Button, S::Normal, "锁定", "锁定"},
    SkinEntry{1126, 57, 16, K::Button, S::Hover, "锁定", "锁定"},
    SkinEntry{1127, 57, 16, K::Button, S::Checked, "锁定", "锁定"},
    SkinEntry{1128, 57, 16, K::Button, S::CheckedHover, "锁定", "锁定"},
    SkinEntry{1129, 57, 16, K::Button, S::Normal, "Lock", "Lock"},
    SkinEntry{1130, 57, 16, K::Button, S::Hover, "Lock", "Lock"},
    SkinEntry{1131, 57, 16, K::Button, S::Checked, "Lock", "Lock"},

    // The picture page.
    SkinEntry{1135, 1280, 466, K::Panel, S::Normal, "调音", "调音"},
    SkinEntry{1136, 1280, 466, K::Panel, S::Normal, "Tuning", "Tuning"},

    // The left/right link.
    SkinEntry{1138, 57, 16, K::Button, S::Normal, "左右联调", "左右联调"},
    SkinEntry{1139, 57, 16, K::Button, S::Hover, "左右联调", "左右联调"},
    SkinEntry{1140, 57, 16, K::Button, S::Checked, "左右联调", "左右联调"},
    SkinEntry{1141, 57, 16, K::Button, S::CheckedHover, "左右联调", "左右联调"},
    SkinEntry{1142, 57, 16, K::Button, S::Normal, "L/R Link", "L/R Link"},
    SkinEntry{1143, 57, 16, K::Button, S::Hover, "L/R Link", "L/R Link"},
    SkinEntry{1144, 57, 16, K::Button, S::Checked, "L/R Link", "L/R Link"},
    SkinEntry{1145, 57, 16, K::Button, S::CheckedHover, "L/R Link", "L/R Link"},

    // The delay-unit panel's hidden map lock (Chinese, normal and hover).
    SkinEntry{1146, 57, 16, K::Button, S::Normal, "锁定配置", "锁定配置"},
    SkinEntry{1147, 76, 20, K::DropList, S::Hover, nullptr, nullptr},
    SkinEntry{1148, 76, 20, K::DropList, S::Normal, nullptr, nullptr},
    SkinEntry{1150, 57, 16, K::Button, S::Hover, "锁定配置", "锁定配置"},

    // Output strip backgrounds (the select button covers where a title would
    // stand), then the master strip's English one.
    SkinEntry{1151, 91, 210, K::DarkPanel, S::Normal, nullptr, nullptr},
    SkinEntry{1152, 91, 210, K::DarkPanel, S::Normal, nullptr, nullptr},
    SkinEntry{1153, 94, 203, K::DarkPanel, S::Normal, "Master", "Master"},

    // The delay-unit panel's hidden map lock and map reset, then the curve
    // strip's CH9..CH12 buttons.
    SkinEntry{1156, 57, 16, K::Button, S::Pressed, "锁定配置", "锁定配置"},
    SkinEntry{1157, 57, 16, K::Button, S::Normal, "Lock Map", "Lock Map"},
    SkinEntry{1158, 57, 16, K::Button, S::Hover, "Lock Map", "Lock Map"},
    SkinEntry{1159, 57, 16, K::Button, S::Pressed, "Lock Map", "Lock Map"},
    SkinEntry{1160, 57, 16, K::Button, S::Checked, "锁定配置", "锁定配置"},
    SkinEntry{1161, 57, 16, K::Button, S::CheckedHover, "锁定配置", "锁定配置"},
    SkinEntry{1162, 57, 16, K::Button, S::Checked, "Lock Map", "Lock Map"},
    SkinEntry{1163, 57, 16, K::Button, S::CheckedHover, "Lock Map", "Lock Map"},
    SkinEntry{1166, 57, 16, K::Button, S::Normal, "复位配置", "复位配置"},
    SkinEntry{1167, 57, 16, K::Button, S::Hover, "复位配置", "复位配置"},
    SkinEntry{1168, 57, 16, K::Button, S::Pressed, "复位配置", "复位配置"},
    SkinEntry{1169, 57, 16, K::Button, S::Normal, "Reset Map", "Reset Map"},
    SkinEntry{1170, 57, 16, K::Button, S::Hover, "Reset Map", "Reset Map"},
    SkinEntry{1171, 57, 16, K::Button, S::Pressed, "Reset Map", "Reset Map"},
    SkinEntry{1172, 92, 440, K::MixColumn, S::Checked, nullptr, nullptr},
    SkinEntry{1173, 720, 360, K::DarkPanel, S::Normal, "相位设置", "相位设置"},
    SkinEntry{1174, 720, 360, K::DarkPanel, S::Normal, "Sets of Phase", "Sets of Phase"},
    SkinEntry{1175, 200, 150, K::Panel, S::Normal, nullptr, nullptr},
    SkinEntry{1176, 20, 20, K::RoundPng, S::Checked, "-", "-"},
    SkinEntry{1177, 20, 20, K::RoundPng, S::Normal, "+", "+"},
    SkinEntry{1182, 54, 16, K::Groove, S::Normal, nullptr, nullptr, RGB(76, 185, 207)},
    SkinEntry{1183, 54, 16, K::Groove, S::Normal, nullptr, nullptr, RGB(76, 213, 118)},
    SkinEntry{1184, 54, 16, K::Groove, S::Normal, nullptr, nullptr, RGB(227, 159, 94)},
    SkinEntry{1185, 54, 16, K::Groove, S::Normal, nullptr, nullptr, RGB(213, 83, 83)},
    SkinEntry{1190, 240, 88, K::Panel, S::Normal, "输入噪声门", "输入噪声门"},
    SkinEntry{1191, 240, 88, K::Panel, S::Normal, "Input noise gate", "Input noise gate"},
    SkinEntry{1192, 20, 12, K::DarkButton, S::Normal, nullptr, nullptr},
    SkinEntry{1193, 34, 16, K::ChannelTag, S::Normal, "CH9", "CH9", RGB(255, 190, 0)},
    SkinEntry{1194, 34, 16, K::ChannelTag, S::Hover, "CH9", "CH9", RGB(255, 190, 0)},
    SkinEntry{1195, 34, 16, K::ChannelTag, S::Checked, "CH9", "CH9", RGB(255, 190, 0)},
    SkinEntry{1196, 34, 16, K::ChannelTag, S::Normal, "CH10", "CH10", RGB(255, 120, 30)},
    SkinEntry{1197, 34, 16, K::ChannelTag, S::Hover, "CH10", "CH10", RGB(255, 120, 30)},
    SkinEntry{1198, 34, 16, K::ChannelTag, S::Checked, "CH10", "CH10", RGB(255, 120, 30)},
    SkinEntry{1199, 34, 16, K::ChannelTag, S::Normal, "CH11", "CH11", RGB(40, 190, 170)},
    SkinEntry{1200, 34, 16, K::ChannelTag, S::Hover, "CH11", "CH11", RGB(40, 190, 170)},
    SkinEntry{1201, 34, 16, K::ChannelTag, S::Checked, "CH11", "CH11", RGB(40, 190, 170)},
    SkinEntry{1202, 34, 16, K::ChannelTag, S::Normal, "CH12", "CH12", RGB(255, 140, 200)},
    SkinEntry{1203, 34, 16, K::ChannelTag, S::Hover, "CH12", "CH12", RGB(255, 140, 200)},
    SkinEntry{1204, 34, 16, K::ChannelTag, S::Checked, "CH12", "CH12", RGB(255, 140, 200)},
    SkinEntry{1205, 200, 150, K::Panel, S::Normal, "Phase", "相位"},
    SkinEntry{1206, 20, 20, K::RoundPng, S::Normal, nullptr, nullptr},

    // The view's background while the data are locked.
    SkinEntry{1208, 1280, 730, K::Panel, S::Disabled, "DSP 调音", "DSP 调音"},
    SkinEntry{1209, 1280, 730, K::Panel, S::Disabled, "DSP Tuning", "DSP Tuning"},
    SkinEntry{1210, 57, 16, K::Button, S::CheckedHover, "Lock", "Lock"},

    // The master strip while the data are locked.
    SkinEntry{1211, 94, 203, K::DarkPanel, S::Disabled, "总音量", "总音量"},
    SkinEntry{1212, 94, 203, K::DarkPanel, S::Disabled, "Master", "Master"},
    SkinEntry{1215, 46, 22, K::Button, S::Normal, "OFF", "关"},
    SkinEntry{1216, 46, 22, K::Button, S::Checked, "ON", "开"},

    // The input page's route button by route variant: Chinese, then English;
    // normal, then hover.
    SkinEntry{3100, 47, 16, K::Button, S::Normal, "数字", "数字"},
    SkinEntry{3101, 47, 16, K::Button, S::Normal, "高电平", "高电平"},
    SkinEntry{3102, 47, 16, K::Button, S::Normal, "蓝牙", "蓝牙"},
    SkinEntry{3103, 47, 16, K::Button, S::Normal, "AUX1", "AUX1"},
    SkinEntry{3104, 47, 16, K::Button, S::Normal, "AUX2", "AUX2"},
    SkinEntry{3105, 47, 16, K::Button, S::Normal, "AUX3", "AUX3"},
    SkinEntry{3106, 47, 16, K::Button, S::Normal, "关闭", "关闭"},
    SkinEntry{3110, 47, 16, K::Button, S::Hover, "数字", "数字"},
    SkinEntry{3111, 47, 16, K::Button, S::Hover, "高电平", "高电平"},
    SkinEntry{3112, 47, 16, K::Button, S::Hover, "蓝牙", "蓝牙"},
    SkinEntry{3113, 47, 16, K::Button, S::Hover, "AUX1", "AUX1"},
    SkinEntry{3114, 47, 16, K::Button, S::Hover, "AUX2", "AUX2"},
    SkinEntry{3115, 47, 16, K::Button, S::Hover, "AUX3", "AUX3"},
    SkinEntry{3116, 47, 16, K::Button, S::Hover, "关闭", "关闭"},
    SkinEntry{3120, 47, 16, K::Button, S::Normal, "SPDIF", "SPDIF"},
    SkinEntry{3121, 47, 16, K::Button, S::Normal, "Hi.Level", "Hi.Level"},
    SkinEntry{3122, 47, 16, K::Button, S::Normal, "Bluetooth", "Bluetooth"},
    SkinEntry{3123, 47, 16, K::Button, S::Normal, "AUX1", "AUX1"},
    SkinEntry{3124, 47, 16, K::Button, S::Normal, "AUX2", "AUX2"},
    SkinEntry{3125, 47, 16, K::Button, S::Normal, "AUX3", "AUX3"},
    SkinEntry{3126, 47, 16, K::Button, S::Normal, "OFF", "OFF"},
    SkinEntry{3130, 47, 16, K::Button, S::Hover, "SPDIF", "SPDIF"},
    SkinEntry{3131, 47, 16, K::Button, S::Hover, "Hi.Level", "Hi.Level"},
    SkinEntry{3132, 47, 16, K::Button, S::Hover, "Bluetooth", "Bluetooth"},
    SkinEntry{3133, 47, 16, K::Button, S::Hover, "AUX1", "AUX1"},
    SkinEntry{3134, 47, 16, K::Button, S::Hover, "AUX2", "AUX2"},
    SkinEntry{3135, 47, 16, K::Button, S::Hover, "AUX3", "AUX3"},
    SkinEntry{3136, 47, 16, K::Button, S::Hover, "OFF", "OFF"},

    // The input page's 1-way and 2-way buttons, Chinese then English.
    SkinEntry{3140, 47, 16, K::Button, S::Normal, "单路", "单路"},
    SkinEntry{3141, 47, 16, K::Button, S::Hover, "单路", "单路"},
    SkinEntry{3142, 47, 16, K::Button, S::Pressed, "单路", "单路"},
    SkinEntry{3143, 47, 16, K::Button, S::Normal, "双路", "双路"},
    SkinEntry{3144, 47, 16, K::Button, S::Hover, "双路", "双路"},
    SkinEntry{3145, 47, 16, K::Button, S::Pressed, "双路", "双路"},
    SkinEntry{3150, 47, 16, K::Button, S::Normal, "1-WAY", "1-WAY"},
    SkinEntry{3151, 47, 16, K::Button, S::Hover, "1-WAY", "1-WAY"},
    SkinEntry{3152, 47, 16, K::Button, S::Pressed, "1-WAY", "1-WAY"},
    SkinEntry{3153, 47, 16, K::Button, S::Normal, "2-WAY", "2-WAY"},
    SkinEntry{3154, 47, 16, K::Button, S::Hover, "2-WAY", "2-WAY"},
    SkinEntry{3155, 47, 16, K::Button, S::Pressed, "2-WAY", "2-WAY"},

    // The advanced settings' input-source button, by source: normal and hover, both languages.
    SkinEntry{3200, 100, 14, K::Button, S::Normal, "数字", "数字"},
    SkinEntry{3201, 100, 14, K::Button, S::Normal, "高电平", "高电平"},
    SkinEntry{3202, 100, 14, K::Button, S::Normal, "蓝牙", "蓝牙"},
    SkinEntry{3203, 100, 14, K::Button, S::Normal, "AUX1", "AUX1"},
    SkinEntry{3204, 100, 14, K::Button, S::Normal, "AUX2", "AUX2"},
    SkinEntry{3205, 100, 14, K::Button, S::Normal, "AUX3", "AUX3"},
    SkinEntry{3206, 100, 14, K::Button, S::Normal, "关闭", "关闭"},
    SkinEntry{3210, 100, 14, K::Button, S::Hover, "数字", "数字"},
    SkinEntry{3211, 100, 14, K::Button, S::Hover, "高电平", "高电平"},
    SkinEntry{3212, 100, 14, K::Button, S::Hover, "蓝牙", "蓝牙"},
    SkinEntry{3213, 100, 14, K::Button, S::Hover, "AUX1", "AUX1"},
    SkinEntry{3214, 100, 14, K::Button, S::Hover, "AUX2", "AUX2"},
    SkinEntry{3215, 100, 14, K::Button, S::Hover, "AUX3", "AUX3"},
    SkinEntry{3216, 100, 14, K::Button, S::Hover, "关闭", "关闭"},
    SkinEntry{3220, 100, 14, K::Button, S::Normal, "S/PDIF", "S/PDIF"},
    SkinEntry{3221, 100, 14, K::Button, S::Normal, "Hi.Level", "Hi.Level"},
    SkinEntry{3222, 100, 14, K::Button, S::Normal, "Phone", "Phone"},
    SkinEntry{3223, 100, 14, K::Button, S::Normal, "AUX 1", "AUX 1"},
    SkinEntry{3224, 100, 14, K::Button, S::Normal, "AUX 2", "AUX 2"},
    SkinEntry{3225, 100, 14, K::Button, S::Normal, "AUX 3", "AUX 3"},
    SkinEntry{3226, 100, 14, K::Button, S::Normal, "OFF", "OFF"},
    SkinEntry{3230, 100, 14, K::Button, S::Hover, "S/PDIF", "S/PDIF"},
    SkinEntry{3231, 100, 14, K::Button, S::Hover, "Hi.Level", "Hi.Level"},
    SkinEntry{3232, 100, 14, K::Button, S::Hover, "Phone", "Phone"},
    SkinEntry{3233, 100, 14, K::Button, S::Hover, "AUX 1", "AUX 1"},
    SkinEntry{3234, 100, 14, K::Button, S::Hover, "AUX 2", "AUX 2"},
    SkinEntry{3235, 100, 14, K::Button, S::Hover, "AUX 3", "AUX 3"},
    SkinEntry{3236, 100, 14, K::Button, S::Hover, "OFF", "OFF"},
    SkinEntry{4200, 58, 14, K::Button, S::Disabled, "NULL", "NULL"},
    SkinEntry{4201, 58, 14, K::Button, S::Disabled, "FL-Tweeter", "FL-Tweeter"},
    SkinEntry{4202, 58, 14, K::Button, S::Disabled, "FL-Midrange", "FL-Midrange"},
    SkinEntry{4203, 58, 14, K::Button, S::Disabled, "FL-Woofer", "FL-Woofer"},
    SkinEntry{4204, 58, 14, K::Button, S::Disabled, "FL-M & T", "FL-M & T"},
    SkinEntry{4205, 58, 14, K::Button, S::Disabled, "FL-M & WF", "FL-M & WF"},
    SkinEntry{4206, 58, 14, K::Button, S::Disabled, "FL-Full", "FL-Full"},
    SkinEntry{4207, 58, 14, K::Button, S::Disabled, "FR-Tweeter", "FR-Tweeter"},
    SkinEntry{4208, 58, 14, K::Button, S::Disabled, "FR-Midrange", "FR-Midrange"},
    SkinEntry{4209, 58, 14, K::Button, S::Disabled, "FR-Woofer", "FR-Woofer"},
    SkinEntry{4210, 58, 14, K::Button, S::Disabled, "FR-M & T", "FR-M & T"},
    SkinEntry{4211, 58, 14, K::Button, S::Disabled, "FR-M & WF", "FR-M & WF"},
    SkinEntry{4212, 58, 14, K::Button, S::Disabled, "FR-Full", "FR-Full"},
    SkinEntry{4213, 58, 14, K::Button, S::Disabled, "RL-Tweeter", "RL-Tweeter"},
    SkinEntry{4214, 58, 14, K::Button, S::Disabled, "RL-Woofer", "RL-Woofer"},
    SkinEntry{4215, 58, 14, K::Button, S::Disabled, "RL-Full", "RL-Full"},
    SkinEntry{4216, 58, 14, K::Button, S::Disabled, "RR-Tweeter", "RR-Tweeter"},
    SkinEntry{4217, 58, 14, K::Button, S::Disabled, "RR-Woofer", "RR-Woofer"},
    SkinEntry{4218, 58, 14, K::Button, S::Disabled, "RR-Full", "RR-Full"},
    SkinEntry{4219, 58, 14, K::Button, S::Disabled, "C-Tweeter", "C-Tweeter"},
    SkinEntry{4220, 58, 14, K::Button, S::Disabled, "C-Woofer", "C-Woofer"},
    SkinEntry{4221, 58, 14, K::Button, S::Disabled, "C-Full", "C-Full"},
    SkinEntry{4222, 58, 14, K::Button, S::Disabled, "L-Subwoofer", "L-Subwoofer"},
    SkinEntry{4223, 58, 14, K::Button, S::Disabled, "R-Subwoofer", "R-Subwoofer"},
    SkinEntry{4224, 58, 14, K::Button, S::Disabled, "Subwoofer", "Subwoofer"},
    SkinEntry{4230, 58, 14, K::Button, S::Disabled, "空", "空"},
    SkinEntry{4231, 58, 14, K::Button, S::Disabled, "前置左高频", "前置左高频"},
    SkinEntry{4232, 58, 14, K::Button, S::Disabled, "前置左中频", "前置左中频"},
    SkinEntry{4233, 58, 14, K::Button, S::Disabled, "前置左低频", "前置左低频"},
    SkinEntry{4234, 58, 14, K::Button, S::Disabled, "前置左中高频", "前置左中高频"},
    SkinEntry{4235, 58, 14, K::Button, S::Disabled, "前置左中低频", "前置左中低频"},
    SkinEntry{4236, 58, 14, K::Button, S::Disabled, "前置左全频", "前置左全频"},
    SkinEntry{4237, 58, 14, K::Button, S::Disabled, "前置右高频", "前置右高频"},
    SkinEntry{4238, 58, 14, K::Button, S::Disabled, "前置右中频", "前置右中频"},
    SkinEntry{4239, 58, 14, K::Button, S::Disabled, "前置右低频", "前置右低频"},
    SkinEntry{4240, 58, 14, K::Button, S::Disabled, "前置右中高频", "前置右中高频"},
    SkinEntry{4241, 58, 14, K::Button, S::Disabled, "前置右中低频", "前置右中低频"},
    SkinEntry{4242, 58, 14, K::Button, S::Disabled, "前置右全频", "前置右全频"},
    SkinEntry{4243, 58, 14, K::Button, S::Disabled, "后置左高频", "后置左高频"},
    SkinEntry{4244, 58, 14, K::Button, S::Disabled, "后置左低频", "后置左低频"},
    SkinEntry{4245, 58, 14, K::Button, S::Disabled, "后置左全频", "后置左全频"},
    SkinEntry{4246, 58, 14, K::Button, S::Disabled, "后置右高频", "后置右高频"},
    SkinEntry{4247, 58, 14, K::Button, S::Disabled, "后置右低频", "后置右低频"},
    SkinEntry{4248, 58, 14, K::Button, S::Disabled, "后置右全频", "后置右全频"},
    SkinEntry{4249, 58, 14, K::Button, S::Disabled, "中置高频", "中置高频"},
    SkinEntry{4250, 58, 14, K::Button, S::Disabled, "中置低频", "中置低频"},
    SkinEntry{4251, 58, 14, K::Button, S::Disabled, "中置全频", "中置全频"},
    SkinEntry{4252, 58, 14, K::Button, S::Disabled, "左超低频", "左超低频"},
    SkinEntry{4253, 58, 14, K::Button, S::Disabled, "右超低频", "右超低频"},
    SkinEntry{4254, 58, 14, K::Button, S::Disabled, "超低频", "超低频"},

    // Processor + amplifier and the two page buttons, English then Chinese.
    SkinEntry{4300, 82, 16, K::Button, S::Normal, "DSP+AMP", "DSP+AMP"},
    SkinEntry{4301, 82, 16, K::Button, S::Hover, "DSP+AMP", "DSP+AMP"},
    SkinEntry{4302, 82, 16, K::Button, S::Checked, "DSP+AMP", "DSP+AMP"},
    SkinEntry{4303, 120, 19, K::Button, S::Normal, "Input", "Input"},
    SkinEntry{4304, 120, 19, K::Button, S::Hover, "Input", "Input"},
    SkinEntry{4305, 120, 19, K::Button, S::Checked, "Input", "Input"},
    SkinEntry{4306, 120, 19, K::Button, S::Normal, "Volume", "Volume"},
    SkinEntry{4307, 120, 19, K::Button, S::Hover, "Volume", "Volume"},
    SkinEntry{4308, 120, 19, K::Button, S::Checked, "Volume", "Volume"},
    SkinEntry{4310, 82, 16, K::Button, S::Normal, "处理器+功放", "处理器+功放"},
    SkinEntry{4311, 82, 16, K::Button, S::Hover, "处理器+功放", "处理器+功放"},
    SkinEntry{4312, 82, 16, K::Button, S::Checked, "处理器+功放", "处理器+功放"},
    SkinEntry{4313, 120, 19, K::Button, S::Normal, "输入", "输入"},
    SkinEntry{4314, 120, 19, K::Button, S::Hover, "输入", "输入"},
    SkinEntry{4315, 120, 19, K::Button, S::Checked, "输入", "输入"},
    SkinEntry{4316, 120, 19, K::Button, S::Normal, "音量", "音量"},
    SkinEntry{4317, 120, 19, K::Button, S::Hover, "音量", "音量"},
    SkinEntry{4318, 120, 19, K::Button, S::Checked, "音量", "音量"},

    // The delay units, English then Chinese: unselected, hover, selected.
    SkinEntry{4320, 74, 16, K::Button, S::Normal, "ms", "ms"},
    SkinEntry{4321, 74, 16, K::Button, S::Hover, "ms", "ms"},
    SkinEntry{4322, 74, 16, K::Button, S::Checked, "ms", "ms"},
    SkinEntry{4323, 74, 16, K::Button, S::Normal, "cm", "cm"},
    SkinEntry{4324, 74, 16, K::Button, S::Hover, "cm", "cm"},
    SkinEntry{4325, 74, 16, K::Button, S::Checked, "cm", "cm"},
    SkinEntry{4326, 74, 16, K::Button, S::Normal, "inch", "inch"},
    SkinEntry{4327, 74, 16, K::Button, S::Hover, "inch", "inch"},
    SkinEntry{4328, 74, 16, K::Button, S::Checked, "inch", "inch"},
    SkinEntry{4330, 74, 16, K::Button, S::Normal, "毫秒", "毫秒"},
    SkinEntry{4331, 74, 16, K::Button, S::Hover, "毫秒", "毫秒"},
    SkinEntry{4332, 74, 16, K::Button, S::Checked, "毫秒", "毫秒"},
    SkinEntry{4333, 74, 16, K::Button, S::Normal, "厘米", "厘米"},
    SkinEntry{4334, 74, 16, K::Button, S::Hover, "厘米", "厘米"},
    SkinEntry{4335, 74, 16, K::Button, S::Checked, "厘米", "厘米"},
    SkinEntry{4336, 74, 16, K::Button, S::Normal, "英寸", "英寸"},
    SkinEntry{4337, 74, 16, K::Button, S::Hover, "英寸", "英寸"},
    SkinEntry{4338, 74, 16, K::Button, S::Checked, "英寸", "英寸"},
    SkinEntry{4370, 37, 18, K::Button, S::Normal, "Pol+", "Pol+"},
    SkinEntry{4371, 37, 18, K::Button, S::Hover, "Pol+", "Pol+"},
    SkinEntry{4372, 37, 18, K::Button, S::Pressed, "Pol+", "Pol+"},
    SkinEntry{4373, 37, 18, K::Button, S::Checked, "Pol-", "Pol-"},
    SkinEntry{4374, 37, 18, K::Button, S::CheckedHover, "Pol-", "Pol-"},
    SkinEntry{4375, 37, 18, K::Button, S::CheckedPressed, "Pol-", "Pol-"},
    SkinEntry{4376, 37, 16, K::Button, S::Disabled, "ON", "开"},
    SkinEntry{4377, 37, 16, K::Button, S::DisabledChecked, "ON", "开"},
    SkinEntry{4378, 37, 18, K::Button, S::Disabled, "Pol+", "Pol+"},
    SkinEntry{4379, 37, 18, K::Button, S::DisabledChecked, "Pol-", "Pol-"},
    SkinEntry{4380, 37, 18, K::Button, S::Normal, "正相", "正相"},
    SkinEntry{4381, 37, 18, K::Button, S::Hover, "正相", "正相"},
    SkinEntry{4382, 37, 18, K::Button, S::Pressed, "正相", "正相"},
    SkinEntry{4383, 37, 18, K::Button, S::Checked, "反相", "反相"},
    SkinEntry{4384, 37, 18, K::Button, S::CheckedHover, "反相", "反相"},
    SkinEntry{4385, 37, 18, K::Button, S::CheckedPressed, "反相", "反相"},
    SkinEntry{4388, 37, 18, K::Button, S::Disabled, "正相", "正相"},
    SkinEntry{4389, 37, 18, K::Button, S::DisabledChecked, "反相", "反相"},

    // The output-map reset.
    SkinEntry{4402, 58, 16, K::Button, S::Hover, "输出复位", "输出复位"},
    SkinEntry{4403, 58, 16, K::Button, S::Normal, "输出复位", "输出复位"},
    SkinEntry{4406, 58, 16, K::Button, S::Hover, "Reset Map", "Reset Map"},
    SkinEntry{4407, 58, 16, K::Button, S::Normal, "Reset Map", "Reset Map"},

    // The input page's input-mode buttons in Chinese.
    SkinEntry{4420, 47, 16, K::Button, S::Normal, "2+2+2", "2+2+2"},
    SkinEntry{4421, 47, 16, K::Button, S::Hover, "2+2+2", "2+2+2"},
    SkinEntry{4422, 47, 16, K::Button, S::Pressed, "2+2+2", "2+2+2"},
    SkinEntry{4423, 47, 16, K::Button, S::Normal, "4+2", "4+2"},
    SkinEntry{4424, 47, 16, K::Button, S::Hover, "4+2", "4+2"},
    SkinEntry{4425, 47, 16, K::Button, S::Pressed, "4+2", "4+2"},
    SkinEntry{4426, 47, 16, K::Button, S::Normal, "6", "6"},
    SkinEntry{4427, 47, 16, K::Button, S::Hover, "6", "6"},
    SkinEntry{4428, 47, 16, K::Button, S::Pressed, "6", "6"},

    SkinEntry{4810, 61, 17, K::Button, S::Normal, "SPDIF", "SPDIF"},
    SkinEntry{4811, 61, 17, K::Button, S::Normal, "Hi-Level", "Hi-Level"},
    SkinEntry{4812, 61, 17, K::Button, S::Normal, "BT", "BT"},
    SkinEntry{4813, 61, 17, K::Button, S::Normal, "AUX1", "AUX1"},
    SkinEntry{4820, 61, 17, K::Button, S::Hover, "SPDIF", "SPDIF"},
    SkinEntry{4821, 61, 17, K::Button, S::Hover, "Hi-Level", "Hi-Level"},
    SkinEntry{4822, 61, 17, K::Button, S::Hover, "BT", "BT"},
    SkinEntry{4823, 61, 17, K::Button, S::Hover, "AUX1", "AUX1"},
    SkinEntry{4830, 61, 17, K::Button, S::Checked, "SPDIF", "SPDIF"},
    SkinEntry{4831, 61, 17, K::Button, S::Checked, "Hi-Level", "Hi-Level"},
    SkinEntry{4832, 61, 17, K::Button, S::Checked, "BT", "BT"},
    SkinEntry{4833, 61, 17, K::Button, S::Checked, "AUX1", "AUX1"},
    SkinEntry{4840, 61, 17, K::Button, S::CheckedHover, "SPDIF*", "SPDIF*"},
    SkinEntry{4841, 61, 17, K::Button, S::CheckedHover, "Hi-Level*", "Hi-Level*"},
    SkinEntry{4842, 61, 17, K::Button, S::CheckedHover, "BT*", "BT*"},
    SkinEntry{4843, 61, 17, K::Button, S::CheckedHover, "AUX1*", "AUX1*"},
    SkinEntry{4850, 61, 17, K::Button, S::Normal, "数字", "数字"},
    SkinEntry{4851, 61, 17, K::Button, S::Normal, "高电平", "高电平"},
    SkinEntry{4852, 61, 17, K::Button, S::Normal, "蓝牙", "蓝牙"},
    SkinEntry{4853, 61, 17, K::Button, S::Normal, "辅助1", "辅助1"},
    SkinEntry{4860, 61, 17, K::Button, S::Hover, "数字", "数字"},
    SkinEntry{4861, 61, 17, K::Button, S::Hover, "高电平", "高电平"},
    SkinEntry{4862, 61, 17, K::Button, S::Hover, "蓝牙", "蓝牙"},
    SkinEntry{4863, 61, 17, K::Button, S::Hover, "辅助1", "辅助1"},
    SkinEntry{4870, 61, 17, K::Button, S::Checked, "数字", "数字"},
    SkinEntry{4871, 61, 17, K::Button, S::Checked, "高电平", "高电平"},
    SkinEntry{4872, 61, 17, K::Button, S::Checked, "蓝牙", "蓝牙"},
    SkinEntry{4873, 61, 17, K::Button, S::Checked, "辅助1", "辅助1"},
    SkinEntry{4880, 61, 17, K::Button, S::CheckedHover, "数字*", "数字*"},
    SkinEntry{4881, 61, 17, K::Button, S::CheckedHover, "高电平*", "高电平*"},
    SkinEntry{4882, 61, 17, K::Button, S::CheckedHover, "蓝牙*", "蓝牙*"},
    SkinEntry{4883, 61, 17, K::Button, S::CheckedHover, "辅助1*", "辅助1*"},
    SkinEntry{4890, 28, 17, K::Button, S::Normal, "ON", "ON"},
    SkinEntry{4891, 28, 17, K::Button, S::Hover, "ON", "ON"},
    SkinEntry{4892, 28, 17, K::Button, S::Pressed, "ON", "ON"},
    SkinEntry{4893, 28, 17, K::Button, S::Checked, "ON", "ON"},
    SkinEntry{4894, 28, 17, K::Button, S::CheckedHover, "ON", "ON"},
    SkinEntry{4895, 28, 17, K::Button, S::CheckedPressed, "ON", "ON"},
    SkinEntry{4900, 28, 17, K::Button, S::Normal, "开", "开"},
    SkinEntry{4901, 28, 17, K::Button, S::Hover, "开", "开"},
    SkinEntry{4902, 28, 17, K::Button, S::Pressed, "开", "开"},
    SkinEntry{4903, 28, 17, K::Button, S::Checked, "开", "开"},
    SkinEntry{4904, 28, 17, K::Button, S::CheckedHover, "开", "开"},
    SkinEntry{4905, 28, 17, K::Button, S::CheckedPressed, "开", "开"},

    // Minimise and close.
    SkinEntry{4946, 19, 13, K::Button, S::Normal, "–", "–"},
    SkinEntry{4947, 19, 13, K::Button, S::Hover, "–", "–"},
    SkinEntry{4948, 19, 13, K::Button, S::Normal, "×", "×"},
    SkinEntry{4949, 19, 13, K::Button, S::Hover, "×", "×"},

    // The output page's all-bypass and equaliser reset in Chinese.
    SkinEntry{7000, 47, 16, K::Button, S::Normal, "全部直通", "全部直通"},
    SkinEntry{7001, 47, 16, K::Button, S::CheckedHover, "全部直通", "全部直通"},
    SkinEntry{7002, 47, 16, K::Button, S::Checked, "全部直通", "全部直通"},
    SkinEntry{7003, 47, 16, K::Button, S::Hover, "重置", "重置"},
    SkinEntry{7004, 47, 16, K::Button, S::Normal, "重置", "重置"},
    SkinEntry{7005, 47, 16, K::Button, S::Hover, "全部直通", "全部直通"},

    // The input page's all-bypass and reset while disabled, Chinese then English.
    SkinEntry{7010, 47, 16, K::Button, S::Disabled, "全部直通", "全部直通"},
    SkinEntry{7011, 47, 16, K::Button, S::DisabledChecked, "全部直通", "全部直通"},
    SkinEntry{7012, 47, 16, K::Button, S::Disabled, "重置", "重置"},
    SkinEntry{7013, 47, 16, K::Button, S::DisabledChecked, "重置", "重置"},
    SkinEntry{7020, 47, 16, K::Button, S::Disabled, "ALLBYPASS", "ALLBYPASS"},
    SkinEntry{7021, 47, 16, K::Button, S::DisabledChecked, "ALLBYPASS", "ALLBYPASS"},
    SkinEntry{7022, 47, 16, K::Button, S::Disabled, "RESET", "RESET"},
    SkinEntry{7023, 47, 16, K::Button, S::DisabledChecked, "RESET", "RESET"},

    SkinEntry{7030, 1248, 652, K::DarkPanel, S::Normal, nullptr, nullptr},

    // The car picture's speaker-position buttons: normal, hover, pressed.
    // A picture that several positions share (a tweeter in front and at the
    // rear, a mid, a combination or a full range, a woofer or a full range)
    // carries the neutral mark of a round button without caption; the one
    // for the centre tweeter alone names it. Where each button lies on the
    // car tells its place.
    SkinEntry{7100, 20, 20, K::RoundPng, S::Normal, nullptr, nullptr},
    SkinEntry{7101, 20, 20, K::RoundPng, S::Hover, nullptr, nullptr},
    SkinEntry{7102, 20, 20, K::RoundPng, S::Pressed, nullptr, nullptr},
    SkinEntry{7103, 20, 20, K::RoundPng, S::Normal, nullptr, nullptr},
    SkinEntry{7104, 20, 20, K::RoundPng, S::Hover, nullptr, nullptr},
    SkinEntry{7105, 20, 20, K::RoundPng, S::Pressed, nullptr, nullptr},
    SkinEntry{7106, 20, 20, K::RoundPng, S::Normal, nullptr, nullptr},
    SkinEntry{7107, 20, 20, K::RoundPng, S::Hover, nullptr, nullptr},
    SkinEntry{7108, 20, 20, K::RoundPng, S::Pressed, nullptr, nullptr},
    SkinEntry{7110, 20, 20, K::RoundPng, S::Normal, nullptr, nullptr},
    SkinEntry{7111, 20, 20, K::RoundPng, S::Hover, nullptr, nullptr},
    SkinEntry{7112, 20, 20, K::RoundPng, S::Pressed, nullptr, nullptr},
    SkinEntry{7113, 20, 20, K::RoundPng, S::Normal, nullptr, nullptr},
    SkinEntry{7114, 20, 20, K::RoundPng, S::Hover, nullptr, nullptr},
    SkinEntry{7115, 20, 20, K::RoundPng, S::Pressed, nullptr, nullptr},
    SkinEntry{7116, 20, 20, K::RoundPng, S::Normal, nullptr, nullptr},
    SkinEntry{7117, 20, 20, K::RoundPng, S::Hover, nullptr, nullptr},
    SkinEntry{7118, 20, 20, K::RoundPng, S::Pressed, nullptr, nullptr},
    SkinEntry{7120, 20, 20, K::RoundPng, S::Normal, "CT", "CT"},
    SkinEntry{7121, 20, 20, K::RoundPng, S::Hover, "CT", "CT"},
    SkinEntry{7122, 20, 20, K::RoundPng, S::Pressed, "CT", "CT"},
    SkinEntry{7123, 20, 20, K::RoundPng, S::Normal, nullptr, nullptr},
    SkinEntry{7124, 20, 20, K::RoundPng, S::Hover, nullptr, nullptr},
    SkinEntry{7125, 20, 20, K::RoundPng, S::Pressed, nullptr, nullptr},

    // The advanced settings' Apply and Load Default.
    SkinEntry{7200, 58, 16, K::Button, S::Normal, "Apply", "Apply"},
    SkinEntry{7201, 58, 16, K::Button, S::Hover, "Apply", "Apply"},
    SkinEntry{7202, 58, 16, K::Button, S::Pressed, "Apply", "Apply"},
    SkinEntry{7203, 58, 16, K::Button, S::Disabled, "Apply", "Apply"},
    SkinEntry{7204, 58, 16, K::Button, S::Normal, "应用", "应用"},
    SkinEntry{7205, 58, 16, K::Button, S::Hover, "应用", "应用"},
    SkinEntry{7206, 58, 16, K::Button, S::Pressed, "应用", "应用"},
    SkinEntry{7207, 58, 16, K::Button, S::Disabled, "应用", "应用"},
    SkinEntry{7210, 58, 16, K::Button, S::Normal, "Load Default", "Load Default"},
    SkinEntry{7211, 58, 16, K::Button, S::Hover, "Load Default", "Load Default"},
    SkinEntry{7212, 58, 16, K::Button, S::Pressed, "Load Default", "Load Default"},
    SkinEntry{7213, 58, 16, K::Button, S::Disabled, "Load Default", "Load Default"},
    SkinEntry{7214, 58, 16, K::Button, S::Normal, "恢复默认", "恢复默认"},
    SkinEntry{7215, 58, 16, K::Button, S::Hover, "恢复默认", "恢复默认"},
    SkinEntry{7216, 58, 16, K::Button, S::Pressed, "恢复默认", "恢复默认"},
    SkinEntry{7217, 58, 16, K::Button, S::Disabled, "恢复默认", "恢复默认"},

    // The level page's delay-group links, normal to checked pressed: centre,
    // front left (L1..L3 by members, LM mid and woofer), front right, rear,
    // subwoofer.
    SkinEntry{7330, 15, 15, K::RoundPng, S::Normal, "C", "C"},
    SkinEntry{7331, 15, 15, K::RoundPng, S::Hover, "C", "C"},
    SkinEntry{7332, 15, 15, K::RoundPng, S::Pressed, "C", "C"},
    SkinEntry{7333, 15, 15, K::RoundPng, S::Checked, "C", "C"},
    SkinEntry{7334, 15, 15, K::RoundPng, S::CheckedHover, "C", "C"},
    SkinEntry{7335, 15, 15, K::RoundPng, S::CheckedPressed, "C", "C"},
    SkinEntry{7340, 15, 15, K::RoundPng, S::Normal, "L3", "L3"},
    SkinEntry{7341, 15, 15, K::RoundPng, S::Hover, "L3", "L3"},
    SkinEntry{7342, 15, 15, K::RoundPng, S::Pressed, "L3", "L3"},
    SkinEntry{7343, 15, 15, K::RoundPng, S::Checked, "L3", "L3"},
    SkinEntry{7344, 15, 15, K::RoundPng, S::CheckedHover, "L3", "L3"},
    SkinEntry{7345, 15, 15, K::RoundPng, S::CheckedPressed, "L3", "L3"},
    SkinEntry{7350, 15, 15, K::RoundPng, S::Normal, "R3", "R3"},
    SkinEntry{7351, 15, 15, K::RoundPng, S::Hover, "R3", "R3"},
    SkinEntry{7352, 15, 15, K::RoundPng, S::Pressed, "R3", "R3"},
    SkinEntry{7353, 15, 15, K::RoundPng, S::Checked, "R3", "R3"},
    SkinEntry{7354, 15, 15, K::RoundPng, S::CheckedHover, "R3", "R3"},
    SkinEntry{7355, 15, 15, K::RoundPng, S::CheckedPressed, "R3", "R3"},
    SkinEntry{7360, 15, 15, K::RoundPng, S::Normal, "RL", "RL"},
    SkinEntry{7361, 15, 15, K::RoundPng, S::Hover, "RL", "RL"},
    SkinEntry{7362, 15, 15, K::RoundPng, S::Pressed, "RL", "RL"},
    SkinEntry{7363, 15, 15, K::RoundPng, S::Checked, "RL", "RL"},
    SkinEntry{7364, 15, 15, K::RoundPng, S::CheckedHover, "RL", "RL"},
    SkinEntry{7365, 15, 15, K::RoundPng, S::CheckedPressed, "RL", "RL"},
    SkinEntry{7370, 15, 15, K::RoundPng, S::Normal, "RR", "RR"},
    SkinEntry{7371, 15, 15, K::RoundPng, S::Hover, "RR", "RR"},
    SkinEntry{7372, 15, 15, K::RoundPng, S::Pressed, "RR", "RR"},
    SkinEntry{7373, 15, 15, K::RoundPng, S::Checked, "RR", "RR"},
    SkinEntry{7374, 15, 15, K::RoundPng, S::CheckedHover, "RR", "RR"},
    SkinEntry{7375, 15, 15, K::RoundPng, S::CheckedPressed, "RR", "RR"},
    SkinEntry{7380, 15, 15, K::RoundPng, S::Normal, "S", "S"},
    SkinEntry{7381, 15, 15, K::RoundPng, S::Hover, "S", "S"},
    SkinEntry{7382, 15, 15, K::RoundPng, S::Pressed, "S", "S"},
    SkinEntry{7383, 15, 15, K::RoundPng, S::Checked, "S", "S"},
    SkinEntry{7384, 15, 15, K::RoundPng, S::CheckedHover, "S", "S"},
    SkinEntry{7385, 15, 15, K::RoundPng, S::CheckedPressed, "S", "S"},
    SkinEntry{7390, 15, 15, K::RoundPng, S::Normal, "L2", "L2"},
    SkinEntry{7391, 15, 15, K::RoundPng, S::Hover, "L2", "L2"},
    SkinEntry{7392, 15, 15, K::RoundPng, S::Pressed, "L2", "L2"},
    SkinEntry{7393, 15, 15, K::RoundPng, S::Checked, "L2", "L2"},
    SkinEntry{7394, 15, 15, K::RoundPng, S::CheckedHover, "L2", "L2"},
    SkinEntry{7395, 15, 15, K::RoundPng, S::CheckedPressed, "L2", "L2"},
    SkinEntry{7400, 15, 15, K::RoundPng, S::Normal, "L1", "L1"},
    SkinEntry{7401, 15, 15, K::RoundPng, S::Hover, "L1", "L1"},
    SkinEntry{7402, 15, 15, K::RoundPng, S::Pressed, "L1", "L1"},
    SkinEntry{7403, 15, 15, K::RoundPng, S::Checked, "L1", "L1"},
    SkinEntry{7404, 15, 15, K::RoundPng, S::CheckedHover, "L1", "L1"},
    SkinEntry{7405, 15, 15, K::RoundPng, S::CheckedPressed, "L1", "L1"},
    SkinEntry{7410, 15, 15, K::RoundPng, S::Normal, "LM", "LM"},
    SkinEntry{7411, 15, 15, K::RoundPng, S::Hover, "LM", "LM"},
    SkinEntry{7412, 15, 15, K::RoundPng, S::Pressed, "LM", "LM"},
    SkinEntry{7413, 15, 15, K::RoundPng, S::Checked, "LM", "LM"},
    SkinEntry{7414, 15, 15, K::RoundPng, S::CheckedHover, "LM", "LM"},
    SkinEntry{7415, 15, 15, K::RoundPng, S::CheckedPressed, "LM", "LM"},
    SkinEntry{7420, 15, 15, K::RoundPng, S::Normal, "R2", "R2"},
    SkinEntry{7421, 15, 15, K::RoundPng, S::Hover, "R2", "R2"},
    SkinEntry{7422, 15, 15, K::RoundPng, S::Pressed, "R2", "R2"},
    SkinEntry{7423, 15, 15, K::RoundPng, S::Checked, "R2", "R2"},
    SkinEntry{7424, 15, 15, K::RoundPng, S::CheckedHover, "R2", "R2"},
    SkinEntry{7425, 15, 15, K::RoundPng, S::CheckedPressed, "R2", "R2"},
    SkinEntry{7430, 15, 15, K::RoundPng, S::Normal, "R1", "R1"},
    SkinEntry{7431, 15, 15, K::RoundPng, S::Hover, "R1", "R1"},
    SkinEntry{7432, 15, 15, K::RoundPng, S::Pressed, "R1", "R1"},
    SkinEntry{7433, 15, 15, K::RoundPng, S::Checked, "R1", "R1"},
    SkinEntry{7434, 15, 15, K::RoundPng, S::CheckedHover, "R1", "R1"},
    SkinEntry{7435, 15, 15, K::RoundPng, S::CheckedPressed, "R1", "R1"},
    SkinEntry{7440, 15, 15, K::RoundPng, S::Normal, "RM", "RM"},
    SkinEntry{7441, 15, 15, K::RoundPng, S::Hover, "RM", "RM"},
    SkinEntry{7442, 15, 15, K::RoundPng, S::Pressed, "RM", "RM"},
    SkinEntry{7443, 15, 15, K::RoundPng, S::Checked, "RM", "RM"},
    SkinEntry{7444, 15, 15, K::RoundPng, S::CheckedHover, "RM", "RM"},
    SkinEntry{7445, 15, 15, K::RoundPng, S::CheckedPressed, "RM", "RM"},

    // The input page's source buttons by input kind: English and Chinese, normal,
    // hover and pressed; then the checked look while the input flag holds the
    // source, Chinese and English.
    SkinEntry{8100, 47, 16, K::Button, S::Normal, "SPDIF", "SPDIF"},
    SkinEntry{8101, 47, 16, K::Button, S::Normal, "Hi.Level", "Hi.Level"},
    SkinEntry{8102, 47, 16, K::Button, S::Normal, "Bluetooth", "Bluetooth"},
    SkinEntry{8103, 47, 16, K::Button, S::Normal, "AUX1", "AUX1"},
    SkinEntry{8104, 47, 16, K::Button, S::Normal, "AUX2", "AUX2"},
    SkinEntry{8105, 47, 16, K::Button, S::Normal, "AUX3", "AUX3"},
    SkinEntry{8110, 47, 16, K::Button, S::Hover, "SPDIF", "SPDIF"},
    SkinEntry{8111, 47, 16, K::Button, S::Hover, "Hi.Level", "Hi.Level"},
    SkinEntry{8112, 47, 16, K::Button, S::Hover, "Bluetooth", "Bluetooth"},
    SkinEntry{8113, 47, 16, K::Button, S::Hover, "AUX1", "AUX1"},
    SkinEntry{8114, 47, 16, K::Button, S::Hover, "AUX2", "AUX2"},
    SkinEntry{8115, 47, 16, K::Button, S::Hover, "AUX3", "AUX3"},
    SkinEntry{8120, 47, 16, K::Button, S::Pressed, "SPDIF", "SPDIF"},
    SkinEntry{8121, 47, 16, K::Button, S::Pressed, "Hi.Level", "Hi.Level"},
    SkinEntry{8122, 47, 16, K::Button, S::Pressed, "Bluetooth", "Bluetooth"},
    SkinEntry{8123, 47, 16, K::Button, S::Pressed, "AUX1", "AUX1"},
    SkinEntry{8124, 47, 16, K::Button, S::Pressed, "AUX2", "AUX2"},
    SkinEntry{8125, 47, 16, K::Button, S::Pressed, "AUX3", "AUX3"},
    SkinEntry{8130, 47, 16, K::Button, S::Normal, "数字", "数字"},
    SkinEntry{8131, 47, 16, K::Button, S::Normal, "高电平", "高电平"},
    SkinEntry{8132, 47, 16, K::Button, S::Normal, "蓝牙", "蓝牙"},
    SkinEntry{8133, 47, 16, K::Button, S::Normal, "低电平1", "低电平1"},
    SkinEntry{8134, 47, 16, K::Button, S::Normal, "低电平2", "低电平2"},
    SkinEntry{8135, 47, 16, K::Button, S::Normal, "低电平3", "低电平3"},
    SkinEntry{8140, 47, 16, K::Button, S::Hover, "数字", "数字"},
    SkinEntry{8141, 47, 16, K::Button, S::Hover, "高电平", "高电平"},
    SkinEntry{8142, 47, 16, K::Button, S::Hover, "蓝牙", "蓝牙"},
    SkinEntry{8143, 47, 16, K::Button, S::Hover, "低电平1", "低电平1"},
    SkinEntry{8144, 47, 16, K::Button, S::Hover, "低电平2", "低电平2"},
    SkinEntry{8145, 47, 16, K::Button, S::Hover, "低电平3", "低电平3"},
    SkinEntry{8150, 47, 16, K::Button, S::Pressed, "数字", "数字"},
    SkinEntry{8151, 47, 16, K::Button, S::Pressed, "高电平", "高电平"},
    SkinEntry{8152, 47, 16, K::Button, S::Pressed, "蓝牙", "蓝牙"},
    SkinEntry{8153, 47, 16, K::Button, S::Pressed, "低电平1", "低电平1"},
    SkinEntry{8154, 47, 16, K::Button, S::Pressed, "低电平2", "低电平2"},
    SkinEntry{8155, 47, 16, K::Button, S::Pressed, "低电平3", "低电平3"},
    SkinEntry{8200, 47, 16, K::Button, S::CheckedPressed, "数字", "数字"},
    SkinEntry{8201, 47, 16, K::Button, S::CheckedPressed, "高电平", "高电平"},
    SkinEntry{8202, 47, 16, K::Button, S::CheckedPressed, "蓝牙", "蓝牙"},
    SkinEntry{8203, 47, 16, K::Button, S::CheckedPressed, "低电平1", "低电平1"},
    SkinEntry{8204, 47, 16, K::Button, S::CheckedPressed, "低电平2", "低电平2"},
    SkinEntry{8205, 47, 16, K::Button, S::CheckedPressed, "低电平3", "低电平3"},
    SkinEntry{8210, 47, 16, K::Button, S::CheckedPressed, "SPDIF", "SPDIF"},
    SkinEntry{8211, 47, 16, K::Button, S::CheckedPressed, "Hi.Level", "Hi.Level"},
    SkinEntry{8212, 47, 16, K::Button, S::CheckedPressed, "Bluetooth", "Bluetooth"},
    SkinEntry{8213, 47, 16, K::Button, S::CheckedPressed, "AUX1", "AUX1"},
    SkinEntry{8214, 47, 16, K::Button, S::CheckedPressed, "AUX2", "AUX2"},
    SkinEntry{8215, 47, 16, K::Button, S::CheckedPressed, "AUX3", "AUX3"},

    // The presets and tools menu buttons: Chinese normal, Chinese other
    // states, English normal, English other states.
    SkinEntry{8701, 57, 16, K::Button, S::Normal, "预设", "预设"},
    SkinEntry{8702, 57, 16, K::Button, S::Normal, "工具", "工具"},
    SkinEntry{8710, 57, 16, K::Button, S::Hover, "预设", "预设"},
    SkinEntry{8711, 57, 16, K::Button, S::Hover, "工具", "工具"},
    SkinEntry{8720, 57, 16, K::Button, S::Normal, "Presets", "Presets"},
    SkinEntry{8721, 57, 16, K::Button, S::Normal, "Tools", "Tools"},
    SkinEntry{8730, 57, 16, K::Button, S::Hover, "Presets", "Presets"},
    SkinEntry{8731, 57, 16, K::Button, S::Hover, "Tools", "Tools"},

    // The view's connect button. Each language has its own pictures (the
    // view picks them by language), so a row carries its language's caption
    // in both fields. Not connected it offers to connect, connected to
    // disconnect; hover and pressed share one picture.
    SkinEntry{8740, 72, 18, K::Button, S::Hover, "连接", "连接"},
    SkinEntry{8741, 72, 18, K::Button, S::Checked, "断开", "断开"},
    SkinEntry{8742, 72, 18, K::Button, S::Hover, "Connect", "Connect"},
    SkinEntry{8743, 72, 18, K::Button, S::Checked, "Disconnect", "Disconnect"},
    SkinEntry{8750, 72, 18, K::Button, S::CheckedHover, "断开", "断开"},
    SkinEntry{8751, 72, 18, K::Button, S::Normal, "连接", "连接"},
    SkinEntry{8752, 72, 18, K::Button, S::CheckedHover, "Disconnect", "Disconnect"},
    SkinEntry{8753, 72, 18, K::Button, S::Normal, "Connect", "Connect"},

    // The output page's all-bypass in English.
    SkinEntry{8820, 47, 16, K::Button, S::Normal, "ALLBYPASS", "ALLBYPASS"},
    SkinEntry{8821, 47, 16, K::Button, S::Hover, "ALLBYPASS", "ALLBYPASS"},
    SkinEntry{8822, 47, 16, K::Button, S::Checked, "ALLBYPASS", "ALLBYPASS"},
    SkinEntry{8823, 47, 16, K::Button, S::CheckedHover, "ALLBYPASS", "ALLBYPASS"},

    // A band's bypass button.
    SkinEntry{8830, 28, 14, K::Button, S::Normal, "BY", "BY"},
    SkinEntry{8831, 28, 14, K::Button, S::Hover, "BY", "BY"},
    SkinEntry{8832, 28, 14, K::Button, S::Checked, "BY", "BY"},
    SkinEntry{8833, 28, 14, K::Button, S::CheckedHover, "BY", "BY"},

    // Plain push button; its control draws the text.
    SkinEntry{9000, 76, 22, K::Button, S::Normal, nullptr, nullptr},
    SkinEntry{9001, 76, 22, K::Button, S::Hover, nullptr, nullptr},
    SkinEntry{9002, 76, 22, K::Button, S::Pressed, nullptr, nullptr},
    SkinEntry{9003, 76, 22, K::Button, S::Disabled, nullptr, nullptr},

    // On/off toggle with its caption in the picture.
    SkinEntry{9010, 56, 20, K::Button, S::Normal, "Mute", "静音"},
    SkinEntry{9011, 56, 20, K::Button, S::Hover, "Mute", "静音"},
    SkinEntry{9012, 56, 20, K::Button, S::Pressed, "Mute", "静音"},
    SkinEntry{9013, 56, 20, K::Button, S::Checked, "Mute", "静音"},
    SkinEntry{9014, 56, 20, K::Button, S::CheckedHover, "Mute", "静音"},
    SkinEntry{9015, 56, 20, K::Button, S::CheckedPressed, "Mute", "静音"},
    SkinEntry{9016, 56, 20, K::Button, S::Disabled, "Mute", "静音"},
    SkinEntry{9017, 56, 20, K::Button, S::DisabledChecked, "Mute", "静音"},
    SkinEntry{9018, 56, 20, K::Button, S::Highlight, "Mute", "静音"},

    // Menu button of the view's top bar: off set, then on set.
    SkinEntry{9030, 52, 18, K::Button, S::Normal, "Preset", "预设"},
    SkinEntry{9031, 52, 18, K::Button, S::Hover, "Preset", "预设"},
    SkinEntry{9032, 52, 18, K::Button, S::Pressed, "Preset", "预设"},
    SkinEntry{9033, 52, 18, K::Button, S::Checked, "Preset", "预设"},
    SkinEntry{9034, 52, 18, K::Button, S::CheckedHover, "Preset", "预设"},
    SkinEntry{9035, 52, 18, K::Button, S::CheckedPressed, "Preset", "预设"},

    // Drop-down list button; the control draws the chosen item's text.
    SkinEntry{9040, 96, 20, K::DropList, S::Normal, nullptr, nullptr},
    SkinEntry{9041, 96, 20, K::DropList, S::Hover, nullptr, nullptr},
    SkinEntry{9042, 96, 20, K::DropList, S::Disabled, nullptr, nullptr},

    // Round PNG button with alpha, every state.
    SkinEntry{9050, 28, 28, K::RoundPng, S::Normal, nullptr, nullptr},
    SkinEntry{9051, 28, 28, K::RoundPng, S::Hover, nullptr, nullptr},
    SkinEntry{9052, 28, 28, K::RoundPng, S::Pressed, nullptr, nullptr},
    SkinEntry{9053, 28, 28, K::RoundPng, S::Checked, nullptr, nullptr},
    SkinEntry{9054, 28, 28, K::RoundPng, S::CheckedHover, nullptr, nullptr},
    SkinEntry{9055, 28, 28, K::RoundPng, S::CheckedPressed, nullptr, nullptr},
    SkinEntry{9056, 28, 28, K::RoundPng, S::Disabled, nullptr, nullptr},
    SkinEntry{9057, 28, 28, K::RoundPng, S::DisabledChecked, nullptr, nullptr},

    // Rounded PNG link button with its caption.
    SkinEntry{9060, 56, 24, K::PillPng, S::Normal, "Link", "联动"},
    SkinEntry{9061, 56, 24, K::PillPng, S::Hover, "Link", "联动"},
    SkinEntry{9062, 56, 24, K::PillPng, S::Pressed, "Link", "联动"},
    SkinEntry{9063, 56, 24, K::PillPng, S::Checked, "Link", "联动"},
    SkinEntry{9064, 56, 24, K::PillPng, S::CheckedHover, "Link", "联动"},
    SkinEntry{9065, 56, 24, K::PillPng, S::CheckedPressed, "Link", "联动"},

    // Background panel of a small dialog.
    SkinEntry{9090, 240, 120, K::Panel, S::Normal, nullptr, nullptr},
};

// The PNG resources, an id space of their own: the input-mode selector's
// connector panel (654) and its buttons, English then (4430 on) Chinese, each
// normal, hover and pressed, their faces inside a margin. In id order.
constexpr std::array kPngSkins = {
    SkinEntry{654, 860, 175, K::Panel, S::Normal, nullptr, nullptr},
    SkinEntry{655, 114, 100, K::ConnectorPng, S::Normal, "AUX1", "AUX1"},
    SkinEntry{656, 114, 100, K::ConnectorPng, S::Hover, "AUX1", "AUX1"},
    SkinEntry{657, 114, 100, K::ConnectorPng, S::Pressed, "AUX1", "AUX1"},
    SkinEntry{658, 114, 100, K::ConnectorPng, S::Normal, "AUX2", "AUX2"},
    SkinEntry{659, 114, 100, K::ConnectorPng, S::Hover, "AUX2", "AUX2"},
    SkinEntry{660, 114, 100, K::ConnectorPng, S::Pressed, "AUX2", "AUX2"},
    SkinEntry{661, 114, 100, K::ConnectorPng, S::Normal, "AUX3", "AUX3"},
    SkinEntry{662, 114, 100, K::ConnectorPng, S::Hover, "AUX3", "AUX3"},
    SkinEntry{663, 114, 100, K::ConnectorPng, S::Pressed, "AUX3", "AUX3"},
    SkinEntry{667, 229, 100, K::ConnectorPng, S::Normal, "AUX1 4CH", "AUX1 4CH"},
    SkinEntry{668, 229, 100, K::ConnectorPng, S::Hover, "AUX1 4CH", "AUX1 4CH"},
    SkinEntry{669, 229, 100, K::ConnectorPng, S::Pressed, "AUX1 4CH", "AUX1 4CH"},
    SkinEntry{670, 343, 100, K::ConnectorPng, S::Normal, "AUX1 6CH", "AUX1 6CH"},
    SkinEntry{671, 343, 100, K::ConnectorPng, S::Hover, "AUX1 6CH", "AUX1 6CH"},
    SkinEntry{672, 343, 100, K::ConnectorPng, S::Pressed, "AUX1 6CH", "AUX1 6CH"},
    SkinEntry{673, 120, 100, K::ConnectorPng, S::Normal, "SPDIF", "SPDIF"},
    SkinEntry{674, 120, 100, K::ConnectorPng, S::Hover, "SPDIF", "SPDIF"},
    SkinEntry{675, 120, 100, K::ConnectorPng, S::Pressed, "SPDIF", "SPDIF"},
    SkinEntry{676, 194, 120, K::ConnectorPng, S::Normal, "Hi.Level", "Hi.Level"},
    SkinEntry{677, 194, 120, K::ConnectorPng, S::Hover, "Hi.Level", "Hi.Level"},
    SkinEntry{678, 194, 120, K::ConnectorPng, S::Pressed, "Hi.Level", "Hi.Level"},
    SkinEntry{688, 114, 100, K::ConnectorPng, S::Normal, "Bluetooth", "Bluetooth"},
    SkinEntry{689, 114, 100, K::ConnectorPng, S::Hover, "Bluetooth", "Bluetooth"},
    SkinEntry{690, 114, 100, K::ConnectorPng, S::Pressed, "Bluetooth", "Bluetooth"},
    SkinEntry{700, 114, 100, K::ConnectorPng, S::Normal, "AUX2", "AUX2"},
    SkinEntry{701, 114, 100, K::ConnectorPng, S::Hover, "AUX2", "AUX2"},
    SkinEntry{702, 114, 100, K::ConnectorPng, S::Pressed, "AUX2", "AUX2"},
    SkinEntry{703, 114, 100, K::ConnectorPng, S::Normal, "AUX3", "AUX3"},
    SkinEntry{704, 114, 100, K::ConnectorPng, S::Hover, "AUX3", "AUX3"},
    SkinEntry{705, 114, 100, K::ConnectorPng, S::Pressed, "AUX3", "AUX3"},
    SkinEntry{710, 114, 100, K::ConnectorPng, S::Normal, "AUX2", "AUX2"},
    SkinEntry{711, 114, 100, K::ConnectorPng, S::Hover, "AUX2", "AUX2"},
    SkinEntry{712, 114, 100, K::ConnectorPng, S::Pressed, "AUX2", "AUX2"},
    SkinEntry{4430, 114, 100, K::ConnectorPng, S::Normal, "低电平1", "低电平1"},
    SkinEntry{4431, 114, 100, K::ConnectorPng, S::Hover, "低电平1", "低电平1"},
    SkinEntry{4432, 114, 100, K::ConnectorPng, S::Pressed, "低电平1", "低电平1"},
    SkinEntry{4433, 114, 100, K::ConnectorPng, S::Normal, "低电平2", "低电平2"},
    SkinEntry{4434, 114, 100, K::ConnectorPng, S::Hover, "低电平2", "低电平2"},
    SkinEntry{4435, 114, 100, K::ConnectorPng, S::Pressed, "低电平2", "低电平2"},
    SkinEntry{4436, 114, 100, K::ConnectorPng, S::Normal, "低电平3", "低电平3"},
    SkinEntry{4437, 114, 100, K::ConnectorPng, S::Hover, "低电平3", "低电平3"},
    SkinEntry{4438, 114, 100, K::ConnectorPng, S::Pressed, "低电平3", "低电平3"},
    SkinEntry{4439, 229, 100, K::ConnectorPng, S::Normal, "低电平1 四声道", "低电平1 四声道"},
    SkinEntry{4440, 229, 100, K::ConnectorPng, S::Hover, "低电平1 四声道", "低电平1 四声道"},
    SkinEntry{4441, 229, 100, K::ConnectorPng, S::Pressed, "低电平1 四声道", "低电平1 四声道"},
    SkinEntry{4442, 114, 100, K::ConnectorPng, S::Normal, "低电平2", "低电平2"},
    SkinEntry{4443, 114, 100, K::ConnectorPng, S::Hover, "低电平2", "低电平2"},
    SkinEntry{4444, 114, 100, K::ConnectorPng, S::Pressed, "低电平2", "低电平2"},
    SkinEntry{4445, 343, 100, K::ConnectorPng, S::Normal, "低电平1 六声道", "低电平1 六声道"},
    SkinEntry{4446, 343, 100, K::ConnectorPng, S::Hover, "低电平1 六声道", "低电平1 六声道"},
    SkinEntry{4447, 343, 100, K::ConnectorPng, S::Pressed, "低电平1 六声道", "低电平1 六声道"},
    SkinEntry{4448, 120, 100, K::ConnectorPng, S::Normal, "数字", "数字"},
    SkinEntry{4449, 120, 100, K::ConnectorPng, S::Hover, "数字", "数字"},
    SkinEntry{4450, 120, 100, K::ConnectorPng, S::Pressed, "数字", "数字"},
    SkinEntry{4451, 194, 120, K::ConnectorPng, S::Normal, "高电平", "高电平"},
    SkinEntry{4452, 194, 120, K::ConnectorPng, S::Hover, "高电平", "高电平"},
    SkinEntry{4453, 194, 120, K::ConnectorPng, S::Pressed, "高电平", "高电平"},
    SkinEntry{4454, 114, 100, K::ConnectorPng, S::Normal, "蓝牙", "蓝牙"},
    SkinEntry{4455, 114, 100, K::ConnectorPng, S::Hover, "蓝牙", "蓝牙"},
    SkinEntry{4456, 114, 100, K::ConnectorPng, S::Pressed, "蓝牙", "蓝牙"},
};

// Checked straight after the table so a misplaced PNG row fails the build next to its cause.
// FindPngSkin's lower_bound needs this order. The ids here overlap the bitmap catalogue: 701, 702,
// 704, 705 and 710 name different pictures in each table. That overlap is why the PNGs have their
// own array and their own lookup. is_sorted compares with less, so equal neighbours still pass
// this check. If an id were repeated here, FindPngSkin would return the first of those rows.
static_assert(std::ranges::is_sorted(kPngSkins, {}, &SkinEntry::id), "PNG rows stay in id order");

// Where the light pictures carry light texts: the output page's crossover and
// channel-setting column, ending where the delay-unit panel begins, and its
// band rows (template 136, Arial 7), and the mixer page's column of input
// names (pixels).
constexpr std::array kDarkAreas = {
    SkinArea{286, 7, {2, 26, 84, 240}},
    SkinArea{286, 7, {110, 163, 908, 137}},
    SkinArea{287, 7, {2, 26, 84, 240}},
    SkinArea{287, 7, {110, 163, 908, 137}},
    SkinArea{993, 0, {4, 4, 104, 441}},
};

// The level and delay page (template 522, Arial 8): its logo area, the
// inputs, the speaker delays around the car and the outputs with the numbers
// of their eight columns under them. The master strip's pictures (template
// 737, 8 points): the frame of the level field.
// The level and delay page's marks in one language; its two pictures differ
// only in their texts.
constexpr std::array<SkinMark, 14> LevelPageMarks(int id, const char* level, const char* input, const char* delay,
                                                  const char* output)
{
    // The outer brace initialises the std::array and the inner brace its built-in array member;
    // each braced row then aggregate-initialises one SkinMark. The return type fixes the count at
    // 14. An extra row is a compile error. A missing row leaves the trailing marks
    // value-initialised with id 0, which would put a 0 after 523 in kMarks and trip the sort check
    // there. Every row carries the same id, so the block stays sorted, and SkinMarks hands the
    // rows back in the order written here. The caption pointers are stored as given, so each
    // argument must live as long as the table; both calls below pass string literals. The level
    // caption goes on a Label over the same rectangle as an uncaptioned Frame, while the input,
    // delay and output frames carry their captions themselves.
    return {{
        {id, 8, M::Frame, {6, 6, 196, 116}, nullptr},
        {id, 8, M::Label, {6, 6, 196, 116}, level},
        {id, 8, M::Frame, {206, 6, 612, 116}, input},
        {id, 8, M::Frame, {6, 138, 292, 236}, delay},
        {id, 8, M::Car, {84, 166, 126, 176}, nullptr},
        {id, 8, M::Frame, {306, 138, 512, 236}, output},
        {id, 8, M::Label, {322, 359, 40, 10}, "1"},
        {id, 8, M::Label, {384, 359, 40, 10}, "2"},
        {id, 8, M::Label, {447, 359, 40, 10}, "3"},
        {id, 8, M::Label, {510, 359, 40, 10}, "4"},
        {id, 8, M::Label, {572, 359, 40, 10}, "5"},
        {id, 8, M::Label, {635, 359, 40, 10}, "6"},
        {id, 8, M::Label, {697, 359, 40, 10}, "7"},
        {id, 8, M::Label, {760, 359, 40, 10}, "8"},
    }};
}

// The output page (template 136, Arial 7): a car seen from above under the
// speaker-position buttons, its front by the front row, its rear by the row
// of the rear speakers and the subwoofers. It ends where the page's area
// ends above the strips, so none of it is cut off.
constexpr std::array<SkinMark, 2> kOutputPageMarks = {{
    {286, 7, M::Car, {309, 301, 388, 68}, nullptr},
    {287, 7, M::Car, {309, 301, 388, 68}, nullptr},
}};

// One row per master-strip picture: 739 and 1153 are the Chinese and English normal looks, and
// 1211 and 1212 the locked looks. All four are 94 by 203 in the catalogue, so one rectangle serves
// them all. The second field, 8, matches the 8 points given for template 737 above. The ids fall
// between the English level page (523) and the Chinese one (7030). That is why this group is
// copied between those two below.
constexpr std::array<SkinMark, 4> kLevelFieldMarks = {{
    {739, 8, M::Frame, {17, 19, 27, 11}, nullptr},
    {1153, 8, M::Frame, {17, 19, 27, 11}, nullptr},
    {1211, 8, M::Frame, {17, 19, 27, 11}, nullptr},
    {1212, 8, M::Frame, {17, 19, 27, 11}, nullptr},
}};

// An immediately invoked constexpr lambda joins the four mark groups into one array at compile
// time. With a single id-sorted table, SkinMarks can find the marks of any picture by binary
// search instead of knowing which group to look in. The groups are copied in id order: output page
// 286 and 287, English level page 523, level-field frames 739 to 1212, Chinese level page 7030.
// Reordering these copies, or adding a group out of place, breaks the sort check at the end of the
// namespace.
constexpr auto kMarks = [] {
    // Id 523 is the 1248 by 652 dark panel whose catalogue row has null captions. The English
    // texts of its frames therefore come from here, not from the catalogue.
    constexpr auto english = LevelPageMarks(523, "Level & Delay", "Input", "Delay", "Output");
    // Id 7030 is the same-sized dark panel for the Chinese picture. It gets the same 14 rectangles
    // with the Chinese texts, so the two pictures differ only in their words.
    constexpr auto chinese = LevelPageMarks(7030, "电平与延时", "输入", "延时", "输出");
    // The size is summed from the parts, 2 + 14 + 4 + 14 = 34, so resizing any group resizes
    // kMarks with it. The empty braces value-initialise every mark. Constant evaluation then has a
    // fully initialised array even before the copies fill it.
    std::array<SkinMark, kOutputPageMarks.size() + english.size() + kLevelFieldMarks.size() + chinese.size()> all{};
    // ranges::copy returns the input and output ends, and .out is the position just past the last
    // mark written. Threading it on makes each group start where the previous one ended: out is
    // all.begin()+2 after the output-page marks, +16 after the English page and +20 after the
    // level fields.
    auto out = std::ranges::copy(kOutputPageMarks, all.begin()).out;
    // The English level page takes slots 2 to 15, all with id 523.
    out = std::ranges::copy(english, out).out;
    // The four level-field frames take slots 16 to 19.
    out = std::ranges::copy(kLevelFieldMarks, out).out;
    // The Chinese page fills slots 20 to 33, the last of the 34. Its result is not needed because
    // nothing follows.
    std::ranges::copy(chinese, out);
    // The trailing call runs the lambda once, during compilation, so kMarks is the finished
    // std::array rather than the lambda itself.
    return all;
}();

// FindSkin's lower_bound needs this order. An unsorted row would make lookups miss rows that are
// present, so the build refuses it instead.
static_assert(std::ranges::is_sorted(kSkins, {}, &SkinEntry::id), "catalogue rows stay in id order");
// SkinDarkAreas uses equal_range, which needs the rows grouped and ascending by id. Here 286 and
// 287 each have two areas and 993 has one.
static_assert(std::ranges::is_sorted(kDarkAreas, {}, &SkinArea::id), "area rows stay in id order");
// This checks the joined table, so it also catches groups copied into kMarks in the wrong order,
// or a LevelPageMarks row left unfilled at id 0. Repeated ids are expected here: 523 and 7030 have
// 14 marks each.
static_assert(std::ranges::is_sorted(kMarks, {}, &SkinMark::id), "mark rows stay in id order");
// adjacent_find with its default equality and the id projection finds the first pair of neighbours
// that share an id. Since the rows are sorted, no match means no two rows anywhere share one, so
// FindSkin's answer for an id is unambiguous. Only the main catalogue is held to this. The area
// and mark tables keep several rows per id on purpose.
static_assert(std::ranges::adjacent_find(kSkins, {}, &SkinEntry::id) == kSkins.end(), "ids are unique");

}

// Gives every catalogue row, ascending by id, as a read-only view. kSkins is a namespace-scope
// constexpr object with static storage duration, so the span stays valid for the whole run. No
// rows are copied.
std::span<const SkinEntry> SkinCatalogue()
{
    // The std::array converts to span<const SkinEntry> implicitly, and the span's extent covers
    // the whole table.
    return kSkins;
}

// Returns every light-text area recorded for one picture id, in table order. Id 286 gives its two
// areas, 993 gives one, and an id with no areas, such as 284, gives an empty span.
std::span<const SkinArea> SkinDarkAreas(int id)
{
    // equal_range compares the id projection against the key and returns the run of rows holding
    // that id; the structured binding unpacks its two ends. This relies on the order asserted
    // above.
    const auto [first, last] = std::ranges::equal_range(kDarkAreas, id, {}, &SkinArea::id);
    // The span is built from the two iterators. With no match both ends sit at the same place,
    // where the id would be inserted, and the span is empty, so callers must not read through it.
    return {first, last};
}

// Returns the marks drawn for one picture id, in the order they were placed in kMarks. Id 523
// gives the 14 English level-page marks, 286 gives its single Car mark, 1153 gives the level-field
// frame, and an id such as 284 gives an empty span.
std::span<const SkinMark> SkinMarks(int id)
{
    // A binary search over the 34 joined marks. For 739 it narrows to slot 16 alone, between the
    // English page's 523 and the next frame's 1153.
    const auto [first, last] = std::ranges::equal_range(kMarks, id, {}, &SkinMark::id);
    // As with the dark areas, a missing id yields first == last and therefore an empty span.
    return {first, last};
}

// Looks up an id in the PNG table only. The same number can name a different picture in the bitmap
// catalogue: 701 here is the hovered AUX2 connector, while FindSkin(701) finds the normal
// drop-down. Callers must use the lookup that matches the resource type. Returns a pointer into
// the static table, or null when the id has no PNG row.
const SkinEntry* FindPngSkin(int id)
{
    // lower_bound returns the first row whose id is not less than the key. That is the matching
    // row if one exists, and otherwise the row with the next larger id, or the end.
    const auto* it = std::ranges::lower_bound(kPngSkins, id, {}, &SkinEntry::id);
    // Both tests are needed. For 666, lower_bound stops on 667, so the id check gives null. For
    // 5000 it returns the end, which must be caught before dereferencing.
    return it != kPngSkins.end() && it->id == id ? it : nullptr;
}

// Looks up an id in the main bitmap catalogue and returns a pointer to its row, or null if there
// is none. For example, 359 finds the normal English RESET button, while 4225 falls in the gap
// between 4224 and 4230 and returns null.
const SkinEntry* FindSkin(int id)
{
    // Binary search by id over the sorted, unique catalogue. Since ids are unique, the row found
    // is the only one with that id.
    const auto* it = std::ranges::lower_bound(kSkins, id, {}, &SkinEntry::id);
    // For 4225, lower_bound lands on 4230, whose id differs, so the result is null. An id above
    // 9090 reaches the end and is caught by the first test before any row is read.
    return it != kSkins.end() && it->id == id ? it : nullptr;
}
