/*
 * Wraps one blocking TCP socket descriptor: Connect replaces any open socket, passing the
 * one-second kBlockingLimit to ConnectTcp. Send and OnReceive both ask WaitLimitMs how much of the
 * limit armed by ArmTimeout is left. OnReceive hands received bytes to the attached parser.
 */
#include "ClientSocket.h"

#include "KTVCommand.h"
#include "LinkFlags.h"
#include "Net_Socket.h"
#include "TcpSocket.h"

#include <algorithm>
#include <unistd.h>

CClientSocket::~CClientSocket()
{
    Close();
}

bool CClientSocket::Connect(const std::string& ip, uint16_t port)
{
    // An open socket is closed first, so calling Connect again never keeps two descriptors.
    Close();
    const int limit = static_cast<int>(kBlockingLimit.count());
    m_socket = ConnectTcp(ip, port, limit, limit);
    return m_socket >= 0;
}

void CClientSocket::Close()
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
}

IoResult CClientSocket::Send(const uint8_t* bytes, int length)
{
    // The socket's own send time-out bounds a send; an armed limit that has
    // already passed cancels it before it starts.
    if (WaitLimitMs() == 0)
        return IoResult::TimedOut();
    return SendAll(m_socket, bytes, length);
}

IoResult CClientSocket::OnReceive()
{
    IoResult r = ReceiveSome(m_socket, g_netRecvBuf, NET_RECV_BUFFER_SIZE, WaitLimitMs());
    if (r.status == IoResult::Ok && g_netLinkOpen && m_pCommand)
        m_pCommand->OnNetworkData(r.count);
    return r;
}

void CClientSocket::ArmTimeout()
{
    m_startTime = std::chrono::steady_clock::now();
    m_timeSpan = kBlockingLimit;
}

void CClientSocket::DisarmTimeout()
{
    // A zero span is what IsTimeoutArmed reads as disarmed; m_startTime is simply left stale.
    m_timeSpan = std::chrono::milliseconds(0);
}

int CClientSocket::WaitLimitMs() const
{
    if (!IsTimeoutArmed())
        return -1;
    // Rounding up keeps a limit that has not passed above zero: 0.4 ms left gives 1, not 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_startTime + m_timeSpan -
                                                                    std::chrono::steady_clock::now());
    // A limit already passed comes out negative and is clamped to 0, which Send treats as expired.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}
