// What the tests of the document, the lock and the share file share: a
// program state with every kind of value away from its default, a snapshot
// of everything a load may change (the model, the globals, the flags), and a
// recorder of the prompts shown.
#pragma once

#include "Archive.h"
#include "DataDefine.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LinkFlags.h"
#include "OutputMap.h"
#include "Prompt.h"
#include "PromptRecorder.h"
#include "Sync.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace filestest {

// Every value of the data set, the image, the store and the system bytes
// moved off its default, each output and input differently. Valid values only,
// none the tweeter clamp would touch.
inline void VaryState(CKTV_Data& data, int seed)
{
    for (int k = 0; k < OUTPUT_COUNT; ++k) {
        CKTV_OutData& out = data.GetOut(k);
        out.SetGain(static_cast<int16_t>(100 + 10 * k + seed));
        for (int j = 0; j < OUTPUT_BAND_COUNT; ++j) {
            out.GetBand(j)->SetFreq(100 + 50 * j + k + seed, 1);
            out.GetBand(j)->SetGainIndex((7 * j + k + seed) % 401);
        }
        out.GetHpf()->SetFreq(40 + k + seed, 1);
        out.GetHpf()->SetSlope((k + seed) % 8, 1);
        out.GetHpf()->SetFamily((k + seed) % 3, 1);
        out.GetLpf()->SetFreq(15000 - 100 * k - seed, 1);
        out.GetLpf()->SetSlope((k + seed + 3) % 9, 1);
        out.GetLpf()->SetFamily((k + seed + 1) % 3, 1);
    }
    for (int k = 0; k < MUSIC_COUNT; ++k)
        for (int j = 0; j < MUSIC_BAND_COUNT; ++j)
            data.GetMusic(k).GetBand(j)->SetFreq(200 + 30 * j + k + seed, 1);
    for (int j = 0; j < MIC_BAND_COUNT; ++j)
        data.GetMic(0).GetBand(j)->SetFreq(300 + 40 * j + seed, 1);
    CommandLock lock(g_csCommand);
    for (size_t i = 0; i < sizeof g_presetStore; ++i)
        g_presetStore[i] = static_cast<uint8_t>(i * 31 + seed);
    const uint8_t input[8] = {static_cast<uint8_t>(1 + seed % 3), 2, 10, 20, 30, 40, 50, 60};
    const uint8_t master[8] = {0x34, static_cast<uint8_t>(0x12 + seed), 7, 8, 1, 9, 0, 77};
    const uint8_t misc[6] = {5, 66, 3, 11, 12, static_cast<uint8_t>(13 + seed)};
    std::memcpy(g_sysInput, input, sizeof input);
    std::memcpy(g_sysMaster, master, sizeof master);
    std::memcpy(g_sysMisc, misc, sizeof misc);
    for (int k = 0; k < OUTPUT_COUNT; ++k)
        g_sysOutputMap[k] = static_cast<uint8_t>((k * 5 + seed) % 25);
}

// Everything a file load may change.
struct Snapshot {
    std::vector<uint8_t> image{g_curPresetImage, g_curPresetImage + IMAGE_SIZE};
    std::vector<uint8_t> store{g_presetStore, g_presetStore + sizeof g_presetStore};
    std::vector<uint8_t> input{g_sysInput, g_sysInput + sizeof g_sysInput};
    std::vector<uint8_t> master{g_sysMaster, g_sysMaster + sizeof g_sysMaster};
    std::vector<uint8_t> misc{g_sysMisc, g_sysMisc + sizeof g_sysMisc};
    std::vector<uint8_t> outputMap{g_sysOutputMap, g_sysOutputMap + sizeof g_sysOutputMap};
    std::vector<uint8_t> block64{g_sysBlock64, g_sysBlock64 + sizeof g_sysBlock64};
    std::vector<uint8_t> xover{&g_xoverTable[0][0], &g_xoverTable[0][0] + sizeof g_xoverTable};
    int curPresetNo = g_curPresetNo;
    int locked = g_bDataLocked;
    int unlocked = g_bDataUnlocked;
    int changeSent = g_bChangeSent;
    PresetNameRequest namePending = g_bPresetNamePending;
    std::string password = g_strLockPassword;
    std::vector<uint8_t> dataSet;

    explicit Snapshot(CKTV_Data& data)
    {
        CArchive ar;
        data.Serialize(ar);
        dataSet = ar.Data();
    }
    bool operator==(const Snapshot&) const = default;
};

using ::PromptRecorder;

} // namespace filestest
