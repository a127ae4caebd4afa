/*
 * Carries each call of the strip and device-data handlers and of the link groups to the view's
 * windows, which it reaches through the view's accessors. It also fills the strips, the pages and
 * the master strip from the model. Most members are a single forwarding call. The refresh members
 * call several windows in a fixed order. ShowMasterLevel reads the device globals under the
 * command lock before it sets the master strip. Only the members that call IsOutputIndex check an
 * output index; the others pass the index on as given.
 */
#include "ViewWindows.h"

#include "Adv_Seting.h"
#include "BitButton.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "EnTabCtrl.h"
#include "Encryption.h"
#include "GainDlg.h"
#include "InputSource.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "MixInPutCom.h"
#include "RouteMixCom.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "QMX540View.h"
#include "SpeakerGroups.h"
#include "StripEdits.h"
#include "ViewCommands.h"
#include "Sync.h"


// --- Output strips ----------------------------------------------------------------------

void ViewWindows::SetStripSelected(int output, bool selected)
{
    // An output outside the strips' range does nothing; the same check guards the other per-strip
    // setters below.
    if (IsOutputIndex(output))
        m_view.OutStrip(output)->SetSelected(selected);
}

bool ViewWindows::IsStripSelected(int output) const
{
    // An index outside the range reads as not selected, and no strip is asked.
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
    // The loop bound is the view's own strip count, kOutStrips, so no index check is needed.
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

void ViewWindows::SetPageMixLevel(int output, int input, int level, bool on)
{
    COutputDlg* page = m_view.OutputPage();
    // The pending level has to be set first, because SetMixLevel stores the page's pending level
    // of the input as the output's level when on is true, and 0 when it is false.
    page->SetPendingMixLevel(input, level);
    page->SetMixLevel(input, output, on);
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
    // Only this column's rectangle is repainted; the rest of the mixer page keeps its last
    // picture.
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

void ViewWindows::ApplyMapLock()
{
    // Does nothing while the output page does not exist.
    if (COutputDlg* page = m_view.OutputPage())
        page->ApplyMapLock();
}

// --- The view's pages, buttons and master strip -----------------------------------------

void ViewWindows::ShowOutputPage(bool show)
{
    // The page's own show operation takes 1 or 0 rather than a bool.
    m_view.OutputPage()->ShowPage(show ? 1 : 0);
}

void ViewWindows::ShowMixerPage(bool show)
{
    m_view.MixPage()->setVisible(show);
}

void ViewWindows::ClearMixHighlight()
{
    // Input 0 marks no input name.
    m_view.MixPage()->SetHiliteInput(0);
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
    // Any nonzero check state counts as checked, not only 1.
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

int ViewWindows::SourceSelection() const
{
    return m_view.SourceList()->GetCurSel();
}

int ViewWindows::MasterLevel() const
{
    return m_view.GainStrip()->GetLevel();
}

void ViewWindows::SetMasterEnableButton(bool checked)
{
    // The master enable button is the strip's mute check box, so this call sets that check.
    m_view.GainStrip()->SetMuteCheck(checked);
}

void ViewWindows::ShowMasterLevel()
{
    CGainDlg* master = m_view.GainStrip();
    // Without a master strip there is nothing to show.
    if (!master)
        return;
    int level = 0;
    bool muted = false;
    {
        // The lock covers only the reads of the shared device values. The strip's setters run
        // after it is released and use the copied level and mute.
        CommandLock lock(g_csCommand);
        // A type the device should not send leaves the strip as it was.
        if (!IsSourceType(g_sysInput[SYS_INPUT_SOURCE]))
            return;
        level = CurrentMasterLevel();
        // An enable byte of 0 shows as muted; any other value shows as not muted.
        muted = g_sysMaster[SYS_MASTER_ENABLE] == 0;
    }
    master->SetLevel(level);
    master->SetMuteCheck(muted);
}

void ViewWindows::RefreshStrips()
{
    // The speaker groups are rebuilt before the page check, so they are rebuilt even when the
    // output page is missing.
    BuildSpeakerGroups();
    COutputDlg* page = m_view.OutputPage();
    if (!page)
        return;
    // The order is the output page, then the mixer columns, then the master strip, and last each
    // strip's caption and values.
    page->RefreshAll();
    m_view.MixPage()->LoadColumns();
    // A master word above the strip's range is the device's to keep: only
    // what is shown is brought into range.
    ShowMasterLevel();
    for (int i = 0; i < CQMX540View::kOutStrips; ++i) {
        m_view.OutStrip(i)->UpdateCaption();
        FillStrip(i);
    }
}

void ViewWindows::FillStrip(int i)
{
    COutRoute_Dlg* strip = m_view.OutStrip(i);
    const CKTV_OutData* out = strip->Output();
    strip->SetGain(out->GetGain());
    // The strip shows half the stored delay: a stored 10 shows as 5.
    strip->SetDelay(out->GetDelay() / 2);
    strip->SetOn(out->GetOn() != 0);
    strip->SetPolarity(out->GetPolarity() != 0);
    // The mix toggles are numbered from 1 to kMixInputs, and each gets the output's level of that
    // input.
    for (int k = 1; k <= COutRoute_Dlg::kMixInputs; ++k)
        strip->SetMixButton(k, out->GetMixInLevel(k));
}

// After a bulk change of the data set: every output its own link group,
// the link buttons off, the graph redrawn, only the current strip selected.
void ViewWindows::RefreshChannelViews()
{
    COutputDlg* page = m_view.OutputPage();
    // The linked curves are redrawn while the old link groups still stand, before InitLinkGroups
    // resets them.
    if (page)
        page->RedrawLinkedCurves(g_curOutput);
    m_view.DataSet()->InitLinkGroups();
    // The left-right link flag is cleared before the page check, so it is cleared with or without
    // the output page.
    g_lrLinkActive = 0;
    if (!page)
        return;
    viewform::FormControl<CBitButton>(m_view, CQMX540View::IDC_LINK_LR)->SetCheck(0);
    page->SetLinkState(false);
    page->RedrawGraph();
    // Strips that do not exist are skipped. The current output's strip is not touched, so its
    // selection stays as it was.
    for (int i = 0; i < CQMX540View::kOutStrips; ++i)
        if (i != g_curOutput && m_view.OutStrip(i))
            m_view.OutStrip(i)->SetSelected(false);
}

void ViewWindows::StartInputChangeGuard()
{
    m_view.StartInputChangeGuard();
}

bool ViewWindows::IsInputChangeBusy() const
{
    return m_view.IsInputChangeBusy();
}

void ViewWindows::ShowReceivedPresetName()
{
    m_view.ShowReceivedPresetName();
}

void ViewWindows::ShowProcessorAmp()
{
    m_view.Commands().ShowProcessorAmp();
}

void ViewWindows::RefreshAdvancedSettings()
{
    // Refreshes only while an advanced settings dialog is current; otherwise nothing happens.
    if (Adv_Seting* adv = CurrentAdvSeting())
        adv->RefreshAll();
}

void ViewWindows::RepaintView()
{
    m_view.update();
    // The master strip's picture shows the lock state, and the view's own
    // repaint leaves the strip as it was.
    if (CGainDlg* master = m_view.GainStrip())
        master->update();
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
    // An invalid output leaves the current output unchanged.
    if (!IsOutputIndex(output))
        return;
    // The global is written before the page refresh and the view repaint, so both run after the
    // current output has changed.
    g_curOutput = output;
    m_view.OutputPage()->RefreshChannel();
    m_view.update();
}

// The strips' masks and link ids are already written.
void ViewWindows::ShowGroupOnStrips(int output, int mask)
{
    // Does nothing without an output page.
    if (COutputDlg* page = m_view.OutputPage())
        page->ShowGroupOnStrips(output, mask);
}
