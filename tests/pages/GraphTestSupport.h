// Shared by the graph's tests: a window that keeps the private messages posted
// to it, and a stand-in output page that counts what the panels ask of it.
#pragma once

#include "OutputPageCommands.h"
#include "WindowEvent.h"

#include <QCoreApplication>
#include <QWidget>

#include <utility>
#include <vector>

namespace graphtest {

struct Posted {
    unsigned msg;
    intptr_t w;
    intptr_t l;
};

class MessageRecorder : public QWidget {
public:
    // The messages posted since the last call.
    std::vector<Posted> Take()
    {
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(m_posted, {});
    }

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == WindowEvent::EventType()) {
            const auto* e = static_cast<WindowEvent*>(event);
            m_posted.push_back({e->Message(), e->WParam(), e->LParam()});
        }
    }

private:
    std::vector<Posted> m_posted;
};

class PageRecorder : public OutputPageCommands {
public:
    void RefreshChannel() override { ++refreshes; }
    void ResetOutputMap() override { ++resets; }
    bool ToggleMapLock() override { ++lockToggles; return answer; }
    bool ToggleLRLink() override { ++linkToggles; return answer; }

    int refreshes = 0;
    int resets = 0;
    int lockToggles = 0;
    int linkToggles = 0;
    bool answer = true;
};

} // namespace graphtest
