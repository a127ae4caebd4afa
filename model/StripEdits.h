// What the output strips and the mixer change in the data set: on switch,
// gain, polarity, delay, the input mix toggles, the speaker position and its
// default mix, and the left/right pair copies. Values outside their ranges
// (outputs 0..11, inputs 1..16, positions 0..24, delay 0..960, on switches 0
// or 1) change nothing; a polarity or gain is stored as given.
//
// Window thread; every write takes g_csCommand (the setters do), so the
// worker's scan never packs a half-written group.
#pragma once

#include "DataDefine.h"

#include <vector>

class CKTV_Data;

constexpr int STRIP_GAIN_MAX = 600;
// A strip's delay counts twice the model's steps less: the model keeps 2 x value.
constexpr int STRIP_DELAY_MAX = 960;
constexpr int MIX_LEVEL_MAX = 100;

constexpr bool IsOutputIndex(int output) { return output >= 0 && output < OUTPUT_COUNT; }
constexpr bool IsMixInput(int input) { return input >= 1 && input <= MIX_INPUT_COUNT; }
constexpr bool IsSwitchValue(int value) { return value == 0 || value == 1; }

// What a strip's gain edit did.
struct GainEdit {
    bool changed = false;      // the gain was new: stored, and the output on
    bool switchedOn = false;   // the output had been off
};

// One left/right copy: the source output's settings go to the destination.
struct LinkCopy {
    int from;
    int to;
    bool operator==(const LinkCopy&) const = default;
};

class StripEdits {
public:
    explicit StripEdits(CKTV_Data& data) : m_data(data) {}

    // Each writes only a value that differs (the setter raises the pending flag).
    bool SetOn(int output, int on);
    bool SetPolarity(int output, int polarity);
    // stripDelay 0..960; the model stores twice it.
    bool SetDelay(int output, int stripDelay);
    // A new gain is stored (the setter repeats it on the link group) and the
    // output switched on.
    GainEdit SetGain(int output, int gain);

    // A strip's toggle of input k: on brings back the remembered level (100
    // when it was 0), off mixes 0 and keeps it. Returns the level to remember;
    // -1 when refused.
    int ToggleMixInput(int output, int input, bool on, int remembered);
    // The level to remember after such a toggle, the model untouched.
    static int ToggledMixLevel(bool on, int remembered);
    // The mix level of input k as a strip's toggle shows it.
    bool IsMixInputOn(int output, int input) const;

    // The output's speaker position in the map and the device's system bytes;
    // the position states follow.
    bool SetPosition(int output, int position);
    // The default mix of a speaker position into the output's mix levels.
    bool ApplyDefaultMix(int output, int position);

    // The outputs of output's link group, output included, in order.
    static std::vector<int> LinkGroupMembers(int group);
    static int LinkGroupOf(int output);
    // The used left/right pairs as copies: direction 0 from the left output
    // to its partner, 1 back. Each destination joins its source's group.
    // Nothing for another direction.
    static std::vector<LinkCopy> TakeLinkPairs(int direction);

private:
    CKTV_Data& m_data;
};
