// The shell's windows that nothing shows: the start page, the picture page,
// the splash window and the warning dialog.
#include "CaptionView.h"
#include "Encryption.h"
#include "MainFrm.h"
#include "ShellGlobals.h"
#include "SplashWnd.h"
#include "StdAfx.h"
#include "WarnDlg.h"

#include "Drawing.h"
#include "FifoPeer.h"
#include "Language.h"
#include "Skins.h"
#include "TestReset.h"
#include "TransparentStatic.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SideWindowsTest : public StartUpTest {
protected:
    // The shared drawing objects are made before any window in these tests paints.
    SideWindowsTest() { CreateSharedDrawingObjects(); }
    // Order matters: hide any splash still up, then deliver deferred deletes so the splash object
    // is really gone before the shell globals that point to it are reset.
    ~SideWindowsTest() override
    {
        if (g_pSplashWnd)
            g_pSplashWnd->HideSplashScreen();
        // Deletes windows scheduled with deleteLater now; otherwise they would be deleted during a
        // later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetShellGlobals();
        ResetSharedStartUpObjects();
        g_bChinese = 0;
    }

    // A picture file in the test's own folder, a bitmap file unless named otherwise.
    QByteArray WritePicture(const QSize& size, const char* format = "BMP")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(10, 120, 200));
        // The extension follows the format, so a test's BMP and PNG land in separate files, while
        // a second call with the same format overwrites the first.
        const QString path = dir.filePath(QStringLiteral("splash.") + QString::fromLatin1(format).toLower());
        image.save(path, format);
        // Local 8-bit bytes, because the splash functions take a plain char path.
        return path.toLocal8Bit();
    }

    QTemporaryDir dir;
};

} // namespace

// Every refused case leaves no splash window; then one valid show succeeds, and a second show
// while it is up is refused.
TEST_F(SideWindowsTest, TheSplashShowsOnlyWhenEnabledWithAPictureAndATime)
{
    const QByteArray picture = WritePicture({120, 80});
    const QByteArray png = WritePicture({120, 80}, "PNG");
    const QByteArray missing = dir.filePath(QStringLiteral("none.bmp")).toLocal8Bit();
    // Filled with text below, so it exists with a .bmp name but holds no picture.
    const QByteArray notAPicture = dir.filePath(QStringLiteral("text.bmp")).toLocal8Bit();
    // A pipe would hold the window thread until something writes into it.
    FifoPeer pipe(dir.filePath(QStringLiteral("pipe.bmp")).toStdString());
    ASSERT_TRUE(pipe.IsMade());
    QFile text(QString::fromLocal8Bit(notAPicture));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    struct Case {
        const char* name;
        bool enabled;
        int milliseconds;
        const char* file;
    };
    // Each row breaks one condition: the switch, a positive time, a path, an existing file,
    // picture data, the bitmap format, or a regular file.
    const Case refused[] = {
        {"disabled", false, 500, picture.constData()},
        {"no time", true, 0, picture.constData()},
        {"no file name", true, 500, nullptr},
        {"missing file", true, 500, missing.constData()},
        {"not a picture", true, 500, notAPicture.constData()},
        {"not a bitmap file", true, 500, png.constData()},
        {"a pipe", true, 500, pipe.Path().c_str()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        CSplashWnd::EnableSplashScreen(c.enabled);
        EXPECT_FALSE(CSplashWnd::ShowSplashScreen(c.milliseconds, c.file, nullptr));
        EXPECT_EQ(g_pSplashWnd, nullptr);
    }
    // A reader opening the pipe would have been seen by the peer; none came, so the file's type is
    // checked before any open.
    EXPECT_FALSE(pipe.ReaderCame()) << "the pipe is refused unopened";
    CSplashWnd::EnableSplashScreen(true);
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(500, picture.constData(), nullptr));
    ASSERT_NE(g_pSplashWnd, nullptr);
    EXPECT_TRUE(g_pSplashWnd->isVisible());
    EXPECT_EQ(g_pSplashWnd->size(), QSize(120, 80));
    // One at a time.
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(500, picture.constData(), nullptr));
    // Its picture is set already and stays.
    const QByteArray other = WritePicture({30, 20}, "BMP");
    // The file just rewritten to 30 x 20 is named, yet the splash already up keeps its 120 x 80
    // picture.
    CSplashWnd::ChangeBitmap(other.constData());
    EXPECT_EQ(g_pSplashWnd->Picture().size(), QSize(120, 80));
}

// A 60 s splash makes sure only the filtered event ends it inside the loop; the last show uses 20
// ms to prove its own timer ends it too.
TEST_F(SideWindowsTest, AKeyOrMouseFromTheFilterOrItsTimeEndsTheSplash)
{
    const QByteArray picture = WritePicture({64, 64});
    CSplashWnd::EnableSplashScreen(true);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QEvent paint(QEvent::Paint);
    // The left, right and middle buttons end it; a side button does not.
    QMouseEvent side(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::XButton1, Qt::XButton1,
                     Qt::NoModifier);
    for (const QEvent* event : {static_cast<const QEvent*>(&key), static_cast<const QEvent*>(&press)}) {
        ASSERT_TRUE(CSplashWnd::ShowSplashScreen(60000, picture.constData(), nullptr));
        // A paint and a side button pass through unconsumed. The key or press is consumed and
        // removes the splash, so the same event afterwards passes through.
        EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&paint));
        EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&side));
        EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(event));
        EXPECT_EQ(g_pSplashWnd, nullptr);
        EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(event));
    }
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(20, picture.constData(), nullptr));
    // qWaitFor spins the event loop for up to 5 s while the 20 ms timer runs out.
    EXPECT_TRUE(QTest::qWaitFor([] { return g_pSplashWnd == nullptr; }, 5000));
}

// Centred on its owner while the owner is shown and not minimised, else in
// the work area; either way moved back inside the work area.
TEST_F(SideWindowsTest, TheSplashIsCentredOnAShownOwnerOrInTheWorkAreaAndKeptInsideIt)
{
    // The work area leaves out panels; every expected origin below is relative to its top-left.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize small(120, 80);
    // Centre of the work area for the 120 x 80 picture: half the area's size less 60 and 40.
    const QPoint inTheMiddle(area.width() / 2 - 60, area.height() / 2 - 40);
    enum class Owner { None, Shown, Hidden, Minimised };
    // Places relative to the work area; the owner is 300 x 200.
    struct Case {
        const char* name;
        Owner owner;
        QPoint ownerAt;
        QSize picture;
        QPoint origin;
    };
    // Shown owner at (100,100), 300 x 200: its centre (250,200) less (60,40) gives (190,160). In
    // the corner the centred spot would overhang by 60 and 40, so it is pulled back to width-120,
    // height-80. An oversized picture is placed at the area's origin.
    const Case cases[] = {
        {"no owner", Owner::None, {}, small, inTheMiddle},
        {"a shown owner", Owner::Shown, {100, 100}, small, {190, 160}},
        {"a hidden owner", Owner::Hidden, {100, 100}, small, inTheMiddle},
        {"a minimised owner", Owner::Minimised, {100, 100}, small, inTheMiddle},
        {"an owner in the corner", Owner::Shown, {area.width() - 150, area.height() - 100}, small,
         {area.width() - 120, area.height() - 80}},
        {"larger than the work area", Owner::None, {}, area.size() + QSize(100, 50), {0, 0}},
    };
    CSplashWnd::EnableSplashScreen(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frameless, so setGeometry places the owner exactly where the cases assume.
        QWidget owner(nullptr, Qt::FramelessWindowHint);
        owner.setGeometry(QRect(area.topLeft() + c.ownerAt, QSize(300, 200)));
        if (c.owner == Owner::Shown)
            owner.show();
        else if (c.owner == Owner::Minimised)
            owner.showMinimized();
        const QByteArray picture = WritePicture(c.picture);
        QWidget* const parent = c.owner == Owner::None ? nullptr : &owner;
        ASSERT_TRUE(CSplashWnd::ShowSplashScreen(60000, picture.constData(), parent));
        EXPECT_EQ(g_pSplashWnd->pos(), area.topLeft() + c.origin);
        // Hidden before the next case, because only one splash may be up at a time.
        g_pSplashWnd->HideSplashScreen();
    }
}

// Both languages' pictures are 1280 x 466 while the page is 1400 wide; only its top-left 1280 x
// 466 must equal the bitmap, which shows it is drawn unscaled.
TEST_F(SideWindowsTest, ThePicturePageShowsThePictureOfTheLanguageAtItsOwnSize)
{
    QWidget container;
    container.resize(1400, 600);
    CEncryption page(&container);
    page.resize(1400, 600);
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        const QImage expected = LoadBitmap(chinese ? CEncryption::IDB_CHINESE : CEncryption::IDB_ENGLISH).toImage();
        ASSERT_EQ(expected.size(), QSize(1280, 466));
        const QImage shown = page.grab().toImage();
        // Converted to the bitmap's format so that QImage equality compares pixels, not storage
        // formats.
        const QImage picture = shown.copy(0, 0, 1280, 466).convertToFormat(expected.format());
        EXPECT_EQ(picture, expected);
    }
}

// The title is the same in both languages; only the button's text changes.
TEST_F(SideWindowsTest, TheWarningShowsItsMessageAndAQuitButtonInEachLanguage)
{
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        CWarnDlg warning;
        warning.m_strMessage = QStringLiteral("Nothing to say");
        warning.show();
        EXPECT_EQ(warning.windowTitle(), QStringLiteral("QMX540 Software"));
        EXPECT_EQ(static_cast<QLabel*>(FindCtrl(&warning, CWarnDlg::IDC_MESSAGE))->text(),
                  QStringLiteral("Nothing to say"));
        // Control id 1 is the quit button; clicking it must accept the dialog.
        auto* quit = static_cast<QAbstractButton*>(FindCtrl(&warning, 1));
        EXPECT_EQ(quit->text(), chinese ? QStringLiteral("退出") : QStringLiteral("Quit"));
        QTest::mouseClick(quit, Qt::LeftButton);
        EXPECT_EQ(warning.result(), QDialog::Accepted);
    }
}

// Each button posts a WindowEvent instead of calling the frame at once; sending the page's posted
// events of that type delivers it.
TEST_F(SideWindowsTest, TheStartPagesButtonsAskTheMainFrameForTheirVariant)
{
    CMainFrame frame;
    CCaptionView page(&frame, nullptr);
    struct Case {
        int button;
        int variant;
    };
    for (const Case& c : {Case{CCaptionView::IDC_VARIANT2, 2}, Case{CCaptionView::IDC_VARIANT1, 1}}) {
        // Reset before each click so the check shows this click set the variant; g_bChinese starts
        // at 1 to show that the command switches it to 0.
        g_nProductVariant = 0;
        g_bChinese = 1;
        QTest::mouseClick(static_cast<QAbstractButton*>(FindCtrl(&page, c.button)), Qt::LeftButton);
        // The command reaches the frame once the click is over.
        EXPECT_EQ(g_nProductVariant, 0);
        QCoreApplication::sendPostedEvents(&page, WindowEvent::EventType());
        EXPECT_EQ(g_nProductVariant, c.variant);
        EXPECT_EQ(g_bChinese, 0);
    }
}

// Known by its class name and made from it alone for a frame, as the frames are.
TEST_F(SideWindowsTest, TheStartPageIsMadeFromItsClassNameForTheFrameItAsks)
{
    // Lookup by the pointer type's name works only if the class is registered with Qt's meta-type
    // system.
    const QMetaType type = QMetaType::fromName("CCaptionView*");
    ASSERT_TRUE(type.isValid());
    ASSERT_NE(type.metaObject(), nullptr);
    CMainFrame frame;
    const std::unique_ptr<QObject> made(
        type.metaObject()->newInstance(Q_ARG(CMainFrame*, &frame), Q_ARG(QWidget*, nullptr)));
    auto* page = dynamic_cast<CCaptionView*>(made.get());
    ASSERT_NE(page, nullptr);
    g_nProductVariant = 0;
    QTest::mouseClick(static_cast<QAbstractButton*>(FindCtrl(page, CCaptionView::IDC_VARIANT2)), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(page, WindowEvent::EventType());
    EXPECT_EQ(g_nProductVariant, 2);
}
