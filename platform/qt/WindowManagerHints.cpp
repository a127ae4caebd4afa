#include "WindowManagerHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A window manager answers a frame request within a few milliseconds; a
// busy one may take longer, and the window is then placed again once it
// has been framed (WindowCentre.h).
constexpr auto kFrameAnswerWait = 200ms;
constexpr auto kFrameAnswerPoll = 1ms;

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The program has one connection: the atoms are kept once known.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    static std::map<std::string, xcb_atom_t> known;
    if (const auto it = known.find(name); it != known.end())
        return it->second;
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    if (atom != XCB_ATOM_NONE)
        known.emplace(name, atom);
    return atom;
}

// A property of 32-bit values; empty when the window has none of that type,
// or is gone.
std::vector<uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                               xcb_atom_t type)
{
    constexpr uint32_t kMaxValues = 1024;
    xcb_generic_error_t* error = nullptr;
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, kMaxValues),
                               &error),
        &std::free);
    std::free(error);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + reply->value_len};
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    return geometry ? geometry->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A window manager runs and lists what among its supported hints: its check
// window names itself (one left behind by a manager that has gone does not).
bool ManagerSupports(xcb_connection_t* connection, xcb_window_t root, const char* what)
{
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> checkWindow = Property(connection, root, check, XCB_ATOM_WINDOW);
    if (checkWindow.size() != 1 || Property(connection, checkWindow[0], check, XCB_ATOM_WINDOW) != checkWindow)
        return false;
    const std::vector<uint32_t> supported =
        Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), Atom(connection, what)) != supported.end();
}

// A request about a window, sent to the window manager through the root
// window (data: the request's own values).
void AskManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, const char* type,
                std::array<uint32_t, 5> data = {})
{
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom(connection, type);
    std::copy(data.begin(), data.end(), request.data.data32);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

// The window's last user activity, as Qt keeps it for the window manager
// (on the window's user time window when it has one); 0 when unknown.
uint32_t UserTime(xcb_connection_t* connection, xcb_window_t window)
{
    const std::vector<uint32_t> timeWindow =
        Property(connection, window, Atom(connection, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW);
    const xcb_window_t holder = timeWindow.size() == 1 ? timeWindow[0] : window;
    const std::vector<uint32_t> time =
        Property(connection, holder, Atom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL);
    return time.size() == 1 ? time[0] : uint32_t{XCB_CURRENT_TIME};
}

} // namespace

xcb_connection_t* X11Connection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void SkipTaskbarAndPager(QWidget* window)
{
    xcb_connection_t* connection = X11Connection();
    const QWindow* handle = window->windowHandle();
    if (!connection || !handle)
        return;
    const xcb_window_t id = handle->winId();
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    std::vector<uint32_t> states = Property(connection, id, state, XCB_ATOM_ATOM);
    for (const char* skip : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        if (const xcb_atom_t atom = Atom(connection, skip); std::find(states.begin(), states.end(), atom) == states.end())
            states.push_back(atom);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, states.size(), states.data());
}

std::optional<QMargins> RequestFrameExtents(QWidget* window)
{
    xcb_connection_t* connection = X11Connection();
    const QWindow* handle = window->windowHandle();
    if (!connection || !handle)
        return std::nullopt;
    const xcb_window_t id = handle->winId();
    const xcb_window_t root = RootOf(connection, id);
    if (root == XCB_WINDOW_NONE || !ManagerSupports(connection, root, "_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;

    // A manager leaves its last answer on a window it withdrew (openbox
    // zeros): only the answer to this request counts.
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    xcb_delete_property(connection, id, extents);
    AskManager(connection, root, id, "_NET_REQUEST_FRAME_EXTENTS");

    // The answer comes as a property of the window, which the manager sets
    // in its own time; Qt reads the connection's events, so the property is
    // looked at until it is there.
    const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerWait;
    for (;;) {
        // On the wire: left, right, top, bottom.
        if (const std::vector<uint32_t> v = Property(connection, id, extents, XCB_ATOM_CARDINAL); v.size() == 4)
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kFrameAnswerPoll);
    }
}

bool RequestActivation(QWidget* window)
{
    xcb_connection_t* connection = X11Connection();
    const QWindow* handle = window->windowHandle();
    if (!connection || !handle)
        return false;
    const xcb_window_t id = handle->winId();
    const xcb_window_t root = RootOf(connection, id);
    if (root == XCB_WINDOW_NONE || !ManagerSupports(connection, root, "_NET_ACTIVE_WINDOW"))
        return false;
    constexpr uint32_t kFromAnApplication = 1;
    const QWindow* active = QGuiApplication::focusWindow();
    AskManager(connection, root, id, "_NET_ACTIVE_WINDOW",
               {kFromAnApplication, UserTime(connection, id),
                active ? static_cast<uint32_t>(active->winId()) : uint32_t{XCB_WINDOW_NONE}});
    return true;
}
