#include "SendDataQueue.h"

void CSendDataQueue::Add(std::unique_ptr<CSendData> frame)
{
    // A builder that refused its arguments hands back null; the queue never
    // holds an empty head.
    if (frame)
        m_frames.push_back(std::move(frame));
}

void CSendDataQueue::RemoveHead()
{
    if (!m_frames.empty())
        m_frames.erase(m_frames.begin());
}

void CSendDataQueue::RemoveAll()
{
    m_frames.clear();
}
