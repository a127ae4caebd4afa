/*
 * Chooses the Qt platform from environment variables and a trial X connection, and on Wayland lets
 * the compositor move a window.
 */
#include "WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value && *value;
}

bool IsWaylandSession()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return IsSet("WAYLAND_DISPLAY") || (type && std::strcmp(type, "wayland") == 0);
}

bool XServerReachable()
{
    if (!IsSet("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect hands back a connection even when it fails, so its error state decides, and the
    // connection is closed either way.
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

} // namespace

const char* PlatformForSession()
{
    // A platform the user chose wins; outside a Wayland session, or with no reachable X server, Qt
    // chooses.
    if (IsSet("QT_QPA_PLATFORM") || !IsWaylandSession() || !XServerReachable())
        return nullptr;
    return "xcb";
}

bool StartSystemMove(QWidget* window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    QWindow* handle = window->window()->windowHandle();
    return handle && handle->startSystemMove();
}
