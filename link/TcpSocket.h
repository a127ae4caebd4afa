// The POSIX socket calls both TCP clients of the link share: a connect, a
// send of every byte, and one receive with a time-out.
#pragma once

#include "Transport.h"

#include <cstdint>
#include <functional>
#include <string>

// A connected blocking stream socket with both time-outs set, or -1. The
// time-outs apply to sends and receives only: the connect takes as long as
// the system needs for three tries of its connection request, unless stopped
// (looked at every few milliseconds) comes true first.
int ConnectTcp(const std::string& ip, uint16_t port, int sendTimeoutMs, int recvTimeoutMs,
               const std::function<bool()>& stopped = nullptr);
// Every byte, or the error that stopped it.
IoResult SendAll(int fd, const uint8_t* bytes, int length);
// Waits up to timeoutMs (negative: without limit) for data and takes what
// one receive gives, at most size bytes.
IoResult ReceiveSome(int fd, uint8_t* buffer, int size, int timeoutMs);
