// The input choices of the input page as the system bytes hold them: input
// kind and mode (g_sysInput), route variant and one- or two-way (g_sysMisc),
// the input flag (g_sysMaster). Each step writes under g_csCommand and says
// whether anything changed; the page queues the system frames.
#pragma once

#include <cstdint>

constexpr int INPUT_KIND_COUNT = 6;      // S/PDIF, Hi.Level, Bluetooth, AUX1..AUX3
constexpr int INPUT_MODE_COUNT = 3;
constexpr int MUSIC_INPUT_COUNT = 4;     // the data set's music inputs: kinds 0..3
constexpr int ROUTE_VARIANT_OFF = 6;
constexpr uint8_t ROUTE_BYTE_NONE = 255;
constexpr int SYS_MISC_WAY = 0;          // 0 one-way, 1 two-way
constexpr int SYS_MISC_OPTIONS = 1;      // bit 0 Bluetooth present, bit 1 S/PDIF present

// Kinds 4 and 5 (AUX2, AUX3) have no music input of their own.
constexpr bool HasMusicInput(int kind) { return kind >= 0 && kind < MUSIC_INPUT_COUNT; }

// g_curInput and byte 0 of g_sysInput.
void StoreInputKind(int kind);
// g_inputMode and byte 1 of g_sysInput.
void StoreInputMode(int mode);
// The kind that stays current after a switch to mode: AUX kinds the mode
// lacks (and kind 6) become AUX1; every other kind stays.
int KindForMode(int kind, int mode);
// The route row of the current kind and mode; a stored variant the row does
// not allow becomes off (and the system byte none). True when it was allowed.
bool CheckRouteVariant();
int RouteVariant();
// Whether the current row offers variant v.
bool IsRouteChoosable(int v);
// False when v is the variant already.
bool StoreRouteVariant(int v);
int Way();
// False when way is in force already.
bool StoreWay(int way);
bool IsInputFlagSet();
// Clears the input flag byte; true when it was set.
bool ClearInputFlag();
int InputOptions();
