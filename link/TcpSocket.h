// The POSIX socket calls both TCP clients of the link share: a connect
// bounded in time, a send of every byte, and one receive with a time-out.
#pragma once

#include "Transport.h"

#include <cstdint>
#include <string>

// A connected blocking stream socket with both time-outs set, or -1. The
// connect itself is bounded by the send time-out: an address that swallows
// the request must not hold the caller for the system's minute of retries.
int ConnectTcp(const std::string& ip, uint16_t port, int sendTimeoutMs, int recvTimeoutMs);
// Every byte, or the error that stopped it.
IoResult SendAll(int fd, const uint8_t* bytes, int length);
// Waits up to timeoutMs (negative: without limit) for data and takes what
// one receive gives, at most size bytes.
IoResult ReceiveSome(int fd, uint8_t* buffer, int size, int timeoutMs);
