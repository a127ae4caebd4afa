/*
 * Under the command lock, adds the frame for the data's next change to the command, and returns
 * false when there is no data.
 */
#include "ChangeFeed.h"

#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "KTV_Data.h"
#include "Sync.h"

bool ChangeFeed::QueueNext(CKTVCommand& command)
{
    CommandLock lock(g_csCommand);
    CKTV_Data* data = m_pData.load();
    if (!data)
        return false;
    const FrameRequest next = data->SendNextChange();
    if (next.kind == FrameRequest::StatusPoll) {
        const auto now = std::chrono::steady_clock::now();
        // A poll within the interval of the last sent poll adds nothing and returns false.
        if (m_lastStatusPoll && now - *m_lastStatusPoll < m_statusPollInterval)
            return false;
        m_lastStatusPoll = now;
    }
    command.AddCommand(BuildRequestedFrame(next));
    return true;
}
