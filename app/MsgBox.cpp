#include "MsgBox.h"

#include "Drawing.h"
#include "MessageBox.h"
#include "Prompt.h"
#include "QMX540App.h"
#include "SharedTexts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QThread>
#include <QTimerEvent>

#include <cstdio>
#include <utility>

namespace {
MessageBoxRunner g_runner;   // window thread only

void RunModal(CMessageBoxDlg& box)
{
    box.DoModal();
}

// Runs show, a box, on the window thread from any thread and returns its answer.
template <class Show>
int OnWindowThread(const std::string& text, Show show)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // No windows (yet, or any more): the text goes where the unhooked prompt sends it.
        std::fprintf(stderr, "%s\n", text.c_str());
        return IDOK;
    }
    if (QThread::currentThread() == app->thread())
        return show();
    // The caller must not hold g_csCommand here: the window thread may need it
    // while the box is open.
    int answer = IDOK;
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection, &answer);
    return answer;
}

int ShowOnWindowThread(const std::string& text, int type, int code)
{
    return OnWindowThread(text, [&] { return AfxMessageBox(QString::fromStdString(text), static_cast<unsigned>(type), code); });
}

// The system's own error box, not the skinned one.
void ShowErrorBoxOnWindowThread(const std::string& text, const std::string& caption)
{
    OnWindowThread(text, [&] {
        QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                        QMessageBox::Ok);
        box.exec();
        return IDOK;
    });
}
}

int AfxMessageBox(const QString& text, unsigned type, int code)
{
    // Every box passes the application's hook.
    return theApp.DoMessageBox(text, type, code);
}

int AfxMessageBox(unsigned stringId, unsigned type, int helpId)
{
    return AfxMessageBox(QString(), type, helpId == -1 ? static_cast<int>(stringId) : helpId);
}

int CaptionedMessageBox(const QString& text, unsigned type, const QString& caption, int code)
{
    CMessageBoxDlg box(text, type, caption, code);
    if (g_runner)
        g_runner(box);
    else
        RunModal(box);
    return box.Result();
}

int MsgBoxTimeout(QWidget*, const QString& text, const QString&, unsigned type, int, int milliseconds)
{
    return AfxMessageBox(text, type, milliseconds);
}

void SetMessageBoxRunner(MessageBoxRunner runner)
{
    g_runner = std::move(runner);
}

void InstallMessageBoxService()
{
    InstallPrompt(ShowOnWindowThread);
    InstallErrorBox(ShowErrorBoxOnWindowThread);
}

namespace {
// The window's name, as the view has always given its hidden box window.
constexpr const char* kMsgBoxWindowName = "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}";

void SendKeyToFocus(QEvent::Type type)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(target, &key);
}
}

CMsgBox::CMsgBox() = default;

CMsgBox::CMsgBox(QWidget* parent)
{
    CreateOnce(parent);
}

void CMsgBox::CreateOnce(QWidget* parent)
{
    if (m_bCreated)
        return;
    setParent(parent);
    setWindowTitle(QString::fromLatin1(kMsgBoxWindowName));
    setGeometry(0, 0, 0, 0);
    SetCtrlId(this, IDC_MSGBOX);
    // Explicitly hidden, so showing the parent leaves it hidden.
    hide();
    m_bCreated = 1;
}

void CMsgBox::ShowAutoClose(const QString& text)
{
    m_autoCloseTimer.start(kAutoCloseMs, this);
    AfxMessageBox(text, MB_OK, 0);
}

void CMsgBox::PressEnter()
{
    SendKeyToFocus(QEvent::KeyPress);
    SendKeyToFocus(QEvent::KeyRelease);
}

// The box is modal, so its Enter comes from here: the key goes to the box,
// which has the focus while it is open.
void CMsgBox::timerEvent(QTimerEvent* event)
{
    PressEnter();
    m_autoCloseTimer.stop();
    QWidget::timerEvent(event);
}
