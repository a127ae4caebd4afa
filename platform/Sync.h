// The one program-wide lock around the command queue, the device image, the
// preset store and the system bytes. Recursive: a holder may call code that
// takes it again (a send entry point that packs, builds and queues).
#pragma once

#include <mutex>

extern std::recursive_mutex g_csCommand;

using CommandLock = std::lock_guard<std::recursive_mutex>;
