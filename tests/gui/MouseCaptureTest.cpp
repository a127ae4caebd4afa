// A control that holds the mouse and loses it, on a window of the program
// with one control of each kind: whatever takes the mouse (a modal window, a
// popup, a hide, a disable, another window made active), the press's mode
// ends at once, as its release would end it, and what still comes of the
// press later (moves with the button held, the release itself) does nothing.
#include "MouseCapture.h"

#include "BitmapSlider.h"
#include "CFStatic.h"
#include "DropBtn.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "Sync.h"
#include "TestReset.h"
#include "WindowEnable.h"
#include "XPButton.h"
#include "controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kThumb = 9050;   // a 28 x 28 catalogue thumb
constexpr int kBand = 10;
constexpr int kSpinId = 1401;

class MouseLoss : public StartUpTest {
protected:
    MouseLoss()
    {
        window.resize(1300, 300);
        slider = new CBitmapSlider(&window);
        slider->setGeometry(10, 10, 28, 228);
        slider->SetThumbBitmaps(kThumb, 0, false, 0, 0, 0);
        graph = new CFStatic(&window);
        graph->setGeometry(150, 10, 1100, 230);
        graph->SetOwner(&window);
        graph->AttachData(&data, CFStatic::KIND_OUTPUT);
        graph->ShowOutput(0);
        graph->SetGraphKind(CFStatic::KIND_OUTPUT);
        graph->StopNotifyTimer();
        button = new CXPButton(&window);
        button->setGeometry(50, 250, 60, 24);
        QObject::connect(button, &QAbstractButton::clicked, [this] { ++clicks; });
        edit = new CNumEdit(&window);
        edit->setGeometry(150, 250, 80, 20);
        spin = new CNumSpin(&window);
        spin->setGeometry(232, 250, 16, 20);
        SetCtrlId(spin, kSpinId);
        spin->SetBuddy(edit);
        spin->SetRange(0, 100);
        spin->SetPos(50);
        auto repeat = std::make_unique<ManualTimer>();
        repeatTimer = repeat.get();
        spin->SetRepeatTimer(std::move(repeat));
        spin->SetNotifyTimer(std::make_unique<ManualTimer>());
        text = new QLineEdit(QStringLiteral("0123456789 0123456789"), &window);
        text->setGeometry(300, 250, 200, 20);
        scrollBar = new QScrollBar(Qt::Vertical, &window);
        scrollBar->setGeometry(1270, 10, 16, 200);
        // A long handle, so that a press in the middle is on it.
        scrollBar->setRange(0, 10);
        scrollBar->setPageStep(90);
        dropButton = new CDropBtn(&window);
        dropButton->setGeometry(550, 250, 120, 22);
        modal.setModal(true);
        popup.setGeometry(window.geometry().right() - 40, window.geometry().bottom() - 40, 30, 30);
        other.resize(100, 100);
        window.show();
        ShowActive(window);
    }

    // What takes the mouse from the window, then what gives the window back.
    struct Cause {
        const char* name;
        std::function<void()> take;
        std::function<void()> giveBack;
    };
    std::vector<Cause> Causes()
    {
        return {
            {"a modal window", [this] { modal.show(); }, [this] { modal.hide(); }},
            {"a popup", [this] { popup.show(); }, [this] { popup.hide(); }},
            {"hidden", [this] { window.hide(); }, [this] { window.show(); }},
            {"disabled", [this] { EnableWindow(&window, false); }, [this] { EnableWindow(&window, true); }},
            {"another window made active", [this] { ShowActive(other); }, [this] { other.hide(); }},
        };
    }

    static void ShowActive(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    QPoint Marker()
    {
        CommandLock lock(g_csCommand);
        CFilter& band = *data.GetOut(0).GetBand(kBand);
        band.SetGain(0.0);
        band.SetBypass(0);
        graph->Redraw(-1);
        const PlotPoint c = band.GetHandleRect().Center();
        return {c.x, c.y};
    }
    CFilter& Band() { return *data.GetOut(0).GetBand(kBand); }
    int Count(unsigned msg) { return static_cast<int>(window.Of(msg).size()); }
    int SpinReports()
    {
        const std::vector<RecordedMessage> commands = window.Of(WM_COMMAND);
        const intptr_t report = MakeWParam(kSpinId, BN_CLICKED);
        return static_cast<int>(std::ranges::count(commands, report, &RecordedMessage::wParam));
    }

    CKTV_Data data;
    MessageRecorder window;
    CBitmapSlider* slider = nullptr;
    CFStatic* graph = nullptr;
    CXPButton* button = nullptr;
    CNumEdit* edit = nullptr;
    CNumSpin* spin = nullptr;
    ManualTimer* repeatTimer = nullptr;
    QLineEdit* text = nullptr;
    QScrollBar* scrollBar = nullptr;
    CDropBtn* dropButton = nullptr;   // holds the mouse while the pointer is over it
    int clicks = 0;
    QDialog modal{&window};
    QWidget popup{&window, Qt::Popup};
    QWidget other;
};

TEST_F(MouseLoss, EveryCauseEndsEachKindOfControlsPressOnceAndWhatStillComesOfThePressDoesNothing)
{
    // Each kind: where the press is and where its drag goes; whether its
    // press took it, and whether that shows its mode to the end (Qt's edit
    // keeps no mode, a move with the button held selects; Qt's scroll bar
    // keeps its handle down through a hide); what a move or a release could
    // change; what it told or did (a report, a click), once its press ended.
    const struct {
        const char* name;
        QWidget* control;
        std::function<QPoint()> from;
        QPoint by;
        std::function<bool()> took;
        bool showsMode;
        std::function<int()> value;
        std::function<int()> told;
        int toldOnce;
    } kinds[] = {
        {"slider", slider, [&] { return slider->ThumbRect().center(); }, {0, 40},
         [&] { return slider->IsDragging(); }, true, [&] { return slider->StoredPos(); },
         [&] { return Count(WM_SLIDER_MOVED); }, 1},
        {"graph", graph, [&] { return Marker(); }, {0, -30}, [&] { return Band().m_bDragHandle != 0; }, true,
         [&] { return Band().GetGainIndex(); }, [&] { return graph->m_bReleased ? 1 : 0; }, 1},
        {"button", button, [&] { return button->rect().center(); }, {2, 2}, [&] { return button->isDown(); }, true,
         [&] { return button->isDown() ? 1 : 0; }, [&] { return clicks; }, 0},
        {"spin's arrow", spin, [] { return QPoint(8, 3); }, {0, 1}, [&] { return repeatTimer->IsActive(); }, true,
         [&] { return spin->GetPos(); }, [&] { return SpinReports(); }, 1},
        {"edit's selection", text, [] { return QPoint(4, 10); }, {60, 0}, [&] { return text->hasSelectedText(); },
         false, [&] { return static_cast<int>(text->selectedText().size()); }, [] { return 0; }, 0},
        {"scroll bar's handle", scrollBar, [] { return QPoint(8, 100); }, {0, 6},
         [&] { return scrollBar->isSliderDown(); }, false, [&] { return scrollBar->value(); }, [] { return 0; }, 0},
    };
    for (const Cause& cause : Causes()) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << cause.name);
            graph->m_bReleased = false;
            text->deselect();
            scrollBar->setValue(5);
            const int toldBefore = kind.told();
            const QPoint from = kind.from();
            SendMove(kind.control, from);
            QTest::mousePress(kind.control, Qt::LeftButton, {}, from);
            QTest::mouseMove(kind.control, from + kind.by);
            ASSERT_TRUE(kind.took());

            cause.take();
            QCoreApplication::processEvents();
            if (kind.showsMode) {
                EXPECT_FALSE(kind.took());
            }
            EXPECT_EQ(kind.told() - toldBefore, kind.toldOnce);
            const int value = kind.value();

            cause.giveBack();
            ShowActive(window);
            // The rest of the press: the pointer dragged on with the button
            // held, the release at last, then moves with none.
            QTest::mouseMove(kind.control, from + kind.by * 2);
            QTest::mouseRelease(kind.control, Qt::LeftButton, {}, from + kind.by * 2);
            QTest::mouseMove(kind.control, from - kind.by);
            QTest::mouseMove(kind.control, from);
            repeatTimer->Fire();
            QCoreApplication::processEvents();
            EXPECT_EQ(kind.value(), value);
            EXPECT_EQ(kind.told() - toldBefore, kind.toldOnce);
        }
    }
}

// A control that took the mouse itself (a hover capture) lets it go when its
// window is blocked, hidden, disabled or no longer active; a popup takes the
// mouse for itself anyway.
TEST_F(MouseLoss, AControlThatTookTheMouseWithoutAPressLetsItGoWhenItsWindowLosesIt)
{
    for (const Cause& cause : Causes()) {
        if (std::string(cause.name) == "a popup")
            continue;
        SCOPED_TRACE(cause.name);
        SendMove(dropButton, QPoint(5, 5));
        ASSERT_EQ(QWidget::mouseGrabber(), dropButton);
        cause.take();
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        cause.giveBack();
        ShowActive(window);
    }
}

} // namespace
