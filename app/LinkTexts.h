// The texts the link's life shows: the status label, the failure and result
// messages and the update dialog's tip, in both languages.
#pragma once

#include "LinkFlags.h"

#include <QString>

class QWidget;

enum class LinkText {
    Connected,
    NotConnected,
    UsbFailure,
    WifiFailure,
    NothingToOpen,
    DeviceAbnormal,
    UpdateFailed,
    UpdateFailedExcl,
    WifiResetOk,
    WifiResetFailed,
    ConnectingUsb,
    ConnectingNetwork,
};

// In the current language.
QString LinkTextOf(LinkText which);
// Through MsgBoxTimeout with an OK button; code PROMPT_TIMED or WARNING_TIMED.
void ShowLinkMessage(QWidget* owner, LinkText which, int code);
// The timed connection failure of a USB or network link; nothing for others.
void ShowConnectFailureFor(QWidget* owner, LinkType type);
// The update dialog's tip text, when the dialog is there; any thread.
void SetUpdateTip(LinkText which);
