// What a link sends when its queue has run empty: the data set's next pending
// change, or, with nothing pending, the device's status poll, at most once per
// interval. The worker and the serial driver both feed their queue through
// one, so both links pace the poll alike.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>

class CKTVCommand;
class CKTV_Data;

// An idle link asks for the device's status at most this often; every turn
// still looks for edits, which go out at once. Polling at the full cycle
// rate cost more than 2% of a core for nothing new.
constexpr std::chrono::milliseconds STATUS_POLL_INTERVAL{50};

class ChangeFeed {
public:
    // The data set asked for the next change (not owned); null: nothing is
    // asked. Any thread.
    void SetDataSet(CKTV_Data* data) { m_pData = data; }
    // Before the link starts.
    void SetStatusPollInterval(std::chrono::milliseconds interval) { m_statusPollInterval = interval; }

    // Takes g_csCommand (recursive), asks the data set and queues the frame
    // on command. False when nothing was queued: no data set, or a status
    // poll inside the interval (asking again next turn costs nothing, so no
    // edit waits for the pace).
    bool QueueNext(CKTVCommand& command);

private:
    std::atomic<CKTV_Data*> m_pData{nullptr};
    std::chrono::milliseconds m_statusPollInterval{STATUS_POLL_INTERVAL};
    std::optional<std::chrono::steady_clock::time_point> m_lastStatusPoll;   // under g_csCommand
};
