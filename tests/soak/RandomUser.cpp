#include "RandomUser.h"

#include "Drawing.h"
#include "HyLink.h"
#include "QMX540View.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace {

using Clock = std::chrono::steady_clock;

// What the soak never uses: what ends the program, leaves it, or changes
// the device beyond the tuning (firmware update, factory reset; the WiFi
// reset sits in a dialog nothing opens). The view's close button quits; a
// hyperlink hands its address to the desktop's browser.
constexpr int kLeftOutMenuItems[] = {CQMX540View::ID_FIRMWARE_UPDATE, CQMX540View::ID_FACTORY_RESET};

bool LeftOut(const QWidget* w)
{
    if (dynamic_cast<const CHyLink*>(w))
        return true;
    return CtrlId(w) == CQMX540View::IDC_CLOSE && dynamic_cast<const CQMX540View*>(w->parentWidget());
}

bool LeftOutWithAncestors(const QWidget* w)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (LeftOut(w))
            return true;
    return false;
}

// A dialog drawn with the desktop's title bar, whose close box a person may use.
bool HasCloseBox(const QWidget* window)
{
    return qobject_cast<const QDialog*>(window) && !(window->windowFlags() & Qt::FramelessWindowHint);
}

bool LeftOut(const QAction* a)
{
    const int id = a->data().toInt();
    return std::find(std::begin(kLeftOutMenuItems), std::end(kLeftOutMenuItems), id) != std::end(kLeftOutMenuItems);
}

// The gestures and how often each is chosen.
enum class Gesture { Click, DoubleClick, RightClick, Drag, Wheel, Digits, Tab, BackTab, Enter, Escape };
struct Weighted {
    Gesture gesture;
    int weight;
};
constexpr Weighted kGestures[] = {
    {Gesture::Click, 30},  {Gesture::DoubleClick, 5}, {Gesture::RightClick, 5}, {Gesture::Drag, 15},
    {Gesture::Wheel, 12},  {Gesture::Digits, 10},     {Gesture::Tab, 6},        {Gesture::BackTab, 6},
    {Gesture::Enter, 6},   {Gesture::Escape, 5},
};

// A person's pace, fast: up to this long between two events.
constexpr int kLongestPauseMs = 20;
// How long the soak tries to close what is open once its time is up.
constexpr std::chrono::seconds kClosingPatience{60};
// How often a file dialog is cancelled rather than answered with a file.
constexpr double kFileDialogCancel = 0.4;
// How often a menu is escaped rather than an item chosen.
constexpr double kMenuEscape = 0.25;
// How often a person goes for the control they are after rather than anything else.
constexpr double kSoughtControl = 0.02;
// How often a dialog with a title bar is closed by its close box (some take
// neither Enter nor Escape and show no button that closes them).
constexpr double kCloseBox = 0.03;

// The patterns of a file dialog's name filter: "Presets (*.qvas)" gives "*.qvas".
QStringList FilterPatterns(const QString& filter)
{
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpressionMatch m = inParentheses.match(filter);
    return m.hasMatch() ? m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{};
}

// SOAK_TRACE=1 prints every event: what to replay by hand when a seed fails.
const bool g_bTrace = qEnvironmentVariableIntValue("SOAK_TRACE") != 0;

QString Describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("-");
    const int id = CtrlId(w);
    return QString::fromLatin1(typeid(*w).name()) + (id ? QStringLiteral("#%1").arg(id) : QString());
}

void Trace(const QString& what)
{
    if (g_bTrace)
        std::printf("soak: %s\n", qPrintable(what));
}

struct DepthGuard {
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    int& m_depth;
};

} // namespace

RandomUser::RandomUser(uint32_t seed, QString folder) : m_random(seed), m_folder(std::move(folder)) {}

void RandomUser::Run(std::chrono::milliseconds duration)
{
    m_end = Clock::now() + duration;
    m_closingEnd = m_end + kClosingPatience;
    QEventLoop loop;
    m_pLoop = &loop;
    ScheduleNext();
    loop.exec();
    m_pLoop = nullptr;
}

void RandomUser::ScheduleNext()
{
    QTimer::singleShot(Below(kLongestPauseMs + 1), this, [this] { Step(); });
}

void RandomUser::Step()
{
    if (m_bFinished)
        return;
    DepthGuard depth(m_nDepth);
    // First the next step, so that steps go on inside a dialog or menu this one opens.
    ScheduleNext();
    if (Clock::now() >= m_end) {
        Finish();
        return;
    }
    QWidget* front = FrontWindow();
    if (!front)
        return;
    ++m_nEvents;
    QWidget* sought = m_sought ? m_sought() : nullptr;
    if (sought && sought->window() == front && sought->isVisible() && Chance(kSoughtControl)) {
        const QPoint at = sought->mapTo(front, sought->rect().center());
        Trace(QStringLiteral("sought %1").arg(Describe(sought)));
        Click(front, at, Qt::LeftButton, false);
        return;
    }
    if (auto* menu = qobject_cast<QMenu*>(front)) {
        AnswerMenu(menu);
    } else if (auto* files = qobject_cast<QFileDialog*>(front)) {
        AnswerFileDialog(files);
    } else if (front->inherits("QAbstractPrintDialog")) {
        Trace(QStringLiteral("print dialog cancelled"));
        static_cast<QDialog*>(front)->reject();
    } else if (HasCloseBox(front) && Chance(kCloseBox)) {
        Trace(QStringLiteral("close box of %1").arg(Describe(front)));
        front->close();
    } else {
        ActIn(front);
    }
}

void RandomUser::Finish()
{
    if (CloseFrontWindow()) {
        if (Clock::now() < m_closingEnd)
            return;
        // A window that keeps coming back: say which, and end the soak (its
        // loop cannot be left) rather than hang.
        QWidget* stuck = QApplication::activeModalWidget();
        std::fprintf(stderr, "soak: a window would not close: %s\n",
                     stuck ? stuck->metaObject()->className() : "a menu");
        std::fflush(nullptr);
        std::quick_exit(1);
    }
    // Back in the program's own loop only when no other step is below this one.
    if (m_nDepth == 1) {
        m_bFinished = true;
        m_pLoop->exit();
    }
}

bool RandomUser::CloseFrontWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return true;
    }
    return false;
}

QWidget* RandomUser::FrontWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && w->isEnabled() && w->windowHandle() && (type == Qt::Window || type == Qt::Dialog))
            windows.push_back(w);
    }
    return windows.empty() ? nullptr : windows[Below(static_cast<int>(windows.size()))];
}

void RandomUser::AnswerMenu(QMenu* menu)
{
    std::vector<QAction*> items;
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() && !LeftOut(a) &&
            !menu->actionGeometry(a).isEmpty())
            items.push_back(a);
    QPointer<QWindow> window = menu->windowHandle();
    if (!window)
        return;
    if (items.empty() || Chance(kMenuEscape)) {
        Trace(QStringLiteral("menu escaped"));
        QTest::keyClick(window, Qt::Key_Escape);
        return;
    }
    QAction* item = items[Below(static_cast<int>(items.size()))];
    Trace(QStringLiteral("menu item %1 \"%2\"").arg(item->data().toInt()).arg(item->text()));
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    if (window)
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

void RandomUser::AnswerFileDialog(QFileDialog* dialog)
{
    if (Chance(kFileDialogCancel)) {
        Trace(QStringLiteral("file dialog cancelled"));
        dialog->reject();
        return;
    }
    const QDir folder(m_folder);
    dialog->setDirectory(folder);
    // Qt's selectFile leaves the name field alone while the field has the
    // focus, and the dialog would then be answered with its folder.
    if (QWidget* focus = dialog->focusWidget())
        focus->clearFocus();
    const QStringList patterns = FilterPatterns(dialog->selectedNameFilter());
    if (dialog->acceptMode() == QFileDialog::AcceptSave) {
        QString suffix = dialog->defaultSuffix();
        if (suffix.isEmpty() && !patterns.isEmpty())
            suffix = QFileInfo(patterns.front()).suffix();
        dialog->selectFile(folder.filePath(QStringLiteral("soak-%1.%2").arg(Below(3)).arg(suffix)));
        Trace(QStringLiteral("file dialog: save as %1").arg(dialog->selectedFiles().value(0)));
        static_cast<QDialog*>(dialog)->accept();
        return;
    }
    const QStringList files = folder.entryList(patterns, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        dialog->reject();
        return;
    }
    dialog->selectFile(folder.filePath(files[Below(static_cast<int>(files.size()))]));
    Trace(QStringLiteral("file dialog: open %1").arg(dialog->selectedFiles().value(0)));
    static_cast<QDialog*>(dialog)->accept();
}

void RandomUser::ActIn(QWidget* window)
{
    std::vector<QWidget*> controls = {window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisible() && w->isEnabled() && !w->rect().isEmpty() &&
            !LeftOutWithAncestors(w))
            controls.push_back(w);
    QWidget* control = controls[Below(static_cast<int>(controls.size()))];
    const QRect area = QRect(control->mapTo(window, QPoint(0, 0)), control->size()).intersected(window->rect());
    if (area.isEmpty())
        return;
    const QPoint at(area.left() + Below(area.width()), area.top() + Below(area.height()));
    // The point may lie on another control drawn over this one: that one gets the event.
    QWidget* receiver = window->childAt(at);
    if (receiver && LeftOutWithAncestors(receiver))
        return;

    int roll = Below(100);
    Gesture gesture = Gesture::Click;
    for (const Weighted& g : kGestures) {
        if (roll < g.weight) {
            gesture = g.gesture;
            break;
        }
        roll -= g.weight;
    }
    Trace(QStringLiteral("%1 in %2 at %3,%4 on %5").arg(static_cast<int>(gesture)).arg(Describe(window))
              .arg(at.x()).arg(at.y()).arg(Describe(receiver ? receiver : window)));
    switch (gesture) {
    case Gesture::Click: Click(window, at, Qt::LeftButton, false); break;
    case Gesture::DoubleClick: Click(window, at, Qt::LeftButton, true); break;
    case Gesture::RightClick: Click(window, at, Qt::RightButton, false); break;
    case Gesture::Drag: Drag(window, at); break;
    case Gesture::Wheel: Wheel(window, at); break;
    default: Keys(window, static_cast<int>(gesture)); break;
    }
}

void RandomUser::Click(QWidget* window, const QPoint& at, Qt::MouseButton button, bool twice)
{
    QPointer<QWindow> handle = window->windowHandle();
    if (twice) {
        QTest::mouseDClick(handle, button, {}, at);
        return;
    }
    QTest::mousePress(handle, button, {}, at);
    // The press may have opened a menu or dialog and come back only once it closed.
    if (handle && handle->isVisible())
        QTest::mouseRelease(handle, button, {}, at);
}

void RandomUser::Drag(QWidget* window, const QPoint& from)
{
    QPointer<QWindow> handle = window->windowHandle();
    constexpr int kReach = 120;
    const QPoint to(std::clamp(from.x() + Below(2 * kReach + 1) - kReach, 0, window->width() - 1),
                    std::clamp(from.y() + Below(2 * kReach + 1) - kReach, 0, window->height() - 1));
    const int steps = 2 + Below(7);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps && handle && handle->isVisible(); ++i)
        QTest::mouseMove(handle, from + (to - from) * i / steps);
    // The button comes up even when the press opened another window meanwhile.
    if (handle && handle->isVisible())
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    else if (QWidget* front = FrontWindow(); front && front->windowHandle())
        QTest::mouseRelease(front->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
}

void RandomUser::Wheel(QWidget* window, const QPoint& at)
{
    constexpr int kNotch = 120;
    const int notches = (1 + Below(3)) * (Chance(0.5) ? 1 : -1);
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, notches * kNotch), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Through the window, which hands it to the control under the point.
    QCoreApplication::sendEvent(window->windowHandle(), &wheel);
}

void RandomUser::Keys(QWidget* window, int gesture)
{
    QWidget* focus = window->focusWidget();
    if (focus && LeftOutWithAncestors(focus))
        return;
    QPointer<QWindow> handle = window->windowHandle();
    switch (static_cast<Gesture>(gesture)) {
    case Gesture::Digits:
        for (int i = 1 + Below(4); i > 0 && handle; --i)
            QTest::keyClick(handle, static_cast<char>('0' + Below(10)));
        break;
    case Gesture::Tab: QTest::keyClick(handle, Qt::Key_Tab); break;
    case Gesture::BackTab: QTest::keyClick(handle, Qt::Key_Backtab, Qt::ShiftModifier); break;
    case Gesture::Enter: QTest::keyClick(handle, Qt::Key_Return); break;
    default: QTest::keyClick(handle, Qt::Key_Escape); break;
    }
}
