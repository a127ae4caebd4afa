// What the link's control (LinkControl) needs of the main view besides its
// window and its message queue: the send sequences a link starts with, the
// controls that show the link's state, the connect button's menus and the
// view's closing flag. The view implements it.
#pragma once

class CXPButton;
class QAction;
class QMenu;
class QPoint;
class SendSequences;

class LinkHost {
public:
    virtual SendSequences& Sequences() = 0;
    // The connect button's look and the status text for a link up or down.
    virtual void ShowLinkState(bool connected) = 0;
    // A link closed: the bars back to 0, the transfer window hidden, the
    // state shown.
    virtual void ShowLinkClosed() = 0;
    // The view is going away; any thread.
    virtual bool IsClosing() const = 0;
    // The device menu opens below it.
    virtual CXPButton* ConnectButton() const = 0;
    // Menu 114: "USB" 732, "WIFI" 733.
    virtual QMenu& LinkMenu() const = 0;
    // Shows a popup menu and returns the chosen item (null when none).
    virtual QAction* RunPopupMenu(QMenu& menu, const QPoint& at) = 0;

protected:
    ~LinkHost() = default;
};
