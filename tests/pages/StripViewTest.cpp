// The output strips inside the main view, connected to the emulator over a
// stand-in USB device: an edit on a strip goes through the view into the
// model and reaches the device as the frame that carries it.
#include "QMX540View.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "Drawing.h"
#include "FrameRequest.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "NumEdit.h"
#include "OutRoute_Dlg.h"
#include "OutputMap.h"
#include "SpeakerMenu.h"
#include "StandInHid.h"
#include "StripLinkGroups.h"
#include "Sync.h"
#include "app/ViewTestSupport.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

using devsim::Frame;
using viewtest::WaitFor;

constexpr int kOutput = 3;

class StripView : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InstallMessageBoxService();
        ASSERT_NO_FATAL_FAILURE(StartView());
        view->show();
        ASSERT_NO_FATAL_FAILURE(ConnectOverUsb());
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        strip = view->OutStrip(kOutput);
    }

    // Every window's messages, the strips' own included.
    void DeliverAll()
    {
        QCoreApplication::sendPostedEvents(nullptr, WindowEvent::EventType());
    }
    // The last write of one output item the device has received, once it came.
    std::optional<Frame> WaitForItem(int block, int channel, int item)
    {
        std::optional<Frame> found;
        WaitFor([&] {
            DeliverAll();
            for (const Frame& f : sim.ReceivedFrames())
                if (f.command == devsim::kWrite && f.block == block && f.channel == channel && f.item == item)
                    found = f;
            return found.has_value();
        });
        return found;
    }
    // The view as the active window, where the keys go; the transfer
    // window that showed while connecting may hold the activation.
    void Activate()
    {
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(view->isActiveWindow());
    }
    void Type(int id, const QString& text, Qt::Key commit)
    {
        auto* edit = static_cast<CNumEdit*>(FindCtrl(strip, id));
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, commit);
    }
    static int Word(const Frame& f, int at) { return f.payload[at] | (f.payload[at + 1] << 8); }
    // Every output's position given up, then outputs placed at theirs.
    static void PlaceOutputs(const std::vector<std::pair<int, int>>& placed)
    {
        CommandLock lock(g_csCommand);
        for (int k = 0; k < MAP_OUTPUTS; ++k) {
            ReleaseSpeakerPosition(MapPosition(k), k);
            MapPosition(k) = 0;
        }
        for (const auto& [output, position] : placed)
            MapPosition(output) = position;
        RecomputeOutputMapStates();
    }

    COutRoute_Dlg* strip = nullptr;
};

TEST_F(StripView, StripEditsReachTheDeviceInTheOutputsBasicItem)
{
    bool before = false;
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<void(const Frame&)> check;
    } cases[] = {
        {"on switch",
         [&] {
             before = data->GetOut(kOutput).GetOn() != 0;
             QTest::mouseClick(FindCtrl(strip, COutRoute_Dlg::IDC_ON), Qt::LeftButton);
         },
         [&](const Frame& f) { EXPECT_EQ(f.payload[0], before ? 0 : 1); }},
        {"polarity",
         [&] {
             before = data->GetOut(kOutput).GetPolarity() != 0;
             QTest::mouseClick(FindCtrl(strip, COutRoute_Dlg::IDC_POLARITY), Qt::LeftButton);
         },
         [&](const Frame& f) { EXPECT_EQ(f.payload[1], before ? 0 : 1); }},
        {"gain typed", [&] { Type(COutRoute_Dlg::IDC_GAIN_EDIT, QStringLiteral("-10"), Qt::Key_Return); },
         [&](const Frame& f) {
             EXPECT_EQ(Word(f, 2), 500);
             EXPECT_EQ(f.payload[0], 1);   // a new gain switches the output on
         }},
        {"delay in centimetres",
         [&] {
             view->SetStripsDelayUnit(0, 2);
             Type(COutRoute_Dlg::IDC_DELAY_EDIT, QStringLiteral("34.3"), Qt::Key_Return);
         },
         [&](const Frame& f) { EXPECT_NEAR(Word(f, 4), 2 * 48, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearReceived();
        c.edit();
        DeliverAll();
        const std::optional<Frame> frame = WaitForItem(BLOCK_OUTPUT, kOutput, 31);
        ASSERT_TRUE(frame);
        ASSERT_GE(frame->payload.size(), 8u);
        c.check(*frame);
    }
    EXPECT_EQ(strip->ShownGain(), 500);
    EXPECT_EQ(data->GetOut(kOutput).GetGain(), 500);
}

TEST_F(StripView, AClickedButtonKeepsTheFocusSpacePressesItAgainAndArrowsStayInTheStrip)
{
    ASSERT_NO_FATAL_FAILURE(Activate());
    auto* on = FindCtrl(strip, COutRoute_Dlg::IDC_ON);
    const int before = data->GetOut(kOutput).GetOn();
    QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(3, 3));
    DeliverAll();
    ASSERT_NE(data->GetOut(kOutput).GetOn(), before);
    EXPECT_EQ(QApplication::focusWidget(), on);
    QTest::keyClick(on, Qt::Key_Space);
    DeliverAll();
    EXPECT_EQ(data->GetOut(kOutput).GetOn(), before);
    EXPECT_EQ(QApplication::focusWidget(), on);

    // The strip's template marks no group: the arrows on a button walk all
    // its controls in the template's order, edits too, round at the ends.
    const struct {
        int clicked;
        Qt::Key key;
        int reached;
    } cases[] = {
        {COutRoute_Dlg::IDC_SELECT, Qt::Key_Left, COutRoute_Dlg::IDC_DELAY_EDIT},
        {COutRoute_Dlg::IDC_SELECT, Qt::Key_Up, COutRoute_Dlg::IDC_DELAY_EDIT},
        {COutRoute_Dlg::IDC_SELECT, Qt::Key_Right, COutRoute_Dlg::IDC_POSITION},
        {COutRoute_Dlg::IDC_SELECT, Qt::Key_Down, COutRoute_Dlg::IDC_POSITION},
        {COutRoute_Dlg::IDC_POLARITY, Qt::Key_Right, COutRoute_Dlg::IDC_ON},
        {COutRoute_Dlg::IDC_POLARITY, Qt::Key_Down, COutRoute_Dlg::IDC_ON},
        {COutRoute_Dlg::IDC_ON, Qt::Key_Left, COutRoute_Dlg::IDC_POLARITY},
        {COutRoute_Dlg::IDC_ON, Qt::Key_Up, COutRoute_Dlg::IDC_POLARITY},
        {COutRoute_Dlg::IDC_ON, Qt::Key_Right, COutRoute_Dlg::IDC_DELAY_EDIT},
        {COutRoute_Dlg::IDC_POLARITY, Qt::Key_Left, COutRoute_Dlg::IDC_GAIN_EDIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clicked << " key " << c.key);
        QWidget* button = FindCtrl(strip, c.clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
        DeliverAll();
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, c.key);
        EXPECT_EQ(QApplication::focusWidget(), FindCtrl(strip, c.reached));
    }
}

TEST_F(StripView, CopyAndPasteKeysOnTheStripItselfTellTheStrip)
{
    ASSERT_NO_FATAL_FAILURE(Activate());
    struct Recorder : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == WindowEvent::EventType())
                messages.push_back(static_cast<WindowEvent*>(event)->Message());
            return false;
        }
        std::vector<unsigned> messages;
    } recorder;
    strip->installEventFilter(&recorder);
    // A click on the strip's background gives the strip the focus.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(3, strip->height() - 3));
    ASSERT_TRUE(strip->hasFocus());
    QTest::keyClick(strip, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(strip, Qt::Key_V, Qt::ControlModifier);
    DeliverAll();
    strip->removeEventFilter(&recorder);
    EXPECT_EQ(recorder.messages, (std::vector<unsigned>{WM_CHANNEL_COPY, WM_CHANNEL_PASTE}));
}

TEST_F(StripView, APressOnTheFaderLeavesTheGainFieldUnmarkedAndTheReleaseGivesItTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(Activate());
    auto* slider = static_cast<CBitmapSlider*>(FindCtrl(strip, COutRoute_Dlg::IDC_GAIN_SLIDER));
    auto* edit = static_cast<CNumEdit*>(FindCtrl(strip, COutRoute_Dlg::IDC_GAIN_EDIT));
    const QPoint thumb = slider->ThumbRect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    DeliverAll();
    EXPECT_TRUE(slider->hasFocus());
    EXPECT_FALSE(edit->IsHighlight());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb);
    DeliverAll();
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(StripView, ThePositionMenuOfAnOutputWithoutAPositionShowsNullCheckedAndEnabled)
{
    {
        CommandLock lock(g_csCommand);
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            MapPosition(k) = 0;
        RecomputeOutputMapStates();
    }
    QWidget* position = FindCtrl(strip, COutRoute_Dlg::IDC_POSITION);
    ASSERT_TRUE(position->isEnabled());
    bool opened = false;
    bool checked = false;
    bool enabled = false;
    QTimer::singleShot(0, [&] {
        opened = SpeakerMenu()->isVisible();
        checked = SpeakerMenuItem(0)->isChecked();
        enabled = SpeakerMenuItem(0)->isEnabled();
        SpeakerMenu()->close();
    });
    QTest::mouseClick(position, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(enabled);
}

// One popup serves every strip: opened for an output without a position,
// then for one with a position, it shows that output's own position alone
// checked; "NULL" is not left checked from the first.
TEST_F(StripView, ThePositionMenuOfAnOutputWithAPositionChecksOnlyItsOwnAfterAnOutputWithoutOne)
{
    constexpr int kPlaced = 5;
    constexpr int kFrontLeftFull = 6;
    PlaceOutputs({{kPlaced, kFrontLeftFull}});
    const auto checkedWhenOpened = [](COutRoute_Dlg* opened) {
        std::vector<int> checked;
        QTimer::singleShot(0, [&] {
            for (int p = 0; p <= MAX_POSITION; ++p)
                if (SpeakerMenuItem(p)->isChecked())
                    checked.push_back(p);
            SpeakerMenu()->close();
        });
        QTest::mouseClick(FindCtrl(opened, COutRoute_Dlg::IDC_POSITION), Qt::LeftButton, {}, QPoint(3, 3));
        return checked;
    };
    // Its own "NULL", and the position another output holds (greyed).
    EXPECT_EQ(checkedWhenOpened(strip), (std::vector<int>{0, kFrontLeftFull}));
    EXPECT_EQ(checkedWhenOpened(view->OutStrip(kPlaced)), (std::vector<int>{kFrontLeftFull}));
}

// Where a button's caption puts ink: the button drawn with its text against
// the same button drawn without.
QRect InkOfCaption(CBitButton* button)
{
    const QString text = button->text();
    const QImage with = button->grab().toImage();
    button->setText(QString());
    const QImage without = button->grab().toImage();
    button->setText(text);
    QRect ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Where shown, drawn as it is in the button's caption font and room, puts ink.
QRect InkOfText(const CBitButton* button, const QString& shown)
{
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(button->CaptionFont());
        painter.setPen(Qt::black);
        painter.drawText(button->CaptionRoom(), Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The English names of positions 4, 5, 10 and 11 hold a doubled "&&": the
// position button shows one "&" and has no shortcut, so Alt+Space opens no
// position menu and moves no focus, with one such strip or two.
TEST_F(StripView, APositionNameWithAnAmpersandShowsItOnceAndMakesNoShortcut)
{
    g_bChinese = 0;
    view->SetLanguage(false);
    ASSERT_NO_FATAL_FAILURE(Activate());
    const struct {
        int output;
        int position;
        const char* shown;
    } named[] = {{kOutput, 4, "FL-M & T"}, {kOutput + 1, 10, "FR-M & T"}};
    bool menuOpened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (SpeakerMenu()->isVisible()) {
            menuOpened = true;
            SpeakerMenu()->close();
        }
    });
    watch.start(10);
    std::vector<std::pair<int, int>> placed;
    std::vector<CBitButton*> buttons;
    for (const auto& n : named) {
        SCOPED_TRACE(n.shown);
        placed.push_back({n.output, n.position});
        PlaceOutputs(placed);
        COutRoute_Dlg* holder = view->OutStrip(n.output);
        holder->UpdateCaption();
        auto* button = static_cast<CBitButton*>(FindCtrl(holder, COutRoute_Dlg::IDC_POSITION));
        buttons.push_back(button);
        const QRect drawn = InkOfCaption(button);
        const QRect expected = InkOfText(button, QString::fromLatin1(n.shown));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_NEAR(drawn.left(), expected.left(), 1);
        EXPECT_NEAR(drawn.right(), expected.right(), 1);

        // The focus on a strip, away from the position buttons.
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(3, strip->height() - 3));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, strip);
        QTest::keyClick(view->windowHandle(), Qt::Key_Space, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        for (CBitButton* b : buttons)
            EXPECT_FALSE(b->isDown());
        // A button a shortcut pressed is released, and so clicked, a moment later.
        ASSERT_TRUE(WaitFor([&] {
            return std::none_of(buttons.begin(), buttons.end(), [](const CBitButton* b) { return b->isDown(); });
        }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(menuOpened);
    }
}

TEST_F(StripView, APositionChosenOnAStripGoesOutWithTheSpeakerPositions)
{
    {
        CommandLock lock(g_csCommand);
        for (int k = 0; k < MAP_OUTPUTS; ++k)
            MapPosition(k) = 0;
        RecomputeOutputMapStates();
    }
    sim.ClearReceived();
    strip->OnPositionCommand(POSITION_MENU_ID_BASE + 19);
    const std::optional<Frame> frame = WaitForItem(BLOCK_SYSTEM, SYS_SPK_TYPE_A, 0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(MapPosition(kOutput), 19);
    EXPECT_EQ(strip->Caption(), QString::fromUtf8(SpeakerPositionName(19)));
}

TEST_F(StripView, ALinkButtonClickSendsTheGroupNumberInTheLimiterItem)
{
    g_bChinese = 1;
    sim.ClearReceived();
    PostWindowMessage(strip, WM_BITBTN_CLICK, static_cast<intptr_t>(LinkClick::Single), 0);
    const std::optional<Frame> first = WaitForItem(BLOCK_OUTPUT, kOutput, 35);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->payload[7], 1);

    // Output 5 joins the group being formed: it takes output 4's settings.
    sim.ClearReceived();
    PostWindowMessage(view->OutStrip(5), WM_BITBTN_CLICK, static_cast<intptr_t>(LinkClick::Single), 0);
    const std::optional<Frame> joined = WaitForItem(BLOCK_OUTPUT, 5, 0);
    ASSERT_TRUE(joined);
    EXPECT_EQ(g_linkGroup[5], g_linkGroup[kOutput]);
    EXPECT_EQ(data->GetOut(5).GetGain(), data->GetOut(kOutput).GetGain());
}

} // namespace
