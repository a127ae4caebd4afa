// USB devices for the tests, where no real one can exist: HID ports that
// hand the program's reports to the device emulator, and the backends that
// list and open them in place of hidapi.
#pragma once

#include "DeviceSim.h"
#include "HidDevice.h"
#include "SendData.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace linktest {

// Carries reports to and from the emulator the way the device's USB side
// would: output reports lose their report id, replies come back cut into
// 64-byte input reports, the last one padded with zeros. A port that does not
// answer takes every report and never replies.
class EmulatedHidPort : public HidPort {
public:
    explicit EmulatedHidPort(devsim::DeviceSim& sim, bool answers = true) : m_sim(sim), m_answers(answers) {}
    int Write(const uint8_t* data, size_t length) override
    {
        if (length != HID_REPORT_SIZE || data[0] != 0)
            return -1;
        const devsim::Output out = m_sim.Receive(data + 1, length - 1);
        std::lock_guard lock(m_mutex);
        if (m_answers)
            for (const devsim::Write& w : out.writes)
                for (size_t at = 0; at < w.bytes.size(); at += HID_CHUNK_SIZE) {
                    devsim::Bytes report(HID_CHUNK_SIZE, 0);
                    std::copy_n(w.bytes.begin() + at, std::min<size_t>(HID_CHUNK_SIZE, w.bytes.size() - at),
                                report.begin());
                    m_reports.push_back(report);
                }
        m_ready.notify_all();
        return static_cast<int>(length);
    }
    int ReadTimeout(uint8_t* data, size_t length, int milliseconds) override
    {
        std::unique_lock lock(m_mutex);
        if (!m_ready.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return !m_reports.empty(); }))
            return 0;
        const devsim::Bytes report = m_reports.front();
        m_reports.pop_front();
        const size_t n = std::min(length, report.size());
        std::memcpy(data, report.data(), n);
        return static_cast<int>(n);
    }
    std::string Error() override { return "stand-in device error"; }

private:
    devsim::DeviceSim& m_sim;
    const bool m_answers;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<devsim::Bytes> m_reports;
};

// Present devices, one emulator behind all of them. Paths listed but not
// openable stand for a device another program holds. The backend refers to
// this object, so it must outlive the link that uses it.
struct StandInDevices {
    explicit StandInDevices(devsim::DeviceSim& emulator, std::vector<std::string> present = {})
        : sim(emulator), paths(std::move(present))
    {
    }

    HidBackend Backend()
    {
        HidBackend backend;
        backend.enumerate = [this] { return paths; };
        backend.open = [this](const std::string& path) -> std::unique_ptr<HidPort> {
            if (!opens || std::find(paths.begin(), paths.end(), path) == paths.end())
                return nullptr;
            ++opened;
            return std::make_unique<EmulatedHidPort>(sim, answers);
        };
        return backend;
    }

    devsim::DeviceSim& sim;
    std::vector<std::string> paths;
    bool opens = true;
    bool answers = true;        // false: the devices take reports and stay silent
    std::atomic<int> opened{0};   // ports handed out so far
};

// A computer with no device of ours plugged in.
inline HidBackend NoUsbDevices()
{
    HidBackend backend;
    backend.enumerate = [] { return std::vector<std::string>{}; };
    backend.open = [](const std::string&) { return std::unique_ptr<HidPort>(); };
    return backend;
}

} // namespace linktest
