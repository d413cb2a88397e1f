#include "platform/socket_calls.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

#include "platform/system_error.hpp"
#include "platform/windows/tcp_statistics.hpp"

namespace velmorant::platform::socket_calls {

namespace {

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

// One select on the socket for the sets asked for: which of them it is in,
// or none once `deadline` passes.
struct Ready {
    bool readable = false;
    bool writable = false;
    bool failed = false;
};

Result<Ready, int> select_until(SOCKET socket, bool read, bool write, Deadline deadline) {
    fd_set sets[3];
    for (auto& set : sets) {
        FD_ZERO(&set);
        FD_SET(socket, &set);
    }
    timeval wait = time_left(deadline);
    if (select(0, read ? &sets[0] : nullptr, write ? &sets[1] : nullptr, &sets[2], &wait) ==
        SOCKET_ERROR) {
        return Failure{WSAGetLastError()};
    }
    return Ready{read && FD_ISSET(socket, &sets[0]), write && FD_ISSET(socket, &sets[1]),
                 FD_ISSET(socket, &sets[2]) != 0};
}

// Whether what made the socket readable is an error, such as a reset.
bool failed_when_read(SOCKET socket) {
    char next;
    return recv(socket, &next, 1, MSG_PEEK) == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK;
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

// select's exceptions report a failed connection (and out-of-band data)
// only; a reset shows among the readable. So a wait to send watches
// reading too, and ends when that is a failure. Bytes from the peer, or its
// orderly end, say nothing of sending: the wait then goes on for the
// writable alone, where Wine shows its resets.
Result<bool, int> wait_for(Socket socket, Event event, Deadline deadline) {
    const bool reading = event == Event::Readable;
    bool watch_reading = true;
    while (true) {
        auto ready = select_until(native(socket), watch_reading, !reading, deadline);
        if (!ready) {
            return Failure{ready.error()};
        }
        if (reading || ready->writable || ready->failed) {
            return ready->readable || ready->writable || ready->failed;
        }
        if (!ready->readable) {
            return false;
        }
        if (failed_when_read(native(socket))) {
            return true;
        }
        watch_reading = false;
    }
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

std::optional<SendReading> read_sending(Socket socket, std::uint64_t sent, bool) {
    return windows::read_tcp_statistics(native(socket), sent);
}

// After a reset the statistics may be refused, or count our FIN.
bool readings_outlive_reset() {
    return false;
}

}  // namespace velmorant::platform::socket_calls
