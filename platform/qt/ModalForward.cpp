#include "ModalForward.h"

#include "WindowManagerHints.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A window other than the modal one and its own (its dialogs, its popups).
bool IsBlockedBy(const QWidget* window, const QWidget* modal)
{
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == modal)
            return false;
    return true;
}

// What a press on window does: the minimised modal windows that block it
// come back, the top one active.
void BringBackMinimisedModal(QWidget* window)
{
    QWidget* top = QApplication::activeModalWidget();
    if (!top || !IsBlockedBy(window, top))
        return;
    bool minimised = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal() && w->isMinimized()) {
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            minimised = true;
        }
    }
    if (!minimised)
        return;
    top->raise();
    top->activateWindow();
}

class PressOnBlockedWindow : public QAbstractNativeEventFilter {
public:
    explicit PressOnBlockedWindow(int xinputOpcode) : m_xinputOpcode(xinputOpcode) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        if (const xcb_window_t pressed = PressedWindow(static_cast<const xcb_generic_event_t*>(message))) {
            // After Qt has taken the press (and dropped it): the window
            // system's own handling of it comes first.
            QPointer<QWidget> window = QWidget::find(pressed);
            if (window)
                QMetaObject::invokeMethod(
                    qApp, [window] { if (window) BringBackMinimisedModal(window->window()); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The window a button press is for; 0 for any other event.
    xcb_window_t PressedWindow(const xcb_generic_event_t* event) const
    {
        constexpr uint8_t kSentBit = 0x80;
        const uint8_t type = event->response_type & ~kSentBit;
        if (type == XCB_BUTTON_PRESS)
            return reinterpret_cast<const xcb_button_press_event_t*>(event)->event;
        if (type != XCB_GE_GENERIC || m_xinputOpcode < 0)
            return 0;
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        // XI_ButtonPress; its device event carries the window at byte 24.
        constexpr uint16_t kXiButtonPress = 4;
        constexpr size_t kXiEventWindowOffset = 24;
        if (generic->extension != m_xinputOpcode || generic->event_type != kXiButtonPress)
            return 0;
        xcb_window_t window = 0;
        std::memcpy(&window, reinterpret_cast<const char*>(event) + kXiEventWindowOffset, sizeof window);
        return window;
    }

    int m_xinputOpcode;
};

// The XInput extension's major opcode on the program's X connection; -1 when
// it has none.
int XInputOpcode(xcb_connection_t* connection)
{
    static constexpr char kName[] = "XInputExtension";
    const xcb_query_extension_cookie_t cookie = xcb_query_extension(connection, std::strlen(kName), kName);
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
    return reply && reply->present ? reply->major_opcode : -1;
}

} // namespace

void InstallModalForward()
{
    static std::unique_ptr<PressOnBlockedWindow> filter;
    // Only the X platform has the window manager's minimise.
    xcb_connection_t* connection = X11Connection();
    if (!connection || filter)
        return;
    filter = std::make_unique<PressOnBlockedWindow>(XInputOpcode(connection));
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
}
