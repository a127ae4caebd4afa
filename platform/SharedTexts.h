// The program's shared texts: the product name, the message-box captions,
// the connection state, the failed update and the update's connecting tips. Every table and window that
// shows one of them reads it from here, so no second copy can drift. Plain
// constants, usable in constexpr tables of any library.
#pragma once

inline constexpr const char* g_strProductName = "RVT 48250 C";
inline constexpr const char* g_strPromptCn = "提示";
inline constexpr const char* g_strPromptEn = "Prompting";
inline constexpr const char* g_strWarningCn = "警告";
inline constexpr const char* g_strWarningEn = "Warning";
inline constexpr const char* g_strConnectedCn = "已连接设备";
inline constexpr const char* g_strConnectedEn = "Connected device";
inline constexpr const char* g_strNotConnectedCn = "未连接设备";
inline constexpr const char* g_strNotConnectedEn = "Not connected devices";
// The failed firmware update, as its message and as the update dialog's tip.
inline constexpr const char* g_strUpdateFailedCn = "固件更新失败";
inline constexpr const char* g_strUpdateFailedEn = "The firmware update failed";
// The update dialog's tip while an update connects over USB or the network.
inline constexpr const char* g_strConnectingUsbCn = "连接Usb";
inline constexpr const char* g_strConnectingUsbEn = "Connected Usb";
inline constexpr const char* g_strConnectingNetCn = "连接网络";
inline constexpr const char* g_strConnectingNetEn = "Connected NetWork";
