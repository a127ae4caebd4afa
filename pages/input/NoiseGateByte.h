// The input noise gate as the master system block holds it: byte 3 is 0 for
// off, otherwise on (a threshold step v stands for v - 120 dBu, 20..80);
// byte 7 keeps the threshold step last chosen. The dialogs change the bytes
// through these steps, under g_csCommand, and the view sends the block.
#pragma once

constexpr int NOISE_GATE_BYTE = 3;
constexpr int NOISE_THRESHOLD_BYTE = 7;
constexpr int NOISE_THRESHOLD_OFF = 20;     // -100 dBu: the gate off
constexpr int NOISE_THRESHOLD_LAST = 80;    // -40 dBu
constexpr int NOISE_THRESHOLD_DEFAULT = 55; // -65 dBu

bool IsNoiseGateOn();
// On brings back the last threshold chosen (the default when none was);
// off stores 0.
void SetNoiseGateOn(bool on);
// The threshold step an editor starts at: the gate's own step while it holds
// one, OFF while the gate is off, else the last one chosen.
int StoredNoiseThreshold();
// A threshold step from an editor, 20..80 (20 switches the gate off); false,
// changing nothing, when the gate byte holds it already.
bool SetNoiseThreshold(int step);
