// The ordered frames of the command object; the head is the frame in flight.
// The queue owns its frames. Touched only under g_csCommand.
#pragma once

#include "SendData.h"

#include <memory>
#include <vector>

class CSendDataQueue {
public:
    void Add(std::unique_ptr<CSendData> frame);
    int GetSize() const { return static_cast<int>(m_frames.size()); }
    bool IsEmpty() const { return m_frames.empty(); }
    CSendData* GetHead() const { return m_frames.empty() ? nullptr : m_frames.front().get(); }
    // Deletes the head frame; nothing when empty.
    void RemoveHead();
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CSendData>> m_frames;
};
