// An open drop list on a real X server, clicked by the window system's own
// input (xdotool): the press that closes the list acts where it landed, a
// press on the list's own button closes it and leaves it closed, and a double
// click on a list button leaves its list open. The program's menus close as
// Qt's do.
#include "app/ViewTestSupport.h"

#include "ComBoxBtn.h"
#include "DelayDlg.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "OutputDlg.h"
#include "PromptRecorder.h"
#include "Sync.h"
#include "ViewForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

using viewtest::WaitFor;

// A person's hand: xdotool moves the pointer and presses, through the X
// server, while the program serves its events. Each gesture returns once
// the program has taken the release of its last click.
class Hand : public QObject {
public:
    Hand() { qApp->installEventFilter(this); }
    ~Hand() override { qApp->removeEventFilter(this); }

    bool Click(const QWidget* w, QPoint at)
    {
        const int before = m_releases;
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), ClickArguments(w, at));
        if (!WaitFor([&] { return xdotool.state() == QProcess::NotRunning; }) || xdotool.exitCode() != 0)
            return false;
        // The X server has the click once xdotool has ended; the program has
        // taken it once its release is in.
        return WaitFor([&] { return m_releases > before; });
    }

    // A person's second click comes once the program has answered the
    // first; Qt takes the two as a double click however long a busy machine
    // took between them.
    bool DoubleClick(const QWidget* w, QPoint at)
    {
        QStyleHints* hints = QGuiApplication::styleHints();
        const int interval = hints->mouseDoubleClickInterval();
        hints->setMouseDoubleClickInterval(viewtest::kPatienceMs);
        const bool clicked = Click(w, at) && Click(w, at);
        hints->setMouseDoubleClickInterval(interval);
        return clicked;
    }

    // A click at the widget's point once ready holds, whatever event loop the
    // program runs then (a menu runs its own); the click is not waited for.
    void ClickWhen(std::function<bool()> ready, const QWidget* w, QPoint at)
    {
        auto* timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this, timer, ready, w, at] {
            if (!ready())
                return;
            timer->deleteLater();
            m_later.start(QStringLiteral("xdotool"), ClickArguments(w, at));
        });
        timer->start(10);
    }
    bool LaterClickDone() const { return m_later.state() == QProcess::NotRunning && m_later.exitCode() == 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt hands one release to the window, then to the widget.
        if (event->type() == QEvent::MouseButtonRelease && event->spontaneous()) {
            const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
            if (at != m_lastRelease) {
                m_lastRelease = at;
                ++m_releases;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static QStringList ClickArguments(const QWidget* w, QPoint at)
    {
        const QPoint p = w->mapToGlobal(at);
        return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                QStringLiteral("1")};
    }

    QProcess m_later;
    quint64 m_lastRelease = 0;
    int m_releases = 0;
};

class DropListX11 : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView());
        {
            CommandLock lock(g_csCommand);
            // A slope other than the first shows the family list.
            data->GetOut(g_curOutput).GetHpf()->SetSlope(3, 0);
        }
        Page()->RefreshChannel();
        ASSERT_NO_FATAL_FAILURE(ShowActive());
    }

    COutputDlg* Page() const { return view->OutputPage(); }
    template <class Control = QWidget>
    Control* PageCtrl(int id) const
    {
        return static_cast<Control*>(FindCtrl(Page(), id));
    }
    CComBoxBtn* Family() const { return PageCtrl<CComBoxBtn>(COutputDlg::IDC_HPF_FAMILY); }
    // The low-pass slope: the high-pass family's open list covers the high-pass one.
    CComBoxBtn* Slope() const { return PageCtrl<CComBoxBtn>(COutputDlg::IDC_LPF_SLOPE); }
    CComBoxBtn* Source() const { return static_cast<CComBoxBtn*>(FindCtrl(view.get(), ViewForm::IDC_SOURCE)); }
    QWidget* Cm() const { return FindCtrl(Page()->DelayPanel(), CDelayDlg::IDC_UNIT_CM); }
    QWidget* Peq() const { return PageCtrl(COutputDlg::IDC_EQ_MODE); }

    // Opens the button's list with one click.
    void Open(CComBoxBtn* list)
    {
        ASSERT_FALSE(list->IsListShown());
        ASSERT_TRUE(hand.Click(list, QPoint(8, list->height() / 2)));
        ASSERT_TRUE(WaitFor([list] { return list->IsListShown(); }));
    }

    Hand hand;
};

constexpr char kPeqQuestion[] = "Whether the PEQ Mode convert to GEQ Mode?";

// One click while a list is open: the list closes, and the click acts on
// what lies under it, as it would with no list open.
TEST_F(DropListX11, OneClickWhileAListIsOpenClosesItAndActsWhereItLands)
{
    // The PEQ question is answered No: the page stays as it was.
    PromptRecorder prompts(IDNO);
    struct Case {
        const char* name;
        CComBoxBtn* list;
        QWidget* pressed;
        std::function<bool()> acted;
    };
    const auto cmChosen = [&] { return Page()->DelayPanel()->IsCmSelected(); };
    const Case cases[] = {
        {"family list, PEQ asks its question", Family(), Peq(),
         [&] { return std::ranges::count(prompts.texts, kPeqQuestion) == 1; }},
        {"family list, cm is chosen", Family(), Cm(), cmChosen},
        {"family list, the low-pass slope list opens", Family(), Slope(), [&] { return Slope()->IsListShown(); }},
        {"source list, cm is chosen", Source(), Cm(), cmChosen},
        {"source list, the family list opens", Source(), Family(), [&] { return Family()->IsListShown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh page: ms chosen, PEQ, nothing open.
        Page()->DelayPanel()->SetUnitStates(true, false, false);
        prompts.texts.clear();
        ASSERT_NO_FATAL_FAILURE(Open(c.list));
        ASSERT_TRUE(c.pressed->isVisible());
        ASSERT_FALSE(c.acted());

        ASSERT_TRUE(hand.Click(c.pressed, c.pressed->rect().center()));
        EXPECT_TRUE(WaitFor(c.acted));
        EXPECT_FALSE(c.list->IsListShown());

        // Whatever the click opened is closed again for the next case.
        for (CComBoxBtn* open : {Family(), Slope(), Source()})
            open->DropList()->hide();
    }
}

// A press on the list's own button closes it and does not reopen it; the
// second press of a double click is no press for a list button: the list
// its first press opened stays open.
TEST_F(DropListX11, ItsOwnButtonClosesTheListAndADoubleClickLeavesItOpen)
{
    for (CComBoxBtn* list : {Family(), Source()}) {
        SCOPED_TRACE(list == Family() ? "family list" : "source list");
        ASSERT_NO_FATAL_FAILURE(Open(list));
        // Far enough from the opening click to be a click of its own.
        const QPoint elsewhere(list->width() / 2, list->height() / 2);
        ASSERT_TRUE(hand.Click(list, elsewhere));
        // Anything the press left posted comes now.
        QCoreApplication::processEvents();
        EXPECT_FALSE(list->IsListShown());

        ASSERT_TRUE(hand.DoubleClick(list, QPoint(8, list->height() / 2)));
        EXPECT_TRUE(list->IsListShown());
        list->DropList()->hide();
    }
}

// A press outside an open menu closes it as Qt's menus do on X11: the press
// is taken by the menu and acts nowhere.
TEST_F(DropListX11, AMenuClosesAsQtsMenusDoAndItsClosingPressActsNowhere)
{
    for (const int menuButton : {ViewForm::IDC_PRESET_MENU, ViewForm::IDC_TOOLS_MENU}) {
        SCOPED_TRACE(menuButton);
        Page()->DelayPanel()->SetUnitStates(true, false, false);
        QWidget* button = FindCtrl(view.get(), menuButton);
        hand.ClickWhen([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, Cm(),
                       Cm()->rect().center());
        // The menu runs its own loop: this click returns once it has closed.
        ASSERT_TRUE(hand.Click(button, button->rect().center()));
        ASSERT_TRUE(WaitFor([&] { return hand.LaterClickDone() && !QApplication::activePopupWidget(); }));
        EXPECT_FALSE(Page()->DelayPanel()->IsCmSelected());
    }
}

} // namespace
