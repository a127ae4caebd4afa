// The parameter report: its texts in both languages, its rows against the
// model's display texts, and the Excel workbook it exports (read back from
// the file's own XML).
#include "DataViewDlg.h"

#include "Drawing.h"
#include "Effect_Data.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "MIC_InData.h"
#include "Music_InData.h"
#include "Prompt.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Chooses the file the test names instead of asking.
class TestDataViewDlg : public CDataViewDlg {
public:
    using CDataViewDlg::CDataViewDlg;
    // Counts each request and hands back the test's chosen path. An empty path returns false, as
    // when the user cancels.
    bool ChooseExportFile(QString& path) override
    {
        ++asked;
        path = chosen;
        return !chosen.isEmpty();
    }
    QString chosen;
    int asked = 0;
};

class DataViewDlgTest : public StartUpTest {
protected:
    // Every prompt is recorded and answered with IDOK, so no test blocks on a message box. Each
    // test starts from a fresh model.
    DataViewDlgTest()
    {
        CreateSharedDrawingObjects();
        InstallPrompt([this](const std::string& text, int, int) {
            prompts << QString::fromStdString(text);
            return IDOK;
        });
        data = std::make_unique<CKTV_Data>();
    }
    // The prompt hook is removed and the language set back to English, so a test that switches
    // language does not leak it into the next test.
    ~DataViewDlgTest() override
    {
        InstallPrompt(nullptr);
        g_bChinese = 0;
    }
    // A missing item reads as an empty string, so an absent cell and a blank one compare the same.
    static QString Cell(const QTableWidget& list, int row, int column)
    {
        const QTableWidgetItem* item = list.item(row, column);
        return item ? item->text() : QString();
    }

    std::unique_ptr<CKTV_Data> data;
    QStringList prompts;
    // Exported workbooks go into this temporary directory, which is removed with the fixture.
    QTemporaryDir dir;
};

// One file of a workbook (an .xlsx is a zip of XML files).
QString ReadPart(const QString& workbook, const QString& part)
{
    // This needs the unzip program. If it cannot run, the text comes back empty and the checks on
    // it fail rather than crash.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, part});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

TEST_F(DataViewDlgTest, OpensEmptyWithItsTextsInEachLanguage)
{
    struct Case {
        int chinese;
        const char* title;
        const char* print;
        const char* exportText;
    };
    // Each case gives the title and the two button texts, first in Chinese and then in English.
    const Case cases[] = {{1, "参数值显示", "打印", "导出Excel"}, {0, "Report", "Print", "Export Excel"}};
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        TestDataViewDlg dlg;
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(static_cast<QPushButton*>(FindCtrl(&dlg, CDataViewDlg::IDC_PRINT))->text(), QString::fromUtf8(c.print));
        EXPECT_EQ(static_cast<QPushButton*>(FindCtrl(&dlg, CDataViewDlg::IDC_EXPORT))->text(),
                  QString::fromUtf8(c.exportText));
        EXPECT_EQ(dlg.List()->rowCount(), 0);
        EXPECT_EQ(dlg.List()->columnCount(), 0);
        EXPECT_EQ(dlg.List()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        // Nothing to export: no file is even asked for.
        dlg.chosen = dir.filePath(QStringLiteral("empty.xlsx"));
        // The list is still empty. Pressing export must not ask for a file at all, so asked stays
        // 0 and no file appears.
        QTest::mouseClick(static_cast<QPushButton*>(FindCtrl(&dlg, CDataViewDlg::IDC_EXPORT)), Qt::LeftButton);
        EXPECT_EQ(dlg.asked, 0);
        EXPECT_FALSE(QFile::exists(dlg.chosen));
    }
}

// Enter presses the button that has the focus; anywhere else it is OK and
// ends the report, as Escape cancels it.
TEST_F(DataViewDlgTest, EnterInTheListEndsTheReportAndOnAButtonPressesIt)
{
    struct Case {
        int focus;   // a control id
        Qt::Key key;
        bool open;
        QDialog::DialogCode result;
    };
    // Return and Enter on the list accept the dialog and Escape rejects it. Return on the export
    // button presses that button, which leaves the dialog open. Escape on the print button still
    // rejects.
    const Case cases[] = {
        {CDataViewDlg::IDC_LIST, Qt::Key_Return, false, QDialog::Accepted},
        {CDataViewDlg::IDC_LIST, Qt::Key_Enter, false, QDialog::Accepted},
        {CDataViewDlg::IDC_LIST, Qt::Key_Escape, false, QDialog::Rejected},
        {CDataViewDlg::IDC_EXPORT, Qt::Key_Return, true, QDialog::Rejected},
        {CDataViewDlg::IDC_PRINT, Qt::Key_Escape, false, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        TestDataViewDlg dlg;
        dlg.show();
        // The dialog is made the active window so the key click reaches the widget that has the
        // focus.
        QApplication::setActiveWindow(&dlg);
        FindCtrl(&dlg, c.focus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(dlg.isVisible(), c.open) << c.focus << " " << c.key;
        // The result is checked only once the dialog has closed. A dialog that is still open has
        // no result yet.
        if (!c.open) {
            EXPECT_EQ(dlg.result(), c.result) << c.focus << " " << c.key;
        }
    }
}

TEST_F(DataViewDlgTest, TheRowsShowTheModelsTextsUnderLabelsThatDescribeThem)
{
    // A known preset: a shelving band on the microphone, values changed on
    // an input and the outputs.
    CMIC_InData& mic = data->GetMic(0);
    // Band 0 is given type 0 and band 1 type 1. The table then expects a width and a Q for band 0,
    // while band 1 shows a shelf slope in its width row and leaves its Q row blank.
    mic.GetBand(0)->SetType(0);
    mic.GetBand(1)->SetType(1);
    data->GetOut(0).SetLimThreshold(250);
    data->GetOut(2).SetLimRelease(700);
    CMusic_InData& music = data->GetMusic(2);
    CEffect_Data& effect = data->GetEffect();
    CKTV_OutData& out1 = data->GetOut(0);
    CKTV_OutData& out3 = data->GetOut(2);
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        TestDataViewDlg dlg;
        dlg.m_pData = data.get();
        dlg.FillList();
        const QTableWidget& list = *dlg.List();
        // The headings are "Args" or its Chinese label, then CH1 to CH6, then three blank headings
        // for columns 7 to 9.
        ASSERT_EQ(list.columnCount(), CDataViewDlg::kColumns);
        EXPECT_EQ(list.horizontalHeaderItem(0)->text(), chinese ? QStringLiteral("参数") : QStringLiteral("Args"));
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(list.horizontalHeaderItem(c)->text(), QStringLiteral("CH%1").arg(c));
        for (int c = 7; c <= 9; ++c)
            EXPECT_EQ(list.horizontalHeaderItem(c)->text(), QString());

        struct Row {
            int row;
            int column;
            const char* labelCn;
            const char* labelEn;
            std::function<std::string()> value;
        };
        // Each entry gives the row, the column, both labels and the model getter whose text the
        // cell must hold. An empty-string getter marks a cell the report leaves blank. Per this
        // table, the microphone is column 1, music input 3 is column 4, the effect is column 6,
        // output 1 is column 7 and output 3 is column 9.
        const Row rows[] = {
            {0, 1, "均衡1类型", "EQ1 Type", [&] { return mic.GetBand(0)->GetTypeText(); }},
            {3, 1, "均衡1宽度", "EQ1 Width", [&] { return mic.GetBand(0)->GetBandwidthText(); }},
            {4, 1, "均衡1Q值", "EQ1 Q", [&] { return mic.GetBand(0)->GetQText(); }},
            {9, 1, "均衡2宽度", "EQ2 Width", [&] { return mic.GetBand(1)->GetShelfSlopeText(); }},
            {10, 1, "均衡2Q值", "EQ2 Q", [] { return std::string(); }},
            {50, 1, "均衡9频率", "EQ9 Freq", [&] { return mic.GetBand(8)->GetFreqText(); }},
            {59, 1, "低切频率", "HPF_Freq", [&] { return mic.GetBand(9)->GetFreqText(); }},
            {64, 1, "高切斜率", "LPF_Oct", [&] { return mic.GetBand(10)->GetSlopeText(); }},
            {74, 1, "电平", "Level", [&] { return mic.GetLevelText(); }},
            {37, 4, "均衡7增益", "EQ7 Gain", [&] { return music.GetBand(6)->GetGainText(); }},
            {43, 4, "均衡8增益", "EQ8 Gain", [] { return std::string(); }},
            {79, 4, "噪声门", "Noise Gate", [&] { return music.GetNoiseGateText(); }},
            {16, 6, "均衡3Q值", "EQ3 Q", [&] { return effect.GetFilter(2).GetQText(); }},
            {84, 6, "平衡", "Balance", [&] { return effect.GetBalanceText(); }},
            {68, 6, "增益", "Gain", [&] { return effect.GetLevelDText(); }},
            {32, 7, "均衡6频率", "EQ6 Freq", [&] { return out1.GetBand(5)->GetFreqText(); }},
            {66, 7, "相  位", "POL", [&] { return out1.GetPolarityText(); }},
            {76, 7, "限幅电平", "Threshold", [&] { return out1.GetLimThresholdText(); }},
            {77, 7, "响应时间", "Attach", [&] { return out1.GetLimAttackText(); }},
            {20, 9, "均衡4频率", "EQ4 Freq", [] { return std::string(); }},
            {78, 9, "释放时间", "Release", [&] { return out3.GetLimReleaseText(); }},
            {72, 9, "输入3", "IN 3", [&] { return out3.GetIn3Text(); }},
        };
        for (const Row& r : rows) {
            // The English label names the failing row in both language passes.
            SCOPED_TRACE(r.labelEn);
            EXPECT_EQ(Cell(list, r.row, 0), QString::fromUtf8(chinese ? r.labelCn : r.labelEn));
            EXPECT_EQ(Cell(list, r.row, r.column), QString::fromStdString(r.value()));
        }
        // Every row that carries a value is labelled, in both languages.
        for (int row = 0; row < list.rowCount(); ++row)
            for (int c = 1; c < list.columnCount(); ++c)
                if (!Cell(list, row, c).isEmpty()) {
                    // Any cell with a value in a row that has no label fails here.
                    EXPECT_FALSE(Cell(list, row, 0).isEmpty()) << "row " << row << " column " << c;
                }
    }
}

TEST_F(DataViewDlgTest, TheReportNeverShowsTheLockPassword)
{
    // While locked, output 1's name holds the password.
    data->GetOut(0).SetName("381527");
    TestDataViewDlg dlg;
    dlg.m_pData = data.get();
    dlg.FillList();
    for (int row = 0; row < dlg.List()->rowCount(); ++row)
        for (int c = 0; c < dlg.List()->columnCount(); ++c)
            EXPECT_FALSE(Cell(*dlg.List(), row, c).contains(QStringLiteral("381527")));
}

TEST_F(DataViewDlgTest, TheWorkbookHoldsOneNamedSheetWithTheHeadingsAndTheCells)
{
    data->GetOut(0).SetLimThreshold(250);
    g_bChinese = 0;
    TestDataViewDlg dlg;
    dlg.m_pData = data.get();
    dlg.FillList();
    // A quote and markup in a cell stay text.
    dlg.List()->item(1, 0)->setText(QStringLiteral("it's <b>&amp;"));
    dlg.chosen = dir.filePath(QStringLiteral("report.xlsx"));
    QTest::mouseClick(static_cast<QPushButton*>(FindCtrl(&dlg, CDataViewDlg::IDC_EXPORT)), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(dlg.chosen));
    EXPECT_TRUE(prompts.isEmpty());
    // Hidden files are listed too. The export must leave only the workbook behind, with no
    // temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.xlsx")});

    const QString workbook = ReadPart(dlg.chosen, QStringLiteral("xl/workbook.xml"));
    // The workbook must hold exactly one sheet, and that sheet must be named PX300.
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"PX300\""))) << workbook.toStdString();
    EXPECT_EQ(workbook.count(QStringLiteral("<sheet ")), 1);
    const QString strings = ReadPart(dlg.chosen, QStringLiteral("xl/sharedStrings.xml"));
    const QString sheet = ReadPart(dlg.chosen, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Headings in row 1, columns A..J; the empty ones named for themselves.
    for (const char* heading : {"Args", "CH1", "CH6", "Column8", "Column9", "Column10"})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QString::fromLatin1(heading)))) << heading;
    EXPECT_TRUE(sheet.contains(QStringLiteral("r=\"J1\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"K1\"")));
    // The cells below, every one a text.
    const QString threshold = QString::fromStdString(data->GetOut(0).GetLimThresholdText());
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(threshold)));
    // List row 76 (the threshold) is the sheet's row 78, below the headings.
    EXPECT_TRUE(sheet.contains(QStringLiteral("r=\"H78\" t=\"s\"")));
    EXPECT_TRUE(strings.contains(QStringLiteral("it's &lt;b&gt;&amp;amp;")));
    // The sheet spans A1 to J, down to the list's row count plus the heading row.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<dimension ref=\"A1:J%1\"/>").arg(dlg.List()->rowCount() + 1)));
}

TEST_F(DataViewDlgTest, AFailedExportSaysSoAndLeavesTheOldWorkbookAlone)
{
    g_bChinese = 0;
    TestDataViewDlg dlg;
    dlg.m_pData = data.get();
    dlg.FillList();
    const QString old = dir.filePath(QStringLiteral("old.xlsx"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the old workbook");
    file.close();
    // The temporary's place is taken by a folder: the new workbook cannot be written.
    ASSERT_TRUE(QDir().mkpath(CDataViewDlg::TemporaryPathFor(old)));
    dlg.chosen = old;
    dlg.OnExportButton();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the old workbook"));
    EXPECT_EQ(prompts, QStringList{QStringLiteral("Export Excel failed!")});
}

TEST_F(DataViewDlgTest, AFolderThatIsGoneFailsTheExportAndOnlyVariantsOneAndTwoExport)
{
    TestDataViewDlg dlg;
    dlg.m_pData = data.get();
    dlg.FillList();
    // The language is switched after FillList. The failure prompt is expected in Chinese, the
    // language in force when the export runs.
    g_bChinese = 1;
    dlg.chosen = dir.filePath(QStringLiteral("gone/report.xlsx"));
    dlg.OnExportButton();
    EXPECT_EQ(prompts, QStringList{QStringLiteral("导出Excel失败!")});
    struct Case {
        int variant;
        bool written;
    };
    // Variants 0 and 3 write no file, while variants 1 and 2 write one. Each variant gets its own
    // file name, so one case's file cannot satisfy another's check.
    for (const Case& c : {Case{0, false}, Case{3, false}, Case{1, true}, Case{2, true}}) {
        dlg.m_nProductVariant = c.variant;
        dlg.chosen = dir.filePath(QStringLiteral("variant%1.xlsx").arg(c.variant));
        dlg.OnExportButton();
        EXPECT_EQ(QFile::exists(dlg.chosen), c.written) << c.variant;
    }
}

TEST(DataViewColumnNames, EmptyAndRepeatedHeadingsGetNamesOfTheirOwn)
{
    // The blank heading becomes Column2, after its position. "ch1" clashes with "CH1" regardless
    // of case and becomes ch1_2. A single space is kept as it is. "Column2" clashes with the
    // generated name and becomes Column2_2.
    QTableWidget list(0, 6);
    const char* headings[] = {"Args", "", "CH1", "ch1", " ", "Column2"};
    for (int c = 0; c < 6; ++c)
        list.setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(headings[c])));
    EXPECT_EQ(CDataViewDlg::ColumnNames(list),
              (QStringList{QStringLiteral("Args"), QStringLiteral("Column2"), QStringLiteral("CH1"),
                           QStringLiteral("ch1_2"), QStringLiteral(" "), QStringLiteral("Column2_2")}));
}

TEST(DataViewColumnNames, AHeadingIsReadThroughABufferOfAHundredCharacters)
{
    QTableWidget list(0, 1);
    list.setHorizontalHeaderItem(0, new QTableWidgetItem(QString(150, QLatin1Char('h'))));
    // A 150-character heading comes back as 99 characters: the buffer holds 100 characters, one of
    // them the terminating zero.
    EXPECT_EQ(CDataViewDlg::ColumnNames(list), QStringList{QString(99, QLatin1Char('h'))});   // and its zero
}
