// The mouse buttons on the program's real view: which control a press of
// each button focuses, what a double click does to each kind of control, and
// on the device emulator over TCP, that a double click on any fader moves it
// one step and sends what one step sends.
#include "QMX540View.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "CFStatic.h"
#include "ComBoxBtn.h"
#include "Filter.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "DevsimServer.h"
#include "Drawing.h"
#include "FontStatic.h"
#include "GainDlg.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MixInPutCom.h"
#include "MsgBox.h"
#include "NumEdit.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "RouteMixCom.h"
#include "Sync.h"
#include "ViewCommands.h"
#include "ViewForm.h"
#include "XPButton.h"
#include "app/ViewTestSupport.h"
#include "controls/ControlTestSupport.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using viewtest::WaitFor;

constexpr int kOutput = 2;   // a strip other than the current output's
constexpr int kBand = 5;

// A point on a fader's track beside its thumb, where a press steps it once.
QPoint BesideTheThumb(const CBitmapSlider* slider, bool vertical)
{
    const QRect thumb = slider->ThumbRect();
    const int gap = 4;
    if (vertical) {
        const int below = thumb.bottom() + gap;
        return {thumb.center().x(), below < slider->height() - 2 ? below : thumb.top() - gap};
    }
    const int right = thumb.right() + gap;
    return {right < slider->width() - 2 ? right : thumb.left() - gap, thumb.center().y()};
}

class ViewMouse : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView());
        ASSERT_NO_FATAL_FAILURE(ShowActive());
    }

    COutputDlg* Page() const { return view->OutputPage(); }
    QWidget* PageCtrl(int id) const { return FindCtrl(Page(), id); }
    CBitmapSlider* Bar() const { return static_cast<CBitmapSlider*>(PageCtrl(COutputDlg::IDC_BAND_BAR + kBand)); }
    COutRoute_Dlg* Strip() const { return view->OutStrip(kOutput); }
    CGainDlg* Master() const { return view->GainStrip(); }
    CRouteMixCom& Column() const { return view->MixPage()->Column(g_curOutput); }
    // A speaker-position button of the car picture, shown as the map shows it.
    QWidget* SpeakerButton() const
    {
        QWidget* b = PageCtrl(COutputDlg::IDC_POSITION_FIRST);
        b->show();
        return b;
    }
};

// Where the focus goes for a press of each button on each kind of control.
TEST_F(ViewMouse, APressFocusesAControlOnlyWhereItsKindTakesTheFocusAndOnlyForTheLeftButton)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> control;
        bool focusedByLeft;
    };
    const Case outputPage[] = {
        {"band gain bar (notifying static, own press)", [&] { return Bar(); }, true},
        {"band gain edit (its own press)", [&] { return PageCtrl(COutputDlg::IDC_BAND_GAIN + kBand); }, true},
        {"band bypass (owner-drawn button)", [&] { return PageCtrl(COutputDlg::IDC_BAND_BYPASS + kBand); }, true},
        {"speaker position (PNG button)", [&] { return SpeakerButton(); }, true},
        {"response graph (notifying static, own press)", [&] { return PageCtrl(COutputDlg::IDC_GRAPH); }, true},
        {"band number (notifying static)", [&] { return PageCtrl(COutputDlg::IDC_BAND_LABEL + kBand); }, false},
        {"the page", [&] { return static_cast<QWidget*>(Page()); }, false},
        {"strip fader", [&] { return FindCtrl(Strip(), COutRoute_Dlg::IDC_GAIN_SLIDER); }, true},
        {"strip gain edit", [&] { return FindCtrl(Strip(), COutRoute_Dlg::IDC_GAIN_EDIT); }, true},
        {"strip on switch", [&] { return FindCtrl(Strip(), COutRoute_Dlg::IDC_ON); }, true},
        {"master fader", [&] { return static_cast<QWidget*>(Master()->LevelSlider()); }, true},
        {"master level", [&] { return static_cast<QWidget*>(Master()->LevelEdit()); }, true},
        {"master mute", [&] { return static_cast<QWidget*>(Master()->MuteButton()); }, true},
        {"view's mixer button", [&] { return FindCtrl(view.get(), ViewForm::IDC_MIXER); }, true},
        {"the view", [&] { return static_cast<QWidget*>(view.get()); }, false},
    };
    const Case mixerPage[] = {
        {"mixer slider", [&] { return static_cast<QWidget*>(Column().RowSlider(3)); }, true},
        {"mixer level", [&] { return static_cast<QWidget*>(Column().RowEdit(3)); }, true},
        {"mixer column", [&] { return static_cast<QWidget*>(&Column()); }, true},
    };
    auto run = [&](const Case& c) {
        QWidget* control = c.control();
        ASSERT_TRUE(control) << c.name;
        ASSERT_TRUE(control->isVisible()) << c.name;
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            // The focus rests on the view, where Escape puts it.
            view->setFocus();
            ASSERT_TRUE(view->hasFocus());
            const bool focused = b == Qt::LeftButton && c.focusedByLeft;
            EXPECT_EQ(FocusAfterPress(view.get(), control, b, control->rect().center()), focused ? control : view.get())
                << c.name << ", button " << b;
            QCoreApplication::sendPostedEvents(nullptr, WindowEvent::EventType());
        }
    };
    for (const Case& c : outputPage)
        run(c);
    view->Commands().OnMixerButton();
    for (const Case& c : mixerPage)
        run(c);
}

// No control of the view carries Qt's click focus, which would focus it for
// any button before the view's own handling.
TEST_F(ViewMouse, NoWidgetOfTheViewTakesTheFocusForAnyButtonOfItsOwn)
{
    for (int page = 0; page < 2; ++page) {
        for (const QWidget* w : view->findChildren<QWidget*>()) {
            if (w->isVisible()) {
                EXPECT_FALSE(w->focusPolicy() & Qt::ClickFocus) << w->metaObject()->className() << " " << CtrlId(w);
            }
        }
        view->Commands().OnMixerButton();
    }
}

TEST_F(ViewMouse, ARightOrMiddleClickOnTheMasterFaderLeavesTheFocusWhereItWasAndPostsNothing)
{
    CBitmapSlider* fader = Master()->LevelSlider();
    CNumEdit* level = Master()->LevelEdit();
    const int pos = fader->StoredPos();
    // Any window message at all to the strip; the level's notice to the view.
    int toStrip = 0;
    EventCounter countToStrip(Master(), WindowEvent::EventType(), toStrip);
    int levelNotices = 0;
    MessageCounter countLevelNotices(view.get(), WM_MASTER_LEVEL, levelNotices);
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QWidget* before = FindCtrl(Strip(), COutRoute_Dlg::IDC_GAIN_EDIT);
        before->setFocus();
        QTest::mouseClick(fader, b, {}, BesideTheThumb(fader, true));
        QCoreApplication::sendPostedEvents(nullptr, WindowEvent::EventType());
        EXPECT_TRUE(before->hasFocus()) << "button " << b;
        EXPECT_FALSE(level->hasFocus()) << "button " << b;
        EXPECT_FALSE(fader->HasFocusMark()) << "button " << b;
    }
    EXPECT_EQ(fader->StoredPos(), pos);
    EXPECT_EQ(toStrip, 0);
    EXPECT_EQ(levelNotices, 0);
}

// What the second press of a double click does to each kind of control the
// view shows.
TEST_F(ViewMouse, ADoubleClickReachesEachKindOfControlAsTheFrameworkDeliversIt)
{
    const CKTV_OutData& out = data->GetOut(kOutput);
    struct Case {
        const char* name;
        std::function<QWidget*()> control;
        std::function<int()> state;   // what it changes, if more than its clicks
        int clicks;                   // its clicks after a double click
        int change;                   // the change of its state
    };
    const Case cases[] = {
        {"owner-drawn button: one click, not two", [&] { return FindCtrl(Strip(), COutRoute_Dlg::IDC_ON); },
         [&] { return out.GetOn(); }, 1, 1},
        {"XP button: one click", [&] { return PageCtrl(COutputDlg::IDC_BAND_BYPASS + kBand); }, nullptr, 1, 0},
        {"PNG button: one click", [&] { return SpeakerButton(); }, nullptr, 1, 0},
        {"master mute: one click", [&] { return static_cast<QWidget*>(Master()->MuteButton()); },
         [&] { return Master()->GetMuteCheck() ? 1 : 0; }, 1, 1},
        {"the view's mixer button: one click", [&] { return FindCtrl(view.get(), ViewForm::IDC_MIXER); },
         [&] { return view->MixPage()->isVisible() ? 1 : 0; }, 1, 1},
        {"fader (notifying static): one step", [&] { return static_cast<QWidget*>(Bar()); },
         [&] { return Bar()->StoredPos(); }, 0, 1},
    };
    for (const Case& c : cases) {
        QWidget* control = c.control();
        ASSERT_TRUE(control) << c.name;
        const int before = c.state ? c.state() : 0;
        int clicks = 0;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QObject::connect(button, &QAbstractButton::clicked, control, [&clicks] { ++clicks; });
        const QPoint at = control == Bar() ? BesideTheThumb(Bar(), true) : control->rect().center();
        DoubleClick(control, at);
        QCoreApplication::sendPostedEvents(nullptr, WindowEvent::EventType());
        EXPECT_EQ(clicks, c.clicks) << c.name;
        if (c.state) {
            EXPECT_EQ(std::abs(c.state() - before), c.change) << c.name;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QObject::disconnect(button, &QAbstractButton::clicked, control, nullptr);
    }

    // An edit's double click is its own: the whole text is selected again.
    view->Commands().OnMixerButton();
    auto* edit = static_cast<CNumEdit*>(PageCtrl(COutputDlg::IDC_BAND_GAIN + kBand));
    ASSERT_TRUE(edit->isVisible());
    DoubleClick(edit, edit->rect().center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());
}

// The view on the device emulator over TCP: a double click on any fader
// moves it one step, as one click does, and the device receives what that
// one step sends.
class FadersOnTheEmulator : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView(StartLink::Tcp));
        ASSERT_NO_FATAL_FAILURE(ShowActive());
    }

    using Write = std::tuple<int, int, int>;   // block, channel or sub-type, item
    std::vector<Write> Writes() const
    {
        std::vector<Write> writes;
        for (const devsim::Frame& f : sim.ReceivedFrames())
            if (f.command == devsim::kWrite)
                writes.emplace_back(f.block, f.channel, f.item);
        return writes;
    }
    // The writes that one gesture sent, once they have all arrived.
    std::vector<Write> WritesOf(const std::function<void()>& gesture)
    {
        sim.ClearReceived();
        gesture();
        EXPECT_TRUE(WaitFor([this] { return !Writes().empty(); }));
        EXPECT_TRUE(WaitForQuiet());
        // Anything still to come would come now.
        QTest::qWait(150);
        return Writes();
    }
};

TEST_F(FadersOnTheEmulator, ADoubleClickOnEachKindOfFaderMovesItOneStepAndSendsWhatOneStepSends)
{
    struct Case {
        const char* name;
        std::function<CBitmapSlider*()> fader;
        bool vertical;
    };
    const Case cases[] = {
        {"output strip fader",
         [&] { return static_cast<CBitmapSlider*>(FindCtrl(view->OutStrip(kOutput), COutRoute_Dlg::IDC_GAIN_SLIDER)); },
         true},
        {"master fader", [&] { return view->GainStrip()->LevelSlider(); }, true},
        {"band gain bar",
         [&] {
             return static_cast<CBitmapSlider*>(FindCtrl(view->OutputPage(), COutputDlg::IDC_BAND_BAR + kBand));
         },
         true},
        {"mixer slider", [&] { return view->MixPage()->Column(g_curOutput).RowSlider(3); }, false},
    };
    for (const Case& c : cases) {
        if (!c.vertical)
            view->Commands().OnMixerButton();
        CBitmapSlider* fader = c.fader();
        ASSERT_TRUE(fader->isVisible()) << c.name;
        // The first edit after the device's data came renames the preset
        // as well: it is not part of a step.
        WritesOf([&] { QTest::mouseClick(fader, Qt::LeftButton, {}, BesideTheThumb(fader, c.vertical)); });
        int pos = fader->StoredPos();
        const std::vector<Write> oneStep =
            WritesOf([&] { QTest::mouseClick(fader, Qt::LeftButton, {}, BesideTheThumb(fader, c.vertical)); });
        ASSERT_FALSE(oneStep.empty()) << c.name;
        ASSERT_EQ(std::abs(fader->StoredPos() - pos), 1) << c.name;

        pos = fader->StoredPos();
        const std::vector<Write> doubleClick = WritesOf([&] { DoubleClick(fader, BesideTheThumb(fader, c.vertical)); });
        EXPECT_EQ(std::abs(fader->StoredPos() - pos), 1) << c.name;
        EXPECT_EQ(doubleClick, oneStep) << c.name;
    }
}

// A drag whose release goes to the link-loss box: the device is stopped
// while the button is held, the box opens over the view and takes the
// release. The drag ends where the pointer was as the box opened; after the
// box, and after the next connection, the pointer passing over the control
// with no button held moves nothing and sends nothing.
TEST_F(FadersOnTheEmulator, ADragWhoseReleaseGoesToTheLinkLossBoxEndsThereAndNothingFollowsThePointerAfterwards)
{
    static constexpr int kGainItem = 31;   // an output's basic item carries its gain
    CFStatic* graph = view->OutputPage()->Graph();
    auto* fader = static_cast<CBitmapSlider*>(FindCtrl(view->OutStrip(kOutput), COutRoute_Dlg::IDC_GAIN_SLIDER));
    // The band whose marker is on top where band kBand's is.
    int band = kBand;
    const auto bandGain = [this, &band] {
        CommandLock lock(g_csCommand);
        return data->GetOut(0).GetBand(band)->GetGainIndex();
    };
    const auto marker = [this, graph, &band] {
        QPoint at;
        {
            CommandLock lock(g_csCommand);
            const PlotPoint c = data->GetOut(0).GetBand(kBand)->GetHandleRect().Center();
            at = QPoint(c.x, c.y);
        }
        SendMove(graph, at);
        band = graph->HitBand();
        return at;
    };
    // Each case: the control, where the press is, where the drag goes, what
    // the drag changes, and which item of output block its changes are sent as.
    const struct {
        const char* name;
        QWidget* control;
        std::function<QPoint()> from;
        std::function<QPoint()> by;
        std::function<int()> value;
        int channel;
        const int& item;
    } cases[] = {
        {"output strip fader", fader, [fader] { return fader->ThumbRect().center(); },
         [fader] { return QPoint(0, fader->StoredPos() > fader->Maximum() / 2 ? -20 : 20); },
         [fader] { return fader->StoredPos(); }, kOutput, kGainItem},
        {"band marker", graph, marker, [] { return QPoint(0, -30); }, bandGain, 0, band},
    };
    // A device that stops answering is given up soon.
    LinkTimings timings = viewtest::FastTimings();
    timings.netGiveUp = std::chrono::milliseconds(300);
    timings.netReconnectPause = std::chrono::milliseconds(100);
    view->DeviceLink().SetTimings(timings);
    int boxesShown = 0;
    SetMessageBoxRunner([&boxesShown](CMessageBoxDlg& box) {
        ++boxesShown;
        QTimer::singleShot(0, &box, [&box] {
            QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(4, 4));
            box.accept();
        });
        box.DoModal();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint from = c.from();
        const QPoint by = c.by();
        SendMove(c.control, from);
        const int before = c.value();
        QTest::mousePress(c.control, Qt::LeftButton, {}, from);
        QTest::mouseMove(c.control, from + by);
        const int dragged = c.value();
        ASSERT_NE(dragged, before);

        const int shown = boxesShown;
        server.Stop();
        ASSERT_TRUE(WaitFor([&] { return boxesShown > shown && !view->IsConnected(); }));
        EXPECT_EQ(c.value(), dragged);
        for (const QPoint at : {from, from + by * 2, from - by})
            QTest::mouseMove(c.control, at);
        EXPECT_EQ(c.value(), dragged);

        ASSERT_NO_FATAL_FAILURE(ConnectOverNetwork());
        ShowActive();
        const int shownNow = c.value();

        sim.ClearReceived();
        for (const QPoint at : {from, from + by * 2, from - by})
            QTest::mouseMove(c.control, at);
        EXPECT_EQ(c.value(), shownNow);
        // Something else is sent afterwards; when it has come, nothing of the
        // control came before it.
        CBitmapSlider* master = view->GainStrip()->LevelSlider();
        QTest::mouseClick(master, Qt::LeftButton, {}, BesideTheThumb(master, true));
        ASSERT_TRUE(WaitFor([this] { return !Writes().empty(); }));
        ASSERT_TRUE(WaitForQuiet());
        for (const Write& w : Writes()) {
            EXPECT_FALSE(std::get<0>(w) == BLOCK_OUTPUT && std::get<1>(w) == c.channel && std::get<2>(w) == c.item)
                << "sent " << std::get<0>(w) << " " << std::get<1>(w) << " " << std::get<2>(w);
        }
    }
}

} // namespace
