#include "SplashWnd.h"

#include "QMX540App.h"
#include "ShellGlobals.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include <cstdio>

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
    QPixmap picture(QString::fromLocal8Bit(fileName));
    if (picture.isNull())
        return false;
    auto* splash = new CSplashWnd(parent);
    g_pSplashWnd = splash;
    splash->m_bitmap = picture;
    splash->resize(picture.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splash->move(screen->geometry().center() - splash->rect().center());
    splash->show();
    splash->repaint();
    splash->m_timer.start(milliseconds, splash);
    return true;
}

bool CSplashWnd::ChangeBitmap(const char* fileName)
{
    if (!g_pSplashWnd || !g_pSplashWnd->m_bitmap.isNull() || !fileName)
        return false;
    g_pSplashWnd->m_bitmap = QPixmap(QString::fromLocal8Bit(fileName));
    g_pSplashWnd->update();
    return !g_pSplashWnd->m_bitmap.isNull();
}

bool CSplashWnd::PreTranslateAppMessage(const QEvent* event)
{
    if (!g_pSplashWnd)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        g_pSplashWnd->HideSplashScreen();
        return true;
    default:
        return false;
    }
}

void CSplashWnd::HideSplashScreen()
{
    m_timer.stop();
    if (g_pSplashWnd == this)
        g_pSplashWnd = nullptr;
    close();
    // The main window paints again what the splash covered.
    if (CMainFrame* main = theApp.MainFrame())
        main->update();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        HideSplashScreen();
}
