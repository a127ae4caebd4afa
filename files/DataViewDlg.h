// The parameter report of the current preset: one row per parameter, one
// column per channel, with a Print button and an Excel export. The view's
// opener is the only way in, and nothing calls it; the list stays empty until
// FillList runs.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class CKTV_Data;
class QPushButton;
class QTableWidget;

class CDataViewDlg : public QDialog {
public:
    static constexpr int IDD = 102;
    static constexpr int IDC_PRINT = 1366;
    static constexpr int IDC_EXPORT = 1369;
    static constexpr int IDC_LIST = 1367;
    static constexpr int kColumns = 10;
    static constexpr int kHeadings = 12;

    explicit CDataViewDlg(QWidget* parent = nullptr);
    ~CDataViewDlg() override;

    void OnInitDialog();
    void OnPrintButton();
    void OnExportButton();
    // The table from m_pData's display texts.
    void FillList();
    // The list's rows as a workbook with one sheet named tableName: the
    // headings in the first row, the cells below. Says so when it fails.
    void ExportToExcel(QTableWidget& list, const QString& tableName);
    // Writes the workbook to a temporary file beside path and renames it over
    // path only when complete; false leaves path as it was.
    static bool WriteWorkbook(const QString& path, const QString& tableName, const QTableWidget& list);
    // Where a workbook for path is written before it takes path's place.
    static QString TemporaryPathFor(const QString& path);
    // Column names for the sheet: the headings, each empty or repeated one
    // given a name of its own.
    static QStringList ColumnNames(const QTableWidget& list);
    // Every folder of path (up to its last part when that is a file); true
    // when something of that path exists afterwards.
    static bool MakeFolders(const QString& path, bool lastIsFile);

    QTableWidget* List() const { return m_list; }
    int RowCount() const { return m_strRowName.size(); }

    CKTV_Data* m_pData = nullptr;   // not owned; set by the opener
    // The product variant, passed by the opener (the shell owns it); the
    // export works only for variants 1 and 2.
    int m_nProductVariant = 1;
    // Where the export proposes its file: the folder the program started in.
    QString m_strWorkFolder;

protected:
    // The file to write, as an absolute path; false when none was chosen.
    // Tests answer without a dialog.
    virtual bool ChooseExportFile(QString& path);

private:
    void PrepareList();

    QPushButton* m_btnExport = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QTableWidget* m_list = nullptr;
    QStringList m_strRowLabel;
    QString m_strPrintText;
    QString m_strExportText;
    QStringList m_strRowName;
    QStringList m_strHeading;
};
