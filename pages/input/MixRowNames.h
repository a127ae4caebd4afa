// The names of the sixteen mix inputs, as the mixer's rows and its name
// column show them.
#pragma once

#include "TwoLanguageText.h"

// Input k (1..16); an empty text outside the range.
TwoLanguageText MixRowName(int k);
