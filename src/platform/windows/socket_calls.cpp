#include "platform/socket_calls.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

#include "platform/system_error.hpp"

namespace velmorant::platform::socket_calls {

namespace {

// The system's TCP statistics of a connection (SIO_TCP_INFO, version 0),
// which the cross compiler's headers do not declare. Windows 10 1703 and
// later answer it; older systems, and Wine, refuse it.
constexpr DWORD TCP_INFO_QUERY = 0xD8000027;
struct TcpInfoV0 {
    int state;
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

SOCKET native(Socket socket) {
    return static_cast<SOCKET>(socket);
}

timeval time_left(Deadline deadline) {
    auto left =
        std::max(std::chrono::ceil<std::chrono::microseconds>(deadline - Deadline::clock::now()),
                 std::chrono::microseconds(0));
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    return {static_cast<long>(seconds.count()), static_cast<long>((left - seconds).count())};
}

}  // namespace

// Winsock is started once per process and never cleaned up: calls may run
// until the process ends.
Result<void> start() {
    static const int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (started != 0) {
        return fail(system_error_text(started));
    }
    return {};
}

std::string resolver_failure_text(int) {
    return system_error_text(WSAGetLastError());
}

int last_error() {
    return WSAGetLastError();
}

int timed_out() {
    return WSAETIMEDOUT;
}

bool would_block(int code) {
    return code == WSAEWOULDBLOCK;
}

Socket open_stream(int family) {
    SOCKET opened = WSASocketW(family, SOCK_STREAM, 0, nullptr, 0,
                               WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (opened == INVALID_SOCKET) {
        return NO_SOCKET;
    }
    u_long non_blocking = 1;
    if (ioctlsocket(opened, FIONBIO, &non_blocking) != 0) {
        int code = WSAGetLastError();
        closesocket(opened);
        WSASetLastError(code);
        return NO_SOCKET;
    }
    return static_cast<Socket>(opened);
}

void close(Socket socket) {
    closesocket(native(socket));
}

int start_connect(Socket socket, const sockaddr* address, int length) {
    return connect(native(socket), address, length) == 0 ? 0 : WSAGetLastError();
}

bool connecting(int code) {
    return code == WSAEWOULDBLOCK;
}

Result<int, int> pending_error(Socket socket) {
    int pending = 0;
    int length = sizeof pending;
    if (getsockopt(native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending),
                   &length) != 0) {
        return Failure{WSAGetLastError()};
    }
    return pending;
}

// A failed connection shows among the exceptions, not as writable.
Result<bool, int> wait_for(Socket socket, Event event, Deadline deadline) {
    fd_set watched;
    fd_set failed;
    FD_ZERO(&watched);
    FD_ZERO(&failed);
    FD_SET(native(socket), &watched);
    FD_SET(native(socket), &failed);
    timeval wait = time_left(deadline);
    int ready = event == Event::Readable ? select(0, &watched, nullptr, &failed, &wait)
                                         : select(0, nullptr, &watched, &failed, &wait);
    if (ready == SOCKET_ERROR) {
        return Failure{WSAGetLastError()};
    }
    return ready > 0;
}

int set_send_timeout(Socket socket, std::chrono::milliseconds timeout) {
    DWORD milliseconds = static_cast<DWORD>(timeout.count());
    return setsockopt(native(socket), SOL_SOCKET, SO_SNDTIMEO,
                      reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds) == 0
               ? 0
               : WSAGetLastError();
}

Result<std::size_t, int> send_now(Socket socket, std::span<const std::uint8_t> bytes) {
    int count = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    int sent = send(native(socket), reinterpret_cast<const char*>(bytes.data()), count, 0);
    if (sent == SOCKET_ERROR) {
        return Failure{WSAGetLastError()};
    }
    return static_cast<std::size_t>(sent);
}

Result<std::size_t, int> receive_now(Socket socket, std::span<std::uint8_t> buffer) {
    int count = static_cast<int>(std::min<std::size_t>(buffer.size(), INT_MAX));
    int got = recv(native(socket), reinterpret_cast<char*>(buffer.data()), count, 0);
    if (got == SOCKET_ERROR) {
        return Failure{WSAGetLastError()};
    }
    return static_cast<std::size_t>(got);
}

int shutdown_sending(Socket socket) {
    return shutdown(native(socket), SD_SEND) == 0 ? 0 : WSAGetLastError();
}

// What the system has not put on the wire yet, and what is on it without an
// acknowledgement. Retransmitted bytes are counted once.
std::optional<std::uint64_t> unacknowledged(Socket socket, std::uint64_t sent, bool) {
    DWORD version = 0;
    TcpInfoV0 info{};
    DWORD returned = 0;
    if (WSAIoctl(native(socket), TCP_INFO_QUERY, &version, sizeof version, &info, sizeof info,
                 &returned, nullptr, nullptr) != 0) {
        return std::nullopt;
    }
    std::uint64_t on_wire =
        info.bytes_out - std::min<std::uint64_t>(info.bytes_retrans, info.bytes_out);
    return sent - std::min(sent, on_wire) + info.bytes_in_flight;
}

}  // namespace velmorant::platform::socket_calls
