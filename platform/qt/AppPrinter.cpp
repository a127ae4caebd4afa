#include "AppPrinter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrinter>

namespace {
// Owned by the application object, so the printer goes before Qt does.
struct PrinterHolder : QObject {
    QPrinter printer{QPrinter::HighResolution};
};
QPointer<PrinterHolder> g_printerHolder;
} // namespace

QPrinter& ApplicationPrinter()
{
    if (!g_printerHolder) {
        g_printerHolder = new PrinterHolder;
        g_printerHolder->setParent(QCoreApplication::instance());
    }
    return g_printerHolder->printer;
}

void ResetApplicationPrinter()
{
    delete g_printerHolder.data();
}
