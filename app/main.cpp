#include "DataDefine.h"
#include "Drawing.h"
#include "Language.h"
#include "MainFrm.h"
#include "MsgBox.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The device state starts from its defaults before any window exists.
    InitData();
    CreateSharedDrawingObjects();
    g_bChinese = QLocale::system().language() == QLocale::Chinese ? 1 : 0;
    InstallMessageBoxService();
    CMainFrame frame;
    frame.show();
    return app.exec();
}
