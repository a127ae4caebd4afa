// The output page's speaker positions and output-map commands, the linking of
// outputs and the keyboard walk through the numeric edits.
#include "OutputDlg.h"

#include "All_Link_Dlg.h"
#include "BitButton.h"
#include "BtnPng.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "LinkIds.h"
#include "NumEdit.h"
#include "OutRoute_Dlg.h"
#include "OutputMap.h"
#include "OutputPageHost.h"
#include "Prompt.h"
#include "ReMap_Dlg.h"
#include "Sync.h"
#include "WindowEvent.h"
#include "XPButton.h"

#include <QKeyEvent>

// --- Car-picture buttons -------------------------------------------------------------

void COutputDlg::ShowPositionButton(int position, bool checked, int output)
{
    // PositionButton returns null for a position that has no button, and then nothing is moved or
    // shown.
    CBtnPng* button = PositionButton(position);
    if (!button)
        return;
    // The centre tweeter and woofer go back to their places on the picture.
    if (position == 19)
        button->setGeometry(m_rcCentreTweeter);
    else if (position == 20)
        button->setGeometry(m_rcCentreWoofer);
    // The tag records which output owns this position; OnPositionButton reads it back to choose
    // the output to select.
    button->SetCheck(checked);
    button->SetTag(output);
    button->show();
}

void COutputDlg::CheckPositionButton(int position, bool checked)
{
    if (CBtnPng* button = PositionButton(position))
        button->SetCheck(checked);
}

void COutputDlg::HidePositionButton(int position)
{
    SetPositionButtonShown(position, false);
}

void COutputDlg::SetPositionButtonShown(int position, bool show)
{
    if (CBtnPng* button = PositionButton(position))
        button->setVisible(show);
}

void COutputDlg::HideAllPositionButtons()
{
    // Checks are cleared as well as hidden, so a button shown again later does not keep an old
    // checked state.
    for (CBtnPng* button : m_btnPosition) {
        button->SetCheck(0);
        button->hide();
    }
}

void COutputDlg::ReleaseAllPositions()
{
    // Each output's current position is released under its own index, before a remap overwrites
    // MapPosition.
    for (int o = 0; o < OUTPUT_COUNT; ++o)
        ReleaseSpeakerPosition(MapPosition(o), o);
}

void COutputDlg::OnPositionButton(int position)
{
    CBtnPng* button = PositionButton(position);
    // A click on the checked button of the current output changes nothing, and a tag outside
    // 0..OUTPUT_COUNT-1 is ignored.
    if (!button || (button->GetCheck() && button->GetTag() == g_curOutput))
        return;
    const int t = button->GetTag();
    if (t < 0 || t >= OUTPUT_COUNT)
        return;
    // The old current output's button is unchecked and its link partners' curves are redrawn
    // before the new one is checked; SelectFromPage is what finally changes g_curOutput.
    CheckPositionButton(MapPosition(g_curOutput), false);
    RedrawLinkedCurves(g_curOutput);
    CheckPositionButton(MapPosition(t), true);
    SelectFromPage(t);
}

void COutputDlg::SelectFromPage(int output)
{
    // A change goes through the view, which makes it current everywhere
    // (strips, mixer and this page); the current output's button refreshes
    // the page alone.
    if (g_curOutput != output && m_pHost) {
        m_pHost->SelectOutput(output);
        // If the host's selection has already made output current, the page stops here; otherwise
        // it sets g_curOutput itself and reloads.
        if (g_curOutput == output)
            return;
    }
    g_curOutput = output;
    RefreshChannel();
}

// --- Output-map commands -------------------------------------------------------------

void COutputDlg::ResetOutputMap()
{
    CReMap_Dlg dialog(this);
    dialog.exec();
    // m_nResult chooses the remap: Cancel leaves everything, Emptied puts every output at position
    // 0, and any other result takes the saved map.
    const int result = dialog.m_nResult;
    if (result == CReMap_Dlg::Cancel)
        return;
    {
        // The lock covers every position change and send; it is released before the graph redraw
        // and the lock-state changes below.
        CommandLock lock(g_csCommand);
        ReleaseAllPositions();
        for (int o = 0; o < OUTPUT_COUNT; ++o) {
            // Saved positions start MAP_POSITIONS entries into g_outputMapSaved, so output 3 reads
            // g_outputMapSaved[MAP_POSITIONS + 3].
            const int p = result == CReMap_Dlg::Emptied ? 0 : g_outputMapSaved[MAP_POSITIONS + o];
            MapPosition(o) = static_cast<uint8_t>(p);
            // Picture buttons are shown again only for Default, checked just for the current
            // output; after ReleaseAllPositions an emptied map shows none.
            if (result == CReMap_Dlg::Default)
                ShowPositionButton(p, o == g_curOutput, o);
            ChooseSpeakerPosition(p, 0);
            if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(o) : nullptr) {
                strip->SetIndex(o);
                strip->UpdateCaption();
            }
            if (m_pHost)
                m_pHost->SetDefaultMix(o, p);
            // The output's preset, the view's default mix and g_sysOutputMap all receive the same
            // position, so they stay in agreement.
            OutputAt(o)->SetOutputMapPreset(static_cast<uint8_t>(p));
            g_sysOutputMap[o] = static_cast<uint8_t>(p);
            // With Emptied, the current output's crossover is refreshed inside the loop; the other
            // results refresh it once after the loop.
            if (result == CReMap_Dlg::Emptied && o == g_curOutput)
                RefreshCrossover();
        }
        if (result == CReMap_Dlg::Emptied) {
            if (m_pHost)
                m_pHost->SendChannelData(0, 1);
        } else {
            RefreshCrossover();
        }
        // The delay step is updated only after every output has its new position.
        UpdateDelayStepOnly();
        if (m_pHost)
            m_pHost->SendChannelData(0, 1);
    }
    GraphRedraw(-1);
    // A completed remap always clears the map lock, which enables the strips' position buttons
    // again.
    if (g_outputMapLocked) {
        g_outputMapLocked = 0;
        SetMapLockState(false);
        ApplyMapLock();
    }
    // Strip selection is set afresh, so only the current output's strip shows as selected.
    for (int o = 0; o < OUTPUT_COUNT; ++o)
        if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(o) : nullptr)
            strip->SetSelected(o == g_curOutput);
}

void COutputDlg::OnLoadMapButton()
{
    // The loaded map is read back from g_sysOutputMap and g_xoverTable; a load that is cancelled
    // or unreadable changes nothing.
    if (!m_pHost || !m_pHost->LoadOutputMapFile())
        return;
    {
        CommandLock lock(g_csCommand);
        ReleaseAllPositions();
        for (int o = 0; o < OUTPUT_COUNT; ++o) {
            const int p = g_sysOutputMap[o];
            MapPosition(o) = static_cast<uint8_t>(p);
            ShowPositionButton(p, o == g_curOutput, o);
            ChooseSpeakerPosition(p, 0);
            // The file's crossover replaces the position's preset.
            OutputAt(o)->SetOutputMapPreset(static_cast<uint8_t>(p));
            // The crossover is set after the preset; the reverse order would let the preset
            // overwrite the file's crossover.
            OutputAt(o)->SetOutputMapCrossover(static_cast<uint8_t>(p), g_xoverTable[o]);
            if (o == g_curOutput)
                RefreshCrossover();
        }
        UpdateDelayStepOnly();
        // m_pHost is known to be non-null here because of the early return above.
        m_pHost->SendChannelData(0, 1);
    }
    if (g_outputMapLocked) {
        g_outputMapLocked = 0;
        SetMapLockState(false);
        ApplyMapLock();
    }
}

void COutputDlg::OnSaveMapButton()
{
    if (m_pHost)
        m_pHost->SaveOutputMapFile();
}

bool COutputDlg::ToggleMapLock()
{
    if (g_outputMapLocked) {
        // Unlocking only asks the user; locking first requires that AnyOutputOf1To8Assigned
        // reports at least one output.
        if (MessageDialog(QString::fromUtf8(Tr("是否解锁输出配置?", "Whether unlocked output map?")), MB_YESNO,
                          PromptCaption()) != IDYES)
            return false;
    } else {
        if (!AnyOutputOf1To8Assigned()) {
            MessageDialog(QString::fromUtf8(Tr("所有输出配置为空，输出配置不能锁定。",
                                               "All output map is empty, the output map could not be locked.")),
                          MB_OK, PromptCaption());
            return false;
        }
        if (MessageDialog(QString::fromUtf8(Tr("是否锁定输出配置?", "Whether locking output map?")), MB_YESNO,
                          PromptCaption()) != IDYES)
            return false;
    }
    // The flag is only ever set to 0 or 1, so 1 - flag flips it.
    g_outputMapLocked = 1 - g_outputMapLocked;
    SetMapLockState(g_outputMapLocked != 0);
    ApplyMapLock();
    return true;
}

void COutputDlg::CheckMapLock()
{
    // While locked, the current output is kept on a mapped position: an unmapped current output
    // gives way to the first mapped output, and if AnyOutputOf1To8Assigned finds none the lock is
    // dropped.
    if (!g_outputMapLocked)
        return;
    if (AnyOutputOf1To8Assigned()) {
        if (MapPosition(g_curOutput) != 0)
            return;
        for (int o = 0; o < OUTPUT_COUNT; ++o)
            if (MapPosition(o) != 0) {
                SelectOutput(o, 0);
                return;
            }
        return;
    }
    g_outputMapLocked = 0;
    SetMapLockState(false);
    ApplyMapLock();
}

void COutputDlg::ApplyMapLock()
{
    const bool locked = g_outputMapLocked != 0;
    // While locked, every strip's position button is disabled.
    if (m_pHost)
        for (int o = 0; o < OUTPUT_COUNT; ++o)
            m_pHost->EnableStripPositionButton(o, !locked);
    if (!locked) {
        if (m_pHost)
            m_pHost->RefreshChannelViews();
        return;
    }
    // While locked, an unmapped current output is replaced by the first mapped one; the change is
    // posted, so the selection happens after this call returns.
    if (MapPosition(g_curOutput) != 0)
        return;
    for (int o = 0; o < OUTPUT_COUNT; ++o)
        if (MapPosition(o) != 0) {
            if (m_pHost)
                m_pHost->PostOutputSelect(o);
            return;
        }
}

void COutputDlg::SetOutputPosition(int output, int position)
{
    // Positions 0..kPositions are accepted, inclusive; 0 is the unassigned position that Emptied
    // writes.
    if (!OutputAt(output) || position < 0 || position > kPositions)
        return;
    {
        CommandLock lock(g_csCommand);
        const int old = MapPosition(output);
        // The old position is released and its button hidden before the new position is recorded
        // and shown.
        ReleaseSpeakerPosition(old, output);
        HidePositionButton(old);
        MapPosition(output) = static_cast<uint8_t>(position);
        ShowPositionButton(position, output == g_curOutput, output);
        ChooseSpeakerPosition(position, 0);
        g_sysOutputMap[output] = static_cast<uint8_t>(position);
        // Only this output's data is sent, with mode 0, whereas the map-wide commands send
        // SendChannelData(0, 1).
        if (m_pHost)
            m_pHost->SendChannelData(output, 0);
    }
    // The crossover refresh and redraw run after the lock is released.
    if (output == g_curOutput)
        RefreshCrossover();
    UpdateDelayStepOnly();
    GraphRedraw(-1);
}

int COutputDlg::MessageDialog(const QString& text, int type, int caption)
{
    // ShowPrompt takes a std::string, so the text is converted with toStdString, which gives
    // UTF-8.
    return ShowPrompt(text.toStdString(), type, caption);
}

// --- Linking -------------------------------------------------------------------------

bool COutputDlg::RunLinkDialog(int& direction)
{
    CAll_Link_Dlg dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // direction is written only when the dialog is accepted; on a cancel the caller's value stays
    // as it was.
    direction = dialog.m_nSyncMode;
    return true;
}

bool COutputDlg::ToggleLRLink()
{
    // Turning the link off also unlocks the output map and refreshes the view's channel displays.
    if (g_lrLinkActive) {
        SetLinkState(false);
        g_lrLinkActive = 0;
        g_outputMapLocked = 0;
        SetMapLockState(false);
        ApplyMapLock();
        if (m_pHost)
            m_pHost->RefreshChannelViews();
        return true;
    }
    if (!FindLinkPairs()) {
        MessageDialog(QString::fromUtf8(Tr("没有左右通道可以联调!", "No link L&R output !")), MB_OK, PromptCaption());
        return false;
    }
    int direction = 0;
    if (!RunLinkDialog(direction))
        return false;
    // Linking needs a locked map, so the lock is switched on first if it is off.
    if (!g_outputMapLocked) {
        g_outputMapLocked = 1;
        SetMapLockState(true);
        ApplyMapLock();
    }
    // The strips are refreshed only when pairs are found (left first) and the host applies them in
    // the chosen direction.
    if (FindLinkPairsLeftFirst() && m_pHost && m_pHost->ApplyLinkPairs(direction))
        m_pHost->RefreshStrips();
    g_lrLinkActive = 1;
    SetLinkState(true);
    // After linking, the partners of the current output are shown as selected along with it.
    SelectLinkedPartners(g_curOutput);
    return true;
}

void COutputDlg::RedrawLinkedCurves(int output)
{
    if (output < 0 || output >= OUTPUT_COUNT)
        return;
    // GraphRedraw(-1) is called once for each other output whose g_linkGroup id matches; an output
    // with no partner causes no redraw.
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (i != output && g_linkGroup[i] == g_linkGroup[output])
            GraphRedraw(-1);
}

void COutputDlg::RedrawGraph()
{
    GraphRedraw(-1);
}

void COutputDlg::SelectLinkedPartners(int output)
{
    // The output itself is skipped; each partner gets its strip selected, a graph redraw and its
    // position button checked.
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        if (i == output || g_linkGroup[i] != g_linkGroup[output])
            continue;
        if (COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(i) : nullptr)
            strip->SetSelected(true);
        GraphRedraw(-1);
        CheckPositionButton(MapPosition(i), true);
    }
}

void COutputDlg::MuteLinkMembers(int output, bool begin)
{
    // The members go to the device switched off around a copy; nothing is
    // queued while no device is connected.
    if (!g_editFlag || !m_pHost || !m_pHost->IsConnected() || !OutputAt(output))
        return;
    // Bit j of the mask stands for output j, so mask 0b101 touches outputs 0 and 2; without a
    // strip only the output's own bit is set.
    COutRoute_Dlg* source = m_pHost->Strip(output);
    const int mask = source ? source->MemberMask() : 1 << output;
    CommandLock lock(g_csCommand);
    for (int j = 0; j < OUTPUT_COUNT; ++j) {
        if (!(mask & (1 << j)))
            continue;
        CKTV_OutData* out = OutputAt(j);
        if (begin) {
            // The begin call saves each on state in m_savedOn for the end call to restore, so a
            // begin must come before its end.
            m_savedOn[j] = out->GetOn();
            out->SetOn(0);
        } else {
            out->SetOn(static_cast<uint8_t>(m_savedOn[j]));
        }
        // The pending flag is cleared and the basic block written into the image; any request this
        // returns is queued while g_csCommand is held, as QueueRequest requires.
        out->SetBasicPending(0);
        if (const std::optional<FrameRequest> request = out->WriteBasicToImage(true))
            m_pHost->QueueRequest(*request);
    }
}

void COutputDlg::CopyToLinkGroup(int output)
{
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        if (i == output || g_linkGroup[i] != g_linkGroup[output])
            continue;
        if (m_pHost)
            m_pHost->CopyOutputAndSend(output, i);
        // g_lrLinkActive becomes 1 only if at least one partner was copied.
        g_lrLinkActive = 1;
    }
}

void COutputDlg::ShowGroupOnStrips(int output, int mask)
{
    if (!m_pHost || !OutputAt(output))
        return;
    // If any member's strip was selected, every member strip becomes selected; otherwise all of
    // them are deselected.
    bool selected = false;
    for (int j = 0; j < OUTPUT_COUNT; ++j)
        if ((mask & (1 << j)) && m_pHost->Strip(j) && m_pHost->Strip(j)->IsSelected())
            selected = true;
    const CKTV_OutData* source = OutputAt(output);
    for (int j = 0; j < OUTPUT_COUNT; ++j) {
        COutRoute_Dlg* strip = m_pHost->Strip(j);
        if (!(mask & (1 << j)) || !strip)
            continue;
        strip->SetSelected(selected);
        if (j == output)
            continue;
        strip->SetGain(source->GetGain());
        // The strips show half of the stored delay, so a stored 200 displays as 100.
        strip->SetDelay(source->GetDelay() / 2);
        strip->SetOn(source->GetOn() != 0);
        strip->SetPolarity(source->GetPolarity() != 0);
        // Mix buttons 1..kMixInputsOnPage are lit for each nonzero mix-in level of the source.
        for (int k = 1; k <= kMixInputsOnPage; ++k)
            strip->SetMixButton(k, source->GetMixInLevel(k) != 0);
    }
}

void COutputDlg::OnLinkGroupCopy(int output)
{
    if (!OutputAt(output))
        return;
    const auto maskOf = [this](int o) {
        COutRoute_Dlg* strip = m_pHost ? m_pHost->Strip(o) : nullptr;
        return strip ? strip->MemberMask() : 1 << o;
    };
    // Masks become ids of their own range, so an ungrouped output's index
    // never matches another group's mask.
    CommandLock lock(g_csCommand);
    // The link ids are rebuilt from the strips' current masks before any copy; the order is then
    // mute the members, copy to them, restore their on states, and show the group on the strips.
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        g_linkGroup[i] = MaskLinkId(i, maskOf(i));
    const int mask = maskOf(output);
    MuteLinkMembers(output, true);
    CopyToLinkGroup(output);
    MuteLinkMembers(output, false);
    ShowGroupOnStrips(output, mask);
}

void COutputDlg::OnChannelPaste(int from, int to)
{
    if (!OutputAt(from) || !OutputAt(to))
        return;
    // The page is reloaded even when there is no host to do the copy.
    if (m_pHost)
        m_pHost->CopyOutputAndSendChecked(from, to);
    RefreshChannel();
}

// --- Keys ----------------------------------------------------------------------------

bool COutputDlg::PreTranslateMessage(QKeyEvent* key)
{
    // A key taken by the band rows returns false at once, without reaching DialogKeys.
    if (m_rows.TranslateKey(key))
        return false;
    return DialogKeys(this, key);
}

const BandFocusCycle& COutputDlg::KeyCycle()
{
    using Mark = BandFocusCycle::Mark;
    // The non-band stops: page gain, the high-pass and low-pass edits with their corner marks, and
    // the three delay edits at IDC_DELAY_MS + 0, 1 and 2.
    static constexpr BandFocusCycle::Extra kExtras[] = {
        {IDC_GAIN, Mark::None},          {IDC_HPF_FREQ, Mark::HighPass}, {IDC_LPF_FREQ, Mark::LowPass},
        {IDC_DELAY_MS, Mark::None},      {IDC_DELAY_MS + 1, Mark::None}, {IDC_DELAY_MS + 2, Mark::None},
    };
    static constexpr BandFocusCycle kCycle{IDC_BAND_FREQ, IDC_BAND_Q, IDC_BAND_GAIN, kBands, kExtras};
    return kCycle;
}
