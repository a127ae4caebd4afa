// Printing a report list: pages by rows, columns across the page between the
// margins, refusals instead of divisions by zero, and a full report printed
// to PDF (its first page rendered to PNG for a person to look at).
#include "ListCtrlPrint.h"

#include "AppPrinter.h"
#include "DataViewDlg.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "Language.h"
#include "Prompt.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

class ListCtrlPrintTest : public StartUpTest {
protected:
    ListCtrlPrintTest()
    {
        CreateSharedDrawingObjects();
        InstallPrompt([this](const std::string& text, int, int) {
            prompts << QString::fromStdString(text);
            return IDOK;
        });
        // Every job goes to a PDF file in the test's folder.
        CPrinterJob::SetPrintDialogRunner([this](QPrinter& printer, PrintInfo&) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
    }
    ~ListCtrlPrintTest() override
    {
        CPrinterJob::SetPrintDialogRunner(nullptr);
        ResetApplicationPrinter();
        InstallPrompt(nullptr);
    }

    static std::unique_ptr<QTableWidget> MakeList(int rows, int columns, int width = 80)
    {
        auto list = std::make_unique<QTableWidget>(rows, columns);
        for (int c = 0; c < columns; ++c) {
            list->setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("H%1").arg(c)));
            list->setColumnWidth(c, width);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                list->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c)));
        return list;
    }

    // Pages in a PDF as Qt writes it: one page object each.
    int PdfPages() const
    {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
    }

    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QStringList prompts;
    int dialogs = 0;
};

} // namespace

TEST_F(ListCtrlPrintTest, NoListNoRowsOrNoColumnsEndTheJobBeforeTheDialog)
{
    auto noRows = MakeList(0, 3);
    auto noColumns = MakeList(4, 0);
    for (QTableWidget* list : {static_cast<QTableWidget*>(nullptr), noRows.get(), noColumns.get()}) {
        CListCtrlPrint print;
        print.m_pList = list;
        print.OnFilePrint();
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ListCtrlPrintTest, RowsFillPagesAndTheColumnsSpanThePageBetweenTheMargins)
{
    // The rows a page takes, measured on a first job.
    auto probe = MakeList(1, 4);
    CListCtrlPrint first;
    first.m_pList = probe.get();
    first.OnFilePrint();
    ASSERT_TRUE(QFile::exists(pdf));
    const int perPage = first.RowsPerPage();
    ASSERT_GT(perPage, 1);
    // The columns' screen widths (4 x 80) are stretched across the page.
    const std::vector<int>& positions = first.ColumnPositions();
    ASSERT_EQ(positions.size(), 5u);
    EXPECT_EQ(positions.front(), 0);
    EXPECT_NEAR(positions.back(), first.PageRect().width(), 1);
    EXPECT_NEAR(positions[1], first.PageRect().width() / 4, 1);
    // 10 mm margins at the printer's resolution.
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_NEAR(first.PageRect().left(), 10 * printer.resolution() / 25.4, 2);

    struct Case {
        int rows;
        int pages;
    };
    const Case cases[] = {{2 * perPage + 5, 3}, {2 * perPage, 2}, {perPage + 1, 2}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        QFile::remove(pdf);
        auto list = MakeList(c.rows, 3);
        CListCtrlPrint print;
        print.m_pList = list.get();
        print.OnFilePrint();
        EXPECT_EQ(print.MaxPage(), c.pages);
        EXPECT_EQ(PdfPages(), c.pages);
    }
}

// The layout is refused before the document starts: nothing is written, and a
// file already at the chosen path keeps its bytes.
TEST_F(ListCtrlPrintTest, ColumnsWithoutWidthOrAPageTooSmallAreRefusedWithAMessageAndWriteNothing)
{
    struct Case {
        const char* name;
        int width;
        QRect margins;
    };
    const Case cases[] = {
        {"columns without width", 0, QRect(10, 10, 10, 10)},
        {"margins that leave no room for a row", 80, QRect(10, 148, 10, 148)},
    };
    const QByteArray old("an older file");
    for (const Case& c : cases) {
        for (const bool oldFile : {false, true}) {
            QFile::remove(pdf);
            if (oldFile) {
                QFile file(pdf);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(old);
            }
            prompts.clear();
            auto list = MakeList(5, 3, c.width);
            CListCtrlPrint print;
            print.m_pList = list.get();
            print.m_rcMargin = c.margins;
            print.OnFilePrint();
            EXPECT_EQ(prompts.size(), 1) << c.name;
            QFile file(pdf);
            EXPECT_EQ(file.exists(), oldFile) << c.name;
            if (oldFile && file.open(QIODevice::ReadOnly)) {
                EXPECT_EQ(file.readAll(), old) << c.name;
            }
        }
    }
}

// Every job's print dialog is the application's: the next one starts from the
// output file, paper and orientation the last one chose, in the real dialog too.
TEST_F(ListCtrlPrintTest, EachJobsDialogStartsFromWhatTheLastOneChose)
{
    auto list = MakeList(3, 2);
    const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
    CPrinterJob::SetPrintDialogRunner([&](QPrinter& printer, PrintInfo&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen);
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    CListCtrlPrint first;
    first.m_pList = list.get();
    first.OnFilePrint();
    ASSERT_TRUE(QFile::remove(chosen));

    // The second job in the system's own dialog, confirmed as it opens.
    CPrinterJob::SetPrintDialogRunner(nullptr);
    QStringList fileFields;
    bool confirmed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no print dialog";
            return;
        }
        for (const QLineEdit* field : dialog->findChildren<QLineEdit*>())
            if (field->isVisible())
                fileFields << field->text();
        dialog->accept();
        confirmed = true;
    });
    CListCtrlPrint second;
    second.m_pList = list.get();
    second.OnFilePrint();
    ASSERT_TRUE(confirmed);
    EXPECT_TRUE(fileFields.contains(chosen)) << fileFields.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(ApplicationPrinter().pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(ApplicationPrinter().pageLayout().orientation(), QPageLayout::Landscape);
}

// A listing page records the page it prints; the test's hook runs after it.
class WatchedPrint : public CListCtrlPrint {
public:
    std::function<void(int page)> printed;
    std::vector<int> pages;

    void OnPrint(QPainter& dc, PrintInfo& info) override
    {
        CListCtrlPrint::OnPrint(dc, info);
        pages.push_back(info.currentPage);
        if (printed)
            printed(info.currentPage);
    }
};

// Between pages the events waiting meanwhile are handled; when one of them
// ends the program, the job stops after that page.
TEST_F(ListCtrlPrintTest, WaitingEventsAreHandledBetweenPagesAndTheProgramsEndAbandonsTheJob)
{
    auto probe = MakeList(1, 2);
    CListCtrlPrint measure;
    measure.m_pList = probe.get();
    measure.OnFilePrint();
    auto list = MakeList(2 * measure.RowsPerPage() + 1, 2);

    WatchedPrint waiting;
    waiting.m_pList = list.get();
    std::vector<int> handledBy;   // pages printed when a waiting event ran
    waiting.printed = [&](int page) {
        if (page == 1)
            QTimer::singleShot(0, [&] { handledBy.push_back(static_cast<int>(waiting.pages.size())); });
    };
    waiting.OnFilePrint();
    EXPECT_EQ(waiting.pages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(handledBy, std::vector<int>{1});

    // The program asked to end while page 1 prints: pages 2 and 3 never do.
    WatchedPrint ending;
    ending.m_pList = list.get();
    ending.printed = [](int page) {
        if (page == 1)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    QTimer::singleShot(0, [&] {
        ending.OnFilePrint();
        QCoreApplication::quit();   // whatever the job did, the loop below ends
    });
    QApplication::exec();
    EXPECT_EQ(ending.pages, std::vector<int>{1});
}

TEST_F(ListCtrlPrintTest, GalleryTheFullReportPrintsToPdfPageByPage)
{
    auto data = std::make_unique<CKTV_Data>();
    g_bChinese = 0;
    CDataViewDlg dlg;
    dlg.m_pData = data.get();
    dlg.FillList();
    const int rows = dlg.List()->rowCount();
    // The report's own Print button, as the user would press it.
    QTest::mouseClick(static_cast<QPushButton*>(FindCtrl(&dlg, CDataViewDlg::IDC_PRINT)), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(dialogs, 1);

    CListCtrlPrint measure;
    measure.m_pList = dlg.List();
    measure.m_strHeader = QStringLiteral("This is the report of the file\r\nMultiline!\r\n");
    measure.m_strFooter = QStringLiteral("Just a huar for the footers\r\neventually multiline too ..");
    measure.m_strPageFormat = QStringLiteral("Page %d of %d");
    const QString reportPdf = pdf;
    pdf = dir.filePath(QStringLiteral("again.pdf"));
    measure.OnFilePrint();
    ASSERT_TRUE(QFile::exists(pdf));
    const int expected = (rows + measure.RowsPerPage() - 1) / measure.RowsPerPage();
    pdf = reportPdf;
    EXPECT_EQ(PdfPages(), expected);

    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (renderer.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed: no picture of the first page";
    const QString gallery = QStringLiteral(GALLERY_DIR "/files");
    QDir().mkpath(gallery);
    const int done = QProcess::execute(renderer, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                  QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                                  gallery + QStringLiteral("/report_page1")});
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(QFile::exists(gallery + QStringLiteral("/report_page1.png")));
}
