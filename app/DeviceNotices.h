// USB devices coming and going: the notice source's callbacks are queued and
// handled one after the other on the window thread. An arrival connects when
// no link is up; the removal of the open device closes the link (unless the
// firmware update expects the device to leave); any other removal refreshes
// the device list.
#pragma once

#include "HidDevice.h"

#include <deque>
#include <mutex>
#include <string>
#include <utility>

class LinkControl;
class QWidget;
class UpgradeHost;
struct MessageTarget;

class DeviceNotices {
public:
    // None is owned; all outlive this. window: the owner of the boxes;
    // messages: where a notice is posted; update: the link stops for a
    // removal as it does for the firmware update.
    DeviceNotices(QWidget& window, MessageTarget& messages, LinkControl& link, UpgradeHost& update);
    ~DeviceNotices();
    DeviceNotices(const DeviceNotices&) = delete;
    DeviceNotices& operator=(const DeviceNotices&) = delete;

    // Starts and stops the notice source. Without one (no udev) a device
    // plugged in later is found by the connect button.
    void Register();
    void Unregister();

    // The notice source's callback, any thread: queues the notice and posts
    // WM_HID_NOTICE, so the handling runs on the window thread.
    void OnHidNotice(HidNotice notice, const std::string& path);
    // Handles the queued notices; a notice that comes while one is handled
    // (a message box is up) waits for it.
    void TakeHidNotices();
    // One notice. Returns 1.
    int OnDeviceChange(HidNotice notice, const std::string& path);
    // The open USB device was removed.
    void StopLinkOnRemoval();

private:
    bool IsOpenUsbDevice(const std::string& path) const;

    QWidget& m_window;
    MessageTarget& m_messages;
    LinkControl& m_link;
    UpgradeHost& m_update;
    std::mutex m_noticeMutex;
    std::deque<std::pair<HidNotice, std::string>> m_hidNotices;   // under m_noticeMutex
    bool m_bHandlingDeviceChange = false;                          // window thread only
};
