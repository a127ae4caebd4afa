#include "PrinterJob.h"

#include "AppPrinter.h"
#include "PageLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <algorithm>

namespace {
CPrinterJob::PrintDialogRunner g_printDialogRunner;
}

CPrinterJob::CPrinterJob() : m_strTitle(QStringLiteral("senza nome")) {}

CPrinterJob::~CPrinterJob() = default;

void CPrinterJob::SetPrintDialogRunner(PrintDialogRunner runner)
{
    g_printDialogRunner = std::move(runner);
}

void CPrinterJob::OnPrint(QPainter&, PrintInfo&) {}
void CPrinterJob::OnEndPrinting(QPainter&, PrintInfo&) {}
bool CPrinterJob::OnBeginPrinting(QPainter&, PrintInfo&) { return true; }

bool CPrinterJob::OnPreparePrinting(PrintInfo& info, bool)
{
    return DoPreparePrinting(info);
}

bool CPrinterJob::DoPreparePrinting(PrintInfo& info)
{
    info.maxPage = std::max(info.maxPage, info.minPage);
    info.fromPage = info.minPage;
    info.toPage = info.maxPage;
    if (g_printDialogRunner)
        return g_printDialogRunner(*info.printer, info);
    QPrintDialog dialog(info.printer);
    dialog.setMinMax(info.minPage, info.maxPage);
    dialog.setFromTo(info.fromPage, info.toPage);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        info.fromPage = dialog.fromPage();
        info.toPage = dialog.toPage();
    }
    return true;
}

void CPrinterJob::OnPrepareDC(QPainter&, PrintInfo& info)
{
    info.continuePrinting = info.maxPage != PrintInfo::kOpenEnded || info.currentPage == 1;
}

void CPrinterJob::ResetDrawRect(PrintInfo& info)
{
    const QRect page = info.printer->pageLayout().paintRectPixels(info.printer->resolution());
    info.rectDraw = QRect(0, 0, page.width(), page.height());
}

bool PrinterJobAbortProc()
{
    QCoreApplication::processEvents();
    // Once the program has been told to end, an event loop started now ends at
    // once (or as soon as the end comes) instead of at its own zero timer.
    QEventLoop probe;
    bool goOn = false;
    QTimer::singleShot(0, &probe, [&] {
        goOn = true;
        probe.quit();
    });
    probe.exec();
    return goOn;
}

void CPrinterJob::OnFilePrint()
{
    QPrinter& printer = ApplicationPrinter();
    PrintInfo info;
    info.printer = &printer;
    if (!OnPreparePrinting(info, false))
        return;
    printer.setDocName(m_strTitle);
    // The painter starts the document: until then it is not active, and
    // OnBeginPrinting measures on the printer, so a refused layout writes
    // nothing.
    QPainter dc;
    ResetDrawRect(info);
    if (!OnBeginPrinting(dc, info))
        return;
    if (!dc.begin(&printer)) {
        OnEndPrinting(dc, info);
        return;
    }
    // The chosen range within the job's pages, walked either way; an
    // open-ended job stops after page 1 in OnPrepareDC.
    const int first = std::clamp(info.fromPage, info.minPage, info.maxPage);
    const int last = std::clamp(info.toPage, info.minPage, info.maxPage);
    const auto preparePage = [&](int page) {
        info.currentPage = page;
        OnPrepareDC(dc, info);
        if (!info.continuePrinting)
            return false;
        ResetDrawRect(info);
        return true;
    };
    const auto printPage = [&](int) {
        // Once more on the started sheet, as before every page's drawing.
        OnPrepareDC(dc, info);
        dc.save();
        OnPrint(dc, info);
        dc.restore();
    };
    if (!PrintPageRange(printer, first, last, preparePage, printPage, PrinterJobAbortProc))
        printer.abort();
    dc.end();
    OnEndPrinting(dc, info);
}
