// What the link's control (LinkControl) needs of the main view besides its
// window (whose form holds the status text and the progress bar) and its
// message queue: the send sequences a link starts with, the connect button
// and its menus, and the view's closing flag. The view implements it.
#pragma once

class CXPButton;
class QAction;
class QMenu;
class QPoint;
class SendSequences;

class LinkHost {
public:
    virtual SendSequences& Sequences() = 0;
    // The view is going away; any thread.
    virtual bool IsClosing() const = 0;
    // It shows the link's state; the device menu opens below it.
    virtual CXPButton* ConnectButton() const = 0;
    // Menu 114: "USB" 732, "WIFI" 733.
    virtual QMenu& LinkMenu() const = 0;
    // Shows a popup menu and returns the chosen item (null when none).
    virtual QAction* RunPopupMenu(QMenu& menu, const QPoint& at) = 0;

protected:
    ~LinkHost() = default;
};
