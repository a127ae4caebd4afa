// What the curve strip and the delay-unit panel ask of the output page. The
// page implements it and stores itself in the panels right after creating
// them; a panel without a page asks nothing.
//
// Window thread only.
#pragma once

class OutputPageCommands {
public:
    // Reloads the current output into the page and repaints the graph.
    virtual void RefreshChannel() = 0;
    virtual void ResetOutputMap() = 0;
    // True when the user confirmed and the state changed.
    virtual bool ToggleMapLock() = 0;
    virtual bool ToggleLRLink() = 0;

protected:
    ~OutputPageCommands() = default;
};
