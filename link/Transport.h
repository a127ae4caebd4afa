// What the device worker needs of a link to the device, whatever carries it:
// one command frame out as the transport's own chunks, one read with a
// time-out, and close. USB HID and TCP implement it; tests put a stand-in
// device under the HID framing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

struct IoResult {
    enum Status {
        Ok,        // count bytes went out or came in
        Timeout,   // nothing within the time-out
        Closed,    // the peer closed the link or it is not open
        Reset,     // the peer reset or aborted the connection
        Error,     // the system refused; error says why
    };
    Status status = Ok;
    int count = 0;
    std::string error;

    static IoResult Done(int n) { return {Ok, n, {}}; }
    static IoResult TimedOut() { return {Timeout, 0, {}}; }
    static IoResult Failed(Status s, std::string why) { return {s, 0, std::move(why)}; }
};

class Transport {
public:
    // The whole frame, as one send or as consecutive reports.
    virtual IoResult WriteFrame(const uint8_t* frame, int length) = 0;
    // Waits up to timeout for data and returns what one read gave, at most
    // size bytes. HID fills one 65-byte input report: the report id first,
    // then the device's bytes.
    virtual IoResult Read(uint8_t* buffer, int size, std::chrono::milliseconds timeout) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual ~Transport() = default;
};
