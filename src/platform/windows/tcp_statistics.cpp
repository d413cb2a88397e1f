#include "platform/windows/tcp_statistics.hpp"

#include <algorithm>

namespace velmorant::platform::windows {

// Only what the statistics document is read: our FIN acknowledged
// (FIN_WAIT_2, TIME_WAIT) means every byte was; otherwise the bytes sent,
// less those sent again, say what reached the wire, and the bytes in flight
// what of it awaits an acknowledgement. Whether the bytes sent count
// retransmissions is not documented: they are taken off, so that a doubt
// counts bytes as unsent, never the reverse.
std::optional<SendReading> read_tcp_statistics(SOCKET socket, std::uint64_t sent,
                                               IoctlFunction ioctl) {
    DWORD version = 0;
    TcpInfoV0 info{};
    DWORD returned = 0;
    if (ioctl(socket, TCP_INFO_QUERY, &version, sizeof version, &info, sizeof info, &returned,
              nullptr, nullptr) != 0 ||
        info.state == TcpInfoV0::CLOSED) {
        return std::nullopt;
    }
    if (info.state == TcpInfoV0::FIN_WAIT_2 || info.state == TcpInfoV0::TIME_WAIT) {
        return SendReading{};
    }
    std::uint64_t on_wire =
        info.bytes_out - std::min<std::uint64_t>(info.bytes_retrans, info.bytes_out);
    std::uint64_t unsent = sent - std::min(sent, on_wire);
    return SendReading{unsent, unsent + info.bytes_in_flight};
}

}  // namespace velmorant::platform::windows
