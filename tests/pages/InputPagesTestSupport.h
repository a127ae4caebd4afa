// What the tests of the input and mixer pages share: a view stand-in that
// sends through the real send sequences into a real command queue (and
// records what the pages post to it), a window that records the messages
// posted to it, and the queued frames read back.
#pragma once

#include "FrameBuilder.h"
#include "FrameRequest.h"
#include "InputPagesHost.h"
#include "KTV_Data.h"
#include "KTVCommand.h"
#include "NoSequenceWindow.h"
#include "Prompt.h"
#include "PromptRecorder.h"
#include "SendSequences.h"
#include "Sync.h"
#include "TestReset.h"
#include "WindowEvent.h"

#include <QCoreApplication>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <ostream>
#include <map>
#include <string>
#include <vector>

namespace inputpages {

// One queued frame: command, block type, channel or system sub-type, item.
struct Sent {
    int command;
    int block;
    int channel;
    int item;
    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << "{" << std::hex << s.command << std::dec << " " << s.block << " " << s.channel << " " << s.item << "}";
}

inline Sent System(int subType) { return {CMD_WRITE, BLOCK_SYSTEM, subType, 0}; }

struct Message {
    unsigned msg;
    intptr_t wParam;
    intptr_t lParam;
    bool operator==(const Message&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Message& m)
{
    return os << "{WM_USER+" << (m.msg - WM_USER) << " " << m.wParam << " " << m.lParam << "}";
}


// The view as the pages see it: its sends reach a real queue; its posts are kept.
class SendingHost : public InputPagesHost {
public:
    explicit SendingHost(CKTV_Data& data) : sends(command, data, connected, window) {}
    ~SendingHost()
    {
        CommandLock lock(g_csCommand);
        command.ClearQueue();
    }

    void SendSystemCommand(int subType, int preset) override { sends.SendSystemCommand(subType, preset); }
    void RequestSystemDataSend(bool on) override { sends.RequestSystemDataSend(on); }
    void SendMusicInputBlock(int input, int) override { sends.SendMusicInputBlock(input); }
    void ResetMusicInputEq(int input) override { sends.ResetMusicInputEq(input); }
    void Post(unsigned msg, intptr_t wParam, intptr_t lParam) override { posted.push_back({msg, wParam, lParam}); }
    void StartInputChangeGuard() override { ++guards; }
    void DeliverQueuedMessages() override { ++deliveries; }
    bool OutputPageInSight() const override { return true; }
    void SetMixColumnRect(int column, const QRect& rect) override { columnRects[column] = rect; }

    // The frames queued since the last call, in order.
    std::vector<Sent> Queued()
    {
        CommandLock lock(g_csCommand);
        std::vector<Sent> frames;
        while (const CSendData* f = command.GetHead()) {
            const uint8_t* b = f->GetBuffer();
            frames.push_back({b[4], b[7], b[8], b[9]});
            command.SendNext();
        }
        return frames;
    }
    std::vector<Message> TakePosted() { return std::exchange(posted, {}); }

    CKTVCommand command{nullptr};
    std::atomic<int> connected{1};
    NoSequenceWindow window;
    SendSequences sends;
    std::vector<Message> posted;
    int guards = 0;
    int deliveries = 0;
    std::map<int, QRect> columnRects;   // what the mixer page told of its columns
};

// A window that keeps every private message posted or sent to it.
class MessageRecorder : public QWidget {
public:
    std::vector<Message> Take()
    {
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(m_messages, {});
    }

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == WindowEvent::EventType()) {
            const auto* m = static_cast<WindowEvent*>(event);
            m_messages.push_back({m->Message(), m->WParam(), m->LParam()});
        }
    }

private:
    std::vector<Message> m_messages;
};

using ::PromptRecorder;

// The posted messages of every window delivered.
inline void Deliver()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace inputpages
