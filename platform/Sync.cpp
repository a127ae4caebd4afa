/*
 * Defines the program-wide recursive command lock declared in Sync.h.
 */
#include "Sync.h"

std::recursive_mutex g_csCommand;
