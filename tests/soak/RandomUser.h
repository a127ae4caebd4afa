// A person using the program at random: clicks, double and right clicks,
// drags, wheel steps, typed digits, Tab, Shift+Tab, Enter and Escape, each
// on a random visible, enabled control of whatever window is in front (the
// main window, an open dialog or menu), at a random point in it. Events go
// through the windows as the platform's would, so the control under the
// point receives them, grabs and popups behave as on a screen.
//
// Modal dialogs and menus run their own event loops; each step schedules
// the next one before it acts, so the steps go on inside them and answer
// them like everything else. File dialogs are answered with files in the
// soak's own folder, print dialogs always cancelled: nothing outside that
// folder is read or written, nothing is printed. Some controls are never
// used (see RandomUser.cpp).
//
// Window thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

class QDialog;
class QEventLoop;
class QFileDialog;
class QMenu;
class QWidget;

class RandomUser : public QObject {
public:
    // folder: where file dialogs are answered.
    RandomUser(uint32_t seed, QString folder);

    // A control of the main window a person soon goes for when it shows
    // (the connect button while the link is down); null when there is none.
    void SetSoughtControl(std::function<QWidget*()> sought) { m_sought = std::move(sought); }

    // Acts for duration, then closes every menu and dialog it finds open
    // and returns once the program is back in its own event loop. A window
    // that will not close within a minute ends the process (quick_exit) with
    // status 1.
    void Run(std::chrono::milliseconds duration);
    long Events() const { return m_nEvents; }

    // Closes the front menu or dialog, if any; true when there was one.
    static bool CloseFrontWindow();

private:
    void Step();
    void ScheduleNext();
    void Finish();
    void ActIn(QWidget* window);
    void AnswerMenu(QMenu* menu);
    void AnswerFileDialog(QFileDialog* dialog);
    QWidget* FrontWindow();

    // The gestures, at a point of window (in its coordinates).
    void Click(QWidget* window, const QPoint& at, Qt::MouseButton button, bool twice);
    void Drag(QWidget* window, const QPoint& from);
    void Wheel(QWidget* window, const QPoint& at);
    void Keys(QWidget* window, int gesture);

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    std::mt19937 m_random;
    QString m_folder;
    std::function<QWidget*()> m_sought;
    std::chrono::steady_clock::time_point m_end;
    std::chrono::steady_clock::time_point m_closingEnd;
    QEventLoop* m_pLoop = nullptr;
    int m_nDepth = 0;            // steps on the stack: more than one inside a dialog's loop
    bool m_bFinished = false;
    long m_nEvents = 0;
};
