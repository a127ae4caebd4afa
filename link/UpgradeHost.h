// What the firmware update dialog asks of the main view, which owns the
// link. Plain C++, so the view's side of the update can be built and tested
// without the dialog.
#pragma once

#include <string>
#include <vector>

class UpgradeHost {
public:
    // --- Window thread ---
    // While connected: stops the worker and closes the link by its type.
    // Answers 0.
    virtual int StopLinkForUpdate() = 0;
    // Lists the HID devices and returns every one found, also those another
    // copy of the program marked (kept in g_freeHidPaths too).
    virtual std::vector<std::string> ListUsbDevices() = 0;
    // The reachable flag of the network link.
    virtual bool IsNetworkReachable() = 0;
    // The file-open dialog of the firmware file; true when a ".bin" file was
    // chosen and accepted (g_strFirmwareFile holds it then; a refused
    // choice changes nothing).
    virtual bool ChooseFirmwareFile() = 0;
    // Loads g_strFirmwareFile (CFirmware::LoadUpdateFile; the argument is
    // not used).
    virtual bool LoadUpdateFile(int ignored) = 0;
    // The device has been opened by an attempt: clear the queue, firmware
    // mode on, over the network mark the link open, start the worker.
    virtual void StartUpdateTransfer() = 0;
    // The user gave the update up: release the link, firmware mode off, and
    // the failure message.
    virtual void CancelUpdateLink() = 0;

    // --- Poll thread: may block (ping, connect); shows no window (posts),
    // starts no worker ---
    // Opens the free device path (g_linkType 1); 1 on success.
    virtual int ConnectUsbForUpdate(const std::string& path) = 0;
    // Opens the network link when the device is reachable; 1 on success.
    virtual int ConnectNetworkForUpdate() = 0;
    // One attempt to find the device again; keepTrying false: the last
    // attempt, whose failure is reported to the user (posted).
    virtual int ReconnectForUpdate(bool keepTrying) = 0;
    // The update was given up before its device opened: closes what an
    // attempt opened, if anything, and leaves no link type. Also on the
    // window thread, once no attempt runs.
    virtual void DiscardUpdateLink() = 0;

protected:
    ~UpgradeHost() = default;
};
