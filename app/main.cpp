#include "DataDefine.h"
#include "MainFrm.h"

#include <QApplication>
#include <QLocale>

#include "Language.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The device state starts from its defaults before any window exists.
    InitData();
    g_bChinese = QLocale::system().language() == QLocale::Chinese ? 1 : 0;
    CMainFrame frame;
    frame.show();
    return app.exec();
}
