// A print job that is not a window: it asks for a printer (or a PDF file)
// in the application's print dialog, opens the document and runs the page
// loop, calling steps a derived class fills in. Window thread only.
#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

// What the steps of a job see: the page range, the page being printed and
// the drawing rectangle in device units.
struct PrintInfo {
    static constexpr int kOpenEnded = 65535;

    QPrinter* printer = nullptr;
    int minPage = 1;
    int maxPage = kOpenEnded;
    int fromPage = 1;
    int toPage = kOpenEnded;
    int currentPage = 1;
    bool continuePrinting = true;
    QRect rectDraw;
};

class CPrinterJob {
public:
    CPrinterJob();
    CPrinterJob(const CPrinterJob&) = delete;
    CPrinterJob& operator=(const CPrinterJob&) = delete;

    // Runs the whole job.
    virtual void OnFilePrint();
    virtual void OnPrint(QPainter& dc, PrintInfo& info);
    virtual void OnEndPrinting(QPainter& dc, PrintInfo& info);
    // Before the document starts: dc is not active yet, and measures are
    // taken on info.printer. False refuses the job; nothing is written.
    virtual bool OnBeginPrinting(QPainter& dc, PrintInfo& info);
    virtual bool OnPreparePrinting(PrintInfo& info, bool preview = false);
    virtual ~CPrinterJob();

    // The page range in the print dialog, then the dialog itself.
    bool DoPreparePrinting(PrintInfo& info);
    void OnPrepareDC(QPainter& dc, PrintInfo& info);

    // How the print dialog is run on the application's printer: by default
    // the system's dialog; tests choose a PDF file instead. Empty restores
    // the dialog.
    using PrintDialogRunner = std::function<bool(QPrinter& printer, PrintInfo& info)>;
    static void SetPrintDialogRunner(PrintDialogRunner runner);

    QString m_strTitle;   // the document's name for the spooler

private:
    static void ResetDrawRect(PrintInfo& info);
};

// The job's abort procedure, asked after each page: the events waiting
// meanwhile are handled (the windows repaint, clicks land); false once the
// program is ending, which abandons the job.
bool PrinterJobAbortProc();
