// What a file must hold before any of it is loaded: every field that later
// indexes a table or divides is inside its range. The model would hold the
// values within range anyway; a file that breaks them is damaged and is
// refused whole rather than loaded half-sane.
#pragma once

#include <cstdint>

// A band slot of an equaliser: frequency above 0, bandwidth index 0..295,
// slope 0..8, type 0..4.
bool IsBandSlotValid(const uint8_t* slot);
// A crossover item in the image's layout (frequency, family, slope twice):
// frequencies above 0, families 0..2, slopes 0..8.
bool IsCrossoverItemValid(const uint8_t* item);
// 0 none, 1..24.
bool IsSpeakerPositionValid(int position);
// One music input's or output's block: bands, crossover and, for an output,
// its speaker position.
bool IsMusicBlockValid(const uint8_t* block);
bool IsOutputBlockValid(const uint8_t* block);
// The current image as the data set loads it: the microphone's, the music
// inputs' and the outputs' bands and crossovers, and the outputs' speaker
// positions. The effect region is not loaded from files and not checked.
bool IsLoadableImage(const uint8_t* image);
// The music and output blocks of an image (what a share file carries).
bool AreMusicAndOutputBlocksValid(const uint8_t* image);
// The input settings of the all-presets file: source type 0..5, input
// mode 0..2, routing variant 0..6 or 255 (none).
bool IsInputSettingValid(int sourceType, int inputMode, int routeVariant);
