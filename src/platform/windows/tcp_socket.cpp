/*
 * Resolves host names and opens TCP connections over Winsock, which is started once on first use.
 * open connects a new socket while it is briefly non-blocking, so that select can bound the wait
 * by the timeout, then makes it blocking again for send and finish. finish shuts down sending and
 * discards what the peer still sends until it closes, the deadline passes or an error comes. Each
 * failure carries the system's text, and a ConnectFailure's first value is true only when the
 * connection wait timed out.
 */
#include "platform/tcp_socket.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/system_error.hpp"

namespace velmorant::platform {

namespace {

// Lets unique_ptr hand the getaddrinfo list back with freeaddrinfo, whichever way resolve_host
// returns.
struct AddressListFreer {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Socket calls report their errors through WSAGetLastError, so this reads that code for the text.
std::string last_socket_error_text() {
    return system_error_text(WSAGetLastError());
}

// Winsock is started once per process, before the first resolution or
// connection, and never cleaned up: calls may run until the process ends.
Result<void> start_winsock() {
    // The lambda runs once, as C++ static initialisation guarantees, and its result is kept: 0, or
    // the WSAStartup error, which every later call then returns again without retrying.
    static const int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (started != 0) {
        return fail(system_error_text(started));
    }
    return {};
}

// Fills `storage` and returns the length that connect expects, sizeof(sockaddr_in) for IPv4 and
// sizeof(sockaddr_in6) otherwise; any family but V4 is handled as V6.
int fill_socket_address(const IpAddress& address, std::uint16_t port, sockaddr_storage& storage) {
    // Zeroing first leaves every field not set below, such as the IPv6 scope and flow information
    // and the padding, at 0.
    storage = {};
    if (address.family == IpAddress::Family::V4) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
        v4.sin_family = AF_INET;
        // htons puts the port in network byte order, e.g. 9100 (0x238C) becomes the bytes 0x23
        // then 0x8C.
        v4.sin_port = htons(port);
        std::memcpy(&v4.sin_addr, address.bytes.data(), 4);
        return sizeof v4;
    }
    auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    std::memcpy(&v6.sin6_addr, address.bytes.data(), 16);
    return sizeof v6;
}

// A Winsock error code as a connection failure that is not a time-out.
Failure<ConnectFailure> connect_failure(int code) {
    return {{false, system_error_text(code)}};
}

bool set_non_blocking(SOCKET socket, bool on) {
    u_long mode = on ? 1 : 0;
    return ioctlsocket(socket, FIONBIO, &mode) == 0;
}

// Splits the timeout into whole seconds and the remaining microseconds, as select takes it: 2500
// ms gives 2 s and 500000 us.
timeval as_timeval(std::chrono::milliseconds timeout) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    return {static_cast<long>(seconds.count()),
            static_cast<long>((timeout - seconds).count() * 1000)};
}

// Waits for a connection under way until it is made or fails, at most
// `timeout`.
Result<void, ConnectFailure> await_connection(SOCKET socket, std::chrono::milliseconds timeout) {
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    timeval wait = as_timeval(timeout);
    // Winsock ignores the first argument; the socket becomes writable once connected, and a failed
    // non-blocking connect is reported in the failure set.
    int ready = select(0, nullptr, &writable, &failed, &wait);
    // No socket ready means the timeout ran out.
    if (ready == 0) {
        return Failure{ConnectFailure{true, {}}};
    }
    if (ready == SOCKET_ERROR) {
        return connect_failure(WSAGetLastError());
    }
    // SO_ERROR holds the reason the connection attempt failed.
    if (FD_ISSET(socket, &failed)) {
        int pending = 0;
        int length = sizeof pending;
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &length) !=
            0) {
            return connect_failure(WSAGetLastError());
        }
        if (pending != 0) {
            return connect_failure(pending);
        }
    }
    // Reached when the socket is writable, or in the failure set with no pending error.
    return {};
}

// Whether `socket` has something to read (or has ended) within `timeout`.
Result<bool> readable_within(SOCKET socket, std::chrono::milliseconds timeout) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    // Clamped at zero, so that a deadline already past polls once and returns at once rather than
    // passing a negative wait.
    timeval wait = as_timeval(std::max(timeout, std::chrono::milliseconds(0)));
    int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready == SOCKET_ERROR) {
        return fail(last_socket_error_text());
    }
    // True also when the peer has closed, which a read then shows as 0 bytes.
    return ready > 0;
}

}  // namespace

// Addresses come in the order getaddrinfo gives them; entries of any family but IPv4 and IPv6 are
// skipped, so a name with none gives an empty list.
Result<std::vector<IpAddress>> resolve_host(const std::string& host) {
    if (auto started = start_winsock(); !started) {
        return Failure{started.error()};
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) {
        return fail(last_socket_error_text());
    }
    // Owning the list from here frees it on every return below.
    std::unique_ptr<addrinfo, AddressListFreer> list(found);
    std::vector<IpAddress> addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        IpAddress address;
        if (entry->ai_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            std::memcpy(address.bytes.data(), &v4->sin_addr, 4);
        } else if (entry->ai_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
            address.family = IpAddress::Family::V6;
            std::memcpy(address.bytes.data(), &v6->sin6_addr, 16);
        } else {
            continue;
        }
        addresses.push_back(address);
    }
    return addresses;
}

Result<TcpConnection, ConnectFailure> TcpConnection::open(const IpAddress& address,
                                                          std::uint16_t port,
                                                          std::chrono::milliseconds timeout) {
    if (auto started = start_winsock(); !started) {
        return Failure{ConnectFailure{false, started.error()}};
    }
    // Any family other than V4 opens an IPv6 socket, matching fill_socket_address.
    int family = address.family == IpAddress::Family::V4 ? AF_INET : AF_INET6;
    // WSA_FLAG_NO_HANDLE_INHERIT keeps child processes from inheriting the socket.
    SOCKET socket = WSASocketW(family, SOCK_STREAM, 0, nullptr, 0,
                               WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET) {
        return connect_failure(WSAGetLastError());
    }
    // The connection owns the socket from here, so each failure return below closes it through the
    // destructor.
    TcpConnection connection(static_cast<Handle>(socket));
    sockaddr_storage storage;
    int length = fill_socket_address(address, port, storage);
    // Non-blocking for connect alone, so that it returns at once and await_connection can bound
    // the wait.
    if (!set_non_blocking(socket, true)) {
        return connect_failure(WSAGetLastError());
    }
    int connected = connect(socket, reinterpret_cast<const sockaddr*>(&storage), length);
    // The error is read before ioctlsocket runs, since that call could overwrite it.
    int code = connected == 0 ? 0 : WSAGetLastError();
    // Blocking again before the wait; send and finish later rely on blocking calls.
    if (!set_non_blocking(socket, false)) {
        return connect_failure(WSAGetLastError());
    }
    // WSAEWOULDBLOCK means the connection is under way.
    if (code == WSAEWOULDBLOCK) {
        if (auto made = await_connection(socket, timeout); !made) {
            return Failure{made.error()};
        }
    } else if (code != 0) {
        return connect_failure(code);
    }
    return connection;
}

TcpConnection::~TcpConnection() {
    // A handle equal to CLOSED has no socket to close.
    if (handle_ != CLOSED) {
        closesocket(static_cast<SOCKET>(handle_));
    }
}

Result<void> TcpConnection::set_send_timeout(std::chrono::milliseconds timeout) {
    // SO_SNDTIMEO takes a DWORD of milliseconds here; a send blocked longer fails, and 0 means no
    // limit.
    DWORD milliseconds = static_cast<DWORD>(timeout.count());
    if (setsockopt(static_cast<SOCKET>(handle_), SOL_SOCKET, SO_SNDTIMEO,
                   reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds) != 0) {
        return fail(last_socket_error_text());
    }
    return {};
}

Result<std::size_t> TcpConnection::send(std::span<const std::uint8_t> bytes) {
    // send takes an int length, so at most INT_MAX bytes go in one call; the count returned may be
    // fewer than asked, and the caller sends the rest.
    int count = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    int sent =
        ::send(static_cast<SOCKET>(handle_), reinterpret_cast<const char*>(bytes.data()), count, 0);
    if (sent == SOCKET_ERROR) {
        return fail(last_socket_error_text());
    }
    return static_cast<std::size_t>(sent);
}

// Half-closes the sending side so the peer sees the end, then reads and discards until the peer
// closes too; running out of time counts as success, an error does not.
Result<void> TcpConnection::finish(std::chrono::milliseconds timeout) {
    auto socket = static_cast<SOCKET>(handle_);
    if (shutdown(socket, SD_SEND) != 0) {
        return fail(last_socket_error_text());
    }
    auto deadline = std::chrono::steady_clock::now() + timeout;
    char discarded[4096];
    while (true) {
        // Rounded up, so that a remainder under a millisecond still waits rather than polling;
        // once past the deadline, readable_within clamps the negative value to 0.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
        auto ready = readable_within(socket, left);
        if (!ready) {
            return Failure{ready.error()};
        }
        // Nothing arrived before the deadline.
        if (!*ready) {
            return {};
        }
        int got = recv(socket, discarded, sizeof discarded, 0);
        // 0 bytes: the peer has closed its side.
        if (got == 0) {
            return {};
        }
        if (got == SOCKET_ERROR) {
            return fail(last_socket_error_text());
        }
    }
}

}  // namespace velmorant::platform
