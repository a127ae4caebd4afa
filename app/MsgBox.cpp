#include "MsgBox.h"

#include "MessageBox.h"
#include "Prompt.h"
#include "TextFields.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <utility>

namespace {
MessageBoxRunner g_runner;   // window thread only

void RunModal(CMessageBoxDlg& box)
{
    box.DoModal();
}

int ShowOnWindowThread(const std::string& text, int type, int code)
{
    auto show = [&] { return AfxMessageBox(QString::fromStdString(text), static_cast<unsigned>(type), code); };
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
}

int AfxMessageBox(const QString& text, unsigned type, int code)
{
    CMessageBoxDlg box(text, type, QString::fromStdString(g_strModelName), code);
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
}
