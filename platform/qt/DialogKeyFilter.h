// Enter and Escape (and, where asked, Tab) pressed in a small page or dialog
// give the focus to the window itself: a numeric edit commits its typed
// value, no default button fires, nothing closes. The window installs one
// filter on itself and on each control.
//
// Window thread only.
#pragma once

#include <QObject>

class QEvent;
class QKeyEvent;
class QWidget;

// The key press event is, when watched is page or a widget inside it; else
// null. For pages that filter the whole application's keys for their own.
QKeyEvent* OwnKeyPress(const QWidget* page, QObject* watched, QEvent* event);

class DialogKeyFilter : public QObject {
public:
    enum class Tab { Passes, TakesFocus };

    DialogKeyFilter(QWidget* window, Tab tab);

    // The filter on the window and every child widget it has now.
    void InstallOnChildren();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Tab m_tab;
};
