/*
 * Adapts the view to the FileHost interface used by the file, lock and machine-preset commands.
 * Most members pass straight to the view or its link; the rest find a view control by id, post a
 * message to the view, or shift folder indexes between two numberings.
 */
#include "ViewFiles.h"

#include "BitButton.h"
#include "Drawing.h"
#include "LinkControl.h"
#include "OutputDlg.h"
#include "QMX540View.h"

#include <QLineEdit>

bool ViewFiles::IsConnected() const { return m_view.IsConnected(); }
bool ViewFiles::RequireConnection() { return m_view.Link().RequireConnection(); }
void ViewFiles::SendCurrentAsPreset(int preset, bool whole) { m_view.SendCurrentAsPreset(preset, whole); }
void ViewFiles::SendAllPresets() { m_view.SendAllPresets(); }
void ViewFiles::ReadCurrentData(int preset) { m_view.ReadCurrentData(preset, 1); }
void ViewFiles::RecallPreset(int preset) { m_view.RecallPreset(preset); }
void ViewFiles::SendSystemCommand(int subType, int preset) { m_view.SendSystemCommand(subType, preset); }
void ViewFiles::RefreshChannelViews() { m_view.RefreshChannelViews(); }
void ViewFiles::RefreshStrips() { m_view.RefreshStrips(); }

void ViewFiles::CheckMapLock()
{
    // Nothing happens when the view has no output page.
    if (COutputDlg* page = m_view.OutputPage())
        page->CheckMapLock();
}

void ViewFiles::SetInputSource(int type, bool send) { m_view.SetInputSource(type, send); }
void ViewFiles::RecheckOutputMap(bool keepLock) { m_view.RecheckOutputMap(keepLock); }
void ViewFiles::ShowPresetName(bool flag) { m_view.ShowPresetName(flag); }

void ViewFiles::ShowPresetNameText(const QString& text, bool withEdit)
{
    // The edit is looked up on the view by id. Its text changes only when withEdit is set and the
    // edit exists, while the button is always updated.
    auto* edit = qobject_cast<QLineEdit*>(FindCtrl(&m_view, CQMX540View::IDC_PRESET_NAME_EDIT));
    if (edit && withEdit)
        edit->setText(text);
    m_view.ShowPresetName(text);
}

void ViewFiles::PostApplyLockState() { m_view.Post(WM_APPLY_LOCKSTATE, 0, 0); }

bool ViewFiles::IsLockButtonChecked() const
{
    return m_view.LockButton() && m_view.LockButton()->GetCheck() != 0;
}

void ViewFiles::ApplyLockState() { m_view.OnApplyLockState(); }

std::string ViewFiles::LastFolder(int index)
{
    // The index goes unchanged to the stored setting and one lower to the view's folder slot, so
    // index 1 reads slot 0.
    m_view.LoadFolderSetting(index);
    return m_view.LastFolder(index - 1);
}

void ViewFiles::RememberFolder(int index, const std::string& folder)
{
    m_view.SetLastFolder(index - 1, folder);
    m_view.SaveFolderSetting(index);
}

QWidget* ViewFiles::DialogParent() { return &m_view; }
