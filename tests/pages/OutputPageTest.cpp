// The output page in the real view, driven by mouse and keys: every edit
// reaches the device as the model's frames, in order. A link that is up
// without a worker behind it keeps what the view queues in its queue; the
// model's own frames come from its pending-change scan, as the worker asks
// for them.
#include "QMX540View.h"

#include "All_Link_Dlg.h"
#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "CFStatic.h"
#include "Changnal_Line.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "DelayDlg.h"
#include "DeviceSim.h"
#include "Drawing.h"
#include "DropListWnd.h"
#include "FontStatic.h"
#include "Filter.h"
#include "FrameBuilder.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LinkIds.h"
#include "Language.h"
#include "LinkFlags.h"
#include "MixInPutCom.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputDlg.h"
#include "OutputMap.h"
#include "OutRoute_Dlg.h"
#include "PointerWarp.h"
#include "Prompt.h"
#include "QMX540App.h"
#include "ReMap_Dlg.h"
#include "SendData.h"
#include "Skins.h"
#include "SpeakerGroups.h"
#include "SpeakerMenu.h"
#include "StandInHid.h"
#include "Sync.h"
#include "Units.h"
#include "WindowEvent.h"
#include "XPButton.h"
#include "app/ViewTestSupport.h"
#include "controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QCursor>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One frame to the device: block type, channel or system sub-type, item, and
// whether it carries a whole channel block.
struct Sent {
    int block;
    int channel;
    int item;
    bool whole;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << "{" << s.block << " " << s.channel << " " << s.item << (s.whole ? " block" : "") << "}";
}

Sent Item(int output, int item) { return {BLOCK_OUTPUT, output, item, false}; }
Sent Block(int output) { return {BLOCK_OUTPUT, output, 0, true}; }
Sent System(int subType) { return {BLOCK_SYSTEM, subType, 0, false}; }
constexpr int kBasic = 31;
constexpr int kCrossover = 32;

// Answers every question of the page with `answer` and keeps the texts.
struct Prompts {
    int answer = IDYES;
    std::vector<std::string> texts;
};

// A step the user takes in a modal dialog, once it is up.
void WhenModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

class OutputPageTest : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 0;
        ASSERT_NO_FATAL_FAILURE(StartView());
        InstallPrompt([this](const std::string& text, int type, int) {
            prompts.texts.push_back(text);
            return type == MB_YESNO ? prompts.answer : IDOK;
        });
        view->show();
        QApplication::setActiveWindow(view.get());
        page = view->OutputPage();
        view->ShowPage(1, true);
        g_editFlag = 1;
        g_linkType = LinkType::Usb;
        view->DeviceLink().m_bConnected = 1;
        Settle();
    }

    // Nothing pending and nothing queued, and the data already renamed as
    // edited: what follows is the test's own.
    void Settle()
    {
        QCoreApplication::processEvents();
        {
            CommandLock lock(g_csCommand);
            data->SetAllPending(0);
            g_bChangeSent = 1;
        }
        // The rename to the edited name, and the view's answer to it.
        Pending();
        Pending();
        CommandLock lock(g_csCommand);
        view->DeviceLink().m_ktvCommand.ClearQueue();
    }
    std::vector<Sent> Queued()
    {
        QCoreApplication::processEvents();
        CKTVCommand& command = view->DeviceLink().m_ktvCommand;
        CommandLock lock(g_csCommand);
        std::vector<Sent> frames;
        while (const CSendData* f = command.GetHead()) {
            const uint8_t* b = f->GetBuffer();
            const int length = b[12] | (b[13] << 8);
            frames.push_back({b[7], b[8], b[9], length == OUTPUT_SIZE});
            command.SendNext();
        }
        return frames;
    }
    // What the worker sends next, as it asks the data set; after each frame
    // `after` sees the image it was packed from.
    std::vector<Sent> Pending(const std::function<void()>& after = nullptr)
    {
        QCoreApplication::processEvents();
        CommandLock lock(g_csCommand);
        std::vector<Sent> frames;
        for (;;) {
            const FrameRequest r = data->SendNextChange();
            if (r.kind == FrameRequest::StatusPoll)
                break;
            if (r.kind == FrameRequest::System)
                frames.push_back(System(r.channel));
            else
                frames.push_back({r.blockType, r.channel, r.item, r.kind == FrameRequest::Block});
            if (after)
                after();
        }
        return frames;
    }
    // The frames of one item of one output, repeated while the model steps
    // a large change towards its value: the list is that item n times.
    static bool AllAre(const std::vector<Sent>& frames, const Sent& one)
    {
        return !frames.empty() && std::ranges::all_of(frames, [&](const Sent& f) { return f == one; });
    }

    template <class Control = QWidget>
    Control* Ctrl(int id) const
    {
        return dynamic_cast<Control*>(FindCtrl(page, id));
    }
    void Click(int id) { QTest::mouseClick(Ctrl(id), Qt::LeftButton); }
    // Types text into an edit of the page and presses Enter.
    void Type(int id, const char* text)
    {
        auto* edit = Ctrl<CNumEdit>(id);
        // A modal dialog closed before leaves no window active offscreen.
        QApplication::setActiveWindow(view.get());
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Opens a drop list of the page and clicks its item `index`.
    void Choose(int id, int index)
    {
        auto* button = Ctrl<CComBoxBtn>(id);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(button->IsListShown());
        CDropListBox* list = button->DropList()->ListBox();
        const QPoint item = list->visualItemRect(list->item(index)).center();
        SendMove(list->viewport(), item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
        QCoreApplication::processEvents();
    }
    CKTV_OutData& Out(int o) { return data->GetOut(o); }
    // Where output 1's band stands on the graph: the centre of its handle.
    QPoint Handle(int band)
    {
        CommandLock lock(g_csCommand);
        const PlotPoint c = Out(0).GetBand(band)->GetHandleRect().Center();
        return {c.x, c.y};
    }
    // Output 1's band at that gain, not bypassed, as the page shows it;
    // returns where its handle stands.
    QPoint ShowBand(int band, double gain)
    {
        {
            CommandLock lock(g_csCommand);
            Out(0).GetBand(band)->SetGain(gain);
            Out(0).GetBand(band)->SetBypass(0);
        }
        page->RefreshChannel();
        return Handle(band);
    }
    int ImageHpf(int o) const
    {
        const uint8_t* slot = g_curPresetImage + OutputOffset(o) + kCrossover * ITEM_SIZE;
        return slot[0] | (slot[1] << 8);
    }

    COutputDlg* page = nullptr;
    Prompts prompts;
};

// --- Bands ----------------------------------------------------------------------------

TEST_F(OutputPageTest, ABandGainTypedAndDraggedReachesTheDeviceAsItsBandItem)
{
    Type(5004, "6.5");
    EXPECT_EQ(Out(0).GetBand(4)->GetGainIndex(), 265);
    EXPECT_EQ(Pending(), (std::vector<Sent>{Item(0, 4)}));
    EXPECT_TRUE(Queued().empty());
    // Enter in parametric mode goes on to the next band's frequency.
    EXPECT_TRUE(Ctrl(5205)->hasFocus());
    EXPECT_EQ(theApp.m_outEdited[0], 1);

    auto* bar = Ctrl<CBitmapSlider>(5107);
    const QPoint start = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    QTest::mouseMove(bar, start - QPoint(0, 20));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start - QPoint(0, 20));
    const int dragged = Out(0).GetBand(7)->GetGainIndex();
    QCoreApplication::processEvents();
    EXPECT_GT(Out(0).GetBand(7)->GetGainIndex(), 200);
    EXPECT_EQ(Ctrl<CNumSpin>(5047)->GetValue(), Out(0).GetBand(7)->GetGainIndex());
    EXPECT_EQ(Pending(), (std::vector<Sent>{Item(0, 7)}));
    EXPECT_GE(Out(0).GetBand(7)->GetGainIndex(), dragged);
    EXPECT_EQ(page->SelectedBand(), 7);
}

// A band's number label has the notify style: a click on it is its own and
// reaches neither the page nor the view as a press.
TEST_F(OutputPageTest, AClickOnABandNumberIsTheLabelsOwn)
{
    auto* label = Ctrl<CFontStatic>(COutputDlg::IDC_BAND_LABEL);
    ASSERT_TRUE(label->isVisible());
    int pressesAtPage = 0, pressesAtView = 0;
    EventCounter atPage(page, QEvent::MouseButtonPress, pressesAtPage);
    EventCounter atView(view.get(), QEvent::MouseButtonPress, pressesAtView);
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    EXPECT_EQ(pressesAtPage, 0);
    EXPECT_EQ(pressesAtView, 0);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(OutputPageTest, TypedValuesOutsideARowAreClampedAndZeroGainBypassesTheLinkedBandsToo)
{
    g_linkGroup[2] = 0;
    {
        CommandLock lock(g_csCommand);
        Out(0).GetBand(3)->SetGainIndex(250);
        Out(2).GetBand(3)->SetGainIndex(250);
    }
    page->RefreshChannel();
    Settle();
    Type(5210, "25000");
    EXPECT_EQ(Out(0).GetBand(10)->GetFreq(), 20000);
    EXPECT_EQ(Out(2).GetBand(10)->GetFreq(), 20000);
    // Output 1's frames first; a large step goes out in several frames.
    const std::vector<Sent> frames = Pending();
    const auto firstOfOutput2 = std::ranges::find(frames, Item(2, 10));
    EXPECT_TRUE(AllAre({frames.begin(), firstOfOutput2}, Item(0, 10)));
    EXPECT_TRUE(AllAre({firstOfOutput2, frames.end()}, Item(2, 10)));

    Type(5003, "0.0");
    EXPECT_TRUE(Out(0).GetBand(3)->GetBypass());
    EXPECT_TRUE(Out(2).GetBand(3)->GetBypass());
    EXPECT_EQ(Ctrl<CXPButton>(5323)->GetCheck(), 1);
    EXPECT_EQ(Ctrl<CNumEdit>(5003)->text(), QStringLiteral("0.0"));
    EXPECT_EQ(Pending(), (std::vector<Sent>{Item(0, 3), Item(2, 3)}));
    EXPECT_EQ(theApp.m_outEdited[2], 0);
}

// A band frequency is a whole number: an exponent ends it, as any letter does.
TEST_F(OutputPageTest, AnExponentTypedIntoABandFrequencyEndsTheNumber)
{
    Type(5203, "2e3");
    EXPECT_EQ(Out(0).GetBand(3)->GetFreq(), FILTER_MIN_FREQ);
    EXPECT_EQ(Ctrl<CNumEdit>(5203)->text(), QStringLiteral("20"));
}

TEST_F(OutputPageTest, AllBypassAsksThenQueuesEachOutputOfTheGroupOnceAndRestores)
{
    // Every filter of a new output is bypassed in its own right: the button
    // shows it and pressing it changes nothing and asks nothing.
    EXPECT_EQ(Ctrl<CXPButton>(COutputDlg::IDC_ALL_BYPASS)->GetCheck(), 1);
    Click(COutputDlg::IDC_ALL_BYPASS);
    EXPECT_EQ(Ctrl<CXPButton>(COutputDlg::IDC_ALL_BYPASS)->GetCheck(), 1);
    EXPECT_TRUE(prompts.texts.empty());

    g_linkGroup[3] = 0;
    {
        CommandLock lock(g_csCommand);
        Out(0).GetBand(1)->SetGainIndex(250);
    }
    page->RefreshChannel();
    Settle();
    EXPECT_EQ(Ctrl<CXPButton>(COutputDlg::IDC_ALL_BYPASS)->GetCheck(), 0);
    prompts.answer = IDNO;
    Click(COutputDlg::IDC_ALL_BYPASS);
    ASSERT_FALSE(prompts.texts.empty());
    EXPECT_EQ(prompts.texts.back(), "Whether ByPass All EQ?");
    EXPECT_EQ(Ctrl<CXPButton>(COutputDlg::IDC_ALL_BYPASS)->GetCheck(), 0);
    EXPECT_FALSE(Out(0).GetBand(1)->GetBypass());
    EXPECT_TRUE(Queued().empty());

    prompts.answer = IDYES;
    Click(COutputDlg::IDC_ALL_BYPASS);
    EXPECT_EQ(Ctrl<CXPButton>(COutputDlg::IDC_ALL_BYPASS)->GetCheck(), 1);
    EXPECT_TRUE(Out(0).GetBand(1)->GetBypass());
    EXPECT_TRUE(Out(3).GetBand(1)->GetBypass());
    EXPECT_EQ(Ctrl<CXPButton>(5321)->GetCheck(), 1);
    const std::vector<Sent> sent{Item(0, kBasic), Item(0, kBasic), Block(0), Item(0, kBasic),
                                 Item(3, kBasic), Block(3), Item(3, kBasic)};
    EXPECT_EQ(Queued(), sent);
    EXPECT_TRUE(Pending().empty());

    Click(COutputDlg::IDC_ALL_BYPASS);
    ASSERT_FALSE(prompts.texts.empty());
    EXPECT_EQ(prompts.texts.back(), "Whether Restore All EQ?");
    EXPECT_EQ(Ctrl<CXPButton>(COutputDlg::IDC_ALL_BYPASS)->GetCheck(), 0);
    EXPECT_FALSE(Out(0).GetBand(1)->GetBypass());
    EXPECT_EQ(Ctrl<CNumSpin>(5041)->GetValue(), 250);
    EXPECT_EQ(Queued(), sent);
}

TEST_F(OutputPageTest, AnsweringNoToTheAllBypassQuestionLeavesTheGraphShowingTheOutputAsItStands)
{
    // The question's own window keeps the view's events going while it is up.
    InstallPrompt([](const std::string&, int, int) {
        QCoreApplication::processEvents();
        return IDNO;
    });
    QWidget* graph = Ctrl(COutputDlg::IDC_GRAPH);
    const auto onScreen = [&] {
        QCoreApplication::processEvents();
        return graph->screen()->grabWindow(view->winId(), graph->mapTo(view.get(), QPoint()).x(),
                                           graph->mapTo(view.get(), QPoint()).y(), graph->width(), graph->height())
            .toImage();
    };
    for (const bool bypassed : {false, true}) {
        SCOPED_TRACE(bypassed ? "restore refused" : "bypass refused");
        {
            CommandLock lock(g_csCommand);
            Out(0).GetBand(1)->SetGainIndex(250);
            for (int b = 0; b < 31; ++b)
                Out(0).GetBand(b)->SetBypass(bypassed ? 1 : b != 1);
        }
        page->RefreshChannel();
        const QImage before = onScreen();
        ASSERT_FALSE(before.isNull());
        Click(COutputDlg::IDC_ALL_BYPASS);
        EXPECT_EQ(onScreen(), before);
    }
}

TEST_F(OutputPageTest, ALinkedBandDragSendsEachLinkedOutputOncePerChangedValue)
{
    g_linkGroup[2] = 0;
    g_linkGroup[5] = 0;
    constexpr int kBand = 6;
    const int hz = Out(0).GetBand(kBand)->GetFreq();
    // The graph moves the band in the model and reports every tick of its
    // timer, and once more when the button is released.
    struct Tick {
        int gain;
        int freq;
        bool moved;
    };
    const Tick ticks[] = {
        {260, hz, true}, {260, hz, false}, {275, hz, true}, {275, hz + hz / 10, true}, {275, hz + hz / 10, false},
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(testing::Message() << t.gain << " " << t.freq);
        {
            CommandLock lock(g_csCommand);
            CFilter* band = Out(0).GetBand(kBand);
            if (band->GetGainIndex() != t.gain)
                band->SetGainIndex(t.gain);
            if (band->GetFreq() != t.freq)
                band->SetFreq(t.freq, 1);
        }
        SendWindowMessage(page, WM_CURVE_BAND_DRAG, kBand, 0);
        const std::vector<Sent> sent{Item(0, kBand), Item(2, kBand), Item(5, kBand)};
        EXPECT_EQ(Pending(), t.moved ? sent : std::vector<Sent>{});
        for (const int o : {2, 5}) {
            EXPECT_EQ(Out(o).GetBand(kBand)->GetGainIndex(), t.gain);
            EXPECT_EQ(Out(o).GetBand(kBand)->GetFreq(), t.freq);
        }
        EXPECT_EQ(Ctrl<CNumSpin>(COutputDlg::IDC_BAND_GAIN_SPIN + kBand)->GetValue(), t.gain);
    }
    EXPECT_EQ(page->SelectedBand(), kBand);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(OutputPageTest, OnlyALeftPressOnTheGraphTakesTheFocusFromATypedBandField)
{
    CFStatic* graph = page->Graph();
    auto* freq = Ctrl<CNumEdit>(COutputDlg::IDC_BAND_FREQ);
    const int hz = Out(0).GetBand(0)->GetFreq();
    // An empty spot of the plot, away from every handle.
    const QPoint empty = graph->PlotArea().topLeft() + QPoint(3, 3);
    // A spot of the page's own background.
    const QPoint bare(graph->x() - 4, graph->y() + 4);
    ASSERT_EQ(page->childAt(bare), nullptr);
    // Each case: where a button is pressed, whether the graph takes the focus
    // and so the typed frequency.
    const struct {
        QWidget* on;
        QPoint at;
        Qt::MouseButton button;
        bool takes;
    } cases[] = {{graph, empty, Qt::RightButton, false},
                 {graph, empty, Qt::MiddleButton, false},
                 {page, bare, Qt::LeftButton, false},
                 {page, bare, Qt::RightButton, false},
                 {graph, empty, Qt::LeftButton, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.on == graph ? "graph " : "page ") << c.button);
        view->setFocus();
        {
            CommandLock lock(g_csCommand);
            Out(0).GetBand(0)->SetFreq(hz, 1);
        }
        page->RefreshChannel();
        QApplication::setActiveWindow(view.get());
        QTest::mouseClick(freq, Qt::LeftButton);
        ASSERT_TRUE(freq->hasFocus());
        freq->selectAll();
        QTest::keyClicks(freq, QStringLiteral("1234"));
        QTest::mouseClick(c.on, c.button, {}, c.at);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.takes ? static_cast<QWidget*>(graph) : freq);
        EXPECT_EQ(Out(0).GetBand(0)->GetFreq(), c.takes ? 1234 : hz);
    }
}

// The graph's drags edit the bands the device worker reads and sends: over
// TCP, with the worker draining all the while, the device ends with what the
// model holds.
class OutputGraphOverLink : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 0;
        ASSERT_NO_FATAL_FAILURE(StartView());
        view->show();
        ASSERT_NO_FATAL_FAILURE(ConnectOverNetwork());
    }
    // Output 0's bands as the device holds them against the program's image
    // and model.
    bool DeviceHoldsTheBands() const
    {
        const devsim::Bytes image = sim.Image(0);
        CommandLock lock(g_csCommand);
        const size_t start = OutputOffset(0);
        const size_t length = size_t{OUTPUT_BAND_COUNT} * ITEM_SIZE;
        if (!std::equal(image.begin() + start, image.begin() + start + length, g_curPresetImage + start))
            return false;
        for (int b = 0; b < OUTPUT_BAND_COUNT; ++b) {
            const uint8_t* slot = image.data() + start + b * ITEM_SIZE;
            if ((slot[BAND_FREQ] | (slot[BAND_FREQ + 1] << 8)) != data->GetOut(0).GetBand(b)->GetFreq())
                return false;
        }
        return true;
    }
};

TEST_F(OutputGraphOverLink, DragsRaceTheWorkerOverTcpAndTheDeviceEndsWithTheModelsBands)
{
    CFStatic* graph = view->OutputPage()->Graph();
    ASSERT_TRUE(graph->isVisible());
    std::mt19937 random(28);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    sim.ClearReceived();
    for (int round = 0; round < 200; ++round) {
        QPoint at;
        {
            CommandLock lock(g_csCommand);
            const PlotPoint c = data->GetOut(0).GetBand(pick(0, OUTPUT_BAND_COUNT - 1))->GetHandleRect().Center();
            at = QPoint(c.x, c.y);
        }
        QTest::mouseMove(graph, at);
        QTest::mousePress(graph, Qt::LeftButton, {}, at);
        for (int step = 0; step < 8; ++step) {
            at += QPoint(pick(-25, 25), pick(-15, 15));
            at.setX(std::clamp(at.x(), 0, graph->width() - 1));
            at.setY(std::clamp(at.y(), 0, graph->height() - 1));
            QTest::mouseMove(graph, at);
        }
        QTest::mouseRelease(graph, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(viewtest::WaitFor([this] { return DeviceHoldsTheBands(); }));
    const std::vector<devsim::Frame> frames = sim.ReceivedFrames();
    EXPECT_GT(std::ranges::count_if(frames, [](const devsim::Frame& f) {
                  return f.command == devsim::kWrite && f.block == BLOCK_OUTPUT && f.item < OUTPUT_BAND_COUNT;
              }),
              20)
        << "the drags moved bands";
}

TEST_F(OutputPageTest, AGraphDragKeepsTheCursorItsPressFoundUntilTheRelease)
{
    CFStatic* graph = page->Graph();
    // Each case: the band, whether graphic mode is on, which handle is
    // pressed (0 band, 1 left width) and the cursor it shows. The drag runs
    // off the graph, where the handle cannot follow the pointer.
    const QPoint farAway(-300, -300);
    const struct {
        int band;
        bool graphic;
        int handle;
        Qt::CursorShape shape;
    } cases[] = {
        {10, false, 0, Qt::SizeAllCursor},
        {14, false, 1, Qt::SizeHorCursor},
        {22, true, 0, Qt::SizeVerCursor},
    };
    const auto centre = [](const PlotRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        QPoint handle;
        QPoint from;
        {
            CommandLock lock(g_csCommand);
            CFilter& f = *Out(0).GetBand(c.band);
            f.SetFixedFreqMode(c.graphic);
            f.SetGain(3.0);
            f.SetBypass(0);
            handle = centre(f.GetHandleRect());
            from = c.handle == 0 ? handle : centre(f.GetLowWidthRect());
        }
        graph->m_pHitFilter = nullptr;
        QTest::mouseMove(graph, QPoint(1, 1));
        QTest::mouseMove(graph, handle);   // marks the band, so its width handles are live
        QTest::mouseMove(graph, from);
        ASSERT_EQ(graph->cursor().shape(), c.shape);
        QTest::mousePress(graph, Qt::LeftButton, {}, from);
        QTest::mouseMove(graph, farAway);
        EXPECT_EQ(graph->cursor().shape(), c.shape);
        QTest::mouseRelease(graph, Qt::LeftButton, {}, farAway);
        EXPECT_EQ(graph->cursor().shape(), Qt::ArrowCursor);
        QCoreApplication::processEvents();
    }
}

// The graph's release notice as the page hears it on the next tick: a click
// or a double click on a band's marker gives that band's gain field the
// focus, both releases of the double click falling inside one tick; one on
// an empty spot of the plot leaves the focus on the graph.
TEST_F(OutputPageTest, AClickOrDoubleClickOnABandMarkerFocusesItsGainFieldAndOneOnAnEmptySpotDoesNot)
{
    CFStatic* graph = page->Graph();
    graph->StopNotifyTimer();   // ticked by hand
    constexpr int kBand = 10;
    const QPoint marker = ShowBand(kBand, 3.0);
    const QPoint empty = graph->PlotArea().topLeft() + QPoint(3, 3);
    QWidget* gain = Ctrl(COutputDlg::IDC_BAND_GAIN + kBand);
    // Each case: where, whether a double click, where the focus ends.
    const struct {
        QPoint at;
        bool twice;
        QWidget* focused;
    } cases[] = {{marker, false, gain}, {marker, true, gain}, {empty, false, graph}, {empty, true, graph}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.at == marker ? "marker" : "empty") << (c.twice ? " twice" : ""));
        page->ClearBandSelection();
        QApplication::setActiveWindow(view.get());
        view->setFocus();
        SendMove(graph, c.at);
        if (c.twice)
            DoubleClick(graph, c.at);
        else
            QTest::mouseClick(graph, Qt::LeftButton, {}, c.at);
        graph->OnTimer(CFStatic::kNotifyTimerId);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
        EXPECT_EQ(page->SelectedBand(), c.focused == gain ? kBand : -1);
    }
}

// A refresh of the shown output in the middle of a drag (device data
// arriving) ends the drag: once the button is up the band follows no move.
TEST_F(OutputPageTest, AGraphDragEndsWithItsReleaseWhateverUnmarkedTheBandMeanwhileSoNoBandFollowsThePointer)
{
    CFStatic* graph = page->Graph();
    constexpr int kBand = 10;
    const struct {
        const char* name;
        std::function<void()> unmark;
    } cases[] = {{"refresh", [this] { page->RefreshChannel(); }},
                 {"selection cleared", [this] { page->ClearBandSelection(); }},
                 {"Tab walks to a band", [graph] { QTest::keyClick(graph, Qt::Key_Tab); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint from = ShowBand(kBand, 0.0);
        Pending();
        const QPoint to = from - QPoint(0, 30);
        SendMove(graph, QPoint(1, 1));
        SendMove(graph, from);
        QTest::mousePress(graph, Qt::LeftButton, {}, from);
        QTest::mouseMove(graph, to);
        ASSERT_GT(Out(0).GetBand(kBand)->GetGain(), 0.0);
        c.unmark();
        QTest::mouseRelease(graph, Qt::LeftButton, {}, to);
        Pending();   // what the drag itself changed
        const double gain = Out(0).GetBand(kBand)->GetGain();
        // Onto the band's handle and off it again, no button held.
        SendMove(graph, Handle(kBand));
        SendMove(graph, Handle(kBand) + QPoint(0, 40));
        EXPECT_EQ(Out(0).GetBand(kBand)->GetGain(), gain);
        EXPECT_TRUE(Pending().empty());
    }
}

// A press on a band's marker takes that band whether or not the pointer
// moved since: after a click there (the next one a single click too, not a
// double click), and after the band was unmarked under the resting pointer
// (a refresh, the page clearing its selection). Its release gives the band's
// gain field the focus; a drag from it moves the band.
TEST_F(OutputPageTest, APressOnABandMarkerTakesThatBandWhetherOrNotThePointerMovedFirst)
{
    CFStatic* graph = page->Graph();
    graph->StopNotifyTimer();   // ticked by hand
    static constexpr int kBand = 10;
    QWidget* gain = Ctrl(COutputDlg::IDC_BAND_GAIN + kBand);
    const auto clickAt = [this, graph, gain](QPoint at, QPoint releaseAt) {
        QApplication::setActiveWindow(view.get());
        view->setFocus();
        QTest::mousePress(graph, Qt::LeftButton, {}, at);
        if (releaseAt != at)
            QTest::mouseMove(graph, releaseAt);
        QTest::mouseRelease(graph, Qt::LeftButton, {}, releaseAt);
        graph->OnTimer(CFStatic::kNotifyTimerId);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), gain);
        EXPECT_EQ(page->SelectedBand(), kBand);
    };
    const struct {
        const char* name;
        std::function<void(QPoint)> unmoved;   // what comes between the move onto the marker and the press
    } cases[] = {{"a click there", [&](QPoint at) { clickAt(at, at); }},
                 {"refresh", [this](QPoint) { page->RefreshChannel(); }},
                 {"selection cleared", [this](QPoint) { page->ClearBandSelection(); }}};
    for (const auto& c : cases) {
        for (const bool drag : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (drag ? ", then a drag" : ", then a click"));
            const QPoint at = ShowBand(kBand, 3.0);
            Pending();   // the gain set above
            SendMove(graph, QPoint(1, 1));
            SendMove(graph, at);
            c.unmoved(at);
            clickAt(at, drag ? at - QPoint(0, 30) : at);
            EXPECT_EQ(Out(0).GetBand(kBand)->GetGain() > 3.0, drag);
            EXPECT_EQ(Pending().empty(), !drag);
        }
    }
}

// --- Crossover ------------------------------------------------------------------------

TEST_F(OutputPageTest, AHighPassTypedStaysAtTheLowPassAndItsStepsGoOutInOrder)
{
    {
        CommandLock lock(g_csCommand);
        Out(0).GetLpf()->SetFreq(1000, 0);
    }
    page->RefreshChannel();
    Settle();

    // The frequency goes out in steps from the old value to the new one.
    const int before = ImageHpf(0);
    std::vector<int> sentHz;
    const auto record = [&] { sentHz.push_back(ImageHpf(0)); };
    Type(COutputDlg::IDC_HPF_FREQ, "5000");
    EXPECT_EQ(Out(0).GetHpf()->GetFreq(), 1000);
    EXPECT_EQ(Ctrl<CNumEdit>(COutputDlg::IDC_HPF_FREQ)->text(), QStringLiteral("1000Hz"));
    EXPECT_TRUE(AllAre(Pending(record), Item(0, kCrossover)));
    ASSERT_FALSE(sentHz.empty());
    EXPECT_TRUE(std::ranges::is_sorted(sentHz));
    EXPECT_GT(sentHz.front(), before);
    EXPECT_EQ(sentHz.back(), 1000);

    sentHz.clear();
    Type(COutputDlg::IDC_HPF_FREQ, "100");
    EXPECT_TRUE(AllAre(Pending(record), Item(0, kCrossover)));
    EXPECT_TRUE(std::ranges::is_sorted(sentHz, std::greater<>()));
    EXPECT_EQ(sentHz.back(), 100);

    // Up steps the frequency along the grid, one frame each.
    auto* edit = Ctrl<CNumEdit>(COutputDlg::IDC_HPF_FREQ);
    QTest::mouseClick(edit, Qt::LeftButton);
    for (int step = 0; step < 2; ++step) {
        const int from = ImageHpf(0);
        QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_TRUE(AllAre(Pending(), Item(0, kCrossover)));
        EXPECT_GT(ImageHpf(0), from);
        EXPECT_EQ(Out(0).GetHpf()->GetFreq(), ImageHpf(0));
    }
}

TEST_F(OutputPageTest, ArrowKeysOnEveryFrequencyFieldStepToTheNextGridFrequency)
{
    // Each case: the field, the key, where 1000 Hz goes.
    const struct {
        int id;
        Qt::Key key;
        int to;
    } cases[] = {
        {COutputDlg::IDC_BAND_FREQ, Qt::Key_Up, 1030},     {COutputDlg::IDC_BAND_FREQ, Qt::Key_Down, 972},
        {COutputDlg::IDC_BAND_FREQ + 30, Qt::Key_Up, 1030}, {COutputDlg::IDC_HPF_FREQ, Qt::Key_Up, 1030},
        {COutputDlg::IDC_HPF_FREQ, Qt::Key_Down, 972},      {COutputDlg::IDC_LPF_FREQ, Qt::Key_Up, 1030},
        {COutputDlg::IDC_LPF_FREQ, Qt::Key_Down, 972},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " key " << c.key);
        auto* edit = Ctrl<CNumEdit>(c.id);
        QApplication::setActiveWindow(view.get());
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1000"));
        QTest::keyClick(edit, c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->GetValue(), c.to);
        // Back where the next case starts from.
        page->setFocus();
        QCoreApplication::processEvents();
    }
}

TEST_F(OutputPageTest, OffLeftInAFrequencyFieldChangesNothingNotEvenTheText)
{
    for (int id : {COutputDlg::IDC_BAND_FREQ, COutputDlg::IDC_HPF_FREQ}) {
        SCOPED_TRACE(id);
        auto* edit = Ctrl<CNumEdit>(id);
        const int before = edit->GetValue();
        QApplication::setActiveWindow(view.get());
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("OFF"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), QStringLiteral("OFF"));
        EXPECT_TRUE(Pending().empty());
        EXPECT_EQ(edit->GetValue(), before);   // the quiet read finds no frequency in it
    }
}

TEST_F(OutputPageTest, EachLinkedOutputsCrossoverIsBoundedByItsOwnOtherFilter)
{
    g_linkGroup[1] = 0;
    {
        CommandLock lock(g_csCommand);
        Out(0).GetLpf()->SetFreq(8000, 0);
        Out(1).GetLpf()->SetFreq(500, 0);
    }
    page->RefreshChannel();
    Settle();
    Type(COutputDlg::IDC_HPF_FREQ, "2000");
    EXPECT_EQ(Out(0).GetHpf()->GetFreq(), 2000);
    EXPECT_EQ(Out(1).GetHpf()->GetFreq(), 500);
    const std::vector<Sent> frames = Pending();
    const auto firstOfOutput1 = std::ranges::find(frames, Item(1, kCrossover));
    EXPECT_TRUE(AllAre({frames.begin(), firstOfOutput1}, Item(0, kCrossover)));
    EXPECT_TRUE(AllAre({firstOfOutput1, frames.end()}, Item(1, kCrossover)));
}

TEST_F(OutputPageTest, ListChoicesSetTheFilterAndASlopeOfSixDecibelsHidesTheFamilyList)
{
    g_linkGroup[4] = 0;
    auto* family = Ctrl<CComBoxBtn>(COutputDlg::IDC_HPF_FAMILY);
    {
        CommandLock lock(g_csCommand);
        Out(0).GetHpf()->SetSlope(3, 0);
        Out(0).GetLpf()->SetSlope(3, 0);
        Out(0).GetLpf()->SetFamily(0, 0);
    }
    page->RefreshChannel();
    Settle();
    for (const int s : {0, 1, 8}) {
        SCOPED_TRACE(s);
        Choose(COutputDlg::IDC_HPF_SLOPE, s);
        EXPECT_EQ(Out(0).GetHpf()->GetSlope(), s);
        EXPECT_EQ(Out(4).GetHpf()->GetSlope(), s);
        EXPECT_EQ(family->isHidden(), s == 0);
        EXPECT_EQ(Pending(), (std::vector<Sent>{Item(0, kCrossover), Item(4, kCrossover)}));
    }
    Choose(COutputDlg::IDC_LPF_FAMILY, 2);
    EXPECT_EQ(Out(0).GetLpf()->GetFamily(), 2);
    EXPECT_EQ(Out(4).GetLpf()->GetFamily(), 2);
    EXPECT_EQ(Pending(), (std::vector<Sent>{Item(0, kCrossover), Item(4, kCrossover)}));
    // The item already chosen changes nothing.
    Choose(COutputDlg::IDC_LPF_FAMILY, 2);
    EXPECT_TRUE(Pending().empty());
}

// An arrow key in an open list is a selection the user makes, as a click
// is: with the mouse pointer over the list it chooses; with the pointer
// elsewhere the list closes and the slope stays.
TEST_F(OutputPageTest, AnArrowKeyInTheOpenSlopeListChoosesWhileThePointerIsOverTheList)
{
    for (const bool overList : {true, false}) {
        SCOPED_TRACE(overList);
        {
            CommandLock lock(g_csCommand);
            Out(0).GetLpf()->SetSlope(3, 0);
        }
        page->RefreshChannel();
        Settle();
        auto* slope = Ctrl<CComBoxBtn>(COutputDlg::IDC_LPF_SLOPE);
        QTest::mouseClick(slope, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(slope->IsListShown());
        CDropListBox* list = slope->DropList()->ListBox();
        QCursor::setPos(overList ? list->viewport()->mapToGlobal(QPoint(5, 5)) : slope->mapToGlobal(QPoint(5, 5)));
        QTest::keyClick(list, Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_FALSE(slope->IsListShown());
        EXPECT_EQ(Out(0).GetLpf()->GetSlope(), overList ? 4 : 3);
        EXPECT_EQ(slope->GetCurSel(), overList ? 4 : 3);
        EXPECT_EQ(Pending(), overList ? std::vector<Sent>{Item(0, kCrossover)} : std::vector<Sent>{});
    }
}

// The underscores of "Link_Ril" and "Butter_W" lie below the text's base
// line, at the foot of their row: the next row must not cover them.
TEST_F(OutputPageTest, TheOpenFamilyListShowsEachItemsTextWhole)
{
    {
        CommandLock lock(g_csCommand);
        Out(0).GetHpf()->SetSlope(3, 0);
    }
    page->RefreshChannel();
    auto* family = Ctrl<CComBoxBtn>(COutputDlg::IDC_HPF_FAMILY);
    ASSERT_TRUE(family->isVisible());
    QTest::mouseClick(family, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(family->IsListShown());
    CDropListBox* list = family->DropList()->ListBox();
    list->clearSelection();
    list->setCurrentRow(-1);
    // Light pixels of a row below its text's base line, with the whole list drawn.
    const QFontMetrics metrics(list->font());
    const auto belowBaseLine = [&](int i) {
        const QRect row = list->visualItemRect(list->item(i));
        const int textTop = row.top() - 1 + (row.height() + 2 - metrics.height()) / 2;
        const QImage image = list->viewport()->grab().toImage();
        int light = 0;
        for (int y = textTop + metrics.ascent(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                light += qGray(image.pixel(x, y)) > 128;
        return light;
    };
    int underscored = 0;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const QString text = item->text();
        if (!text.contains('_'))
            continue;
        SCOPED_TRACE(text.toStdString());
        ++underscored;
        const int shown = belowBaseLine(i);
        item->setText(QString(text).replace('_', ' '));
        const int withoutUnderscore = belowBaseLine(i);
        item->setText(text);
        EXPECT_GT(shown, withoutUnderscore) << "the underscore shows";
    }
    EXPECT_EQ(underscored, 2);
    family->DropList()->hide();
}

// --- Channel settings -----------------------------------------------------------------

TEST_F(OutputPageTest, TheModeSwitchAsksFirstThenResetsTheGroupsBandsAndSendsThem)
{
    g_linkGroup[5] = 0;
    {
        CommandLock lock(g_csCommand);
        Out(0).GetBand(9)->SetGainIndex(300);
        Out(5).GetBand(9)->SetGainIndex(120);
    }
    page->RefreshChannel();
    Settle();

    prompts.answer = IDNO;
    Click(COutputDlg::IDC_EQ_MODE);
    EXPECT_EQ(prompts.texts.back(), "Whether the PEQ Mode convert to GEQ Mode?");
    EXPECT_EQ(Ctrl<CXPButton>(COutputDlg::IDC_EQ_MODE)->GetCheck(), 0);
    EXPECT_EQ(Out(0).GetEqMode(), 0);
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(Pending().empty());

    prompts.answer = IDYES;
    Click(COutputDlg::IDC_EQ_MODE);
    EXPECT_EQ(Ctrl<CXPButton>(COutputDlg::IDC_EQ_MODE)->GetCheck(), 1);
    for (const int o : {0, 5}) {
        EXPECT_EQ(Out(o).GetEqMode(), 1);
        EXPECT_EQ(Out(o).GetBand(9)->GetFreq(), g_isoBandFreq[9]);
        EXPECT_TRUE(Out(o).GetBand(9)->GetBypass());
    }
    EXPECT_FALSE(Ctrl(5209)->isEnabled());
    EXPECT_TRUE(Ctrl(5009)->isEnabled());
    EXPECT_EQ(Queued(), (std::vector<Sent>{System(SYS_SYSTEM_DATA), Block(0), Block(5), System(SYS_SYSTEM_DATA)}));
    EXPECT_EQ(Pending(), (std::vector<Sent>{Item(0, kBasic), Item(5, kBasic)}));
}

TEST_F(OutputPageTest, RefreshChannelShowsTheModelAndChangesNothingOfIt)
{
    {
        CommandLock lock(g_csCommand);
        CKTV_OutData& out = Out(2);
        out.GetBand(6)->SetFreq(777, 1);
        out.GetBand(6)->SetBandwidthIndex(40);
        out.GetBand(6)->SetGainIndex(50);   // -15 dB: outside the row's range
        out.GetBand(8)->SetBypass(1);
        out.GetHpf()->SetFreq(90, 1);
        out.GetHpf()->SetSlope(0, 1);
        out.GetLpf()->SetFamily(2, 1);
        out.GetLpf()->SetSlope(3, 1);
        out.SetPolarity(1);
    }
    Settle();
    std::vector<unsigned> posted;
    struct Watch : QObject {
        std::vector<unsigned>* seen;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == WindowEvent::EventType())
                seen->push_back(static_cast<WindowEvent*>(e)->Message());
            return false;
        }
    } watch;
    watch.seen = &posted;
    view->installEventFilter(&watch);

    g_curOutput = 2;
    page->RefreshChannel();
    QCoreApplication::processEvents();

    EXPECT_EQ(Ctrl<CNumSpin>(5246)->GetValue(), 777);
    EXPECT_EQ(Ctrl<CNumSpin>(4546)->GetValue(), 40);
    EXPECT_EQ(Ctrl<CNumSpin>(5046)->GetValue(), 80);   // shown clamped, silently
    EXPECT_EQ(Out(2).GetBand(6)->GetGainIndex(), 50);
    EXPECT_EQ(Ctrl<CXPButton>(5328)->GetCheck(), 1);
    EXPECT_EQ(Ctrl<CNumEdit>(5008)->text(), QStringLiteral("0.0"));
    EXPECT_EQ(Ctrl<CNumSpin>(COutputDlg::IDC_HPF_FREQ_SPIN)->GetValue(), 90);
    EXPECT_TRUE(Ctrl(COutputDlg::IDC_HPF_FAMILY)->isHidden());
    EXPECT_FALSE(Ctrl(COutputDlg::IDC_LPF_FAMILY)->isHidden());
    EXPECT_EQ(Ctrl<CComBoxBtn>(COutputDlg::IDC_LPF_FAMILY)->GetCurSel(), 2);
    EXPECT_EQ(Ctrl<CComBoxBtn>(COutputDlg::IDC_LPF_SLOPE)->GetCurSel(), 3);
    EXPECT_EQ(Ctrl<CBitButton>(COutputDlg::IDC_POLARITY)->GetCheck(), 1);
    EXPECT_EQ(page->SelectedBand(), -1);
    EXPECT_TRUE(prompts.texts.empty());
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(std::count(posted.begin(), posted.end(), WM_OUTPUT_SELECT), 0);
    EXPECT_EQ(g_curOutput, 2);

    // A 6 dB low-pass has no family to choose either: both lists follow the
    // slope the same way.
    {
        CommandLock lock(g_csCommand);
        Out(3).GetHpf()->SetSlope(1, 1);
        Out(3).GetLpf()->SetSlope(0, 1);
    }
    Settle();
    g_curOutput = 3;
    page->RefreshChannel();
    EXPECT_FALSE(Ctrl(COutputDlg::IDC_HPF_FAMILY)->isHidden());
    EXPECT_TRUE(Ctrl(COutputDlg::IDC_LPF_FAMILY)->isHidden());
    EXPECT_TRUE(Pending().empty());
}

TEST_F(OutputPageTest, ADelayStepMovesTheOtherMembersOfALinkedSpeakerGroupOnly)
{
    struct Case {
        int state;          // of the front-left group
        int step;
        int memberBefore;   // strip steps
        int memberAfter;
    };
    const Case cases[] = {{1, 10, 955, 960}, {1, -10, 5, 0}, {1, 3, 100, 103}, {0, 10, 100, 100}};
    for (int o = 0; o < OUTPUT_COUNT; ++o)
        MapPosition(o) = 0;
    MapPosition(0) = 1;   // front left tweeter
    MapPosition(1) = 3;   // front left woofer
    MapPosition(2) = 6;   // front left full range: in no group
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.step);
        BuildSpeakerGroups();
        g_speakerGroups.frontLeft.flag = c.state;
        {
            CommandLock lock(g_csCommand);
            Out(1).SetDelay(static_cast<int16_t>(2 * c.memberBefore));
            Out(2).SetDelay(200);
        }
        page->OnSpinDelta(COutputDlg::IDC_DELAY_MS_SPIN, c.step);
        EXPECT_EQ(Out(1).GetDelay(), 2 * c.memberAfter);
        EXPECT_EQ(Out(2).GetDelay(), 200);
    }
}

TEST_F(OutputPageTest, TheCurveStripHasItsFullSizeAndLeavesTheLastBandsNumberAndFieldsInSight)
{
    auto* strip = static_cast<CChangnal_Line*>(page->CurveStrip());
    EXPECT_EQ(strip->geometry(), QRect(1223, 12, 46, 222));
    // Each control is what the user sees and clicks at its centre.
    std::vector<QWidget*> shown;
    for (int n = 1; n <= 10; ++n)
        shown.push_back(strip->OutputButton(n));
    for (const int id : {COutputDlg::IDC_BAND_LABEL, COutputDlg::IDC_BAND_FREQ, COutputDlg::IDC_BAND_Q})
        for (const int b : {29, 30})
            shown.push_back(Ctrl(id + b));
    for (QWidget* w : shown) {
        SCOPED_TRACE(CtrlId(w));
        EXPECT_EQ(page->childAt(w->mapTo(page, w->rect().center())), w);
    }
}

// --- Positions and the output map -----------------------------------------------------

TEST_F(OutputPageTest, TheMapIsEmptiedThenRestoredAndACarButtonSelectsItsOutputEverywhere)
{
    QStringList shown;
    WhenModal([&shown](QWidget* box) {
        shown << box->windowTitle() << static_cast<QLabel*>(FindCtrl(box, CReMap_Dlg::IDC_TEXT))->text();
        for (const int id : {CReMap_Dlg::IDC_EMPTIED, CReMap_Dlg::IDC_DEFAULT, CReMap_Dlg::IDC_CANCEL})
            shown << static_cast<QPushButton*>(FindCtrl(box, id))->text();
        QTest::mouseClick(FindCtrl(box, CReMap_Dlg::IDC_EMPTIED), Qt::LeftButton);
    });
    page->ResetOutputMap();
    EXPECT_EQ(shown, (QStringList{"Prompting", "The output map emptied or restore default", "Emptied", "Default",
                                  "Cancel"}));
    for (int o = 0; o < OUTPUT_COUNT; ++o) {
        EXPECT_EQ(MapPosition(o), 0);
        EXPECT_EQ(g_sysOutputMap[o], 0);
        EXPECT_EQ(view->OutStrip(o)->Caption(), QStringLiteral("NULL"));
    }
    std::vector<Sent> emptied = Queued();
    ASSERT_FALSE(emptied.empty());
    // The whole channel data go out twice.
    ASSERT_EQ(emptied.size() % 2, 0u);
    EXPECT_TRUE(std::equal(emptied.begin(), emptied.begin() + emptied.size() / 2,
                           emptied.begin() + emptied.size() / 2));
    EXPECT_EQ(emptied[0], System(SYS_SPK_TYPE_A));

    WhenModal([](QWidget* box) { QTest::mouseClick(FindCtrl(box, CReMap_Dlg::IDC_DEFAULT), Qt::LeftButton); });
    page->ResetOutputMap();
    const int defaults[] = {6, 12, 15, 18, 0, 0, 0, 0, 22, 23, 0, 0};
    for (int o = 0; o < OUTPUT_COUNT; ++o)
        EXPECT_EQ(MapPosition(o), defaults[o]);
    for (const int id : {4608, 4614, 4619, 4620, 4621, 4622}) {
        EXPECT_FALSE(Ctrl(id)->isHidden()) << id;
        // Whole, where the user can click it: inside every window it lies in.
        QWidget* button = Ctrl(id);
        for (QWidget* w = button->parentWidget(); w && w != view->parentWidget(); w = w->parentWidget())
            EXPECT_TRUE(w->rect().contains(QRect(button->mapTo(w, QPoint()), button->size()))) << id;
    }
    EXPECT_EQ(Ctrl<CBtnPng>(4608)->GetCheck(), 1);
    EXPECT_EQ(Queued().size(), emptied.size() / 2);

    WhenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    page->ResetOutputMap();
    EXPECT_TRUE(Queued().empty());

    Click(4614);   // output 2, front right full
    EXPECT_EQ(g_curOutput, 1);
    EXPECT_EQ(page->CurrentOutput(), &Out(1));
    EXPECT_TRUE(view->OutStrip(1)->IsSelected());
    EXPECT_FALSE(view->OutStrip(0)->IsSelected());
    EXPECT_EQ(Ctrl<CBtnPng>(4614)->GetCheck(), 1);
    EXPECT_EQ(Ctrl<CBtnPng>(4608)->GetCheck(), 0);
}

// A strip's selection leaves the car picture alone, so the button of the
// output it made current shows unchecked; a click on it refreshes the page,
// which lets go of the band marked on the graph.
TEST_F(OutputPageTest, AClickOnTheUncheckedCarButtonOfTheCurrentOutputRefreshesThePage)
{
    WhenModal([](QWidget* box) { QTest::mouseClick(FindCtrl(box, CReMap_Dlg::IDC_DEFAULT), Qt::LeftButton); });
    page->ResetOutputMap();
    QTest::mouseClick(FindCtrl(view->OutStrip(1), COutRoute_Dlg::IDC_SELECT), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(g_curOutput, 1);
    auto* car = Ctrl<CBtnPng>(4614);   // front right full, of output 2
    ASSERT_TRUE(car->isVisible());
    ASSERT_EQ(car->GetCheck(), 0);
    Settle();

    CFStatic* graph = page->Graph();
    graph->StopNotifyTimer();   // ticked by hand
    constexpr int kBand = 10;
    PlotRect marker;
    {
        CommandLock lock(g_csCommand);
        CFilter& band = *Out(1).GetBand(kBand);
        band.SetGain(3.0);
        band.SetBypass(0);
    }
    page->RefreshChannel();
    {
        CommandLock lock(g_csCommand);
        marker = Out(1).GetBand(kBand)->GetHandleRect();
    }
    const QPoint at((marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2);
    const auto redInMarker = [&] {
        const QImage picture = graph->grab().toImage();
        int red = 0;
        for (int y = marker.top; y <= marker.bottom; ++y)
            for (int x = marker.left; x <= marker.right; ++x) {
                const QColor c = picture.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    SendMove(graph, at);
    QTest::mouseClick(graph, Qt::LeftButton, {}, at);
    graph->OnTimer(CFStatic::kNotifyTimerId);
    QCoreApplication::processEvents();
    ASSERT_EQ(page->SelectedBand(), kBand);
    ASSERT_GT(redInMarker(), 0) << "the band is marked";

    QTest::mouseClick(car, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_curOutput, 1);
    EXPECT_EQ(car->GetCheck(), 1);
    EXPECT_EQ(graph->m_pHitFilter, nullptr);
    EXPECT_EQ(graph->HighlightBand(), -1);
    EXPECT_EQ(redInMarker(), 0);
    EXPECT_EQ(page->SelectedBand(), -1);
    EXPECT_TRUE(Queued().empty());
}

// A move over a car button does not light it: the mouse has to rest on it
// for the hover time first.
TEST_F(OutputPageTest, ACarButtonLightsUpOnceTheMouseRestsOnIt)
{
    page->ShowPositionButton(6, false, 0);   // front left full range, of output 1
    CBtnPng* car = page->PositionButton(6);
    ASSERT_TRUE(car->isVisible());
    SendMove(car, QPoint(4, 4));
    EXPECT_FALSE(car->IsHover());
    EXPECT_TRUE(QTest::qWaitFor([car] { return car->IsHover(); }, 1000));
    SendLeave(car);
    EXPECT_FALSE(car->IsHover());
}

TEST_F(OutputPageTest, TheMapLockIsRefusedWithNoPositionOnTheFirstEightOutputs)
{
    for (int o = 0; o < OUTPUT_COUNT; ++o)
        MapPosition(o) = o < 8 ? 0 : 22 + o % 2;
    EXPECT_FALSE(page->ToggleMapLock());
    EXPECT_EQ(prompts.texts.back(), "All output map is empty, the output map could not be locked.");
    EXPECT_EQ(g_outputMapLocked, 0);

    MapPosition(2) = 3;
    EXPECT_TRUE(page->ToggleMapLock());
    EXPECT_EQ(g_outputMapLocked, 1);
    EXPECT_TRUE(page->IsMapLockChecked());
    MapPosition(2) = 0;
    page->CheckMapLock();
    EXPECT_EQ(g_outputMapLocked, 0);
    EXPECT_FALSE(page->IsMapLockChecked());
}

// --- Linking --------------------------------------------------------------------------

TEST_F(OutputPageTest, ALeftRightLinkCopiesThePairAndAnEditOnTheLinkedOutputReachesBoth)
{
    for (int o = 0; o < OUTPUT_COUNT; ++o)
        MapPosition(o) = 0;
    MapPosition(0) = 1;   // front left tweeter
    MapPosition(3) = 7;   // front right tweeter
    RecomputeOutputMapStates();
    {
        CommandLock lock(g_csCommand);
        Out(0).GetBand(12)->SetGainIndex(280);
    }
    Settle();

    WhenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    QTest::mouseClick(FindCtrl(view.get(), CQMX540View::IDC_LINK_LR), Qt::LeftButton);
    EXPECT_EQ(g_linkGroup[3], 0);
    EXPECT_EQ(g_lrLinkActive, 1);
    EXPECT_EQ(g_outputMapLocked, 1);
    EXPECT_TRUE(page->IsLinkChecked());
    EXPECT_EQ(static_cast<CBitButton*>(FindCtrl(view.get(), CQMX540View::IDC_LINK_LR))->GetCheck(), 1);
    EXPECT_EQ(Out(3).GetBand(12)->GetGainIndex(), 280);
    EXPECT_TRUE(view->OutStrip(3)->IsSelected());
    const std::vector<Sent> copied = Queued();
    EXPECT_NE(std::find(copied.begin(), copied.end(), Block(3)), copied.end());
    EXPECT_EQ(std::find(copied.begin(), copied.end(), Block(0)), copied.end());
    Settle();

    view->SelectOutput(3);
    EXPECT_EQ(g_curOutput, 3);
    Type(5002, "-3");
    EXPECT_EQ(Out(3).GetBand(2)->GetGainIndex(), 170);
    EXPECT_EQ(Out(0).GetBand(2)->GetGainIndex(), 170);
    const std::vector<Sent> frames = Pending();
    const auto firstOfOutput3 = std::ranges::find(frames, Item(3, 2));
    EXPECT_TRUE(AllAre({frames.begin(), firstOfOutput3}, Item(0, 2)));
    EXPECT_TRUE(AllAre({firstOfOutput3, frames.end()}, Item(3, 2)));
    EXPECT_TRUE(Queued().empty());

    // Unlinking gives every output its own group back and unlocks the map.
    QTest::mouseClick(FindCtrl(view.get(), CQMX540View::IDC_LINK_LR), Qt::LeftButton);
    EXPECT_EQ(g_linkGroup[3], 3);
    EXPECT_EQ(g_lrLinkActive, 0);
    EXPECT_EQ(g_outputMapLocked, 0);
    EXPECT_FALSE(page->IsLinkChecked());
}

TEST_F(OutputPageTest, KeysInTheLinkDirectionDialogMoveWithinItsButtonsAndItsRadioGroup)
{
    for (int o = 0; o < OUTPUT_COUNT; ++o)
        MapPosition(o) = 0;
    MapPosition(0) = 1;
    MapPosition(3) = 7;
    RecomputeOutputMapStates();
    // Each case: the control with the focus, the key, where the focus goes.
    const struct {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    } cases[] = {
        {IDOK, Qt::Key_Tab, {}, IDCANCEL},
        {IDCANCEL, Qt::Key_Tab, {}, CAll_Link_Dlg::IDC_LEFT_TO_RIGHT},
        {IDOK, Qt::Key_Backtab, Qt::ShiftModifier, CAll_Link_Dlg::IDC_LEFT_TO_RIGHT},
        {IDOK, Qt::Key_Right, {}, IDCANCEL},
        {IDOK, Qt::Key_Down, {}, IDCANCEL},
        {IDCANCEL, Qt::Key_Down, {}, IDOK},
        {IDCANCEL, Qt::Key_Right, {}, IDOK},
        {IDOK, Qt::Key_Up, {}, IDCANCEL},
        {IDOK, Qt::Key_Left, {}, IDCANCEL},
        {IDCANCEL, Qt::Key_Left, {}, IDOK},
        {CAll_Link_Dlg::IDC_LEFT_TO_RIGHT, Qt::Key_Down, {}, CAll_Link_Dlg::IDC_RIGHT_TO_LEFT},
        {CAll_Link_Dlg::IDC_RIGHT_TO_LEFT, Qt::Key_Down, {}, CAll_Link_Dlg::IDC_LEFT_TO_RIGHT},
        {CAll_Link_Dlg::IDC_RIGHT_TO_LEFT, Qt::Key_Right, {}, CAll_Link_Dlg::IDC_LEFT_TO_RIGHT},
        {CAll_Link_Dlg::IDC_LEFT_TO_RIGHT, Qt::Key_Up, {}, CAll_Link_Dlg::IDC_RIGHT_TO_LEFT},
    };
    std::vector<int> reached;
    WhenModal([&cases, &reached](QWidget* box) {
        QApplication::setActiveWindow(box);
        for (const auto& c : cases) {
            FindCtrl(box, c.from)->setFocus();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : box, c.key, c.modifiers);
            focus = QApplication::focusWidget();
            reached.push_back(focus ? CtrlId(focus) : -1);
        }
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible())
            static_cast<QDialog*>(box)->reject();
    });
    QTest::mouseClick(FindCtrl(view.get(), CQMX540View::IDC_LINK_LR), Qt::LeftButton);
    ASSERT_EQ(reached.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(reached[i], cases[i].to) << cases[i].from << " key " << cases[i].key;
    EXPECT_EQ(g_lrLinkActive, 0);
}

TEST_F(OutputPageTest, AGroupCopyGivesTheMembersTheSourceWhileTheyAreSwitchedOff)
{
    constexpr int kMask = 0x0A4;   // outputs 2, 5 and 7
    for (const int o : {2, 5, 7})
        view->OutStrip(o)->SetMemberMask(kMask);
    {
        CommandLock lock(g_csCommand);
        Out(2).GetBand(4)->SetGainIndex(310);
        Out(7).SetOn(0);
    }
    Settle();
    PostWindowMessage(page, WM_LINKGROUP_COPY, 2, 0);
    const std::vector<Sent> sent = Queued();

    // The group's id is its mask's own id; an ungrouped output keeps its index
    // (output 2's old mask, 4, would have matched output 4).
    for (const int o : {2, 5, 7})
        EXPECT_EQ(g_linkGroup[o], MaskLinkId(o, kMask));
    EXPECT_EQ(g_linkGroup[3], 3);
    EXPECT_NE(g_linkGroup[4], g_linkGroup[2]);
    EXPECT_EQ(Out(5).GetBand(4)->GetGainIndex(), 310);
    EXPECT_EQ(Out(7).GetBand(4)->GetGainIndex(), 310);
    EXPECT_EQ(Out(3).GetBand(4)->GetGainIndex(), 200);
    EXPECT_EQ(Out(7).GetOn(), 0);   // each keeps its own on switch
    EXPECT_EQ(g_lrLinkActive, 1);
    const std::vector<Sent> off{Item(2, kBasic), Item(5, kBasic), Item(7, kBasic)};
    ASSERT_GT(sent.size(), 2 * off.size());
    EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + 3), off);
    EXPECT_EQ(std::vector<Sent>(sent.end() - 3, sent.end()), off);
    EXPECT_NE(std::ranges::find(sent, Block(5)), sent.end());
    EXPECT_NE(std::ranges::find(sent, Block(7)), sent.end());
    EXPECT_EQ(std::ranges::find(sent, Block(2)), sent.end());
}

TEST_F(OutputPageTest, WithoutAMirrorPairTheLinkIsRefused)
{
    for (int o = 0; o < OUTPUT_COUNT; ++o)
        MapPosition(o) = 0;
    MapPosition(0) = 19;
    MapPosition(1) = 20;
    EXPECT_FALSE(page->ToggleLRLink());
    EXPECT_EQ(prompts.texts.back(), "No link L&R output !");
    EXPECT_EQ(g_lrLinkActive, 0);
    EXPECT_EQ(g_outputMapLocked, 0);
}

// --- Keys -----------------------------------------------------------------------------

TEST_F(OutputPageTest, TabAndEnterWalkTheShownEditsAndEscapeKeepsThePageOpen)
{
    auto* last = Ctrl<CNumEdit>(5030);
    QTest::mouseClick(last, Qt::LeftButton);
    QTest::keyClick(last, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The page gain is hidden: the walk goes on to the high-pass frequency.
    EXPECT_TRUE(Ctrl(COutputDlg::IDC_HPF_FREQ)->hasFocus());

    auto* q = Ctrl<CNumEdit>(4530);
    QTest::mouseClick(q, Qt::LeftButton);
    QTest::keyClick(q, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Ctrl(5030)->hasFocus());
    EXPECT_EQ(page->SelectedBand(), 30);

    QTest::keyClick(Ctrl(5030), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(Ctrl(5030)->hasFocus());
}

TEST_F(OutputPageTest, TabWithNoEditFocusedStartsAtTheFirstBandAndMovesThePointerOffTheGraph)
{
    struct Pointer : PointerWarp {
        QPoint at;
        std::vector<QPoint> moves;
        QPoint Position() const override { return at; }
        void MoveTo(const QPoint& screen) override { moves.push_back(screen); }
    } pointer;
    page->SetPointerWarp(&pointer);
    const QRect graph = page->Graph()->GetWindowRect();
    pointer.at = graph.center();

    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Ctrl(5200)->hasFocus());
    EXPECT_EQ(page->SelectedBand(), 0);
    EXPECT_EQ(pointer.moves, (std::vector<QPoint>{{graph.left(), page->Graph()->height()}}));

    // In graphic mode the walk starts at the first gain; the pointer, off the
    // graph now, stays where it is.
    pointer.at = graph.topLeft() - QPoint(5, 5);
    Ctrl<CXPButton>(COutputDlg::IDC_EQ_MODE)->SetCheck(1);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Ctrl(5000)->hasFocus());
    EXPECT_EQ(pointer.moves.size(), 1u);
    page->SetPointerWarp(nullptr);
}

TEST_F(OutputPageTest, ShiftTabWalksOnAsTabDoesAndQtsOwnTabOrderNeverMovesTheFocus)
{
    const struct {
        int from;
        int to;
        int band;   // -1: none marked
    } cases[] = {
        {5201, 5202, 2},
        {5230, 4500, 0},
        {4530, 5000, 0},
        {1004, 1005, -1},
    };
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } shiftTabs[] = {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Tab, Qt::ShiftModifier}};
    for (const auto& c : cases)
        for (const auto& k : shiftTabs) {
            SCOPED_TRACE(testing::Message() << c.from << " key " << k.key);
            QApplication::setActiveWindow(view.get());
            QTest::mouseClick(Ctrl(c.from), Qt::LeftButton);
            ASSERT_TRUE(Ctrl(c.from)->hasFocus());
            QTest::keyClick(Ctrl(c.from), k.key, k.modifiers);
            QCoreApplication::processEvents();
            EXPECT_EQ(CtrlId(QApplication::focusWidget()), c.to);
            if (c.band >= 0) {
                EXPECT_EQ(page->SelectedBand(), c.band);
            }
        }
    // Off the edits, Shift+Tab starts the walk as Tab does.
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Ctrl(5200)->hasFocus());
}

TEST_F(OutputPageTest, TabOnAPanelOfThePageMovesAmongItsOwnButtonsAndWalksNoBand)
{
    QWidget* units = page->DelayPanel();
    QWidget* curves = page->CurveStrip();
    const int ch = CChangnal_Line::ButtonId(1);
    // Each case: the panel, the control clicked, the key, where the focus ends.
    const struct {
        QWidget* panel;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    } cases[] = {
        {units, CDelayDlg::IDC_UNIT_CM, Qt::Key_Tab, {}, CDelayDlg::IDC_UNIT_INCH},
        {units, CDelayDlg::IDC_UNIT_INCH, Qt::Key_Tab, {}, CDelayDlg::IDC_UNIT_MS},
        {units, CDelayDlg::IDC_UNIT_CM, Qt::Key_Backtab, Qt::ShiftModifier, CDelayDlg::IDC_UNIT_MS},
        {curves, ch, Qt::Key_Tab, {}, CChangnal_Line::ButtonId(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        QApplication::setActiveWindow(view.get());
        QWidget* from = FindCtrl(c.panel, c.from);
        QTest::mouseClick(from, Qt::LeftButton);
        ASSERT_TRUE(from->hasFocus());
        QTest::keyClick(from, c.key, c.modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), FindCtrl(c.panel, c.to));
        EXPECT_EQ(page->SelectedBand(), -1);
    }
}

TEST_F(OutputPageTest, EnterAndEscapeOnACurveButtonDoNothingAndLeaveItTheFocus)
{
    auto* strip = static_cast<CChangnal_Line*>(page->CurveStrip());
    CBitButton* ch2 = strip->OutputButton(2);
    QApplication::setActiveWindow(view.get());
    QTest::mouseClick(ch2, Qt::LeftButton);
    ASSERT_TRUE(ch2->hasFocus());
    ASSERT_EQ(g_graphOutputFlags[1], 1);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), ch2);
        EXPECT_EQ(g_graphOutputFlags[1], 1);
        EXPECT_TRUE(strip->isVisible());
    }
    // The focus still there, Space toggles the button back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(g_graphOutputFlags[1], 0);
    EXPECT_EQ(ch2->GetCheck(), 0);
}

TEST_F(OutputPageTest, TheMixerPageLeavesNothingOfTheCarPictureBelowItsColumnsOrItsBackground)
{
    QWidget* mixerButton = FindCtrl(view.get(), CQMX540View::IDC_MIXER);
    QWidget* mixer = view->MixPage();
    // The band of the page area from the columns' last row down, which
    // neither their 440-pixel backgrounds nor the mixer's 449-pixel one
    // reach, and where the car picture's lower buttons lie on the output page.
    constexpr int kColumnsLastRow = 4 + 440;
    const auto mixerBand = [&] {
        QTest::mouseClick(mixerButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(mixer->isVisible());
        const QPoint at = mixer->mapTo(view.get(), QPoint(0, kColumnsLastRow));
        const QImage band = mixer->screen()
                                ->grabWindow(view->winId(), at.x(), at.y(), mixer->width(),
                                             mixer->height() - kColumnsLastRow)
                                .toImage();
        QTest::mouseClick(mixerButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        return band;
    };
    ASSERT_GT(mixer->height(), kColumnsLastRow);
    const QImage before = mixerBand();
    WhenModal([](QWidget* box) { QTest::mouseClick(FindCtrl(box, CReMap_Dlg::IDC_DEFAULT), Qt::LeftButton); });
    page->ResetOutputMap();
    QCoreApplication::processEvents();
    ASSERT_TRUE(FindCtrl(page, 4621)->isVisible());
    EXPECT_EQ(mixerBand(), before);
}

// The car that a page background carries, in the page's pixels; empty when
// it carries none.
QRect CarPicture(int background)
{
    const auto marks = SkinMarks(background);
    const auto car = std::ranges::find(marks, SkinMarkKind::Car, &SkinMark::kind);
    return car == marks.end() ? QRect() : DluToPixels(car->rect, DialogFont(car->templatePoints));
}

// The car picture is our own look: a car seen from above lies under every
// speaker button, and a picture that several positions share names none of
// them (it carries the round button's neutral mark).
TEST_F(OutputPageTest, ACarLiesUnderTheSpeakerButtonsAndASharedPictureNamesNoPosition)
{
    std::map<int, int> users;   // picture: how many positions show it
    for (int p = 1; p <= COutputDlg::kPositions; ++p)
        ++users[page->PositionButton(p)->ImageId(CBtnPng::Normal)];
    for (const int chinese : {0, 1}) {
        g_bChinese = chinese;
        for (int p = 1; p <= COutputDlg::kPositions; ++p) {
            const int picture = page->PositionButton(p)->ImageId(CBtnPng::Normal);
            // As the button loads it: a PNG of its own, else the bitmap of that id.
            const SkinEntry* entry = FindPngSkin(picture) ? FindPngSkin(picture) : FindSkin(picture);
            ASSERT_NE(entry, nullptr) << picture;
            if (users[picture] > 1) {
                EXPECT_TRUE(SkinCaption(*entry).isEmpty()) << "position " << p << ", picture " << picture;
            }
        }
    }
    g_bChinese = 0;

    for (const int background : {286, 287}) {
        const QRect picture = CarPicture(background);
        ASSERT_FALSE(picture.isEmpty()) << background;
        for (int p = 1; p <= COutputDlg::kPositions; ++p)
            EXPECT_TRUE(picture.contains(page->PositionButton(p)->geometry())) << "position " << p;
    }
}

// The page's area runs from the view's top row down to the strips; the car
// picture shows whole in it, its rear included, in both languages.
TEST_F(OutputPageTest, TheCarPictureShowsWholeAboveTheStrips)
{
    const QRect area(page->mapTo(view.get(), QPoint(0, 0)), page->size());
    ASSERT_EQ(area.bottom(), CQMX540View::kStripY - 1);
    for (const int background : {286, 287}) {
        const QRect picture = CarPicture(background);
        ASSERT_FALSE(picture.isEmpty()) << background;
        EXPECT_TRUE(area.contains(picture.translated(area.topLeft()))) << background;
    }
}

TEST_F(OutputPageTest, EnterTabAndShiftTabInAStripEditCommitItAndLeaveTheFocusOnTheStripOnBothPages)
{
    constexpr int kOutput = 2;
    COutRoute_Dlg* strip = view->OutStrip(kOutput);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Tab, Qt::ShiftModifier},
                {Qt::Key_Return, {}}};
    for (const bool mixer : {false, true}) {
        if (mixer)
            QTest::mouseClick(FindCtrl(view.get(), CQMX540View::IDC_MIXER), Qt::LeftButton);
        ASSERT_EQ(view->MixPage()->isVisible(), mixer);
        int gain = 500;
        int delay = 48;
        for (const auto& k : keys) {
            SCOPED_TRACE(testing::Message() << (mixer ? "mixer page" : "output page") << " key " << k.key);
            gain -= 10;   // a new value each time: -11 dB, -12 dB, ...
            delay += 48;  // 2 ms, 3 ms, ...
            const struct {
                int id;
                QString text;
            } edits[] = {{COutRoute_Dlg::IDC_GAIN_EDIT, QString::number(gain / 10 - 60)},
                         {COutRoute_Dlg::IDC_DELAY_EDIT, QString::number(delay / 48)}};
            for (const auto& e : edits) {
                auto* edit = static_cast<CNumEdit*>(FindCtrl(strip, e.id));
                QApplication::setActiveWindow(view.get());
                QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
                ASSERT_TRUE(edit->hasFocus());
                edit->selectAll();
                QTest::keyClicks(edit, e.text);
                QTest::keyClick(edit, k.key, k.modifiers);
                QCoreApplication::processEvents();
                EXPECT_EQ(QApplication::focusWidget(), strip) << e.id;
            }
            EXPECT_EQ(Out(kOutput).GetGain(), gain);
            EXPECT_EQ(Out(kOutput).GetDelay(), 2 * delay);
        }
        // Tab on the strip itself leaves the focus there.
        QTest::keyClick(strip, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), strip);
    }
}

// --- Language ---------------------------------------------------------------------------

TEST_F(OutputPageTest, ThePagesLanguageOperationAloneSwitchesTheSpeakerMenu)
{
    for (int chinese : {1, 0, 1}) {
        g_bChinese = chinese;
        page->ApplyLanguage();
        const SpeakerPositionText& text = g_speakerPositionTexts[1];
        EXPECT_EQ(SpeakerMenuItem(1)->text(), QString::fromUtf8(chinese ? text.chineseMenu : text.englishMenu));
        EXPECT_EQ(SpeakerMenu()->actions().at(1)->text(), QString::fromUtf8(chinese ? "前置" : "Front"));
    }
}

class SpeakerMenuTexts : public StartUpTest {
protected:
    ~SpeakerMenuTexts() override { DestroySpeakerMenu(); }
};

TEST_F(SpeakerMenuTexts, ThePlacesPopupsAreTitledInTheLanguageShown)
{
    const struct {
        int chinese;
        QStringList places;
    } cases[] = {
        {0, {QStringLiteral("Front"), QStringLiteral("Rear"), QStringLiteral("Center"), QStringLiteral("Subwoofer")}},
        {1, {QStringLiteral("前置"), QStringLiteral("后置"), QStringLiteral("中置"), QStringLiteral("超低")}},
    };
    for (const auto& c : cases) {
        g_bChinese = c.chinese;
        LoadSpeakerMenu();
        QStringList places;
        for (QAction* item : SpeakerMenu()->actions())
            if (item->menu())
                places << item->text();
        EXPECT_EQ(places.join(u'|').toStdString(), c.places.join(u'|').toStdString());
    }
}

// --- Pictures for a person -------------------------------------------------------------
// Written under GALLERY_DIR/output_page. Run: QT_QPA_PLATFORM=offscreen
// build/tests/output_page_tests --gtest_filter='*Gallery*'

TEST_F(OutputPageTest, PageGalleryWithAMarkedBandACrossoverAndALinkedPair)
{
    const QString dir = QStringLiteral(GALLERY_DIR "/output_page");
    QDir().mkpath(dir);
    // The whole page at its own size, below the view's page container too.
    const auto grab = [this] {
        const QRect shown = page->geometry();
        page->resize(1280, 665);
        const QPixmap picture = page->grab();
        page->setGeometry(shown);
        return picture;
    };
    for (const int chinese : {0, 1}) {
        g_bChinese = chinese;
        view->SetLanguage(false);
        page->ApplyLanguage();
        const QString suffix = chinese ? QStringLiteral("_zh.png") : QStringLiteral("_en.png");

        Type(5012, "5.5");
        Type(5018, "-4");
        Type(5212, "1200");
        EXPECT_TRUE(grab().save(dir + "/band_marked" + suffix));

        Type(COutputDlg::IDC_HPF_FREQ, "80");
        page->OnCurveBandDrag(31);
        EXPECT_TRUE(grab().save(dir + "/crossover" + suffix));

        for (int o = 0; o < OUTPUT_COUNT; ++o)
            MapPosition(o) = 0;
        MapPosition(0) = 6;   // front left full
        MapPosition(1) = 12;  // front right full
        RecomputeOutputMapStates();
        WhenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        ASSERT_TRUE(page->ToggleLRLink());
        // The strips' refresh after the copy hides the car picture; shown
        // again, the partner's button is checked with the current one's.
        for (int o = 0; o < 2; ++o)
            page->ShowPositionButton(MapPosition(o), true, o);
        EXPECT_TRUE(grab().save(dir + "/linked_pair" + suffix));
        ASSERT_TRUE(page->ToggleLRLink());
        Settle();
    }
}

} // namespace
