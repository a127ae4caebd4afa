// The main view's own commands: the presets and tools menus and their
// enabled states, the language switch, the form's buttons and what they
// queue for the device, the refusals while the data are locked, the keys the
// view filters, the close and the drag of the main window by its background.
#include "QMX540View.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "CFStatic.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "DelayDlg.h"
#include "DeviceLink.h"
#include "DeviceSim.h"
#include "DropListWnd.h"
#include "Drawing.h"
#include "Filter.h"
#include "GainDlg.h"
#include "InputSource.h"
#include "KTV_Data.h"
#include "Language.h"
#include "LinkFlags.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "NumEdit.h"
#include "MixInPutCom.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "SendData.h"
#include "Settings.h"
#include "Show_Link.h"
#include "StdAfx.h"
#include "StandInHid.h"
#include "TextFields.h"
#include "UpgradeDlg.h"
#include "ViewCommands.h"
#include "ViewTestSupport.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QWheelEvent>
#include <QTimer>

#include <QListWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A menu as the user saw it: each item's id, text and whether it could be chosen.
struct ShownItem {
    int id;
    QString text;
    bool enabled;
};

class TestView : public CQMX540View {
public:
    using CQMX540View::CQMX540View;

    QAction* RunPopupMenu(QMenu& menu, const QPoint& at) override
    {
        if (realMenu)
            return CQMX540View::RunPopupMenu(menu, at);
        std::vector<ShownItem> items;
        menu.adjustSize();
        std::vector<QRect> rects;
        for (QAction* a : menu.actions()) {
            items.push_back({a->data().toInt(), a->text(), a->isEnabled()});
            rects.push_back(menu.actionGeometry(a));
        }
        itemRects.push_back(rects);
        menus.push_back(items);
        shownAt.push_back(at);
        if (whileOpen)
            whileOpen();
        rendered.push_back(menu.grab().toImage());
        for (QAction* a : menu.actions())
            if (a->data().toInt() == choice)
                return a;
        return nullptr;
    }

    std::vector<std::vector<ShownItem>> menus;
    std::vector<QPoint> shownAt;
    int choice = 0;   // the item id the user picks; 0 closes the menu
    std::function<void()> whileOpen;   // what happens while the menu is open
    std::vector<QImage> rendered;      // each menu as it was drawn
    std::vector<std::vector<QRect>> itemRects;
    bool realMenu = false;   // the menu itself runs, taking the keys and the mouse
};

class ViewCommandsTest : public viewtest::ViewTest<TestView> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 1;
        ASSERT_NO_FATAL_FAILURE(StartView());
    }

    void PretendConnected() { viewtest::PretendConnected(*view); }
    int Queued() const { return view->DeviceLink().m_ktvCommand.GetCount(); }
    int HeadSubType() const { return viewtest::HeadSubType(*view); }
    template <class Control = QWidget>
    Control* Ctrl(int id) const
    {
        return qobject_cast<Control*>(FindCtrl(view.get(), id));
    }
    void Click(int id) { QTest::mouseClick(Ctrl(id), Qt::LeftButton); }
    int CheckOf(int id) const { return Ctrl<CBitButton>(id)->GetCheck(); }
};

// --- Menus ------------------------------------------------------------------------------

TEST_F(ViewCommandsTest, PresetsMenuOffersEveryItemWithOrWithoutADevice)
{
    for (const bool connected : {false, true}) {
        view->DeviceLink().m_bConnected = connected ? 1 : 0;
        Click(CQMX540View::IDC_PRESET_MENU);
        ASSERT_FALSE(view->menus.empty());
        const std::vector<ShownItem>& items = view->menus.back();
        const std::vector<int> order = {720, 721, 722, 0, 723, 725, 0, 724, 726};
        ASSERT_EQ(items.size(), order.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, order[i]);
            if (order[i] != 0)
                EXPECT_TRUE(items[i].enabled) << "item " << order[i];
        }
    }
    // Placed 2 pixels below its button, left-aligned with it.
    const QWidget* button = Ctrl(CQMX540View::IDC_PRESET_MENU);
    EXPECT_EQ(view->shownAt.back(), button->mapToGlobal(QPoint(0, button->height() + 2)));
}

TEST_F(ViewCommandsTest, ToolsMenuShowsEveryItemEnabledInTheLanguageShown)
{
    for (const bool connected : {false, true}) {
        view->DeviceLink().m_bConnected = connected ? 1 : 0;
        Click(CQMX540View::IDC_TOOLS_MENU);
        const std::vector<ShownItem>& items = view->menus.back();
        const std::vector<int> order = {729, 728, 727, 730, 731, 32775};
        ASSERT_EQ(items.size(), order.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, order[i]);
            EXPECT_TRUE(items[i].enabled);
        }
        EXPECT_EQ(items[0].text, QStringLiteral("English"));
        EXPECT_EQ(items[2].text, QStringLiteral("固件更新"));
    }
}

TEST_F(ViewCommandsTest, ChoosingTheLanguageItemSwitchesAndStoresTheLanguage)
{
    view->choice = CQMX540View::ID_LANGUAGE;
    Click(CQMX540View::IDC_TOOLS_MENU);
    EXPECT_EQ(g_bChinese, 0);
    EXPECT_EQ(OpenSettings()->value("DspMcu/Language").toString(), QStringLiteral("English"));
    Click(CQMX540View::IDC_TOOLS_MENU);
    EXPECT_EQ(g_bChinese, 1);
    EXPECT_EQ(OpenSettings()->value("DspMcu/Language").toString(), QStringLiteral("Chinese"));
}

TEST_F(ViewCommandsTest, TheFirmwareItemOpensTheUpdateDialog)
{
    bool opened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<CUpgradeDlg*>(QApplication::activeModalWidget())) {
            opened = true;
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    closer.start(10);
    view->choice = CQMX540View::ID_FIRMWARE_UPDATE;
    Click(CQMX540View::IDC_TOOLS_MENU);
    EXPECT_TRUE(opened);
}

TEST_F(ViewCommandsTest, ADeviceItemChosenAfterTheLinkWentRunsItsCommandWhichFindsNoDevice)
{
    // The menu opened with the device there; the link goes while it is open.
    PretendConnected();
    view->DeviceLink().m_ktvCommand.ClearQueue();
    view->whileOpen = [this] { view->DeviceLink().m_bConnected = 0; };
    view->choice = CQMX540View::ID_SAVE_ALL_PRESETS;
    Click(CQMX540View::IDC_PRESET_MENU);
    view->whileOpen = nullptr;
    ASSERT_FALSE(view->menus.empty());
    // The read of all presets says there is no device and reads nothing.
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(g_bTransferActive, 0);
}

TEST_F(ViewCommandsTest, HelpWithoutItsFileSaysSoInTheLanguageShown)
{
    g_szHelpFileCn = QDir::temp().filePath("absent/CH_Help.chm").toStdString();
    g_szHelpFileEn = QDir::temp().filePath("absent/EN_Help.chm").toStdString();
    view->choice = CQMX540View::ID_HELP;
    Click(CQMX540View::IDC_TOOLS_MENU);
    view->SetLanguage(true);
    Click(CQMX540View::IDC_TOOLS_MENU);
    EXPECT_EQ(boxes.Texts(), QStringList({"没有发现帮助文件!", "Not find help file!"}));
    EXPECT_EQ(boxes.Captions(), QStringList({"帮助", "Help"}));
}

// The presets menu itself on a view of a document, as the program runs it:
// its items chosen with the keys or the mouse. The file choice is answered
// by the test; any other dialog that opens is counted and closed.
class PresetsMenuOnDocument : public viewtest::ViewTest<TestView> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 0;
        MakeView(On::Document);
        ASSERT_NO_FATAL_FAILURE(StartUp());
        view->realMenu = true;
        view->Files()->SetChooser([this](FileCommands::Kind, bool, const std::string&) -> std::optional<std::string> {
            ++dialogsOpened;
            if (whileChoosing)
                whileChoosing();
            return (QDir::temp().filePath(QStringLiteral("all"))).toStdString();
        });
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++dialogsOpened;
                dialog->reject();
            }
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !inMenu)
                return;
            std::exchange(inMenu, nullptr)(*menu);
            // A choice that did nothing leaves the menu open.
            if (menu->isVisible())
                menu->close();
        });
        m_watch.start(10);
    }

    // Opens the presets menu with a click on its button; act runs in it.
    void WithMenu(std::function<void(QMenu&)> act)
    {
        inMenu = std::move(act);
        QTest::mouseClick(FindCtrl(view.get(), CQMX540View::IDC_PRESET_MENU), Qt::LeftButton);
        ASSERT_TRUE(viewtest::WaitFor([this] { return !inMenu; }));
        QCoreApplication::processEvents();
    }
    int Queued() const { return view->DeviceLink().m_ktvCommand.GetCount(); }
    static QAction* Item(const QMenu& menu, int id)
    {
        for (QAction* a : menu.actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    }

    int dialogsOpened = 0;
    std::function<void()> whileChoosing;
    std::function<void(QMenu&)> inMenu;

private:
    QTimer m_watch;
};

// Without a device the four items that need one can be chosen and reached
// with the arrows: each says that no device is connected, and opens,
// queues and changes nothing.
TEST_F(PresetsMenuOnDocument, WithoutADeviceEachDeviceItemChosenByKeysOrMouseSaysSoAndDoesNothingElse)
{
    struct Case {
        int id;
        int downs;   // Down presses from the menu's opening to the item
    };
    const Case cases[] = {{CQMX540View::ID_LOAD_MACHINE_PRESET, 1},
                          {CQMX540View::ID_SAVE_MACHINE_PRESET, 2},
                          {CQMX540View::ID_DELETE_MACHINE_PRESET, 3},
                          {CQMX540View::ID_SAVE_ALL_PRESETS, 7}};
    const std::vector<uint8_t> image(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);
    for (const bool keys : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "item " << c.id << (keys ? " by the keys" : " by the mouse"));
            boxes.Clear();
            dialogsOpened = 0;
            int reached = 0;
            WithMenu([&](QMenu& menu) {
                if (keys) {
                    for (int i = 0; i < c.downs; ++i)
                        QTest::keyClick(&menu, Qt::Key_Down);
                    reached = menu.activeAction() ? menu.activeAction()->data().toInt() : 0;
                    QTest::keyClick(&menu, Qt::Key_Return);
                } else if (QAction* item = Item(menu, c.id)) {
                    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
                }
            });
            if (keys)
                EXPECT_EQ(reached, c.id);
            EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("No connection can be opened")});
            EXPECT_EQ(dialogsOpened, 0);
            EXPECT_EQ(Queued(), 0);
            EXPECT_EQ(g_bTransferActive, 0);
            EXPECT_TRUE(std::equal(image.begin(), image.end(), g_curPresetImage));
        }
    }
}

// The link going while the file of Save All Presets is chosen refuses the
// read as a missing link does.
TEST_F(PresetsMenuOnDocument, SaveAllPresetsIsRefusedWhenTheLinkGoesWhileItsFileIsChosen)
{
    viewtest::PretendConnected(*view);
    whileChoosing = [this] { view->CloseLink(); };
    WithMenu([](QMenu& menu) {
        if (QAction* item = Item(menu, CQMX540View::ID_SAVE_ALL_PRESETS))
            menu.setActiveAction(item);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("No connection can be opened")});
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(g_bTransferActive, 0);
}

// --- Language ---------------------------------------------------------------------------

TEST_F(ViewCommandsTest, TheLanguageSwitchSwapsCaptionsListsAndPicturesBackAndForth)
{
    struct Look {
        int chinese;
        int english;
    };
    // Bitmap buttons in their unchecked normal state.
    const std::pair<int, Look> buttons[] = {
        {CQMX540View::IDC_MIXER, {1011, 1013}},       {CQMX540View::IDC_RESET_MAP, {4403, 4407}},
        {CQMX540View::IDC_PROCESSOR_AMP, {4310, 4300}}, {CQMX540View::IDC_LOCK, {1125, 1129}},
        {CQMX540View::IDC_LINK_LR, {1138, 1142}},
    };
    const QStringList sourcesCn = {"高电平", "低电平", "数字", "蓝牙"};
    const QStringList sourcesEn = {"Hi.level", "AUX", "SPDIF", "Phone"};
    view->OutStrip(0)->SetGain(20);   // the gain field's OFF word
    for (int round = 0; round < 4; ++round) {
        view->SetLanguage(true);
        const bool chinese = g_bChinese != 0;
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        for (const auto& [id, look] : buttons)
            EXPECT_EQ(Ctrl<CBitButton>(id)->CurrentBitmapId(), chinese ? look.chinese : look.english) << id;
        EXPECT_EQ(Ctrl<CXPButton>(CQMX540View::IDC_PRESET_MENU)->CurrentBitmapId(), chinese ? 8701 : 8720);
        EXPECT_EQ(Ctrl<CXPButton>(CQMX540View::IDC_TOOLS_MENU)->CurrentBitmapId(), chinese ? 8702 : 8721);
        EXPECT_EQ(view->LinkStatus()->text(), chinese ? QStringLiteral("未连接设备") : QStringLiteral("Not connected devices"));
        QStringList sources;
        for (int i = 0; i < 4; ++i)
            sources << view->SourceList()->DropList()->ListBox()->item(i)->text();
        EXPECT_EQ(sources, chinese ? sourcesCn : sourcesEn);
        EXPECT_EQ(view->PresetsMenu().actions().at(0)->text(),
                  chinese ? QStringLiteral("加载 机器预置场景(&E)") : QStringLiteral("Load Machine Preset(&E)"));
        EXPECT_EQ(view->ToolsMenu().actions().at(5)->text(),
                  chinese ? QStringLiteral("恢复出厂设置") : QStringLiteral("Restore factory settings"));
        EXPECT_EQ(view->GainStrip()->BackgroundBitmap(), chinese ? 739 : 1153);
        for (int i = 0; i < CQMX540View::kOutStrips; ++i) {
            COutRoute_Dlg* strip = view->OutStrip(i);
            EXPECT_EQ(strip->BackBitmap(), chinese ? 1151 : 1152);
            EXPECT_EQ(strip->IsChinese(), chinese);
            // The link button is disabled for good: its enabled look is the one in question.
            auto* link = static_cast<CBitButton*>(FindCtrl(strip, COutRoute_Dlg::IDC_LINK));
            link->setEnabled(true);
            EXPECT_EQ(link->CurrentBitmapId(), chinese ? 1018 : 1019);
            link->setEnabled(false);
        }
        EXPECT_EQ(static_cast<CNumEdit*>(FindCtrl(view->OutStrip(0), COutRoute_Dlg::IDC_GAIN_EDIT))->text(),
                  chinese ? QStringLiteral("关闭") : QStringLiteral("OFF"));
        EXPECT_EQ(OpenSettings()->value("DspMcu/Language").toString(), chinese ? "Chinese" : "English");
    }
}

TEST_F(ViewCommandsTest, TheDefaultPresetNameReadsInTheLanguageShownAndOtherNamesStay)
{
    g_editFlag = 1;
    g_curPresetNo = 0;
    view->ShowPresetName(QStringLiteral("自定义"));
    view->SetLanguage(true);
    EXPECT_EQ(view->PresetNameButton()->text(), QString::fromStdString(g_strCustom));
    view->SetLanguage(true);
    EXPECT_EQ(view->PresetNameButton()->text(), QStringLiteral("自定义"));
    view->ShowPresetName(QStringLiteral("Club"));
    view->SetLanguage(true);
    EXPECT_EQ(view->PresetNameButton()->text(), QStringLiteral("Club"));
}

// The box of the response graph's "All Bypass" banner in a picture of the
// graph: where its fill colour stands.
QRect BannerBox(const QImage& graph)
{
    const QColor fill(155, 155, 155);
    QRect box;
    for (int y = 0; y < graph.height(); ++y)
        for (int x = 0; x < graph.width(); ++x)
            if (graph.pixelColor(x, y) == fill)
                box |= QRect(x, y, 1, 1);
    return box;
}

// What the window shows of a control, not what a fresh paint of it would give.
QImage OnScreen(QWidget* control)
{
    QWidget* window = control->window();
    const QPoint at = control->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), control->width(), control->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST_F(ViewCommandsTest, TheLanguageItemRepaintsTheGraphsBannerAndTheDelayPanelInTheNewLanguageAtOnce)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    CFStatic* graph = view->OutputPage()->Graph();
    QWidget* delayPanel = view->OutputPage()->DelayPanel();
    data->GetOut(g_curOutput).BypassAllBands(1);
    graph->Redraw(-1);
    const auto onScreen = [&] { return BannerBox(OnScreen(graph)); };
    QRect banner[2];
    for (int chinese : {0, 1}) {
        g_bChinese = chinese;
        banner[chinese] = BannerBox(graph->grab().toImage());
    }
    ASSERT_GT(banner[0].width(), banner[1].width() + 40) << "\"All Bypass\" is the wider text";
    ASSERT_TRUE(viewtest::WaitFor([&] { return onScreen() == banner[1]; }));

    view->choice = CQMX540View::ID_LANGUAGE;
    for (int chinese : {0, 1}) {
        SCOPED_TRACE(chinese ? "to Chinese" : "to English");
        Click(CQMX540View::IDC_TOOLS_MENU);
        ASSERT_EQ(g_bChinese, chinese);
        QCoreApplication::processEvents();
        EXPECT_EQ(onScreen(), banner[chinese]);
        EXPECT_EQ(OnScreen(delayPanel), delayPanel->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

// --- Buttons ----------------------------------------------------------------------------

TEST_F(ViewCommandsTest, ProcessorAmpFollowsItsSystemByteAndQueuesTheMapBlock)
{
    PretendConnected();
    Click(CQMX540View::IDC_PROCESSOR_AMP);
    EXPECT_EQ(g_sysOutputMap[15], 1);
    EXPECT_EQ(CheckOf(CQMX540View::IDC_PROCESSOR_AMP), 1);
    EXPECT_EQ(Queued(), 1);
    EXPECT_EQ(HeadSubType(), 7);
    Click(CQMX540View::IDC_PROCESSOR_AMP);
    EXPECT_EQ(g_sysOutputMap[15], 0);
    EXPECT_EQ(CheckOf(CQMX540View::IDC_PROCESSOR_AMP), 0);
    EXPECT_EQ(Queued(), 2);
    // The device's byte changed under the button: the button shows it and
    // the next click turns it off again.
    g_sysOutputMap[15] = 1;
    view->Commands().ShowProcessorAmp();
    EXPECT_EQ(CheckOf(CQMX540View::IDC_PROCESSOR_AMP), 1);
    Click(CQMX540View::IDC_PROCESSOR_AMP);
    EXPECT_EQ(g_sysOutputMap[15], 0);
}

TEST_F(ViewCommandsTest, ProcessorAmpShowsTheByteTheDeviceSent)
{
    for (const uint8_t sent : {1, 0}) {
        g_sysOutputMap[15] = sent;
        view->Send(WM_OUTMAP_RECEIVED, 1, 0);
        EXPECT_EQ(CheckOf(CQMX540View::IDC_PROCESSOR_AMP), sent);
    }
}

TEST_F(ViewCommandsTest, AModeSlotIsSentOnlyWhenItChanges)
{
    PretendConnected();
    view->Commands().OnModeSlot(0);
    EXPECT_EQ(Queued(), 0);
    view->Commands().OnModeSlot(2);
    EXPECT_EQ(g_sysBlock64[96], 2);
    EXPECT_EQ(Queued(), 1);
    EXPECT_EQ(HeadSubType(), 64);
}

// The device may report a slot the form has no button for.
TEST_F(ViewCommandsTest, ASlotBeyondTheButtonsFromTheDeviceIsLeftForAChosenOne)
{
    PretendConnected();
    g_sysBlock64[96] = 7;
    view->ShowModeSlot(0, false);
    view->Commands().OnModeSlot(1);
    EXPECT_EQ(g_sysBlock64[96], 1);
    EXPECT_EQ(Queued(), 1);
    EXPECT_EQ(HeadSubType(), 64);
}

TEST_F(ViewCommandsTest, PagesFollowTheirButtonsAndThePageMessage)
{
    view->Commands().OnPageVolume();
    EXPECT_EQ(g_curPage, 2);
    EXPECT_FALSE(view->OutputPage()->isVisibleTo(view.get()));
    view->Commands().OnPageInput();
    EXPECT_EQ(g_curPage, 0);
    EXPECT_EQ(Ctrl<CBitButton>(CQMX540View::IDC_PAGE_INPUT)->GetCheck(), 1);
    EXPECT_EQ(Ctrl<CBitButton>(CQMX540View::IDC_PAGE_VOLUME)->GetCheck(), 0);
    view->Send(WM_SHOW_PAGE2, 0, 0);
    EXPECT_EQ(g_curPage, 2);
    EXPECT_EQ(Ctrl<CBitButton>(CQMX540View::IDC_PAGE_VOLUME)->GetCheck(), 1);
}

TEST_F(ViewCommandsTest, ThePageToggleAlternatesOutputAndMixerPages)
{
    for (int click = 0; click < 4; ++click) {
        view->Commands().OnPageToggle();
        const bool mixer = click % 2 == 0;
        EXPECT_EQ(view->MixPage()->isVisibleTo(view.get()), mixer);
        EXPECT_EQ(view->OutputPage()->isVisibleTo(view.get()), !mixer);
    }
}

TEST_F(ViewCommandsTest, ALeftRightLinkThePageRefusesLeavesTheButtonAsItWas)
{
    // The user cancels the page's direction question.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Click(CQMX540View::IDC_LINK_LR);
    EXPECT_EQ(CheckOf(CQMX540View::IDC_LINK_LR), 0);
}

TEST_F(ViewCommandsTest, LockedDataRefuseEveryCommandThatEditsOrSends)
{
    PretendConnected();
    g_bDataLocked = 1;
    const int ids[] = {CQMX540View::IDC_PROCESSOR_AMP, CQMX540View::IDC_MIXER, CQMX540View::IDC_LINK_LR,
                       CQMX540View::IDC_RESET_MAP};
    for (int id : ids) {
        SCOPED_TRACE(id);
        const int check = CheckOf(id);
        Click(id);
        EXPECT_EQ(CheckOf(id), check);
        EXPECT_EQ(g_sysOutputMap[15], 0);
        EXPECT_EQ(Queued(), 0);
    }
    // Once open again the same click goes through.
    g_bDataLocked = 0;
    Click(CQMX540View::IDC_PROCESSOR_AMP);
    EXPECT_EQ(Queued(), 1);
}

TEST_F(ViewCommandsTest, LockedDataPutTheSourceListAndTheMasterLevelBackToWhatTheDataHold)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    g_sysInput[SYS_INPUT_SOURCE] = 1;   // Hi.level, item 0
    g_sysInput[2 + 1] = 40;             // its master level
    view->SetInputSource(1, false);
    PretendConnected();
    g_bDataLocked = 1;
    // The strip reports to the view by a message of its own.
    auto deliver = [&] {
        for (int hop = 0; hop < 2; ++hop)
            QCoreApplication::sendPostedEvents(nullptr, WindowEvent::EventType());
    };

    // The wheel shows the next source on the list before the view hears of it.
    CComBoxBtn* source = view->SourceList();
    const QPointF at(source->width() / 2.0, source->height() / 2.0);
    QWheelEvent wheel(at, source->mapToGlobal(at), {}, QPoint(0, -CComBoxBtn::kWheelStep), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(source, &wheel);
    EXPECT_EQ(source->GetCurSel(), 1);
    deliver();
    EXPECT_EQ(source->GetCurSel(), 0);
    EXPECT_EQ(g_sysInput[SYS_INPUT_SOURCE], 1);

    // The master slider moved to an end goes back to the stored level.
    CBitmapSlider* slider = view->GainStrip()->LevelSlider();
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(slider->GetPos(), MASTER_LEVEL_MAX);
    deliver();
    EXPECT_EQ(slider->GetPos(), 40);
    EXPECT_EQ(view->GainStrip()->LevelEdit()->text(), QStringLiteral("-20dB"));
    EXPECT_EQ(g_sysInput[2 + 1], 40);
    EXPECT_EQ(Queued(), 0);

    // Mute is refused as the level is: the master stays on and nothing asks to be sent.
    g_sysMaster[SYS_MASTER_ENABLE] = 1;
    g_statusFlags[SF_SEND_MASTER] = 0;
    QTest::mouseClick(view->GainStrip()->MuteButton(), Qt::LeftButton);
    deliver();
    EXPECT_EQ(g_sysMaster[SYS_MASTER_ENABLE], 1);
    EXPECT_FALSE(view->GainStrip()->GetMuteCheck());
    EXPECT_EQ(g_statusFlags[SF_SEND_MASTER], 0);
    EXPECT_EQ(Queued(), 0);
}

TEST_F(ViewCommandsTest, TheMixerButtonAlternatesItsCheckAndThePage)
{
    for (int click = 1; click <= 3; ++click) {
        Click(CQMX540View::IDC_MIXER);
        const bool mixer = click % 2 != 0;
        EXPECT_EQ(CheckOf(CQMX540View::IDC_MIXER), mixer ? 1 : 0);
        EXPECT_EQ(view->MixPage()->isHidden(), !mixer) << click;
        EXPECT_EQ(view->OutputPage()->isHidden(), mixer) << click;
    }
}

TEST_F(ViewCommandsTest, CloseStopsTheLinkOnceAndClosesTheWindow)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    Click(CQMX540View::IDC_CLOSE);
    EXPECT_TRUE(view->IsClosing());
    EXPECT_FALSE(view->isVisible());
    // The link's messages are no longer acted on.
    view->DeviceLink().m_bConnected = 1;
    view->Send(WM_LINK_LOST, 0, 0);
    EXPECT_EQ(view->DeviceLink().m_bConnected, 1);
}

TEST_F(ViewCommandsTest, MinimiseMinimisesTheMainWindow)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    Click(CQMX540View::IDC_MINIMIZE);
    EXPECT_TRUE(view->windowState() & Qt::WindowMinimized);
}

// --- System settings --------------------------------------------------------------------

TEST_F(ViewCommandsTest, AWorkAreaOrUnnamedSettingChangeRenewsTheTitleOfAProductVariant)
{
    const QString product = QStringLiteral("RVT 48250 C");
    const struct {
        unsigned flags;
        int variant;
        bool renewed;
    } cases[] = {
        {ViewCommands::SPI_SETWORKAREA, 1, true}, {0, 2, true}, {0x2A, 1, false}, {ViewCommands::SPI_SETWORKAREA, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " variant " << c.variant);
        g_nProductVariant = c.variant;
        view->setWindowTitle(QStringLiteral("something else"));
        view->OnSettingChange(c.flags);
        EXPECT_EQ(view->windowTitle() == product, c.renewed);
    }
    // The screen's notice of a new work area comes the same way.
    g_nProductVariant = 1;
    view->setWindowTitle(QStringLiteral("something else"));
    QScreen* screen = QGuiApplication::primaryScreen();
    emit screen->availableGeometryChanged(screen->availableGeometry());
    EXPECT_EQ(view->windowTitle(), product);
}

// --- Keys -------------------------------------------------------------------------------

TEST_F(ViewCommandsTest, EnterAndEscapeNeverCloseTheViewOrPressAButton)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QWidget* source = view->SourceList();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
        source->setFocus();
        QTest::keyClick(source, key);
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(view->focusWidget(), view.get());
        EXPECT_EQ(CheckOf(CQMX540View::IDC_MIXER), 0);
    }
}

TEST_F(ViewCommandsTest, TabDoesNotWalkTheFormsControls)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QWidget* source = view->SourceList();
    source->setFocusPolicy(Qt::StrongFocus);
    source->setFocus();
    QTest::keyClick(source, Qt::Key_Tab);
    EXPECT_EQ(view->focusWidget(), source);
}

TEST_F(ViewCommandsTest, TabInTheMasterStripWalksTheBandsFromItsLevelFieldOnTheOutputPageAndElseItsOwnControls)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    CGainDlg* master = view->GainStrip();
    CNumEdit* field = master->LevelEdit();
    QWidget* mute = master->MuteButton();
    // Each case: the page shown, the control, the key; whether the output
    // page's band walk starts (else the focus stays among the strip's own
    // controls, off the one it was on).
    const struct {
        bool mixer;
        QWidget* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool bandWalk;
    } cases[] = {
        {false, field, Qt::Key_Tab, {}, true},
        {true, field, Qt::Key_Tab, {}, false},
        {true, field, Qt::Key_Backtab, Qt::ShiftModifier, false},
        {false, mute, Qt::Key_Tab, {}, false},
        {true, mute, Qt::Key_Tab, {}, false},
    };
    int level = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mixer ? "mixer page " : "output page ") << CtrlId(c.from) << " key "
                                        << c.key);
        if (view->MixPage()->isVisibleTo(view.get()) != c.mixer)
            Click(CQMX540View::IDC_MIXER);
        ASSERT_EQ(view->MixPage()->isVisibleTo(view.get()), c.mixer);
        view->OutputPage()->SelectBandLabel(-1);
        QApplication::setActiveWindow(view.get());
        if (c.from == field) {
            // A typed level goes to the device when the field lets go of it.
            ++level;
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
            ASSERT_TRUE(field->hasFocus());
            field->selectAll();
            QTest::keyClicks(field, QString::number(level - 60));
        } else {
            c.from->setFocus();
            ASSERT_TRUE(c.from->hasFocus());
        }
        QTest::keyClick(c.from, c.key, c.modifiers);
        QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        if (c.bandWalk) {
            EXPECT_EQ(CtrlId(focus), 5200);
            EXPECT_EQ(view->OutputPage()->SelectedBand(), 0);
        } else {
            EXPECT_NE(focus, c.from);
            EXPECT_TRUE(master->isAncestorOf(focus));
            EXPECT_EQ(view->OutputPage()->SelectedBand(), -1);
        }
        EXPECT_EQ(master->GetLevel(), level);
    }
}

// Keys go to the field with the focus in the window they arrive at, and the
// view's key rules look there: with no window manager no window of the
// program may be Qt's active one, while X still delivers keys to that field.
TEST_F(ViewCommandsTest, WithNoWindowActiveTheKeysWalkOnFromTheFieldTheyArriveAt)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    COutputDlg* page = view->OutputPage();
    CKTV_OutData& out = data->GetOut(g_curOutput);
    const struct {
        const char* name;
        QWidget* from;
        std::vector<Qt::Key> keys;
        int focus;          // the control with the view's focus after
        int band;           // the band selected after
        bool band2Stepped;  // Up stepped band 2's frequency
    } cases[] = {
        {"Tab, Tab, Up from the view", view.get(), {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Up},
         COutputDlg::IDC_BAND_FREQ + 1, 1, true},
        {"Enter in band 1's frequency", FindCtrl(page, COutputDlg::IDC_BAND_FREQ), {Qt::Key_Return},
         COutputDlg::IDC_BAND_Q, 0, false},
        {"Tab in the master strip's level field", view->GainStrip()->LevelEdit(), {Qt::Key_Tab},
         COutputDlg::IDC_BAND_FREQ, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int band1 = out.GetBand(0)->GetFreq();
        const int band2 = out.GetBand(1)->GetFreq();
        page->SelectBandLabel(-1);
        c.from->setFocus();
        QApplication::setActiveWindow(nullptr);
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        for (const Qt::Key key : c.keys) {
            QTest::keyClick(view->focusWidget(), key);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(CtrlId(view->focusWidget()), c.focus);
        EXPECT_EQ(page->SelectedBand(), c.band);
        EXPECT_EQ(out.GetBand(0)->GetFreq(), band1);
        EXPECT_EQ(out.GetBand(1)->GetFreq() != band2, c.band2Stepped);
    }
    QApplication::setActiveWindow(view.get());
}

// Keys typed faster than the window's posted messages are served: the walk's
// focus move an earlier key posted is made before the next key is taken, and
// that key goes to the field the walk reached, as the framework takes posted
// messages before input.
TEST_F(ViewCommandsTest, KeysTypedAheadOfTheWalkGoToTheFieldItReached)
{
    view->show();
    QApplication::setActiveWindow(view.get());
    CKTV_OutData& out = data->GetOut(g_curOutput);
    const int band1 = out.GetBand(0)->GetFreq();
    const int band2 = out.GetBand(1)->GetFreq();
    view->setFocus();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Up, Qt::Key_Tab, Qt::Key_Up})
        QTest::keyClick(view->focusWidget(), key);
    QCoreApplication::processEvents();
    EXPECT_NE(out.GetBand(0)->GetFreq(), band1);
    EXPECT_NE(out.GetBand(1)->GetFreq(), band2);
    EXPECT_EQ(CtrlId(view->focusWidget()), COutputDlg::IDC_BAND_FREQ + 1);
}

// --- Window drag ------------------------------------------------------------------------

// A point of the view no control covers.
QPoint BarePoint(const QWidget& view)
{
    for (int y = 2; y < view.height(); y += 3)
        for (int x = 2; x < view.width(); x += 3)
            if (!view.childAt(x, y))
                return {x, y};
    return {-1, -1};
}

TEST_F(ViewCommandsTest, DraggingTheBackgroundMovesTheWindowWithTheCursor)
{
    view->move(100, 100);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QPoint bare = BarePoint(*view);
    ASSERT_NE(bare, QPoint(-1, -1));
    const QPoint start = view->pos();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, bare);
    EXPECT_TRUE(view->Commands().IsDragging());
    const QPoint cursor = view->mapToGlobal(bare + QPoint(30, 20));
    QTest::mouseMove(view.get(), bare + QPoint(30, 20));
    EXPECT_EQ(view->pos(), start + QPoint(30, 20));
    EXPECT_EQ(view->mapToGlobal(bare), cursor);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, bare);
    EXPECT_FALSE(view->Commands().IsDragging());
}

// A modal window that opens while the background is held ends the drag
// where it was: the rest of the press moves the window no further.
TEST_F(ViewCommandsTest, AWindowDragEndsWhenAModalWindowTakesTheMouse)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QPoint bare = BarePoint(*view);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, bare);
    ASSERT_TRUE(view->Commands().IsDragging());
    QTest::mouseMove(view.get(), bare + QPoint(30, 20));
    const QPoint dragged = view->pos();
    QDialog modal(view.get());
    modal.setModal(true);
    modal.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->Commands().IsDragging());
    modal.hide();
    QTest::mouseMove(view.get(), bare + QPoint(60, 40));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, bare + QPoint(60, 40));
    QTest::mouseMove(view.get(), bare + QPoint(90, 60));
    EXPECT_EQ(view->pos(), dragged);
}

TEST_F(ViewCommandsTest, PressingOnAControlDoesNotStartADrag)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QWidget* page = view->OutputPage();
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(view->Commands().IsDragging());
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(20, 20));
}

} // namespace
