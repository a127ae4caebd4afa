// Every bitmap and PNG id the program loads, with the size its control takes
// and the caption the picture carries. Pages add their rows here, in id order.
#include "Skins.h"

#include <algorithm>
#include <array>

namespace {

using K = SkinKind;
using S = SkinState;

constexpr std::array kSkins = {
    // Backgrounds of the main view and its pages and strips. Pictures of one
    // language carry that language's title in both fields; a locked look
    // has its own frame.
    SkinEntry{284, 1280, 730, K::Panel, S::Normal, "DSP Tuning", "DSP Tuning"},
    SkinEntry{285, 1280, 730, K::Panel, S::Normal, "DSP 调音", "DSP 调音"},
    SkinEntry{286, 1280, 665, K::Panel, S::Normal, "Output", "Output"},
    SkinEntry{287, 1280, 665, K::Panel, S::Normal, "输出", "输出"},

    // The output page's equaliser reset (English; the Chinese pair is 7003, 7004).
    SkinEntry{359, 47, 16, K::Button, S::Normal, "RESET", "RESET"},
    SkinEntry{360, 47, 16, K::Button, S::Hover, "RESET", "RESET"},

    // The car picture's subwoofer buttons: normal, hover, pressed; the
    // caption names the place (sub, left, right).
    SkinEntry{582, 28, 28, K::RoundPng, S::Normal, "SUB", "SUB"},
    SkinEntry{583, 28, 28, K::RoundPng, S::Hover, "SUB", "SUB"},
    SkinEntry{584, 28, 28, K::RoundPng, S::Pressed, "SUB", "SUB"},
    SkinEntry{585, 28, 28, K::RoundPng, S::Normal, "SL", "SL"},
    SkinEntry{586, 28, 28, K::RoundPng, S::Hover, "SL", "SL"},
    SkinEntry{587, 28, 28, K::RoundPng, S::Pressed, "SL", "SL"},
    SkinEntry{588, 28, 28, K::RoundPng, S::Normal, "SR", "SR"},
    SkinEntry{589, 28, 28, K::RoundPng, S::Hover, "SR", "SR"},
    SkinEntry{590, 28, 28, K::RoundPng, S::Pressed, "SR", "SR"},

    // The output page's band gain bars: channel (active 610) and thumbs (612
    // outside the pass band in graphic mode, 613 active).
    SkinEntry{610, 26, 96, K::Panel, S::Highlight, nullptr, nullptr},
    SkinEntry{611, 22, 10, K::Button, S::Normal, nullptr, nullptr},
    SkinEntry{612, 22, 10, K::Button, S::Disabled, nullptr, nullptr},
    SkinEntry{613, 22, 10, K::Button, S::Hover, nullptr, nullptr},
    SkinEntry{615, 26, 96, K::Panel, S::Normal, nullptr, nullptr},

    // The view's input-source drop-down.
    SkinEntry{701, 79, 16, K::DropList, S::Normal, nullptr, nullptr},
    SkinEntry{702, 79, 16, K::DropList, S::Hover, nullptr, nullptr},

    // The preset-name button, shown disabled; the button draws the name.
    SkinEntry{716, 75, 15, K::Button, S::DisabledChecked, nullptr, nullptr},
    SkinEntry{718, 75, 15, K::Button, S::Disabled, nullptr, nullptr},

    // Master strip backgrounds, then the mixer page's (one for both languages).
    SkinEntry{739, 94, 203, K::Panel, S::Normal, "总音量", "总音量"},
    // The output page's equaliser mode: English PEQ/GEQ, then Chinese.
    SkinEntry{740, 47, 16, K::Button, S::Normal, "PEQ", "PEQ"},
    SkinEntry{741, 47, 16, K::Button, S::Hover, "PEQ", "PEQ"},
    SkinEntry{742, 47, 16, K::Button, S::Checked, "GEQ", "GEQ"},
    SkinEntry{743, 47, 16, K::Button, S::CheckedHover, "GEQ", "GEQ"},
    SkinEntry{744, 47, 16, K::Button, S::Normal, "参量", "参量"},
    SkinEntry{745, 47, 16, K::Button, S::CheckedHover, "图示", "图示"},
    SkinEntry{746, 47, 16, K::Button, S::Checked, "图示", "图示"},
    SkinEntry{747, 47, 16, K::Button, S::Hover, "参量", "参量"},

    // The delay-unit panel's Chinese background, then the curve strip's
    // background and its CH1..CH12 buttons (normal, hover, set).
    SkinEntry{873, 93, 111, K::Panel, S::Normal, "延时单位", "延时单位"},
    SkinEntry{968, 46, 222, K::Panel, S::Normal, nullptr, nullptr},
    SkinEntry{969, 34, 16, K::Button, S::Normal, "CH1", "CH1"},
    SkinEntry{970, 34, 16, K::Button, S::Hover, "CH1", "CH1"},
    SkinEntry{971, 34, 16, K::Button, S::Checked, "CH1", "CH1"},
    SkinEntry{972, 34, 16, K::Button, S::Normal, "CH2", "CH2"},
    SkinEntry{973, 34, 16, K::Button, S::Hover, "CH2", "CH2"},
    SkinEntry{974, 34, 16, K::Button, S::Checked, "CH2", "CH2"},
    SkinEntry{975, 34, 16, K::Button, S::Normal, "CH3", "CH3"},
    SkinEntry{976, 34, 16, K::Button, S::Hover, "CH3", "CH3"},
    SkinEntry{977, 34, 16, K::Button, S::Checked, "CH3", "CH3"},
    SkinEntry{978, 34, 16, K::Button, S::Normal, "CH4", "CH4"},
    SkinEntry{979, 34, 16, K::Button, S::Hover, "CH4", "CH4"},
    SkinEntry{980, 34, 16, K::Button, S::Checked, "CH4", "CH4"},
    SkinEntry{981, 34, 16, K::Button, S::Normal, "CH5", "CH5"},
    SkinEntry{982, 34, 16, K::Button, S::Hover, "CH5", "CH5"},
    SkinEntry{983, 34, 16, K::Button, S::Checked, "CH5", "CH5"},
    SkinEntry{984, 34, 16, K::Button, S::Normal, "CH6", "CH6"},
    SkinEntry{985, 34, 16, K::Button, S::Hover, "CH6", "CH6"},
    SkinEntry{986, 34, 16, K::Button, S::Checked, "CH7", "CH7"},
    SkinEntry{987, 34, 16, K::Button, S::Checked, "CH6", "CH6"},
    SkinEntry{988, 34, 16, K::Button, S::Normal, "CH7", "CH7"},
    SkinEntry{989, 34, 16, K::Button, S::Hover, "CH7", "CH7"},
    SkinEntry{990, 34, 16, K::Button, S::Normal, "CH8", "CH8"},
    SkinEntry{991, 34, 16, K::Button, S::Hover, "CH8", "CH8"},
    SkinEntry{992, 34, 16, K::Button, S::Checked, "CH8", "CH8"},
    SkinEntry{993, 1280, 449, K::Panel, S::Normal, "Mixer", "混音"},

    // The delay-unit panel's English background.
    SkinEntry{1005, 93, 111, K::Panel, S::Normal, "Delay Unit", "Delay Unit"},
    // The mixer / equaliser toggle.
    SkinEntry{1010, 57, 16, K::Button, S::Hover, "混音", "混音"},
    SkinEntry{1011, 57, 16, K::Button, S::Normal, "混音", "混音"},
    SkinEntry{1012, 57, 16, K::Button, S::Checked, "混音", "混音"},
    SkinEntry{1013, 57, 16, K::Button, S::Normal, "Mixer", "Mixer"},
    SkinEntry{1014, 57, 16, K::Button, S::Hover, "Mixer", "Mixer"},
    SkinEntry{1015, 57, 16, K::Button, S::Checked, "Mixer", "Mixer"},
    SkinEntry{1016, 57, 16, K::Button, S::CheckedHover, "混音", "混音"},
    SkinEntry{1017, 57, 16, K::Button, S::CheckedHover, "Mixer", "Mixer"},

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
    SkinEntry{1150, 57, 16, K::Button, S::Hover, "锁定配置", "锁定配置"},
    // Output strip backgrounds, then the master strip's English one.
    SkinEntry{1151, 90, 204, K::Panel, S::Normal, "输出", "输出"},
    SkinEntry{1152, 90, 204, K::Panel, S::Normal, "Output", "Output"},
    SkinEntry{1153, 94, 203, K::Panel, S::Normal, "Master", "Master"},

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
    SkinEntry{1193, 34, 16, K::Button, S::Normal, "CH9", "CH9"},
    SkinEntry{1194, 34, 16, K::Button, S::Hover, "CH9", "CH9"},
    SkinEntry{1195, 34, 16, K::Button, S::Checked, "CH9", "CH9"},
    SkinEntry{1196, 34, 16, K::Button, S::Normal, "CH10", "CH10"},
    SkinEntry{1197, 34, 16, K::Button, S::Hover, "CH10", "CH10"},
    SkinEntry{1198, 34, 16, K::Button, S::Checked, "CH10", "CH10"},
    SkinEntry{1199, 34, 16, K::Button, S::Normal, "CH11", "CH11"},
    SkinEntry{1200, 34, 16, K::Button, S::Hover, "CH11", "CH11"},
    SkinEntry{1201, 34, 16, K::Button, S::Checked, "CH11", "CH11"},
    SkinEntry{1202, 34, 16, K::Button, S::Normal, "CH12", "CH12"},
    SkinEntry{1203, 34, 16, K::Button, S::Hover, "CH12", "CH12"},
    SkinEntry{1204, 34, 16, K::Button, S::Checked, "CH12", "CH12"},

    // The view's background while the data are locked.
    SkinEntry{1208, 1280, 730, K::Panel, S::Disabled, "DSP 调音", "DSP 调音"},
    SkinEntry{1209, 1280, 730, K::Panel, S::Disabled, "DSP Tuning", "DSP Tuning"},
    SkinEntry{1210, 57, 16, K::Button, S::CheckedHover, "Lock", "Lock"},
    // The master strip while the data are locked.
    SkinEntry{1211, 94, 203, K::Panel, S::Disabled, "总音量", "总音量"},
    SkinEntry{1212, 94, 203, K::Panel, S::Disabled, "Master", "Master"},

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
    SkinEntry{4320, 74, 22, K::Button, S::Normal, "ms", "ms"},
    SkinEntry{4321, 74, 22, K::Button, S::Hover, "ms", "ms"},
    SkinEntry{4322, 74, 22, K::Button, S::Checked, "ms", "ms"},
    SkinEntry{4323, 74, 22, K::Button, S::Normal, "cm", "cm"},
    SkinEntry{4324, 74, 22, K::Button, S::Hover, "cm", "cm"},
    SkinEntry{4325, 74, 22, K::Button, S::Checked, "cm", "cm"},
    SkinEntry{4326, 74, 22, K::Button, S::Normal, "inch", "inch"},
    SkinEntry{4327, 74, 22, K::Button, S::Hover, "inch", "inch"},
    SkinEntry{4328, 74, 22, K::Button, S::Checked, "inch", "inch"},
    SkinEntry{4330, 74, 22, K::Button, S::Normal, "毫秒", "毫秒"},
    SkinEntry{4331, 74, 22, K::Button, S::Hover, "毫秒", "毫秒"},
    SkinEntry{4332, 74, 22, K::Button, S::Checked, "毫秒", "毫秒"},
    SkinEntry{4333, 74, 22, K::Button, S::Normal, "厘米", "厘米"},
    SkinEntry{4334, 74, 22, K::Button, S::Hover, "厘米", "厘米"},
    SkinEntry{4335, 74, 22, K::Button, S::Checked, "厘米", "厘米"},
    SkinEntry{4336, 74, 22, K::Button, S::Normal, "英寸", "英寸"},
    SkinEntry{4337, 74, 22, K::Button, S::Hover, "英寸", "英寸"},
    SkinEntry{4338, 74, 22, K::Button, S::Checked, "英寸", "英寸"},

    // The output-map reset.
    SkinEntry{4402, 58, 16, K::Button, S::Hover, "输出复位", "输出复位"},
    SkinEntry{4403, 58, 16, K::Button, S::Normal, "输出复位", "输出复位"},
    SkinEntry{4406, 58, 16, K::Button, S::Hover, "Reset Map", "Reset Map"},
    SkinEntry{4407, 58, 16, K::Button, S::Normal, "Reset Map", "Reset Map"},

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

    // The car picture's speaker-position buttons: normal, hover, pressed; the
    // caption names the side and the speaker (tweeter, mid or full, woofer).
    SkinEntry{7100, 28, 28, K::RoundPng, S::Normal, "LT", "LT"},
    SkinEntry{7101, 28, 28, K::RoundPng, S::Hover, "LT", "LT"},
    SkinEntry{7102, 28, 28, K::RoundPng, S::Pressed, "LT", "LT"},
    SkinEntry{7103, 28, 28, K::RoundPng, S::Normal, "LM", "LM"},
    SkinEntry{7104, 28, 28, K::RoundPng, S::Hover, "LM", "LM"},
    SkinEntry{7105, 28, 28, K::RoundPng, S::Pressed, "LM", "LM"},
    SkinEntry{7106, 28, 28, K::RoundPng, S::Normal, "LW", "LW"},
    SkinEntry{7107, 28, 28, K::RoundPng, S::Hover, "LW", "LW"},
    SkinEntry{7108, 28, 28, K::RoundPng, S::Pressed, "LW", "LW"},
    SkinEntry{7110, 28, 28, K::RoundPng, S::Normal, "RT", "RT"},
    SkinEntry{7111, 28, 28, K::RoundPng, S::Hover, "RT", "RT"},
    SkinEntry{7112, 28, 28, K::RoundPng, S::Pressed, "RT", "RT"},
    SkinEntry{7113, 28, 28, K::RoundPng, S::Normal, "RM", "RM"},
    SkinEntry{7114, 28, 28, K::RoundPng, S::Hover, "RM", "RM"},
    SkinEntry{7115, 28, 28, K::RoundPng, S::Pressed, "RM", "RM"},
    SkinEntry{7116, 28, 28, K::RoundPng, S::Normal, "RW", "RW"},
    SkinEntry{7117, 28, 28, K::RoundPng, S::Hover, "RW", "RW"},
    SkinEntry{7118, 28, 28, K::RoundPng, S::Pressed, "RW", "RW"},
    SkinEntry{7120, 28, 28, K::RoundPng, S::Normal, "CT", "CT"},
    SkinEntry{7121, 28, 28, K::RoundPng, S::Hover, "CT", "CT"},
    SkinEntry{7122, 28, 28, K::RoundPng, S::Pressed, "CT", "CT"},
    SkinEntry{7123, 28, 28, K::RoundPng, S::Normal, "CW", "CW"},
    SkinEntry{7124, 28, 28, K::RoundPng, S::Hover, "CW", "CW"},
    SkinEntry{7125, 28, 28, K::RoundPng, S::Pressed, "CW", "CW"},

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

static_assert(std::ranges::is_sorted(kSkins, {}, &SkinEntry::id), "catalogue rows stay in id order");
static_assert(std::ranges::adjacent_find(kSkins, {}, &SkinEntry::id) == kSkins.end(), "ids are unique");

}

std::span<const SkinEntry> SkinCatalogue()
{
    return kSkins;
}

const SkinEntry* FindSkin(int id)
{
    const auto* it = std::ranges::lower_bound(kSkins, id, {}, &SkinEntry::id);
    return it != kSkins.end() && it->id == id ? it : nullptr;
}
