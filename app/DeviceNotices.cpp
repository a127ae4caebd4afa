/*
 * Carries USB notices from the notice source's thread to the window thread. OnHidNotice appends to
 * m_hidNotices under m_noticeMutex and posts WM_HID_NOTICE. TakeHidNotices then drains the deque
 * one entry at a time, handing each to OnDeviceChange. That handler reads the shared link globals
 * (g_linkType, g_bLinkRunning, g_nFwStepCode, and g_strHidPath under g_csCommand). Register must
 * run before any notice can come, and the destructor unregisters.
 */
#include "DeviceNotices.h"

#include "Firmware.h"
#include "LinkControl.h"
#include "LinkFlags.h"
#include "LinkTexts.h"
#include "Prompt.h"
#include "UpgradeHost.h"
#include "ViewForm.h"
#include "Sync.h"

#include <algorithm>
#include <cctype>

DeviceNotices::DeviceNotices(QWidget& window, MessageTarget& messages, LinkControl& link, UpgradeHost& update)
    : m_window(window), m_messages(messages), m_link(link), m_update(update)
{
}

DeviceNotices::~DeviceNotices()
{
    Unregister();
}

void DeviceNotices::Register()
{
    // The lambda captures this, so the source may call OnHidNotice on its own thread until
    // Unregister returns.
    m_link.Link().m_hidDevice.RegisterHidNotification(
        [this](HidNotice notice, const std::string& path) { OnHidNotice(notice, path); });
}

void DeviceNotices::Unregister()
{
    // The notice thread calls into this object; it ends before anything goes.
    m_link.Link().m_hidDevice.UnregisterHidNotification();
}

void DeviceNotices::OnHidNotice(HidNotice notice, const std::string& path)
{
    {
        std::lock_guard lock(m_noticeMutex);
        m_hidNotices.emplace_back(notice, path);
    }
    // Each notice posts once, so a later post may find the queue already drained and do nothing.
    m_messages.Post(ViewForm::WM_HID_NOTICE, 0, 0);
}

void DeviceNotices::TakeHidNotices()
{
    // A message loop run inside OnDeviceChange (a box) can call this again; the nested call
    // returns, and the outer loop picks up what came meanwhile because it checks the deque on
    // every pass.
    if (m_bHandlingDeviceChange)
        return;
    m_bHandlingDeviceChange = true;
    for (;;) {
        std::pair<HidNotice, std::string> notice;
        {
            // The lock covers only the take, so the callback never waits while a notice is
            // handled.
            std::lock_guard lock(m_noticeMutex);
            if (m_hidNotices.empty())
                break;
            notice = std::move(m_hidNotices.front());
            m_hidNotices.pop_front();
        }
        OnDeviceChange(notice.first, notice.second);
    }
    m_bHandlingDeviceChange = false;
}

bool DeviceNotices::IsOpenUsbDevice(const std::string& path) const
{
    std::string open;
    {
        // The open path is copied under g_csCommand and compared outside the lock.
        CommandLock lock(g_csCommand);
        open = g_strHidPath;
    }
    // Both paths must have the same length and match ignoring case, so "/dev/HIDRAW1" matches
    // "/dev/hidraw1". An empty open path matches nothing.
    return !open.empty() && std::equal(path.begin(), path.end(), open.begin(), open.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

int DeviceNotices::OnDeviceChange(HidNotice notice, const std::string& path)
{
    // The firmware step during which the device leaves to restart in its
    // loader, and the code of a step that expects no device at all.
    constexpr int kStepLoaderRestart = '6';
    constexpr int kStepNoDevice = 0xFF;
    CHidDevice& hid = m_link.Link().m_hidDevice;

    if (notice == HidNotice::Arrival) {
        // The update's poll connects by itself; an open or opening link stays.
        if (g_linkType == LinkType::None && !m_link.IsConnected() && !g_statusFlags[SF_FW_POLL_RUNNING] &&
            !m_link.IsConnecting() && !m_link.IsStopping() && hid.ConnectUsbPath(path))
            m_link.StartLink(LinkType::Usb, LinkStart::Fresh);
        return 1;
    }

    // Removing any device other than the open USB one only refreshes the list.
    if (g_linkType != LinkType::Usb || !IsOpenUsbDevice(path)) {
        hid.EnumHidDevices();
        return 1;
    }
    if (!g_bLinkRunning || !m_link.IsConnected())
        return 1;
    const int step = g_nFwStepCode;
    // During this step the removal is expected: only the running flag drops, and the link stays
    // for the update.
    if (step == kStepLoaderRestart) {
        g_bLinkRunning = 0;
        return 1;
    }
    if (step == kStepNoDevice)
        return 1;

    g_bLinkRunning = 0;
    StopLinkOnRemoval();
    // Notices that come while the message is up wait until this one is done.
    m_link.ShowUsbConnectFailure();
    // After the box, the device mark is released, the list is refreshed, firmware mode ends and
    // the open path is cleared, so a later removal of the same path no longer matches.
    hid.ReleaseDeviceMark();
    hid.EnumHidDevices();
    g_statusFlags[SF_FIRMWARE_MODE] = 0;
    CommandLock lock(g_csCommand);
    g_strHidPath.clear();
    return 1;
}

void DeviceNotices::StopLinkOnRemoval()
{
    m_update.StopLinkForUpdate();
    // A removal in the middle of an update is reported both in a box and as the update dialog's
    // tip.
    if (g_statusFlags[SF_FIRMWARE_MODE]) {
        ShowLinkMessage(&m_window, LinkText::UpdateFailed, WARNING_TIMED);
        SetUpdateTip(LinkText::UpdateFailed);
    }
}
