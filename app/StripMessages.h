// The main view's handlers of the strip, mixer and master-strip messages and
// of a received preset and output map, and the view operations other windows
// call for the same work: strip edits, output selection, input source and
// master level, page toggle, the lock state of received or loaded data, the
// output map's recheck, link groups, default mixes and the left/right pair
// copies. The view forwards its members of these names here.
//
// Values outside their ranges are ignored (outputs 0..11, inputs 1..16,
// positions 0..24, source types 0..5, levels 0..66 or 0..100). While the data
// are locked every handler that edits or sends does nothing; the source list
// and the master strip, which show a choice before they report it, go back
// to what the data hold.
//
// Window thread only. Model writes take g_csCommand through the model; sends
// go through SendSequences, which takes it itself.
#pragma once

#include "StripEdits.h"

#include <cstdint>

class CKTV_Data;
class SendSequences;
class ViewSurface;

class StripMessages {
public:
    // The input-source drop-down of the view.
    static constexpr int IDC_SOURCE_LIST = 2820;

    // None is owned; all outlive this object.
    StripMessages(ViewSurface& surface, CKTV_Data& data, SendSequences& sends);
    StripMessages(const StripMessages&) = delete;
    StripMessages& operator=(const StripMessages&) = delete;

    // Runs the handler of one of the strips', the mixer page's or the master
    // strip's messages, or of WM_APPLY_LOCKSTATE or WM_EFFECT_RECEIVED;
    // false for any other (the device's data come through the view's table).
    bool Dispatch(unsigned msg, intptr_t wParam, intptr_t lParam);

    // --- Output strips ---
    void OnOutStripOnOff(int output, int on);
    void OnOutStripGain(int output, int gain);
    void OnOutStripPolarity(int output, int polarity);
    void OnOutStripDelay(int output, int stripDelay);
    // WM_OUTSTRIP_INPUT1..16: input 1..16 of the output switched on or off.
    void OnOutStripInput(int input, int output, int on);
    void OnOutStripPosition(int output, int position);
    void OnOutputDefaultMix(int output, int position);
    // WM_OUTPUT_SELECT and WM_MIX_COLUMN_RELAY.
    void SelectOutput(int output);

    // --- Input source, master strip, mixer page ---
    void OnInputSourceSelect(int controlId, int item);
    // type 0..5; with send it is stored and queued for the device.
    void SetInputSource(int type, bool send);
    void OnMasterLevel(int controlId, int level);
    void OnMixPageToggle(int controlId, bool showMixer);
    void OnMixLevelRelay(int output, int input, int level);

    // --- Received and loaded data ---
    // WM_PRESET_RECEIVED: the model, the pages and strips from the image of
    // bank preset, all under g_csCommand; from now on edits go to the device.
    void OnPresetReceived(int preset);
    // WM_INPUTSTATUS_RECEIVED: the device's source, levels and master enable,
    // unless the link is down or the user's own change is guarded.
    void OnInputStatusReceived(int byteCount);
    // WM_OUTMAP_RECEIVED: the positions of outputs 1..8 (half 0) or 1..12
    // (half 1) from the device, repeats removed and the correction written
    // back. Sent by the worker (it waits): it only applies and queues.
    void OnOutputMapReceived(int half);
    // The output map from the device's positions with repeats removed; the
    // corrected positions go back to the device. keepLock keeps the map lock.
    void RecheckOutputMap(bool keepLock);
    // A preset arrived: the lock state of its image, and the editing pages
    // and strips hidden while locked. Caller holds g_csCommand (the view's
    // OnPresetReceived does, for its whole body).
    void ApplyReceivedLockState();
    // WM_APPLY_LOCKSTATE, after a file load.
    void OnApplyLockState();
    void OnEffectReceived();

    // --- Operations other windows call ---
    void SetStripsDelayUnit(int controlId, int unit);
    void RefreshGroupStrips(int source, int group);
    void SetDefaultMix(int output, int position);
    // direction 0 left output to partner, 1 back; true when a pair was used.
    bool ApplyLinkPairs(int direction);

private:
    // Locked data hide every editing surface; open data show the page the
    // mixer button chooses.
    void ShowEditingSurfaces(bool locked);
    void ShowMixStripButtons(int output);

    ViewSurface& m_surface;
    CKTV_Data& m_data;
    SendSequences& m_sends;
    StripEdits m_edits;
};
