#include "ViewWindows.h"

#include "BitButton.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "EnTabCtrl.h"
#include "Encryption.h"
#include "GainDlg.h"
#include "MixInPutCom.h"
#include "RouteMixCom.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "QMX540View.h"
#include "StripEdits.h"


// --- Output strips ----------------------------------------------------------------------

void ViewWindows::SetStripSelected(int output, bool selected)
{
    if (IsOutputIndex(output))
        m_view.OutStrip(output)->SetSelected(selected);
}

bool ViewWindows::IsStripSelected(int output) const
{
    return IsOutputIndex(output) && m_view.OutStrip(output)->IsSelected();
}

void ViewWindows::SetStripGain(int output, int gain)
{
    if (IsOutputIndex(output))
        m_view.OutStrip(output)->SetGain(gain);
}

void ViewWindows::SetStripOn(int output, bool on)
{
    if (IsOutputIndex(output))
        m_view.OutStrip(output)->SetOn(on);
}

void ViewWindows::SetStripMixButton(int output, int input, bool on)
{
    if (IsOutputIndex(output))
        m_view.OutStrip(output)->SetMixButton(input, on);
}

void ViewWindows::SetStripDelayUnit(int output, int unit)
{
    if (IsOutputIndex(output))
        m_view.OutStrip(output)->SetDelayUnit(unit);
}

void ViewWindows::UpdateStripCaption(int output)
{
    if (IsOutputIndex(output))
        m_view.OutStrip(output)->UpdateCaption();
}

void ViewWindows::ShowStrips(bool show)
{
    for (int i = 0; i < CQMX540View::kOutStrips; ++i)
        m_view.OutStrip(i)->setVisible(show);
}

// --- Mixer columns ----------------------------------------------------------------------

int ViewWindows::RememberedMixLevel(int output, int input) const
{
    return m_view.MixPage()->RememberedLevel(output, input);
}

void ViewWindows::SetRememberedMixLevel(int output, int input, int level)
{
    m_view.MixPage()->SetRememberedLevel(output, input, level);
}

void ViewWindows::ShowMixRow(int output, int input, int level)
{
    m_view.MixPage()->ShowRowLevel(output, input, level);
}

void ViewWindows::SetColumnDefaultMix(int output, int position)
{
    m_view.MixPage()->SetDefaultMix(output, position);
}

void ViewWindows::ClearSliderSkins(int output)
{
    if (IsOutputIndex(output))
        m_view.MixPage()->Column(output).ClearSliderSkins();
}

void ViewWindows::ApplySliderSkins(int output)
{
    if (IsOutputIndex(output))
        m_view.MixPage()->Column(output).ApplySliderSkins();
}

void ViewWindows::RepaintMixColumn(int output)
{
    m_view.MixPage()->update(m_view.MixColumnRect(output));
}

// --- Output page ------------------------------------------------------------------------

void ViewWindows::RefreshChannel()
{
    m_view.OutputPage()->RefreshChannel();
}

void ViewWindows::RefreshCrossover()
{
    m_view.OutputPage()->RefreshCrossover();
}

void ViewWindows::RedrawLinkedCurves(int output)
{
    m_view.OutputPage()->RedrawLinkedCurves(output);
}

void ViewWindows::RedrawGraph()
{
    m_view.OutputPage()->RedrawGraph();
}

// --- The view's pages, buttons and master strip -----------------------------------------

void ViewWindows::ShowOutputPage(bool show)
{
    m_view.OutputPage()->ShowPage(show ? 1 : 0);
}

void ViewWindows::ShowMixerPage(bool show)
{
    // The page comes back with no input highlighted.
    if (show)
        m_view.MixPage()->SetHiliteInput(0);
    m_view.MixPage()->setVisible(show);
}

void ViewWindows::ShowPicturePage(bool show)
{
    m_view.PicturePage()->setVisible(show);
}

void ViewWindows::ShowPageContainer(bool show)
{
    m_view.TabPages()->setVisible(show);
}

bool ViewWindows::IsMixerButtonChecked() const
{
    return m_view.MixerButton()->GetCheck() != 0;
}

void ViewWindows::SetLockButton(bool checked)
{
    m_view.LockButton()->SetCheck(checked ? 1 : 0);
}

void ViewWindows::SelectSourceItem(int item)
{
    m_view.SourceList()->SetCurSel(item);
}

void ViewWindows::SetMasterEnableButton(bool checked)
{
    m_view.GainStrip()->SetMuteCheck(checked);
}

void ViewWindows::ShowMasterLevel()
{
    m_view.ShowMasterLevel();
}

void ViewWindows::RefreshStrips()
{
    m_view.RefreshStrips();
}

void ViewWindows::StartInputChangeGuard()
{
    m_view.StartInputChangeGuard();
}

void ViewWindows::RepaintView()
{
    m_view.update();
}

// --- The strips' link groups -------------------------------------------------------------

void ViewWindows::MuteLinkMembers(int output, bool begin)
{
    if (COutputDlg* page = m_view.OutputPage())
        page->MuteLinkMembers(output, begin);
}

void ViewWindows::CopyOutputAndSend(int from, int to)
{
    m_view.CopyOutputAndSend(from, to);
}

void ViewWindows::RefreshGroupStrips(int source, int id)
{
    m_view.RefreshGroupStrips(source, id);
}

void ViewWindows::MakeCurrentOutput(int output)
{
    if (!IsOutputIndex(output))
        return;
    g_curOutput = output;
    m_view.OutputPage()->RefreshChannel();
    m_view.update();
}

// The strips' masks and link ids are already written.
void ViewWindows::ShowGroupOnStrips(int output, int mask)
{
    if (COutputDlg* page = m_view.OutputPage())
        page->ShowGroupOnStrips(output, mask);
}
