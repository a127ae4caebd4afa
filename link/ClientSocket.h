// The older TCP client of the view: a blocking socket to the WiFi module on
// the same socket calls as CNet_Socket. The view builds it beside the
// network link and closes it with that link; nothing opens it but its socket
// pump (CDeviceLink::SocketPumpStep), which nothing runs.
//
// Threads: whoever pumps it; one thread at a time.
#pragma once

#include "Transport.h"

#include <chrono>
#include <cstdint>
#include <string>

class CKTVCommand;

class CClientSocket {
public:
    // The armed limit of a blocking call.
    static constexpr std::chrono::milliseconds kBlockingLimit{1000};

    CClientSocket() = default;
    ~CClientSocket();
    CClientSocket(const CClientSocket&) = delete;
    CClientSocket& operator=(const CClientSocket&) = delete;

    // The parser the receive handler feeds (not owned; null: none).
    void SetCommand(CKTVCommand* command) { m_pCommand = command; }

    bool Connect(const std::string& ip, uint16_t port);
    void Close();
    bool IsOpen() const { return m_socket >= 0; }

    // Blocking: the whole frame, or the error that stopped it.
    IoResult Send(const uint8_t* bytes, int length);
    // The receive handler: up to 400 bytes into g_netRecvBuf, handed to the
    // parser while the network link is open and a parser is attached.
    // Blocks until data come, or until the armed limit has passed.
    IoResult OnReceive();

    // From now on a blocking call is given up once more than a second has
    // passed since this moment.
    void ArmTimeout();
    void DisarmTimeout();
    bool IsTimeoutArmed() const { return m_timeSpan.count() > 0; }

private:
    // What is left of the armed limit (at least 0), or -1 for none.
    int WaitLimitMs() const;

    int m_socket = -1;
    CKTVCommand* m_pCommand = nullptr;
    std::chrono::steady_clock::time_point m_startTime;
    std::chrono::milliseconds m_timeSpan{0};   // 0: no limit armed
};
