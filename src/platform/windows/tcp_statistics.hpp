#pragma once

#include <winsock2.h>

#include <cstdint>
#include <optional>

#include "platform/close_watch.hpp"

namespace velmorant::platform::windows {

// The system's TCP statistics of a connection (SIO_TCP_INFO, version 0),
// which the cross compiler's headers declare for newer targets only.
// Windows 10 1703 and later answer the query; older systems, and Wine,
// refuse it.
inline constexpr DWORD TCP_INFO_QUERY = 0xD8000027;
struct TcpInfoV0 {
    // TCPSTATE: the connection's state, in the order of RFC 793.
    enum State : int {
        CLOSED,
        LISTEN,
        SYN_SENT,
        SYN_RCVD,
        ESTABLISHED,
        FIN_WAIT_1,
        FIN_WAIT_2,
        CLOSE_WAIT,
        CLOSING,
        LAST_ACK,
        TIME_WAIT,
    };
    State state;
    ULONG mss;
    ULONG64 connection_time_ms;
    BOOLEAN timestamps_enabled;
    ULONG rtt_us;
    ULONG min_rtt_us;
    ULONG bytes_in_flight;
    ULONG cwnd;
    ULONG snd_wnd;
    ULONG rcv_wnd;
    ULONG rcv_buf;
    ULONG64 bytes_out;
    ULONG64 bytes_in;
    ULONG bytes_reordered;
    ULONG bytes_retrans;
    ULONG fast_retrans;
    ULONG dup_acks_in;
    ULONG timeout_episodes;
    UCHAR syn_retrans;
};

using IoctlFunction = int(WSAAPI*)(SOCKET, DWORD, LPVOID, DWORD, LPVOID, DWORD, LPDWORD,
                                   LPWSAOVERLAPPED, LPWSAOVERLAPPED_COMPLETION_ROUTINE);

// What the TCP statistics of `socket` tell of the `sent` bytes handed to it;
// none where the query is refused, or once the connection is closed, whose
// counts are not documented to last. `ioctl` is WSAIoctl but in tests.
std::optional<SendReading> read_tcp_statistics(SOCKET socket, std::uint64_t sent,
                                               IoctlFunction ioctl = WSAIoctl);

}  // namespace velmorant::platform::windows
