/*
 * Routes the view's strip, source, master and mixer-page messages to handlers. The handlers check
 * the lock, edit the model through StripEdits, mirror the change on the ViewSurface and send
 * through SendSequences. Dispatch finds each message's handler in a table, except the sixteen
 * input toggles, whose input number is worked out from the message number. Received presets, input
 * status and output maps arrive through the Received methods, which apply the data under the
 * command lock and then refresh the surface. The current output lives in g_curOutput, which
 * SelectOutput writes and the link groups follow.
 */
#include "StripMessages.h"

#include "DataDefine.h"
#include "FrameRequest.h"
#include "InputSource.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "LockState.h"
#include "OutputMap.h"
#include "SendSequences.h"
#include "SpeakerGroups.h"
#include "Sync.h"
#include "ViewSurface.h"
#include "WindowMessage.h"

#include <algorithm>
#include <iterator>

namespace {

// SetStripsDelayUnit passes on only units in this closed range.
constexpr int DELAY_UNIT_FIRST = 1;   // ms
constexpr int DELAY_UNIT_LAST = 3;    // inch

// Narrows a message parameter to the int the handlers take.
int Int(intptr_t value)
{
    return static_cast<int>(value);
}

using Handler = void (*)(StripMessages&, intptr_t wParam, intptr_t lParam);
// The lambdas capture nothing, so they convert to plain function pointers and the table can stay
// constexpr.
struct Entry {
    unsigned message;
    Handler handler;
};

// Searched one entry at a time by Dispatch. WM_MIX_LEVEL_RELAY packs the output in wParam's low
// word and the input in its high word, with the level in lParam.
constexpr Entry kMessageMap[] = {
    {WM_OUTSTRIP_ONOFF, [](StripMessages& s, intptr_t w, intptr_t l) { s.OnOutStripOnOff(Int(w), Int(l)); }},
    {WM_OUTPUT_SELECT, [](StripMessages& s, intptr_t w, intptr_t) { s.SelectOutput(Int(w)); }},
    {WM_OUTSTRIP_GAIN, [](StripMessages& s, intptr_t w, intptr_t l) { s.OnOutStripGain(Int(w), Int(l)); }},
    {WM_OUTSTRIP_POLARITY, [](StripMessages& s, intptr_t w, intptr_t l) { s.OnOutStripPolarity(Int(w), Int(l)); }},
    {WM_OUTSTRIP_DELAY, [](StripMessages& s, intptr_t w, intptr_t l) { s.OnOutStripDelay(Int(w), Int(l)); }},
    {WM_OUTSTRIP_POSITION, [](StripMessages& s, intptr_t w, intptr_t l) { s.OnOutStripPosition(Int(w), Int(l)); }},
    {WM_OUTPUT_DEFAULTMIX, [](StripMessages& s, intptr_t w, intptr_t l) { s.OnOutputDefaultMix(Int(w), Int(l)); }},
    {WM_DROPLIST_SELECT, [](StripMessages& s, intptr_t w, intptr_t l) { s.OnInputSourceSelect(Int(w), Int(l)); }},
    {WM_MASTER_LEVEL, [](StripMessages& s, intptr_t w, intptr_t l) { s.OnMasterLevel(Int(w), Int(l)); }},
    {WM_MIXPAGE_TOGGLE, [](StripMessages& s, intptr_t w, intptr_t l) { s.OnMixPageToggle(Int(w), l != 0); }},
    {WM_MIX_LEVEL_RELAY,
     [](StripMessages& s, intptr_t w, intptr_t l) { s.OnMixLevelRelay(Int(LowWord(w)), Int(HighWord(w)), Int(l)); }},
    {WM_MIX_COLUMN_RELAY, [](StripMessages& s, intptr_t w, intptr_t) { s.SelectOutput(Int(w)); }},
    {WM_APPLY_LOCKSTATE, [](StripMessages& s, intptr_t, intptr_t) { s.OnApplyLockState(); }},
    {WM_EFFECT_RECEIVED, [](StripMessages& s, intptr_t, intptr_t) { s.OnEffectReceived(); }},
};

} // namespace

StripMessages::StripMessages(ViewSurface& surface, CKTV_Data& data, SendSequences& sends)
    : m_surface(surface), m_data(data), m_sends(sends), m_edits(data)
{
}

// True when the message was handled, false when it is none of this class's.
bool StripMessages::Dispatch(unsigned msg, intptr_t wParam, intptr_t lParam)
{
    // The sixteen input toggles are one handler over the input number.
    if (msg >= WM_OUTSTRIP_INPUT1 && msg <= WM_OUTSTRIP_INPUT16) {
        // WM_OUTSTRIP_INPUT1 + 3, for example, is input 4, with the output in wParam and the on
        // flag in lParam.
        OnOutStripInput(Int(msg - WM_OUTSTRIP_INPUT1 + 1), Int(wParam), Int(lParam));
        return true;
    }
    const auto* entry = std::find_if(std::begin(kMessageMap), std::end(kMessageMap),
                                     [msg](const Entry& e) { return e.message == msg; });
    if (entry == std::end(kMessageMap))
        return false;
    entry->handler(*this, wParam, lParam);
    return true;
}

// --- Output strips ----------------------------------------------------------------------

void StripMessages::OnOutStripOnOff(int output, int on)
{
    // While EditsRefused holds, the message is dropped.
    if (!EditsRefused())
        m_edits.SetOn(output, on);
}

void StripMessages::OnOutStripPolarity(int output, int polarity)
{
    if (!EditsRefused())
        m_edits.SetPolarity(output, polarity);
}

void StripMessages::OnOutStripDelay(int output, int stripDelay)
{
    if (!EditsRefused())
        m_edits.SetDelay(output, stripDelay);
}

void StripMessages::OnOutStripGain(int output, int gain)
{
    // A gain outside 0..STRIP_GAIN_MAX is dropped, not clamped.
    if (EditsRefused() || !IsOutputIndex(output) || gain < 0 || gain > STRIP_GAIN_MAX)
        return;
    const GainEdit edit = m_edits.SetGain(output, gain);
    // When the setter switched the output on, its strip shows it on.
    if (edit.switchedOn)
        m_surface.SetStripOn(output, true);
    // The setter already gave the gain to the linked outputs; their strips follow.
    for (int i : StripEdits::LinkGroupMembers(StripEdits::LinkGroupOf(output)))
        if (i != output)
            m_surface.SetStripGain(i, m_data.GetOut(i).GetGain());
}

void StripMessages::OnOutStripInput(int input, int output, int on)
{
    // The output, the input and the on flag are all checked before anything is remembered or
    // shown.
    if (EditsRefused() || !IsOutputIndex(output) || !IsMixInput(input) || !IsSwitchValue(on))
        return;
    // ToggledMixLevel derives the level from the flag and the remembered level; a changed result
    // is remembered.
    const int remembered = m_surface.RememberedMixLevel(output, input);
    const int level = StripEdits::ToggledMixLevel(on != 0, remembered);
    if (level != remembered)
        m_surface.SetRememberedMixLevel(output, input, level);
    // An input that is off shows 0 in its row, whatever level was worked out.
    m_surface.ShowMixRow(output, input, on ? level : 0);
    // Inputs 1 to 6 reach the model through the output page's pending level.
    if (input <= MIX_PAGE_INPUT_COUNT)
        m_surface.SetPageMixLevel(output, input, level, on != 0);
    else
        m_edits.ToggleMixInput(output, input, on != 0, remembered);
}

void StripMessages::OnOutStripPosition(int output, int position)
{
    // When SetPosition returns false, nothing is sent or redrawn.
    if (EditsRefused() || !m_edits.SetPosition(output, position))
        return;
    m_surface.UpdateStripCaption(output);
    m_sends.SendChannelData(output, 0);
    // The crossover controls refresh only when the moved output is the selected one.
    if (output == g_curOutput)
        m_surface.RefreshCrossover();
    m_surface.RedrawGraph();
    // A new position also sets the default mix, by the same path as WM_OUTPUT_DEFAULTMIX.
    SetDefaultMix(output, position);
}

void StripMessages::OnOutputDefaultMix(int output, int position)
{
    SetDefaultMix(output, position);
}

void StripMessages::SetDefaultMix(int output, int position)
{
    // The lock is checked again here because WM_OUTPUT_DEFAULTMIX reaches this method directly.
    if (EditsRefused() || !m_edits.ApplyDefaultMix(output, position))
        return;
    m_surface.SetColumnDefaultMix(output, position);
    // The strip's toggles show the new mix too.
    ShowMixStripButtons(output);
}

void StripMessages::ShowMixStripButtons(int output)
{
    // Inputs count from 1, as in the toggle messages.
    for (int input = 1; input <= MIX_INPUT_COUNT; ++input)
        m_surface.SetStripMixButton(output, input, m_edits.IsMixInputOn(output, input));
}

void StripMessages::SelectOutput(int output)
{
    // An invalid output, or the one already current, is ignored.
    if (!IsOutputIndex(output) || output == g_curOutput)
        return;
    const int old = g_curOutput;
    // All strips are cleared first, and then the new output's whole link group is selected. With
    // outputs 2 and 3 in one group, choosing 3 selects both strips.
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        m_surface.SetStripSelected(i, false);
        m_surface.ClearSliderSkins(i);
    }
    // The old column is repainted before g_curOutput changes, and the new column after.
    m_surface.RepaintMixColumn(old);
    m_surface.RedrawLinkedCurves(old);
    g_curOutput = output;
    const int group = StripEdits::LinkGroupOf(output);
    for (int i = 0; i < OUTPUT_COUNT; ++i) {
        m_surface.SetStripSelected(i, StripEdits::LinkGroupOf(i) == group);
        m_surface.ApplySliderSkins(i);
    }
    m_surface.RefreshChannel();
    m_surface.RepaintMixColumn(output);
}

// --- Input source, master strip, mixer page ----------------------------------------------

void StripMessages::OnInputSourceSelect(int controlId, int /*item*/)
{
    // Only the source list is handled, and the item carried in the message is ignored.
    if (controlId != IDC_SOURCE_LIST)
        return;
    int stored = 0;
    {
        // g_sysInput is read under g_csCommand, the lock the received-data handlers also take.
        CommandLock lock(g_csCommand);
        stored = g_sysInput[SYS_INPUT_SOURCE];
    }
    // The list shows the chosen item already; locked data keep their source.
    if (EditsRefused()) {
        // Selecting the stored source again puts the list back, with nothing sent.
        SetInputSource(stored, false);
        return;
    }
    // The list's own selection is the choice, whatever the message carries.
    const std::optional<int> type = SourceTypeOfItem(m_surface.SourceSelection());
    // An unknown item, or the source already stored, sends nothing.
    if (!type || *type == stored)
        return;
    // Started before the send. OnInputStatusReceived skips reports while the surface says an input
    // change is busy.
    m_surface.StartInputChangeGuard();
    SetInputSource(*type, true);
}

void StripMessages::SetInputSource(int type, bool send)
{
    // An unknown type changes neither the list nor the device.
    if (!IsSourceType(type))
        return;
    // A type with no list item still goes on to the sends and the master display.
    if (const std::optional<int> item = SourceItemOfType(type))
        m_surface.SelectSourceItem(*item);
    if (send) {
        // The system block goes only when StoreInputSource returns true; the source-set block
        // always goes.
        if (m_data.StoreInputSource(type))
            m_sends.SendSystemCommand(SYS_SYSTEM_DATA, 0);
        m_sends.SendSystemCommand(SYS_SOURCE_SET, 0);
    }
    // The master strip is redrawn whether or not anything was sent.
    m_surface.ShowMasterLevel();
}

void StripMessages::OnMasterLevel(int /*controlId*/, int /*level*/)
{
    // The strip shows the moved level already; locked data keep theirs.
    if (EditsRefused()) {
        m_surface.ShowMasterLevel();
        return;
    }
    m_surface.StartInputChangeGuard();
    // The strip's level now, which may be newer than the message's.
    const int level = m_surface.MasterLevel();
    // A level outside 0..MASTER_LEVEL_MAX, or one StoreMasterLevel refuses, sends nothing and
    // leaves the button as it is.
    if (level < 0 || level > MASTER_LEVEL_MAX || !StoreMasterLevel(level))
        return;
    // The master is on now: its enable button shows it.
    m_surface.SetMasterEnableButton(false);
    // The system block is requested, while the source-set block is sent directly.
    m_sends.RequestSystemDataSend(true);
    m_sends.SendSystemCommand(SYS_SOURCE_SET, 0);
}

void StripMessages::OnMixPageToggle(int /*controlId*/, bool showMixer)
{
    // Locked data keep both pages hidden.
    if (EditsRefused())
        return;
    // Exactly one of the two pages is shown.
    m_surface.ShowOutputPage(!showMixer);
    m_surface.ShowMixerPage(showMixer);
    // Only the toggle brings the page back with no input marked; a received
    // preset or a loaded file shows it as it was.
    if (showMixer)
        m_surface.ClearMixHighlight();
    m_surface.RepaintView();
}

void StripMessages::OnMixLevelRelay(int output, int input, int level)
{
    // The relay changes only the strip's button, which shows on for any non-zero level; the model
    // is not touched.
    if (!IsOutputIndex(output) || !IsMixInput(input) || level < 0 || level > MIX_LEVEL_MAX)
        return;
    m_surface.SetStripMixButton(output, input, level != 0);
}

// --- Received and loaded data -------------------------------------------------------------

void StripMessages::ShowEditingSurfaces(bool locked)
{
    // The picture page is hidden either way. A locked view also hides every page and strip.
    m_surface.ShowPicturePage(false);
    if (locked) {
        m_surface.ShowOutputPage(false);
        m_surface.ShowMixerPage(false);
        m_surface.ShowPageContainer(false);
        m_surface.ShowStrips(false);
        return;
    }
    m_surface.ShowPageContainer(true);
    // When unlocked, the page follows the mixer button, so received data keep the page last
    // chosen.
    const bool mixer = m_surface.IsMixerButtonChecked();
    m_surface.ShowOutputPage(!mixer);
    m_surface.ShowMixerPage(mixer);
    m_surface.ShowStrips(true);
}

void StripMessages::OnPresetReceived(int preset)
{
    // The lock is held to the end of the method, through every refresh.
    CommandLock lock(g_csCommand);
    // The lock state comes first, so the surfaces are shown or hidden before they refresh.
    ApplyReceivedLockState();
    // The clamp runs before the model loads the image, and its result tells SendOutputCrossovers
    // what to send.
    const int fixedCrossovers = FixTweeterCrossover();
    m_data.LoadFromImage(g_curPresetImage, preset);
    // The device still runs the crossovers the clamp changed: it gets what the view shows.
    m_sends.SendOutputCrossovers(fixedCrossovers);
    g_bChangeSent = 0;
    m_surface.RefreshChannelViews();
    m_surface.RefreshStrips();
    m_surface.ShowReceivedPresetName();
    // From now on every edit is marked pending for the device.
    g_editFlag = 1;
    // The transfer counts as over once the preset is shown.
    g_bTransferActive = 0;
    m_surface.RefreshAdvancedSettings();
    ResetChannelSelection();
    m_surface.RepaintView();
}

void StripMessages::OnInputStatusReceived(int byteCount)
{
    // A report from a link that is down, or one that would undo the user's
    // change of a moment ago, is not applied.
    if (!m_sends.IsConnected() || m_surface.IsInputChangeBusy())
        return;
    // A change of source takes the full SetInputSource path without a send, which also redraws the
    // master; otherwise only changed levels redraw it.
    const InputStatusReceipt receipt = m_data.ApplyInputStatus(byteCount);
    if (receipt.sourceChanged)
        SetInputSource(receipt.sourceType, false);
    else if (receipt.levelsChanged)
        m_surface.ShowMasterLevel();
}

void StripMessages::OnOutputMapReceived(int half)
{
    // Filled under the lock and read after it is released, so the updates and sends below run
    // unlocked.
    OutputMapReceipt receipt;
    // The flag is read before the map is applied, because applying the map can clear it.
    const bool wasLocked = g_outputMapLocked != 0;
    {
        CommandLock lock(g_csCommand);
        receipt = m_data.ApplyReceivedOutputMap(half);
        m_surface.RefreshStrips();
    }
    // The received map ends the lock: the strips' position buttons follow.
    if (wasLocked)
        m_surface.ApplyMapLock();
    m_surface.ShowProcessorAmp();
    // receipt.corrected says which position frames go to the device; RecheckOutputMap sends both.
    m_sends.SendPositionFrames(receipt.corrected);
    // A source found in the map is shown without being sent back.
    if (receipt.sourceType)
        SetInputSource(*receipt.sourceType, false);
    m_sends.AddSystemFrame(SYS_PRESET_NAME, 0);
}

void StripMessages::RecheckOutputMap(bool keepLock)
{
    // The strips' mapping lock is reapplied only when RecheckDevicePositions cleared it.
    bool corrected = false;
    const bool wasLocked = g_outputMapLocked != 0;
    {
        CommandLock lock(g_csCommand);
        corrected = RecheckDevicePositions(keepLock);
    }
    if (wasLocked && !g_outputMapLocked)
        m_surface.ApplyMapLock();
    if (corrected)
        m_sends.SendPositionFrames({true, true});
}

void StripMessages::ApplyReceivedLockState()
{
    // The global function of the same name decides the lock; this method shows the result.
    const bool locked = ::ApplyReceivedLockState();
    m_surface.SetLockButton(locked);
    ShowEditingSurfaces(locked);
}

void StripMessages::OnApplyLockState()
{
    // When the data are locked, the password is taken from the image under the command lock.
    const bool locked = EditsRefused();
    if (locked) {
        CommandLock lock(g_csCommand);
        g_strLockPassword = LockPasswordFromImage();
    }
    ShowEditingSurfaces(locked);
    m_surface.RefreshStrips();
    m_surface.RepaintView();
    m_surface.SetLockButton(locked);
}

void StripMessages::OnEffectReceived()
{
    CommandLock lock(g_csCommand);
    // The effect block sits at EFFECT_OFFSET in the preset image.
    m_data.GetEffect().LoadFromImage(g_curPresetImage + EFFECT_OFFSET);
}

// --- Operations other windows call ---------------------------------------------------------

void StripMessages::SetStripsDelayUnit(int /*controlId*/, int unit)
{
    // A unit outside 1..3 leaves every strip's unit unchanged.
    if (unit < DELAY_UNIT_FIRST || unit > DELAY_UNIT_LAST)
        return;
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        m_surface.SetStripDelayUnit(i, unit);
}

void StripMessages::RefreshGroupStrips(int source, int group)
{
    if (!IsOutputIndex(source))
        return;
    const std::vector<int> members = StripEdits::LinkGroupMembers(group);
    // The group counts as selected if any member is. With members 4 and 5 and only 5 selected,
    // both end up selected.
    const bool selected = std::any_of(members.begin(), members.end(),
                                      [this](int j) { return m_surface.IsStripSelected(j); });
    // Every other member shows the source's gain; the source's own strip is left as it is.
    const int gain = m_data.GetOut(source).GetGain();
    for (int j : members) {
        m_surface.SetStripSelected(j, selected);
        if (j != source)
            m_surface.SetStripGain(j, gain);
    }
}

bool StripMessages::ApplyLinkPairs(int direction)
{
    // The direction must be 0 or 1; when the data are locked, nothing is copied and the result is
    // false.
    if (EditsRefused() || (direction != 0 && direction != 1))
        return false;
    CommandLock lock(g_csCommand);
    // MuteMaster gets false before the copies and true after them, all under the command lock.
    m_sends.MuteMaster(false);
    const std::vector<LinkCopy> copies = StripEdits::TakeLinkPairs(direction);
    for (const LinkCopy& copy : copies)
        m_sends.CopyOutputAndSend(copy.from, copy.to);
    m_sends.MuteMaster(true);
    // True when at least one pair was copied.
    return !copies.empty();
}
