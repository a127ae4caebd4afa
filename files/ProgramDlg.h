// The machine-preset dialog: the device's six presets by number and name in
// a grid, and, by the mode the view opens it in, recall one into the current
// data (load), store the current data into one under a new name (save as),
// or delete one. It acts through the view's send and read entry points and
// stays open after each action; only Quit or the close box end it.
//
// Every action needs the device: while none is connected the action button
// is off (it follows the link while the dialog is open) and the actions do
// nothing. A delete asks first and empties the row only on Yes. Enter and
// Esc neither act nor close.
//
// Window thread only.
#pragma once

#include "KeyWalk.h"

#include "GridCellID.h"

#include <QDialog>
#include <QString>

class CComboGridCtrl;
class FileHost;
class QPushButton;

class CProgramDlg : public QDialog, public KeyPreTranslator {
public:
    static constexpr int IDD = 170;
    static constexpr int IDC_ACTION = 2727;
    static constexpr int IDC_GRID = 2724;
    static constexpr int IDC_QUIT = 2;
    static constexpr int kRows = 7;           // the header and presets 1..6
    static constexpr int kNameColumnWidth = 262;

    enum Mode { Load = 0, SaveAs = 1, Delete = 2 };

    explicit CProgramDlg(QWidget* parent = nullptr);
    ~CProgramDlg() override;

    // m_pView and m_nMode are set before the dialog is shown.
    void OnInitDialog();
    void InitGrid();
    void FillGrid();
    void SetTexts();
    // The link opened or closed: the action button is on only while the
    // device is connected.
    void FollowLink();

    void OnAction();
    void OnGridDblClk(const CGridCellID& cell);
    void OnGridEndLabelEdit(const CGridCellID& cell);
    void OnGridCellCleared(const CGridCellID& cell);
    void OnSaveAsMessage();
    void OnLoadMessage();
    void OnDeleteMessage();
    void OnMenuSaveAs();
    void OnMenuLoad();
    void OnMenuDelete();

    // Steps of the actions, on m_nPreset.
    void LoadPreset();
    void DeletePreset();
    void ApplySaveAs();

    CComboGridCtrl* Grid() const { return m_grid; }

    FileHost* m_pView = nullptr;   // the main view; not owned
    int m_nMode = Load;
    int m_nPreset = 1;             // 1..6
    QString m_strName;
    int m_bConnected = 0;          // the opener's copy of the link state; nothing reads it
    CGridCellID m_cellSave;
    CGridCellID m_cellLoad;
    CGridCellID m_cellDelete;

    // Enter and Escape focus the dialog and get none of the dialog's own
    // handling; every other key does (Tab, the arrows on its buttons).
    bool PreTranslateMessage(QKeyEvent* key) override;

protected:
    bool event(QEvent* event) override;

private:
    // Column 0 and the rows sized to the grid's client area.
    void FitGridToClientArea();
    // The row of cell when it is a preset row, else 0.
    int PresetOf(const CGridCellID& cell) const;
    // The device is there to act on.
    bool CanAct() const;
    // Save as on the preset of cell: the name dialog, then ApplySaveAs.
    void SaveAsAt(const CGridCellID& cell);

    QPushButton* m_btnQuit = nullptr;
    QPushButton* m_btnAction = nullptr;
    CComboGridCtrl* m_grid = nullptr;
};
