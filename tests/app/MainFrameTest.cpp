// The borderless main window, its child frame, its start-page commands and
// the framework's document commands it routes to the application.
#include "CaptionView.h"
#include "ChildFrm.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "FileDialogDriver.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MsgBox.h"
#include "Net_Socket.h"
#include "NumEdit.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "Settings.h"
#include "QMX540App.h"
#include "QMX540Doc.h"
#include "QMX540View.h"
#include "StdAfx.h"
#include "TransferProgress.h"
#include "ViewTestSupport.h"
#include "WindowCentre.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {
constexpr QSize kFrameSize(CMainFrame::kFrameWidth, CMainFrame::kFrameHeight);
// The view's background size.
constexpr QSize kViewSize(1280, 730);

class MainFrame : public ::testing::Test {
protected:
    ~MainFrame() override
    {
        ResetSharedStartUpObjects();
        g_bChinese = 0;
    }
};
} // namespace

TEST_F(MainFrame, IsABorderlessFixedWindowWithTheProductTitleAndIcon)
{
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    EXPECT_EQ(frame.size(), kFrameSize);
    EXPECT_EQ(frame.minimumSize(), kFrameSize);
    EXPECT_EQ(frame.maximumSize(), kFrameSize) << "the user cannot resize it";
    EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(frame.isWindow());
    EXPECT_EQ(frame.menuWidget(), nullptr);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("RVT 48250 C"));
    EXPECT_FALSE(frame.windowIcon().isNull());
}

TEST_F(MainFrame, ShowsOnlyWhatLiesTwoPixelsInsideItsRectangle)
{
    CMainFrame frame;
    frame.show();
    EXPECT_EQ(frame.mask(), QRegion(2, 2, 1278, 728));
}

// Centred on the whole screen, panels or not; where that would cross the
// work area's edge it is moved back inside, but never above or left of the
// work area's top-left.
TEST_F(MainFrame, IsCentredOnTheScreenAndKeptInsideTheWorkArea)
{
    struct Case {
        const char* name;
        QRect screen;
        QRect workArea;
        QPoint origin;
    };
    const Case cases[] = {
        {"no panel", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), QPoint(319, 174)},
        {"40-px bottom panel", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), QPoint(319, 174)},
        {"32-px top panel", QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048), QPoint(319, 174)},
        {"a second screen", QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1040), QPoint(2239, 174)},
        {"exactly its size", QRect(0, 0, 1282, 732), QRect(0, 0, 1282, 732), QPoint(0, 0)},
        {"up to the panel", QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 752), QPoint(0, 20)},
        {"taller than the work area, panel below", QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728), QPoint(42, 0)},
        {"taller than the work area, panel above", QRect(0, 0, 1366, 768), QRect(0, 40, 1366, 728), QPoint(42, 40)},
        {"smaller screen", QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), QPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CenteredOrigin(c.screen, c.workArea, kFrameSize), c.origin);
    }

    CMainFrame frame;
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(frame.pos(), CenteredOrigin(screen->geometry(), screen->availableGeometry(), kFrameSize));
}

TEST_F(MainFrame, ADisplayChangeMovesItToTheCornerWithoutShrinkingIt)
{
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.move(frame.pos() + QPoint(37, 21));

    frame.OnDisplayChange();

    EXPECT_EQ(frame.pos(), frame.screen()->geometry().topLeft());
    EXPECT_EQ(frame.size(), kFrameSize);
    EXPECT_EQ(frame.mask(), QRegion(2, 2, 1278, 728));
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(MainFrame, RestoringAfterMinimisingKeepsTheMaskAndTheTitle)
{
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.setWindowTitle(QStringLiteral("something else"));

    frame.showMinimized();
    frame.showNormal();

    EXPECT_EQ(frame.windowTitle(), QStringLiteral("RVT 48250 C"));
    EXPECT_EQ(frame.mask(), QRegion(2, 2, 1278, 728));
}

TEST_F(MainFrame, TheChildFrameFillsItAndHoldsTheViewAtItsOwnSize)
{
    CMainFrame frame;
    auto* view = new QWidget;
    view->setFixedSize(kViewSize);
    frame.ChildFrame()->SetView(view);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    EXPECT_EQ(frame.ChildFrame()->geometry(), frame.rect());
    EXPECT_EQ(view->parentWidget(), frame.ChildFrame());
    EXPECT_EQ(view->geometry(), QRect(QPoint(0, 0), kViewSize));

    auto* free = new QWidget;
    frame.ChildFrame()->SetView(free);
    EXPECT_EQ(free->geometry(), frame.rect()) << "a view without a fixed size fills the child";
}

// Both frames are known by their class names and made from them alone.
TEST_F(MainFrame, EachFrameIsMadeFromItsClassName)
{
    for (const char* name : {"CMainFrame*", "CChildFrame*"}) {
        SCOPED_TRACE(name);
        const QMetaType type = QMetaType::fromName(name);
        ASSERT_TRUE(type.isValid());
        ASSERT_NE(type.metaObject(), nullptr);
        const std::unique_ptr<QObject> made(type.metaObject()->newInstance(Q_ARG(QWidget*, nullptr)));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(QByteArray(made->metaObject()->className()) + '*', QByteArray(name));
    }
}

TEST_F(MainFrame, WithoutDocumentsTheStartPageCommandsOnlySetTheVariantAndEnglish)
{
    struct Case {
        int command;
        int variant;
        int chinese;
    };
    const Case cases[] = {
        {CMainFrame::ID_SHOW_START_PAGE, 1, 1},
        {CMainFrame::ID_START_VARIANT2, 2, 0},
        {CMainFrame::ID_START_VARIANT1, 1, 0},
    };
    CMainFrame frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g_nProductVariant = 1;
        g_bChinese = 1;
        frame.OnCommand(c.command);
        EXPECT_EQ(g_nProductVariant, c.variant);
        EXPECT_EQ(g_bChinese, c.chinese);
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("RVT 48250 C"));
    }
}

// The whole program as it starts, its main frame's start-page commands
// closing and opening documents.
class MainFrameDocuments : public ::testing::Test {
protected:
    MainFrameDocuments()
    {
        viewtest::ResetViewTestState();
        SetMessageBoxRunner([](CMessageBoxDlg& box) { box.accept(); });
    }
    ~MainFrameDocuments() override
    {
        app.ExitInstance();
        SetMessageBoxRunner(nullptr);
        viewtest::ResetViewTestState();
    }

    // Nothing points at a view, a window or a data set that went: what is
    // published is the open document's, or nothing.
    void ExpectGlobalsOfTheOpenDocument()
    {
        CQMX540View* view = app.View();
        const bool started = view && view->OutputPage();
        EXPECT_EQ(g_pView, started ? view : nullptr);
        EXPECT_EQ(g_pNotifyView.load(), static_cast<MessageTarget*>(view));
        EXPECT_EQ(g_pDisplayDlg != nullptr, started);
        if (g_pDisplayDlg) {
            EXPECT_EQ(g_pDisplayDlg->parentWidget(), view);
        }
        EXPECT_EQ(g_pTransferProgress.load() != nullptr, started);
        for (int i = 0; i < OUTPUT_COUNT; ++i)
            EXPECT_EQ(g_linkOutputs[i], &app.Document()->m_ktvData.GetOut(i)) << i;
    }
    // Clicks a button of the start page shown now; its command runs once the click is over.
    void ClickStartPage(int button)
    {
        auto* page = dynamic_cast<CCaptionView*>(app.MainFrame()->ChildFrame()->View());
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(FindCtrl(page, button), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(page, WindowEvent::EventType());
    }

    CQMX540App app;
};

TEST_F(MainFrameDocuments, KeysThatReachAFrameMoveNoFocus)
{
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    app.View()->DeviceLink().m_netSocket.StopPolling(true);
    // Each case: the frame the key goes to, the key.
    const struct {
        QWidget* to;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {frame, Qt::Key_Tab, {}},
        {frame, Qt::Key_Backtab, Qt::ShiftModifier},
        {frame->ChildFrame(), Qt::Key_Tab, {}},
        {frame->ChildFrame(), Qt::Key_Backtab, Qt::ShiftModifier},
        {frame, Qt::Key_Down, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to->metaObject()->className() << " key " << c.key);
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        QTest::keyClick(c.to, c.key, c.modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
    }
}

TEST_F(MainFrameDocuments, TheStartPageReplacesTheViewAndItsButtonsOpenTheViewAgainWithNothingLeftOnTheOldOne)
{
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    QPointer<QWidget> first = app.View();
    ASSERT_FALSE(first.isNull());

    frame->OnCommand(CMainFrame::ID_SHOW_START_PAGE);
    EXPECT_TRUE(first.isNull()) << "the view went with its document";
    EXPECT_EQ(app.View(), nullptr);
    QWidget* page = frame->ChildFrame()->View();
    ASSERT_NE(dynamic_cast<CCaptionView*>(page), nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("RVT 48250 C"));
    ExpectGlobalsOfTheOpenDocument();

    // Variant 1: the view without its initial update.
    g_bChinese = 1;
    ASSERT_NO_FATAL_FAILURE(ClickStartPage(CCaptionView::IDC_VARIANT1));
    ASSERT_NE(app.View(), nullptr);
    EXPECT_EQ(frame->ChildFrame()->View(), app.View());
    EXPECT_EQ(app.View()->OutputPage(), nullptr);
    EXPECT_EQ(g_nProductVariant, 1);
    EXPECT_EQ(g_bChinese, 0);
    ExpectGlobalsOfTheOpenDocument();

    // Back to the start page, and variant 2: a view that is whole.
    frame->OnCommand(CMainFrame::ID_SHOW_START_PAGE);
    ASSERT_NO_FATAL_FAILURE(ClickStartPage(CCaptionView::IDC_VARIANT2));
    CQMX540View* view = app.View();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->OutputPage(), nullptr);
    EXPECT_EQ(g_nProductVariant, 2);
    EXPECT_TRUE(view->isVisible());
    ExpectGlobalsOfTheOpenDocument();
    view->DeviceLink().m_netSocket.StopPolling(true);

    // The new view edits the new document: a strip's typed gain, a strip's
    // message and a band of the output page.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    auto* gain = static_cast<CNumEdit*>(FindCtrl(view->OutStrip(1), COutRoute_Dlg::IDC_GAIN_EDIT));
    QTest::mouseClick(gain, Qt::LeftButton, {}, QPoint(5, 5));
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("-12"));
    QTest::keyClick(gain, Qt::Key_Tab);
    view->Post(WM_OUTSTRIP_GAIN, 2, 300);
    QCoreApplication::processEvents();
    CKTV_Data& data = app.Document()->m_ktvData;
    EXPECT_EQ(view->DataSet(), &data);
    EXPECT_EQ(data.GetOut(1).GetGain(), 480);
    EXPECT_EQ(data.GetOut(2).GetGain(), 300);
    EXPECT_EQ(view->OutStrip(2)->Output(), &data.GetOut(2));
    view->SelectOutput(2);
    QCoreApplication::processEvents();
    view->OutputPage()->RefreshChannel();
    EXPECT_EQ(g_curOutput, 2);
}

// Chooses path in the open dialog that comes next, the whole name put in and
// Enter; the file type it shows is kept.
void ChooseInTheOpenDialog(const QString& path, QString& shownType)
{
    QTimer::singleShot(0, [path, &shownType] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            shownType = types->currentText();
        filedialogtest::EnterName(*dialog, path, {}, filedialogtest::Entry::Pasted);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// The framework's new and open commands, which nothing sends, reach the
// application through the frame's routing. Each closes the open document and
// its view and opens a new one; open takes the file chosen in its dialog as
// the document's path and title, reads and writes nothing of it, and leaves a
// document already open from that file as it is.
TEST_F(MainFrameDocuments, NewAndOpenReplaceTheDocumentAndItsViewAndOpenTakesTheChosenFilesName)
{
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("p4.qvas"));
    const QByteArray bytes("not a preset");
    ASSERT_NO_FATAL_FAILURE(filedialogtest::WriteFile(file, bytes));
    const struct {
        const char* name;
        int command;
        bool replaced;
        const char* title;
        QString path;
    } cases[] = {
        {"new", CQMX540App::ID_FILE_NEW, true, "", QString()},
        {"open", CQMX540App::ID_FILE_OPEN, true, "p4.qvas", file},
        {"open the same file", CQMX540App::ID_FILE_OPEN, false, "p4.qvas", file},
        {"new after open", CQMX540App::ID_FILE_NEW, true, "", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.View()->DeviceLink().m_netSocket.StopPolling(true);
        QPointer<CQMX540View> before = app.View();
        QString shownType;
        if (c.command == CQMX540App::ID_FILE_OPEN)
            ChooseInTheOpenDialog(c.path, shownType);
        frame->OnCommand(c.command);
        EXPECT_EQ(before.isNull(), c.replaced);
        CQMX540View* view = app.View();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDocument(), app.Document());
        EXPECT_NE(view->OutputPage(), nullptr) << "the view ran its initial update";
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(app.Document()->GetTitle(), c.title);
        EXPECT_EQ(QString::fromStdString(app.Document()->GetPathName()), c.path);
        if (c.command == CQMX540App::ID_FILE_OPEN) {
            EXPECT_EQ(shownType, QStringLiteral("All Files (*.*)"));
        }
        ExpectGlobalsOfTheOpenDocument();
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
}

// What is no readable file is refused with the framework's message, told
// from its entry without opening it (a pipe would wait for a writer), and the
// open document and its view stay.
TEST_F(MainFrameDocuments, OpeningWhatIsNoFileKeepsTheOpenDocument)
{
    viewtest::BoxRecorder boxes;
    ASSERT_TRUE(app.InitInstance());
    app.View()->DeviceLink().m_netSocket.StopPolling(true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe.qvas"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {pipe, dir.path(), dir.filePath(QStringLiteral("missing.qvas"))}) {
        SCOPED_TRACE(path.toStdString());
        QPointer<CQMX540View> before = app.View();
        boxes.Clear();
        app.OpenDocumentFile(path);
        EXPECT_FALSE(before.isNull());
        EXPECT_EQ(app.View(), before.data());
        EXPECT_TRUE(app.Document()->GetPathName().empty());
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Failed to open document.")});
    }
}

// What was left running of a view's link when the view was hidden.
class LinkAtHide : public QObject {
public:
    explicit LinkAtHide(CQMX540View& view) : m_view(view) { view.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !seen) {
            seen = true;
            worker = m_view.DeviceLink().m_bWorkerAlive != 0;
            polling = m_view.DeviceLink().m_netSocket.IsPolling();
            socketOpen = m_view.DeviceLink().m_netSocket.IsOpen();
        }
        return false;
    }
    bool seen = false;
    bool worker = false;
    bool polling = false;
    bool socketOpen = false;

private:
    CQMX540View& m_view;
};

// The same program with the device emulator at the module's address: each
// view that runs its initial update finds it by its poll and connects.
class MainFrameOnALiveLink : public MainFrameDocuments {
protected:
    MainFrameOnALiveLink()
    {
        EXPECT_TRUE(server.Start("127.0.0.1", 0));
        SaveDeviceAddress("127.0.0.1", server.Port());
    }
    ~MainFrameOnALiveLink() override
    {
        app.ExitInstance();
        server.Stop();
        OpenSettings()->remove(QStringLiteral("Net"));
    }

    // The view of now is connected, its data read, and its status polls reach
    // the emulator.
    void WaitUntilConnected()
    {
        CQMX540View* view = app.View();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(viewtest::WaitFor([&] { return view->IsConnected() && g_editFlag == 1 && g_bTransferActive == 0; }));
        const size_t seen = sim.ReceivedFrames().size();
        ASSERT_TRUE(viewtest::WaitFor([&] { return sim.ReceivedFrames().size() >= seen + 3; }));
    }
    // command closes the connected view: its link stops with it and nothing
    // of it is left to reach the emulator or a window.
    void CloseTheConnectedViewBy(int command)
    {
        QPointer<CQMX540View> closing = app.View();
        // The view is hidden as its frame goes, just before it is destroyed.
        LinkAtHide atHide(*closing);
        app.MainFrame()->OnCommand(command);
        EXPECT_TRUE(closing.isNull());
        ASSERT_TRUE(atHide.seen);
        EXPECT_FALSE(atHide.worker);
        EXPECT_FALSE(atHide.polling);
        EXPECT_FALSE(atHide.socketOpen);
        EXPECT_EQ(g_linkType.load(), LinkType::None);
        EXPECT_EQ(g_editFlag, 0);
        ExpectGlobalsOfTheOpenDocument();
        // A poll went out every few milliseconds while the view was open.
        const size_t framesAtClose = sim.ReceivedFrames().size();
        QTest::qWait(300);
        EXPECT_EQ(sim.ReceivedFrames().size(), framesAtClose);
    }

    devsim::DeviceSim sim;
    devsim::DevsimServer server{sim};
};

TEST_F(MainFrameOnALiveLink, TheStartPageAndVariantCommandsStopTheLinkOfTheViewTheyCloseAndTheNextViewConnectsAgain)
{
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NO_FATAL_FAILURE(WaitUntilConnected());
    EXPECT_EQ(server.ConnectionCount(), 1);

    {
        SCOPED_TRACE("the start page");
        ASSERT_NO_FATAL_FAILURE(CloseTheConnectedViewBy(CMainFrame::ID_SHOW_START_PAGE));
        ASSERT_NO_FATAL_FAILURE(ClickStartPage(CCaptionView::IDC_VARIANT2));
        ASSERT_NO_FATAL_FAILURE(WaitUntilConnected());
        EXPECT_EQ(server.ConnectionCount(), 2);
    }
    {
        SCOPED_TRACE("variant 1");
        ASSERT_NO_FATAL_FAILURE(CloseTheConnectedViewBy(CMainFrame::ID_START_VARIANT1));
        // Variant 1's view runs no initial update; variant 2's does, and connects.
        app.MainFrame()->OnCommand(CMainFrame::ID_START_VARIANT2);
        ASSERT_NO_FATAL_FAILURE(WaitUntilConnected());
        EXPECT_EQ(server.ConnectionCount(), 3);
    }
}
