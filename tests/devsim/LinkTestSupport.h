// What the tests and benchmarks that drive the device link share: a bounded
// wait, a view that records what the link tells it, frames written out by
// hand, and the start-up state the link works on. Header-only and free of
// the emulator and of GoogleTest, so a benchmark can include it alone.
#pragma once

#include "../TestReset.h"
#include "DataDefine.h"
#include "DeviceLink.h"
#include "KTV_Data.h"
#include "LinkFlags.h"
#include "TextFields.h"
#include "WindowMessage.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace linktest {

// Waits for something the link's threads bring about. The bound only keeps a
// failing test from hanging; no test depends on how long it takes.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Message {
    unsigned msg;
    intptr_t wParam;
    intptr_t lParam;
};

// The view as the link sees it: keeps every message, posted or sent, for the
// test to look at from its own thread.
class RecordingView : public MessageTarget {
public:
    void Post(unsigned msg, intptr_t wParam, intptr_t lParam) override { Record(msg, wParam, lParam); }
    intptr_t Send(unsigned msg, intptr_t wParam, intptr_t lParam) override
    {
        Record(msg, wParam, lParam);
        return 0;
    }
    std::vector<Message> Of(unsigned msg) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<Message> found;
        std::copy_if(m_messages.begin(), m_messages.end(), std::back_inserter(found),
                     [&](const Message& m) { return m.msg == msg; });
        return found;
    }
    bool WaitFor(unsigned msg, std::chrono::steady_clock::duration patience)
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, patience, [&] {
            return std::any_of(m_messages.begin(), m_messages.end(), [&](const Message& m) { return m.msg == msg; });
        });
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_messages.clear();
    }

private:
    void Record(unsigned msg, intptr_t wParam, intptr_t lParam)
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({msg, wParam, lParam});
        m_arrived.notify_all();
    }
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Message> m_messages;
};

// A frame as the tests expect it on the wire, written out from the frame
// table rather than by the program's or the emulator's frame code:
// 82 82 82 EE, command, address 1, preset, block, channel, item, link 0, 0,
// length (low byte first), payload, XOR of command .. last payload byte, AA.
inline std::vector<uint8_t> WireFrame(uint8_t command, int preset, int block, int channel, int item,
                                      const std::vector<uint8_t>& payload = {})
{
    std::vector<uint8_t> f = {0x82, 0x82, 0x82, 0xEE, command, 0x01, static_cast<uint8_t>(preset),
                              static_cast<uint8_t>(block), static_cast<uint8_t>(channel), static_cast<uint8_t>(item),
                              0x00, 0x00, static_cast<uint8_t>(payload.size() & 0xFF),
                              static_cast<uint8_t>(payload.size() >> 8)};
    f.insert(f.end(), payload.begin(), payload.end());
    uint8_t sum = 0;
    for (size_t i = 4; i < f.size(); ++i)
        sum ^= f[i];
    f.push_back(sum);
    f.push_back(0xAA);
    return f;
}

// The start-up state with a data set whose current preset is already
// "Custom", so an edit brings no rename frames along.
inline std::unique_ptr<CKTV_Data> StartUpDataSetInCustomPreset()
{
    ResetToStartUp();
    auto data = std::make_unique<CKTV_Data>();
    CStringToFixed(g_curPresetImage + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, g_strCustom);
    g_strLastPresetName = g_strCustom;
    g_editFlag = 1;
    return data;
}

// Opens the link's network side to the emulator on 127.0.0.1, as the program
// does once the module is reachable. False when no connection opens.
inline bool ConnectToEmulator(CDeviceLink& link, uint16_t port)
{
    SetDeviceAddress("127.0.0.1", port);
    link.m_netSocket.SetReachable(true);
    if (link.m_netSocket.Connect() != 1)
        return false;
    g_linkType = LinkType::Network;
    g_netLinkOpen = 1;
    return true;
}

// Whether the frame's next report starts at its first byte, that is whether
// its send cursor stands at the start. Copies that chunk into g_hidOutReport.
inline bool NextChunkStartsTheFrame(CSendData& frame)
{
    if (!frame.CopyNextChunk())
        return false;
    const int n = std::min(frame.GetLength(), HID_CHUNK_SIZE);
    return std::equal(frame.GetBuffer(), frame.GetBuffer() + n, g_hidOutReport + 1);
}

} // namespace linktest
