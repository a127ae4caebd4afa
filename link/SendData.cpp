#include "SendData.h"

#include "FrameBuilder.h"
#include "LinkFlags.h"

#include <algorithm>
#include <cstring>

uint8_t g_hidOutReport[HID_REPORT_SIZE];

void ResetSendDataGlobals()
{
    std::memset(g_hidOutReport, 0, sizeof g_hidOutReport);
}

// The last-built pointer never outlives its frame.
CSendData::~CSendData()
{
    if (g_pLastBuiltFrame == this)
        g_pLastBuiltFrame = nullptr;
}

void CSendData::SetBuffer(std::vector<uint8_t> bytes)
{
    m_pBuffer = std::move(bytes);
}

int CSendData::CopyNextChunk()
{
    // Never read past the bytes actually held, whatever length was set.
    const int end = std::min(m_nLength, static_cast<int>(m_pBuffer.size()));
    if (m_nCursor >= end)
        return 0;
    const int count = std::min(HID_CHUNK_SIZE, end - m_nCursor);
    std::memset(g_hidOutReport, 0, sizeof g_hidOutReport);
    std::memcpy(g_hidOutReport + 1, m_pBuffer.data() + m_nCursor, count);   // byte 0: report id 0
    m_nCursor += count;
    return 1;
}

// Without a link type a frame counts as finished only once its last chunk has
// gone out; the other transports hand a frame over whole.
bool CSendData::IsEndOfRead() const
{
    if (g_linkType == LinkType::None)
        return m_nCursor == m_nLength && m_bEndOfRead;
    return m_bEndOfRead;
}

bool CSendData::IsEndOfWrite() const
{
    if (g_linkType == LinkType::None)
        return m_nCursor >= m_nLength && m_bEndOfWrite;
    return m_bEndOfWrite;
}

bool CSendData::HasMore() const
{
    if (g_linkType == LinkType::None)
        return m_nCursor < m_nLength;
    return m_bMore;
}
