#include "MainFrm.h"

#include "ChildFrm.h"
#include "Language.h"
#include "ProgramIcon.h"
#include "StdAfx.h"
#include "SharedTexts.h"
#include "WindowCentre.h"
#include "WindowSize.h"

#include <QKeyEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

// Accelerator table 128: undo, cut, copy, paste, next and previous pane.
constexpr QKeyCombination kAccelerators[] = {
    Qt::CTRL | Qt::Key_Z,   Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_X,     Qt::SHIFT | Qt::Key_Delete,
    Qt::CTRL | Qt::Key_C,   Qt::CTRL | Qt::Key_Insert,   Qt::CTRL | Qt::Key_V,     Qt::SHIFT | Qt::Key_Insert,
    QKeyCombination(Qt::Key_F6), Qt::SHIFT | Qt::Key_F6,
};
QString ProductName()
{
    return QString::fromUtf8(g_strProductName);
}

// The class is known by its name from the start, so that a frame can be made
// from the name alone.
[[maybe_unused]] const int kMainFrameTypeRegistered = qRegisterMetaType<CMainFrame*>();
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint)
{
    SetWindowSize(this, {kFrameWidth, kFrameHeight}, WindowSizing::Fixed);
    setWindowTitle(ProductName());
    setWindowIcon(ProgramIcon());
    // On the whole screen, panels or not, as long as it stays inside the
    // work area.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(CenteredOrigin(screen->geometry(), screen->availableGeometry(), size()));

    m_pChildFrame = new CChildFrame(this);
    setCentralWidget(m_pChildFrame);
    ApplyWindowRegion();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::OnDisplayChange()
{
    QScreen* screen = this->screen();
    move(screen ? screen->geometry().topLeft() : QPoint(0, 0));
    show();
}

void CMainFrame::OnCommand(int id)
{
    switch (id) {
    case ID_START_VARIANT1:
        OnStartVariant1();
        break;
    case ID_START_VARIANT2:
        OnStartVariant2();
        break;
    case ID_SHOW_START_PAGE:
        OnShowStartPage();
        break;
    default:
        if (m_pDocuments)
            m_pDocuments->OnAppCommand(id);
        break;
    }
}

CChildFrame* CMainFrame::NewChildFrame()
{
    CloseChildFrame();
    m_pChildFrame = new CChildFrame(this);
    setCentralWidget(m_pChildFrame);
    // It fills the frame, as a maximised child frame does.
    m_pChildFrame->show();
    return m_pChildFrame;
}

void CMainFrame::CloseChildFrame()
{
    // Not left for later: the view in it works on its document, which goes
    // next.
    std::unique_ptr<QWidget> closing(m_pChildFrame ? takeCentralWidget() : nullptr);
    m_pChildFrame = nullptr;
}

void CMainFrame::OnShowStartPage()
{
    if (m_pDocuments) {
        m_pDocuments->CloseActiveDocument();
        m_pDocuments->OpenDocument(FrameDocuments::ViewKind::StartPage, true);
    }
    setWindowTitle(ProductName());
}

void CMainFrame::OnStartVariant1()
{
    StartVariant(1);
}

void CMainFrame::OnStartVariant2()
{
    StartVariant(2);
}

void CMainFrame::StartVariant(int variant)
{
    if (m_pDocuments)
        m_pDocuments->CloseActiveDocument();
    g_nProductVariant = variant;
    g_bChinese = 0;
    if (m_pDocuments)
        m_pDocuments->OpenDocument(FrameDocuments::ViewKind::MainView, variant == 2);
    setWindowTitle(ProductName());
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ApplyWindowRegion();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized) &&
        (g_nProductVariant == 1 || g_nProductVariant == 2))
        setWindowTitle(ProductName());
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_bWatchingWindow || !windowHandle())
        return;
    m_bWatchingWindow = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) { WatchScreen(screen); });
    WatchScreen(windowHandle()->screen());
}

void CMainFrame::WatchScreen(QScreen* screen)
{
    disconnect(m_screenWatch);
    if (screen)
        m_screenWatch = connect(screen, &QScreen::geometryChanged, this, [this] { OnDisplayChange(); });
}

void CMainFrame::ApplyWindowRegion()
{
    setMask(QRegion(rect().adjusted(kMaskMargin, kMaskMargin, -kMaskMargin, -kMaskMargin)));
}

bool CMainFrame::PreTranslateMessage(QKeyEvent* key)
{
    // The accelerator table's editing and pane keys become commands the
    // main window has no handler for: they are used up here. A modal dialog
    // disables the frame, and a disabled frame translates nothing.
    if (QApplication::activeModalWidget())
        return false;
    const QKeyCombination pressed = key->keyCombination();
    return std::find(std::begin(kAccelerators), std::end(kAccelerators), pressed) != std::end(kAccelerators);
}
