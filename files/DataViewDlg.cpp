/*
 * Builds and runs the parameter report dialog. The constructor places two buttons and a read-only
 * table, sized from template dialog units, and then calls OnInitDialog. OnInitDialog sets the
 * texts in the current language, the row labels and the column headings. FillList must run after
 * it: it fills the table from ReportColumns over m_pData. Print hands the table to CListCtrlPrint.
 * Export, for variants 1 and 2 only, asks ChooseExportFile for a path. WriteWorkbook then writes
 * the headings and the cells to a temporary file and renames it onto that path.
 */
#include "DataViewDlg.h"

#include "DialogSetup.h"
#include "Drawing.h"
#include "Effect_Data.h"
#include "FileDialogs.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "ListCtrlPrint.h"
#include "MIC_InData.h"
#include "Music_InData.h"
#include "Prompt.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Template 102 in dialog units of its 8-point font.
constexpr DialogTemplate kTemplate{8, 377, 247};
// A column heading is read through a buffer of 100 characters, its
// terminating zero included.
constexpr int kHeadingBuffer = 100;
// Rectangles in dialog units; DluToPixels converts them with the dialog's font, so the layout
// follows the font size.
constexpr TemplateRect kPrintRect = {16, 7, 50, 12};
constexpr TemplateRect kExportRect = {130, 7, 50, 12};
constexpr TemplateRect kListRect = {7, 21, 365, 218};

// The single worksheet's name in the exported workbook.
const char* const kTableName = "PX300";
// Appended to m_strWorkFolder to give the folder the save dialog opens in.
const char* const kExportFolder = "/MusicFile/PX300";

// --- The report's rows ------------------------------------------------------------------
// Labels and values share one layout: six rows per band (type, gain,
// frequency, bandwidth or shelf slope, Q, a gap), then the named rows below.
constexpr int kBandRows = 6;
constexpr int kReportBands = 9;   // the most any column has (the microphone)
// Each enumerator is a row index. The explicit starts leave empty separator rows (61, 65, 69, 75,
// 80, 81, 87), and REPORT_ROWS comes out as 92.
enum ReportRow {
    HPF_TYPE = 58, HPF_FREQ, HPF_SLOPE,
    LPF_TYPE = 62, LPF_FREQ, LPF_SLOPE,
    POLARITY = 66, DELAY, GAIN,
    IN_L = 70, IN_R, IN_3, ON, LEVEL,
    LIM_THRESHOLD = 76, LIM_ATTACK, LIM_RELEASE, NOISE_GATE,
    FX_LEVEL_A = 82, FX_DELAY, FX_BALANCE, FX_LEVEL_B, FX_COUNT,
    FX_LEVEL_C = 88, FX_TIME, FX_PREDELAY, FX_VALUE,
    REPORT_ROWS
};

// A named row's index with its label in both languages.
struct RowLabel {
    int row;
    TwoLanguageText text;
};
constexpr RowLabel kNamedRows[] = {
    {HPF_TYPE, {"低切类型", "HPF_Type"}},    {HPF_FREQ, {"低切频率", "HPF_Freq"}},
    {HPF_SLOPE, {"低切斜率", "HPF_Oct"}},    {LPF_TYPE, {"高切类型", "LPF_Type"}},
    {LPF_FREQ, {"高切频率", "LPF_Freq"}},    {LPF_SLOPE, {"高切斜率", "LPF_Oct"}},
    {POLARITY, {"相  位", "POL"}},           {DELAY, {"延  时", "Delay"}},
    {GAIN, {"增益", "Gain"}},                {IN_L, {"输入左", "IN L"}},
    {IN_R, {"输入右", "IN R"}},              {IN_3, {"输入3", "IN 3"}},
    {ON, {"静  音", "Mute"}},                {LEVEL, {"电平", "Level"}},
    {LIM_THRESHOLD, {"限幅电平", "Threshold"}}, {LIM_ATTACK, {"响应时间", "Attach"}},
    {LIM_RELEASE, {"释放时间", "Release"}},  {NOISE_GATE, {"噪声门", "Noise Gate"}},
    {FX_LEVEL_A, {"电平A", "Level A"}},      {FX_DELAY, {"效果延时", "FX Delay"}},
    {FX_BALANCE, {"平衡", "Balance"}},       {FX_LEVEL_B, {"电平B", "Level B"}},
    {FX_COUNT, {"次数", "Count"}},           {FX_LEVEL_C, {"电平C", "Level C"}},
    {FX_TIME, {"时间", "Time"}},             {FX_PREDELAY, {"预延时", "Pre-delay"}},
    {FX_VALUE, {"数值", "Value"}},
};
// One label per band row except the empty sixth; %1 becomes the 1-based band number.
constexpr TwoLanguageText kBandLabels[kBandRows - 1] = {
    {"均衡%1类型", "EQ%1 Type"}, {"均衡%1增益", "EQ%1 Gain"}, {"均衡%1频率", "EQ%1 Freq"},
    {"均衡%1宽度", "EQ%1 Width"}, {"均衡%1Q值", "EQ%1 Q"}};

// Starts with 92 empty names and writes the band labels, then the named ones; rows with no label
// stay empty. For example band index 1, k = 2 gives row 8, "EQ2 Freq".
QStringList RowNames()
{
    QStringList names;
    for (int row = 0; row < REPORT_ROWS; ++row)
        names << QString();
    for (int band = 0; band < kReportBands; ++band)
        for (int k = 0; k < kBandRows - 1; ++k)
            names[band * kBandRows + k] = Shown(kBandLabels[k]).arg(band + 1);
    for (const RowLabel& label : kNamedRows)
        names[label.row] = Shown(label.text);
    return names;
}

using Column = std::vector<std::string>;

// A band's rows; with typeTest a shelving band shows its slope and no Q.
void FillBand(Column& column, int band, const CFilter& filter, bool typeTest)
{
    // Band b starts at row 6b; band 3 fills rows 18..21 or 18..22.
    const int row = band * kBandRows;
    column[row] = filter.GetTypeText();
    column[row + 1] = filter.GetGainText();
    column[row + 2] = filter.GetFreqText();
    // Without typeTest (the effect) every band shows bandwidth and Q. With it, only type 0 does;
    // any other type shows its slope in the bandwidth row and leaves row+4 empty.
    if (!typeTest || filter.GetType() == 0) {
        column[row + 3] = filter.GetBandwidthText();
        column[row + 4] = filter.GetQText();
    } else {
        column[row + 3] = filter.GetShelfSlopeText();
    }
}

// Writes family, frequency and, when withSlope, slope into three consecutive rows from firstRow;
// without it the slope row stays empty.
void FillPass(Column& column, int firstRow, const CFilter& filter, bool withSlope)
{
    column[firstRow] = filter.GetFamilyText();
    column[firstRow + 1] = filter.GetFreqText();
    if (withSlope)
        column[firstRow + 2] = filter.GetSlopeText();
}

// The value columns 1..9 of the report, each REPORT_ROWS long.
std::vector<Column> ReportColumns(CKTV_Data& data)
{
    // Nine value columns (kColumns less the label column), each pre-filled with 92 empty strings,
    // so every row index used below exists.
    std::vector<Column> columns(CDataViewDlg::kColumns - 1, Column(REPORT_ROWS));
    constexpr int kMicBands = 9;
    constexpr int kMusicBands = 7;
    constexpr int kEffectBands = 3;
    constexpr int kOutputBands[] = {6, 6, 3};
    constexpr int kMusicInputs = 4;

    // Column 1 is microphone 0. Its band slots 9 and 10, past the nine equaliser bands, fill the
    // high-pass and low-pass rows.
    CMIC_InData& mic = data.GetMic(0);
    Column& c1 = columns[0];
    for (int b = 0; b < kMicBands; ++b)
        FillBand(c1, b, *mic.GetBand(b), true);
    FillPass(c1, HPF_TYPE, *mic.GetBand(kMicBands), true);
    FillPass(c1, LPF_TYPE, *mic.GetBand(kMicBands + 1), true);
    c1[GAIN] = mic.GetVolumeText();
    c1[ON] = mic.GetOnText();
    c1[LEVEL] = mic.GetLevelText();
    c1[NOISE_GATE] = mic.GetNoiseGateText();

    // Columns 2..5 are music inputs 0..3; they have no pass-filter, polarity or limiter rows.
    for (int i = 0; i < kMusicInputs; ++i) {
        CMusic_InData& music = data.GetMusic(i);
        Column& c = columns[static_cast<size_t>(1 + i)];
        for (int b = 0; b < kMusicBands; ++b)
            FillBand(c, b, *music.GetBand(b), true);
        c[GAIN] = music.GetGainText();
        c[ON] = music.GetOnText();
        c[NOISE_GATE] = music.GetNoiseGateText();
    }

    // Column 6 is the effect: three bands without the type test, pass filters without slope, and
    // its level D in the Gain row.
    CEffect_Data& effect = data.GetEffect();
    Column& c6 = columns[5];
    for (int b = 0; b < kEffectBands; ++b)
        FillBand(c6, b, effect.GetFilter(b), false);
    FillPass(c6, HPF_TYPE, effect.GetHighPass(), false);
    FillPass(c6, LPF_TYPE, effect.GetLowPass(), false);
    c6[GAIN] = effect.GetLevelDText();
    c6[FX_LEVEL_A] = effect.GetLevelAText();
    c6[FX_DELAY] = effect.GetDelayText();
    c6[FX_BALANCE] = effect.GetBalanceText();
    c6[FX_LEVEL_B] = effect.GetLevelBText();
    c6[FX_COUNT] = effect.GetCountText();
    c6[FX_LEVEL_C] = effect.GetLevelCText();
    c6[FX_TIME] = effect.GetTimeText();
    c6[FX_PREDELAY] = effect.GetPreDelayText();
    c6[FX_VALUE] = effect.GetValueText();

    // No output row reads the name, which holds the lock password while locked.
    for (int i = 0; i < 3; ++i) {
        // Outputs 0..2 go to columns 7..9 with 6, 6 and 3 bands; only the high-pass rows are
        // filled, so the low-pass rows stay empty here.
        CKTV_OutData& out = data.GetOut(i);
        Column& c = columns[static_cast<size_t>(6 + i)];
        for (int b = 0; b < kOutputBands[i]; ++b)
            FillBand(c, b, *out.GetBand(b), true);
        FillPass(c, HPF_TYPE, *out.GetHpf(), true);
        c[POLARITY] = out.GetPolarityText();
        c[DELAY] = out.GetDelayText();
        c[GAIN] = out.GetGainText();
        c[IN_L] = out.GetInLText();
        c[IN_R] = out.GetInRText();
        c[IN_3] = out.GetIn3Text();
        c[ON] = out.GetOnText();
        c[LIM_THRESHOLD] = out.GetLimThresholdText();
        c[LIM_ATTACK] = out.GetLimAttackText();
        c[LIM_RELEASE] = out.GetLimReleaseText();
    }
    return columns;
}

// A warning prompt whose caption follows g_bChinese.
void ShowExportFailure()
{
    ShowPrompt(Tr("导出Excel失败!", "Export Excel failed!"), MB_OK,
               g_bChinese ? WARNING_CAPTION_CN : WARNING_CAPTION_EN);
}

} // namespace

// The buttons get Chinese text first; OnInitDialog, called last, replaces it in the current
// language, so the dialog is complete once constructed.
CDataViewDlg::CDataViewDlg(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QFont font = SetUpDialog(this, kTemplate);
    m_btnPrint = new QPushButton(QString::fromUtf8("打印"), this);
    m_btnPrint->setGeometry(DluToPixels(kPrintRect, font));
    SetCtrlId(m_btnPrint, IDC_PRINT);
    m_btnExport = new QPushButton(QString::fromUtf8("导出Excel"), this);
    m_btnExport->setGeometry(DluToPixels(kExportRect, font));
    SetCtrlId(m_btnExport, IDC_EXPORT);
    m_list = new QTableWidget(this);
    m_list->setGeometry(DluToPixels(kListRect, font));
    SetCtrlId(m_list, IDC_LIST);
    // Row labels live in column 0, so the vertical header is hidden.
    m_list->verticalHeader()->hide();
    // Cells cannot be edited.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_btnPrint, &QPushButton::clicked, this, &CDataViewDlg::OnPrintButton);
    connect(m_btnExport, &QPushButton::clicked, this, &CDataViewDlg::OnExportButton);
    OnInitDialog();
}

CDataViewDlg::~CDataViewDlg() = default;

// Headings are "Args", CH1..CH6 and then empty strings up to twelve. FillList uses the first ten,
// so columns 7..9 get empty headings; the export names them Column8..Column10.
void CDataViewDlg::OnInitDialog()
{
    m_strPrintText = QString::fromUtf8(Tr("打印", "Print"));
    m_strExportText = QString::fromUtf8(Tr("导出Excel", "Export Excel"));
    m_strRowName = RowNames();
    m_strHeading = QStringList{QString::fromUtf8(Tr("参数", "Args"))};
    constexpr int kChannelHeadings = 6;
    for (int i = 1; i <= kChannelHeadings; ++i)
        m_strHeading << QStringLiteral("CH%1").arg(i);
    while (m_strHeading.size() < kHeadings)
        m_strHeading << QString();
    setWindowTitle(QString::fromUtf8(Tr("参数值显示", "Report")));
    m_btnPrint->setText(m_strPrintText);
    m_btnExport->setText(m_strExportText);

    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setShowGrid(true);
    QPalette pal = m_list->palette();
    // Light background with blue text for the table.
    pal.setColor(QPalette::Base, QColor(247, 247, 255));
    pal.setColor(QPalette::Text, QColor(0, 0, 255));
    m_list->setPalette(pal);
    // Column widths are the report's own: the header cannot drag them.
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // FillList takes its row count from this copy, 92 rows.
    m_strRowLabel = m_strRowName;
    PrepareList();
}

// Does nothing; the table stays empty until FillList runs.
void CDataViewDlg::PrepareList()
{
    // The list is filled only on request (FillList).
}

// clear() drops every item and header item, so each call rebuilds the table from scratch. Without
// m_pData only the labels column is filled.
void CDataViewDlg::FillList()
{
    constexpr int kFirstWidth = 110;
    constexpr int kWideWidth = 90;
    constexpr int kWidth = 80;
    m_list->clear();
    m_list->setColumnCount(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        auto* head = new QTableWidgetItem(m_strHeading.value(c));
        head->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_list->setHorizontalHeaderItem(c, head);
        // Example widths: column 0 is 110, columns 1 and 2 are 90, columns 3..9 are 80.
        m_list->setColumnWidth(c, c == 0 ? kFirstWidth : c <= 2 ? kWideWidth : kWidth);
    }
    m_list->setRowCount(static_cast<int>(m_strRowLabel.size()));
    // Each value column has REPORT_ROWS entries, the same as the label count, so values[c][r]
    // stays in range.
    const std::vector<Column> values = m_pData ? ReportColumns(*m_pData) : std::vector<Column>{};
    for (int r = 0; r < m_list->rowCount(); ++r) {
        auto* label = new QTableWidgetItem(m_strRowLabel[r]);
        label->setTextAlignment(Qt::AlignCenter);
        m_list->setItem(r, 0, label);
        for (size_t c = 0; c < values.size(); ++c) {
            auto* cell = new QTableWidgetItem(QString::fromStdString(values[c][static_cast<size_t>(r)]));
            cell->setTextAlignment(Qt::AlignCenter);
            m_list->setItem(r, static_cast<int>(c) + 1, cell);
        }
    }
}

// Prints the current table with a fixed header, footer and page-number format.
void CDataViewDlg::OnPrintButton()
{
    CListCtrlPrint print;
    print.m_strHeader = QStringLiteral("This is the report of the file\r\nMultiline!\r\n");
    print.m_strFooter = QStringLiteral("Just a huar for the footers\r\neventually multiline too ..");
    print.m_strPageFormat = QStringLiteral("Page %d of %d");
    print.m_pList = m_list;
    print.OnFilePrint();
}

void CDataViewDlg::OnExportButton()
{
    // Any other variant makes the button do nothing and shows no message.
    if (m_nProductVariant == 1 || m_nProductVariant == 2)
        ExportToExcel(*m_list, QString::fromLatin1(kTableName));
}

void CDataViewDlg::ExportToExcel(QTableWidget& list, const QString& tableName)
{
    // A table with no rows exports nothing and says nothing.
    if (list.rowCount() < 1)
        return;
    QString path;
    // A cancelled dialog ends silently; only a failed write is reported.
    if (!ChooseExportFile(path))
        return;
    if (!WriteWorkbook(path, tableName, list))
        ShowExportFailure();
}

bool CDataViewDlg::ChooseExportFile(QString& path)
{
    // The folder is created first so the dialog can open in it; MakeFolders' result is not
    // checked.
    const QString folder = m_strWorkFolder + QString::fromLatin1(kExportFolder);
    MakeFolders(folder, false);
    // The proposed name is a 14-digit timestamp down to the second, so two exports in the same
    // second propose the same name.
    const QString name =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".xlsx");
    FileDialogRequest request;
    request.open = false;
    request.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    request.filters = FileDialogFilters(QStringLiteral("Excel(*.xlsx)|*.xlsx||"), QLatin1Char('|'));
    request.title = QString::fromUtf8(Tr("导出", "Load"));
    request.folder = folder;
    request.fileName = name;
    CommonFileDialog dialog(this, request);
    const std::optional<QStringList> chosen = CommonFileDialog::Run(dialog);
    if (!chosen)
        return false;
    // Only the first chosen path is used.
    path = QFileInfo(chosen->front()).absoluteFilePath();
    return true;
}

bool CDataViewDlg::MakeFolders(const QString& path, bool lastIsFile)
{
    // With lastIsFile the last part of the path is dropped and only its folders are made. mkpath's
    // own result is ignored, so the return value reflects whether path exists.
    const QString folder = lastIsFile ? QFileInfo(path).absolutePath() : path;
    QDir().mkpath(folder);
    return QFileInfo::exists(path);
}

// Headings are clipped to 99 characters, and an empty one becomes ColumnN (1-based). Names are
// compared without letter case and a repeated one gets _2, _3 and so on. For example "CH1" then
// "ch1" gives "ch1_2", and the loop goes on while the suffixed name also collides.
QStringList CDataViewDlg::ColumnNames(const QTableWidget& list)
{
    QStringList names;
    for (int c = 0; c < list.columnCount(); ++c) {
        const QTableWidgetItem* head = list.horizontalHeaderItem(c);
        QString name = head ? head->text().left(kHeadingBuffer - 1) : QString();
        if (name.isEmpty())
            name = QStringLiteral("Column%1").arg(c + 1);
        const QString base = name;
        for (int n = 2; names.contains(name, Qt::CaseInsensitive); ++n)
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        names << name;
    }
    return names;
}

// A hidden name in the target's own folder, so the final rename stays in one folder. The process
// id keeps two running copies apart: report.xlsx under pid 1234 becomes .report.xlsx.1234.tmp.
QString CDataViewDlg::TemporaryPathFor(const QString& path)
{
    const QFileInfo target(path);
    return target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
}

bool CDataViewDlg::WriteWorkbook(const QString& path, const QString& tableName, const QTableWidget& list)
{
    const QFileInfo target(path);
    // A missing folder fails before any file is created.
    if (!target.absoluteDir().exists())
        return false;
    // The old workbook stays until the new one is whole.
    const QString temporary = TemporaryPathFor(path);
    // Converted to the local file-name encoding for the C library calls.
    const QByteArray temporaryName = QFile::encodeName(temporary);
    lxw_workbook* workbook = workbook_new(temporaryName.constData());
    if (!workbook)
        return false;
    bool ok = true;
    // A failed sheet only clears ok; the workbook is still closed below, which frees it.
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, tableName.toUtf8().constData());
    if (!sheet)
        ok = false;
    const QStringList names = ColumnNames(list);
    // Headings go to sheet row 0, and table row r to sheet row r + 1.
    for (int c = 0; ok && c < names.size(); ++c)
        ok = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), names[c].toUtf8().constData(), nullptr) ==
             LXW_NO_ERROR;
    for (int r = 0; ok && r < list.rowCount(); ++r)
        for (int c = 0; ok && c < list.columnCount(); ++c) {
            const QTableWidgetItem* item = list.item(r, c);
            const QString text = item ? item->text() : QString();
            // Empty or missing cells are skipped and stay blank in the sheet.
            if (!text.isEmpty())
                ok = worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                                            text.toUtf8().constData(), nullptr) == LXW_NO_ERROR;
        }
    // Closing writes the file; it frees the workbook whatever happened.
    ok = workbook_close(workbook) == LXW_NO_ERROR && ok;
    // Moves the complete file onto the chosen name only when every write and the close succeeded.
    if (ok)
        ok = std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    // The temporary file is removed on any failure, a failed rename included.
    if (!ok)
        QFile::remove(temporary);
    return ok;
}
