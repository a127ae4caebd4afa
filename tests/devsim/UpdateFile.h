// A whole update file of random bytes, as the program's loader takes it:
// "WDSP", a DSP image, the byte the loader skips, "WMCU" and an MCU image.
// Header-only, so a program that does not link the emulator can write one.
#pragma once

#include "DevsimFrame.h"

#include <cstddef>
#include <random>

namespace devsim {

constexpr size_t kUpdateDspImage = 0x3FFFF;
constexpr size_t kUpdateMcuImage = 5001;   // its header's 4 bytes and 4997 of data

// The frames the device takes for it: the start, the erase, the DSP data
// (44 bytes each), the MCU header, the MCU data (48 bytes each) and the end.
constexpr size_t kUpdateFileFrames = 1 + 1 + (kUpdateDspImage + 43) / 44 + 1 + (kUpdateMcuImage - 4 + 47) / 48 + 1;

inline Bytes RandomUpdateFile(unsigned seed)
{
    std::mt19937 random(seed);
    const auto append = [&](Bytes& to, size_t count) {
        for (size_t i = 0; i < count; ++i)
            to.push_back(static_cast<uint8_t>(random()));
    };
    Bytes file = {'W', 'D', 'S', 'P'};
    append(file, kUpdateDspImage);
    file.push_back(0);
    file.insert(file.end(), {'W', 'M', 'C', 'U'});
    append(file, kUpdateMcuImage);
    return file;
}

} // namespace devsim
