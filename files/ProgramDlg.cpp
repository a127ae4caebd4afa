/*
 * Lists the stored machine presets in a grid, a header row then one row per preset with its number
 * and name. It loads, saves or deletes the chosen preset by m_nMode. The action button, a double
 * click, a finished label edit, a cleared cell and the context menu each record a target cell in
 * the action's member, then run or post that action. Names are read and written in the preset
 * images under g_csCommand, and the device hears of each change through the view.
 */
#include "ProgramDlg.h"

#include "ComboGridCtrl.h"
#include "DataDefine.h"
#include "DialogSetup.h"
#include "DialogStart.h"
#include "DisplayDlg.h"
#include "Drawing.h"
#include "FileHost.h"
#include "FontNotice.h"
#include "KeyWalk.h"
#include "Language.h"
#include "Prompt.h"
#include "SaveDlg.h"
#include "Sync.h"
#include "TextFields.h"
#include "TwoLanguageText.h"
#include "WindowEvent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace {
// Template 170, in dialog units of Arial 9.
constexpr int kTemplateFontPoints = 9;
// The template's size and control rectangles are in dialog units; DluToPixels turns them into
// pixels with the font SetUpDialog returns.
constexpr int kDialogWidth = 245;
constexpr int kDialogHeight = 120;
constexpr TemplateRect kActionRect = {52, 101, 50, 14};
constexpr TemplateRect kGridRect = {21, 4, 201, 92};
constexpr TemplateRect kQuitRect = {141, 101, 50, 14};

constexpr UINT kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr COLORREF kGridLines = RGB(0x33, 0x99, 0xFF);
constexpr int kPresetNameItem = 0;   // the system sub-type of a preset's name

constexpr TwoLanguageText kCaptions[] = {
    {"加载 机器预置场景", "Load Machine Preset"},
    {"另存为 机器预置场景", "Save As Machine Preset"},
    {"删除 机器预置场景", "Delete Machine Preset"},
};
constexpr TwoLanguageText kActions[] = {{"加载", "Load"}, {"保存", "Save"}, {"删除", "Delete"}};
constexpr TwoLanguageText kNumberHeader = {"序号", "No."};
constexpr TwoLanguageText kNameHeader = {"场景名", "Preset"};
constexpr TwoLanguageText kQuit = {"退出", "Quit"};
constexpr TwoLanguageText kEmptyName = {"机器预置场景名不能为空!", "The machine preset name can not be empty!"};
constexpr TwoLanguageText kBlankName = {"机器预置场景名不能全为空格!",
                                        "The machine preset name can not be all spaces!"};
constexpr TwoLanguageText kSameName = {"已有相同的机器预置场景名!", "Have been the same machine preset name!"};

int Prompt(const TwoLanguageText& text, int type = MB_OK)
{
    return ShowPrompt(text.Current(), type, PromptCaption());
}

int ModeIndex(int mode)
{
    // Any mode outside Load to Delete counts as Load, so the three-entry tables are indexed within
    // range.
    return mode >= CProgramDlg::Load && mode <= CProgramDlg::Delete ? mode : CProgramDlg::Load;
}

std::string StoredName(int preset)
{
    CommandLock lock(g_csCommand);
    // Read under the lock and converted by FixedToCString from the fixed-size name field.
    return FixedToCString(PresetImage(preset) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE);
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    // Strips spaces only, at both ends: '  Hall ' gives 'Hall', and a text of all spaces gives an
    // empty one.
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Another stored preset already has this name, compared as trimmed texts.
bool IsNameOfAnotherPreset(int self, const std::string& name)
{
    for (int preset = 1; preset <= PRESET_COUNT; ++preset)
        if (preset != self && StoredName(preset) == Trimmed(name))
            return true;
    return false;
}
} // namespace

CProgramDlg::CProgramDlg(QWidget* parent) : QDialog(parent)
{
    const QFont font = SetUpDialog(this, {kTemplateFontPoints, kDialogWidth, kDialogHeight, DialogTemplate::Size::Fixed,
                                          DialogTemplate::Back::DialogBrush});
    m_btnAction = new QPushButton(this);
    m_btnAction->setGeometry(DluToPixels(kActionRect, font));
    SetDefaultButton(m_btnAction);
    SetCtrlId(m_btnAction, IDC_ACTION);
    m_grid = new CComboGridCtrl(this);
    m_grid->setGeometry(DluToPixels(kGridRect, font));
    SetCtrlId(m_grid, IDC_GRID);
    m_btnQuit = new QPushButton(this);
    m_btnQuit->setGeometry(DluToPixels(kQuitRect, font));
    SetCtrlId(m_btnQuit, IDC_QUIT);
    connect(m_btnAction, &QPushButton::clicked, this, [this] { OnAction(); });
    connect(m_btnQuit, &QPushButton::clicked, this, &QDialog::reject);
    SetDialogStart(this, [this] { OnInitDialog(); });
}

CProgramDlg::~CProgramDlg()
{
    // Cleared only while it still points to this dialog.
    if (g_pProgramDlg == this)
        g_pProgramDlg = nullptr;
}

void CProgramDlg::OnInitDialog()
{
    m_nPreset = 1;
    InitGrid();
    FillGrid();
    // Set only after the grid is filled.
    g_pProgramDlg = this;
}

void CProgramDlg::InitGrid()
{
    // Row 0 and column 0 are fixed, holding the headers and the preset numbers.
    m_grid->SetRowCount(kRows);
    m_grid->SetFixedRowCount(1);
    m_grid->SetColumnCount(2);
    m_grid->SetFixedColumnCount(1);
    m_grid->SetColumnWidth(1, kNameColumnWidth);
    m_grid->SetRowResize(false);
    m_grid->SetSingleRowSelection(true);
    m_grid->SetEditable(false);
    // Placeholder headers; the SetTexts call in FillGrid replaces them with the current
    // language's.
    const QString headers[] = {QStringLiteral("No."), QStringLiteral("Name")};
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < 2; ++col) {
            GRIDITEM item;
            item.row = row;
            item.col = col;
            item.mask = GRIDIF_TEXT | GRIDIF_FORMAT;
            item.nFormat = kCellFormat;
            item.szText = row == 0 ? headers[col] : QString();
            m_grid->SetItem(&item);
        }
    m_grid->SetSelectedRange(1, 0, 1, 1);
    m_grid->EnsureVisible(1, 0);
    m_grid->SetGridLineColour(kGridLines);
    // Last: the font changes every cell's font, not the sizes already set.
    SetWindowFont(m_grid, g_font16A);
    FitGridToClientArea();
}

void CProgramDlg::FitGridToClientArea()
{
    // The header and the six presets are all in view, with no scroll bar:
    // the sizes this platform's fonts give the cells do not fit the
    // template's grid. The number column takes the width the name column
    // leaves; the rows share the height, the first ones a pixel more.
    const QRect client = m_grid->contentsRect();
    m_grid->SetColumnWidth(0, std::max(0, client.width() - kNameColumnWidth));
    for (int row = 0; row < kRows; ++row)
        m_grid->SetRowHeight(row, client.height() / kRows + (row < client.height() % kRows ? 1 : 0));
    m_grid->UpdateScrollBars();
}

void CProgramDlg::FillGrid()
{
    for (int preset = 1; preset <= PRESET_COUNT; ++preset) {
        // Grid row n holds preset n, which PresetOf relies on.
        m_grid->SetItemText(preset, 1, QString::fromStdString(StoredName(preset)));
        m_grid->SetItemText(preset, 0, QString::number(preset));
    }
    // The first preset's name cell gets the focus, so pressing the action button before any click
    // acts on preset 1.
    m_grid->SetFocusCell(1, 1);
    SetTexts();
    update();
}

void CProgramDlg::SetTexts()
{
    const int mode = ModeIndex(m_nMode);
    setWindowTitle(Shown(kCaptions[mode]));
    m_btnAction->setText(Shown(kActions[mode]));
    // The action button is enabled only while the view reports a connection, checked each time the
    // texts are set.
    FollowLink();
    m_grid->SetItemText(0, 0, Shown(kNumberHeader));
    m_grid->SetItemText(0, 1, Shown(kNameHeader));
    m_btnQuit->setText(Shown(kQuit));
}

void CProgramDlg::FollowLink()
{
    m_btnAction->setEnabled(CanAct());
}

int CProgramDlg::PresetOf(const CGridCellID& cell) const
{
    // The header row and rows outside the grid give 0, which every caller takes as no preset.
    return cell.row >= 1 && cell.row < m_grid->GetRowCount() ? cell.row : 0;
}

bool CProgramDlg::CanAct() const
{
    return m_pView && m_pView->IsConnected();
}

// --- What starts an action ------------------------------------------------------------------

void CProgramDlg::OnAction()
{
    // The focused cell is the target, kept in the current mode's member before the action runs.
    const CGridCellID cell = m_grid->GetFocusCell();
    switch (m_nMode) {
    case Load:
        m_cellLoad = cell;
        OnLoadMessage();
        break;
    case SaveAs:
        m_cellSave = cell;
        OnSaveAsMessage();
        break;
    case Delete:
        m_cellDelete = cell;
        OnDeleteMessage();
        break;
    // Any other mode does nothing here, while a double click treats it as Load.
    default:
        break;
    }
}

void CProgramDlg::OnGridDblClk(const CGridCellID& cell)
{
    static constexpr unsigned kMessages[] = {WM_PRESETDLG_LOAD, WM_PRESETDLG_SAVE, WM_PRESETDLG_DELETE};
    CGridCellID* const cells[] = {&m_cellLoad, &m_cellSave, &m_cellDelete};
    const int mode = ModeIndex(m_nMode);
    *cells[mode] = cell;
    // The action runs when the posted message reaches event(), not within the grid's notification.
    PostWindowMessage(this, kMessages[mode], 0, 0);
}

void CProgramDlg::OnGridEndLabelEdit(const CGridCellID& cell)
{
    m_cellSave = cell;
    // A finished edit of a cell always leads to a save, whatever the mode.
    PostWindowMessage(this, WM_PRESETDLG_SAVE, 0, 0);
}

void CProgramDlg::OnGridCellCleared(const CGridCellID& cell)
{
    m_cellDelete = cell;
    // A cleared cell deletes at once, without posting, but DeletePreset still asks for
    // confirmation.
    OnDeleteMessage();
}

void CProgramDlg::OnSaveAsMessage() { SaveAsAt(m_cellSave); }

void CProgramDlg::OnLoadMessage()
{
    if (!PresetOf(m_cellLoad))
        return;
    m_nPreset = PresetOf(m_cellLoad);
    LoadPreset();
}

void CProgramDlg::OnDeleteMessage()
{
    if (!PresetOf(m_cellDelete))
        return;
    m_nPreset = PresetOf(m_cellDelete);
    DeletePreset();
}

void CProgramDlg::OnMenuSaveAs()
{
    m_cellSave = m_grid->GetContextCell();
    OnSaveAsMessage();
}

void CProgramDlg::OnMenuLoad()
{
    m_cellLoad = m_grid->GetContextCell();
    OnLoadMessage();
}

void CProgramDlg::OnMenuDelete()
{
    m_cellDelete = m_grid->GetContextCell();
    OnDeleteMessage();
}

// --- The actions ------------------------------------------------------------------------

void CProgramDlg::LoadPreset()
{
    // Needs a connection and g_editFlag; otherwise nothing happens and no message is shown.
    if (!CanAct() || !g_editFlag)
        return;
    {
        CommandLock lock(g_csCommand);
        // Only the name is copied into the current image. The lock's scope ends before
        // ReadCurrentData, which takes g_csCommand itself.
        std::memcpy(g_curPresetImage + PRESET_NAME_OFFSET, PresetImage(m_nPreset) + PRESET_NAME_OFFSET,
                    PRESET_NAME_SIZE);
    }
    m_pView->ReadCurrentData(m_nPreset);
}

void CProgramDlg::DeletePreset()
{
    if (!CanAct())
        return;
    const std::string number = std::to_string(m_nPreset);
    const std::string question = g_bChinese ? "是否删除第" + number + "组场景?" : "Are you delete No." + number + " preset?";
    if (ShowPrompt(question, MB_YESNO, PromptCaption()) != IDYES)
        return;
    // The name is emptied only while no read of the device is under way; the
    // device hears of the preset either way.
    if (g_editFlag) {
        m_strName.clear();
        {
            CommandLock lock(g_csCommand);
            std::memset(PresetImage(m_nPreset) + PRESET_NAME_OFFSET, 0, PRESET_NAME_SIZE);
        }
        // m_cellDelete's row equals the preset number, so this clears that preset's cell.
        m_grid->SetItemText(m_cellDelete.row, 1, QString());
        m_grid->RedrawCell(m_cellDelete.row, 1);
    }
    // The current preset is recalled; any other gets the name command for its number.
    if (m_nPreset == g_curPresetNo)
        m_pView->RecallPreset(m_nPreset);
    else
        m_pView->SendSystemCommand(kPresetNameItem, m_nPreset);
}

void CProgramDlg::SaveAsAt(const CGridCellID& cell)
{
    const int preset = PresetOf(cell);
    // Checked before the name dialog; ApplySaveAs checks the connection again, because the link
    // may go while that dialog is open.
    if (!preset || !CanAct())
        return;
    CSaveDlg dialog;
    dialog.m_nPreset = preset;
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_strName = dialog.m_strName;
    m_nPreset = preset;
    ApplySaveAs();
}

void CProgramDlg::ApplySaveAs()
{
    const std::string name = m_strName.toStdString();
    // The checks run in order: not empty, not all blank, converts into the fixed field, not
    // another preset's name, connected. A failed conversion returns without a message, and nothing
    // changes before every check passes.
    if (name.empty()) {
        Prompt(kEmptyName);
        return;
    }
    if (IsBlankString(name)) {
        Prompt(kBlankName);
        return;
    }
    uint8_t field[PRESET_NAME_SIZE];
    if (!CStringToFixed(field, PRESET_NAME_SIZE, name))
        return;
    if (IsNameOfAnotherPreset(m_nPreset, name)) {
        Prompt(kSameName);
        return;
    }
    // The stored name changes only with the frames that take it to the device.
    if (!CanAct())
        return;
    // Held until the save's frames are queued: the worker's change scan
    // would otherwise rename the current data "Custom" after an edit, and the
    // device would get that name instead of the typed one.
    CommandLock lock(g_csCommand);
    // The field goes into both the stored preset and the current image, so the current data carry
    // the new name when sent as that preset.
    std::memcpy(PresetImage(m_nPreset) + PRESET_NAME_OFFSET, field, PRESET_NAME_SIZE);
    std::memcpy(g_curPresetImage + PRESET_NAME_OFFSET, field, PRESET_NAME_SIZE);
    // The cell shows the name read back from the stored field, not the typed text.
    m_grid->SetItemText(m_nPreset, 1, QString::fromStdString(StoredName(m_nPreset)));
    m_grid->RedrawCell(m_nPreset, 1);
    m_pView->ShowPresetName(true);
    m_pView->SendCurrentAsPreset(m_nPreset, true);
}

// --- Messages and keys ----------------------------------------------------------------------

bool CProgramDlg::event(QEvent* e)
{
    // Only window messages are handled here; every other event goes to QDialog.
    if (e->type() != WindowEvent::EventType())
        return QDialog::event(e);
    const auto* message = static_cast<WindowEvent*>(e);
    switch (message->Message()) {
    case WM_NOTIFY: {
        const NMGRID* record = NotifyRecord(message->LParam());
        // Notifications from controls other than the grid are ignored.
        if (record->hdr.idFrom != IDC_GRID)
            break;
        const CGridCellID cell(record->iRow, record->iColumn);
        if (record->hdr.code == NM_DBLCLK)
            OnGridDblClk(cell);
        else if (record->hdr.code == GRIDN_CELLCLEARED)
            OnGridCellCleared(cell);
        else if (record->hdr.code == GRIDN_ENDLABELEDIT)
            OnGridEndLabelEdit(cell);
        break;
    }
    case WM_COMMAND:
        if (message->WParam() == ID_GRID_SAVE_MACHINE_PRESET)
            OnMenuSaveAs();
        else if (message->WParam() == ID_GRID_LOAD_MACHINE_PRESET)
            OnMenuLoad();
        else if (message->WParam() == ID_GRID_DELETE_MACHINE_PRESET)
            OnMenuDelete();
        break;
    case WM_PRESETDLG_SAVE:
        OnSaveAsMessage();
        break;
    case WM_PRESETDLG_LOAD:
        OnLoadMessage();
        break;
    case WM_PRESETDLG_DELETE:
        OnDeleteMessage();
        break;
    default:
        break;
    }
    // Every window message counts as handled, known or not.
    return true;
}

bool CProgramDlg::PreTranslateMessage(QKeyEvent* key)
{
    // Enter never presses the action button and Escape never closes the
    // dialog: the dialog takes the focus and the key goes on to its control.
    if (IsEnterKey(key) || IsEscapeKey(key)) {
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Other keys get the dialog's usual key handling.
    return DialogKeys(this, key);
}
