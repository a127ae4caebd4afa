#include "LinkTexts.h"

#include "MsgBox.h"
#include "Prompt.h"
#include "SharedTexts.h"
#include "Sync.h"
#include "TransferProgress.h"
#include "TwoLanguageText.h"

#include <iterator>

namespace {

// Indexed by LinkText.
constexpr TwoLanguageText kLinkTexts[] = {
    {g_strConnectedCn, g_strConnectedEn},
    {g_strNotConnectedCn, g_strNotConnectedEn},
    // The last line: on Linux a plain user opens the device through the udev rule.
    {"连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!\n"
     "并确认已安装 70-rvt48250c.rules (scripts/setup.sh) 后重新插拔设备",
     "Connection failure!\nCheck the USB cable, that 70-rvt48250c.rules is installed (scripts/setup.sh) and replug "
     "the device."},
    {"连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!", "Connection failure!"},
    {"没有连接可以打开", "No connection can be opened"},
    {"设备异常 请更新固件!", "Please Update the Firmware!"},
    {g_strUpdateFailedCn, g_strUpdateFailedEn},
    {"固件更新失败!", "The firmware update failed!"},
    {"恢复WIFI出厂设置成功", "Load WIFI factory default success"},
    {"恢复WIFI出厂设置失败", "Load WIFI factory default failure"},
    {g_strConnectingUsbCn, g_strConnectingUsbEn},
    {g_strConnectingNetCn, g_strConnectingNetEn},
};
static_assert(std::size(kLinkTexts) == static_cast<size_t>(LinkText::ConnectingNetwork) + 1);

std::string LinkTextUtf8(LinkText which)
{
    return kLinkTexts[static_cast<int>(which)].Current();
}

} // namespace

QString LinkTextOf(LinkText which)
{
    return QString::fromStdString(LinkTextUtf8(which));
}

void ShowLinkMessage(QWidget* owner, LinkText which, int code)
{
    MsgBoxTimeout(owner, LinkTextOf(which), QString(), MB_OK, 0, code);
}

void ShowConnectFailureFor(QWidget* owner, LinkType type)
{
    if (type == LinkType::Usb)
        ShowLinkMessage(owner, LinkText::UsbFailure, PROMPT_TIMED);
    else if (type == LinkType::Network)
        ShowLinkMessage(owner, LinkText::WifiFailure, PROMPT_TIMED);
}

// Under the lock the update dialog clears the sink with, so that a poll
// attempt outliving the dialog never reaches it.
void SetUpdateTip(LinkText which)
{
    CommandLock lock(g_csCommand);
    if (UpdateStatusSink* tip = g_pUpdateStatus.load())
        tip->SetText(LinkTextUtf8(which));
}
