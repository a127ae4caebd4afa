// What the x11 tests share: another program that owns the primary selection,
// input put where the window system puts it, and the view on the X server.
#pragma once

#include "app/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <span>

namespace x11test {

// The window the program gives its keys to: Qt's focus window. (Qt counts
// a dialog active also while the window it is transient for is.)
inline bool HasFocus(const QWidget* window)
{
    return QGuiApplication::focusWindow() == window->window()->windowHandle();
}

inline bool WaitForFocus(const QWidget* window)
{
    return viewtest::WaitFor([window] { return HasFocus(window); });
}

inline bool WaitForExposed(QWidget* window)
{
    return QTest::qWaitForWindowExposed(window, viewtest::kPatienceMs);
}

// Another program on the display that owns the primary selection.
class SelectionOwner {
public:
    explicit SelectionOwner(const QString& text)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--own-selection"), text});
        m_started = m_process.waitForStarted() && m_process.waitForReadyRead(10000);
    }
    ~SelectionOwner()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool Started() const { return m_started; }

private:
    QProcess m_process;
    bool m_started = false;
};

inline bool SelectionHolds(const QString& text)
{
    return QGuiApplication::clipboard()->text(QClipboard::Selection) == text;
}

// Input where the window system puts it: into the edit's window, at a point of the edit.
inline QPoint InWindow(QWidget* edit, QPoint at)
{
    return edit->mapTo(edit->window(), at);
}

inline void Key(QWidget* edit, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(edit->window()->windowHandle(), key, modifiers);
}

// Each case acted, with another program newly owning the primary selection:
// it owns it still afterwards.
template <class Case>
void EachLeavesTheSelection(std::span<const Case> cases, const std::function<void(const Case&)>& act)
{
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("other %1").arg(++n);
        SelectionOwner owner(text);
        ASSERT_TRUE(owner.Started());
        ASSERT_TRUE(viewtest::WaitFor([&] { return SelectionHolds(text); }));
        act(c);
        QCoreApplication::processEvents();
        EXPECT_TRUE(SelectionHolds(text));
    }
}

// The view, with a main window of its own to be shown in, on the X server.
class ViewOnX11 : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ViewTest::SetUp();
    }
    void TearDown() override
    {
        if (view) {
            view->OnDestroy();
            view->setParent(nullptr);
        }
        ViewTest::TearDown();
    }

    QMainWindow frame;
};

} // namespace x11test
