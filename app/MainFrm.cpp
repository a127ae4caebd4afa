#include "MainFrm.h"

#include "TextFields.h"

#include <QLabel>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromStdString(g_strModelName));
    auto* label = new QLabel(QString::fromStdString(g_strModelName), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1024, 700);
}
