#include "SplashWnd.h"

#include "Drawing.h"
#include "MainFrm.h"
#include "QMX540App.h"
#include "RegularFile.h"
#include "ScaledPictures.h"
#include "ShellGlobals.h"
#include "WindowCentre.h"
#include "WindowSize.h"

#include <QEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include <cstdint>
#include <optional>
#include <vector>

namespace {
// The splash file is a bitmap file.
constexpr const char* kPictureFormat = "BMP";
// The largest splash file taken: a 24-bit picture of about 4600 x 4600.
constexpr std::size_t kMaxPictureFileBytes = 64 * 1024 * 1024;

// Read as every loader reads, so a pipe or a device given as the file never
// holds the window thread; an empty picture when it is no bitmap file.
QPixmap LoadPictureFile(const char* fileName)
{
    QPixmap picture;
    if (const std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(fileName, kMaxPictureFileBytes))
        picture.loadFromData(bytes->data(), static_cast<uint>(bytes->size()), kPictureFormat);
    return picture;
}
} // namespace

CSplashWnd::CSplashWnd(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CSplashWnd::~CSplashWnd()
{
    if (g_pSplashWnd == this)
        g_pSplashWnd = nullptr;
}

void CSplashWnd::EnableSplashScreen(bool enable)
{
    g_bSplashEnabled = enable ? 1 : 0;
}

bool CSplashWnd::ShowSplashScreen(int milliseconds, const char* fileName, QWidget* parent)
{
    if (milliseconds <= 0 || !g_bSplashEnabled || g_pSplashWnd || !fileName)
        return false;
    auto* splash = new CSplashWnd(parent);
    g_pSplashWnd = splash;
    splash->m_bitmap = LoadPictureFile(fileName);
    if (splash->m_bitmap.isNull()) {
        delete splash;
        return false;
    }
    SetWindowSize(splash, splash->m_bitmap.size(), WindowSizing::Resizable);
    splash->CenterWindow(parent ? parent->window() : nullptr);
    splash->show();
    splash->repaint();
    splash->m_timer.start(milliseconds, splash);
    return true;
}

void CSplashWnd::CenterWindow(const QWidget* owner)
{
    // An owner hidden or minimised is no place to be centred on.
    if (owner && owner->isVisible() && !owner->isMinimized()) {
        move(CenteredOrigin(owner->frameGeometry(), owner->screen()->availableGeometry(), size()));
        return;
    }
    const CMainFrame* main = theApp.MainFrame();
    if (const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen())
        move(CenteredOrigin(screen->availableGeometry(), screen->availableGeometry(), size()));
}

void CSplashWnd::ChangeBitmap(const char* fileName)
{
    if (!g_pSplashWnd || !g_pSplashWnd->m_bitmap.isNull() || !fileName)
        return;
    g_pSplashWnd->m_bitmap = LoadPictureFile(fileName);
    g_pSplashWnd->update();
}

bool CSplashWnd::PreTranslateAppMessage(const QEvent* event)
{
    if (!g_pSplashWnd)
        return false;
    bool press = event->type() == QEvent::KeyPress;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::NonClientAreaMouseButtonPress) {
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        press = button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
    }
    if (press)
        g_pSplashWnd->HideSplashScreen();
    return press;
}

void CSplashWnd::HideSplashScreen()
{
    m_timer.stop();
    if (g_pSplashWnd == this)
        g_pSplashWnd = nullptr;
    close();
    // The main window paints again what the splash covered.
    if (CMainFrame* main = theApp.MainFrame())
        main->repaint();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), m_bitmap);
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        HideSplashScreen();
}
