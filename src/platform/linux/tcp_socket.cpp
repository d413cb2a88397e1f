/*
 * Opens TCP connections with a bounded connect wait and ends them gracefully. resolve_host yields
 * IPv4 and IPv6 addresses. TcpConnection::open connects a non-blocking socket and makes it
 * blocking; for a pending connect it polls for writability and reads SO_ERROR. send leans on the
 * send time-out from set_send_timeout, and finish half-closes and drains until the peer closes or
 * the time runs out.
 */
#include "platform/tcp_socket.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/system_error.hpp"

namespace velmorant::platform {

namespace {

struct AddressListFreer {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// The resolver reports its own codes; EAI_SYSTEM points at errno instead.
std::string resolver_error_text(int code) {
    if (code == EAI_SYSTEM) {
        return last_system_error_text();
    }
    return gai_strerror(code);
}

// Fills a sockaddr for the family and returns that family's length; htons puts the port in network
// order, so 9100 becomes the bytes 0x23 0x8C.
socklen_t fill_socket_address(const IpAddress& address, std::uint16_t port,
                              sockaddr_storage& storage) {
    // Zeroing first leaves sin_zero and the IPv6 flow and scope fields at zero.
    storage = {};
    if (address.family == IpAddress::Family::V4) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
        v4.sin_family = AF_INET;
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

// The first field is false here; only await_connection's time-out sets it true, and that case
// carries no text.
Failure<ConnectFailure> connect_failure(int code) {
    return {{false, system_error_text(code)}};
}

// Clears O_NONBLOCK alone and keeps the other status flags; returns false with errno set if either
// fcntl call fails.
bool set_blocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

using Clock = std::chrono::steady_clock;

// Waits until `fd` reports `events` or `deadline` passes: whether it did, or
// the errno of a failed wait. poll rather than select: select cannot watch a
// descriptor numbered past FD_SETSIZE.
Result<bool, int> wait_until(int fd, short events, Clock::time_point deadline) {
    pollfd watched{fd, events, 0};
    while (true) {
        // The time left is recomputed on each pass and rounded up, so 0.4 ms left still polls for
        // 1 ms; a passed deadline polls with 0 and returns at once.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        int ready = ::poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready >= 0) {
            // Any event counts, including POLLERR or POLLHUP, which poll reports even when they
            // were not asked for, so a reset ends the wait as ready.
            return ready > 0;
        }
        if (errno != EINTR) {
            return Failure{errno};
        }
    }
}

// Waits for a connection under way until it is made or fails, at most
// `timeout`.
Result<void, ConnectFailure> await_connection(int fd, std::chrono::milliseconds timeout) {
    auto ready = wait_until(fd, POLLOUT, Clock::now() + timeout);
    if (!ready) {
        return connect_failure(ready.error());
    }
    // The socket was never writable before the deadline: this is a time-out, and it carries no
    // message.
    if (!*ready) {
        return Failure{ConnectFailure{true, {}}};
    }
    int pending = 0;
    socklen_t length = sizeof pending;
    // Writable means the connect has ended; SO_ERROR gives 0 on success or the errno the connect
    // failed with.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) != 0) {
        return connect_failure(errno);
    }
    if (pending != 0) {
        return connect_failure(pending);
    }
    return {};
}

}  // namespace

// Asking only for stream sockets keeps each address from repeating once per socket type; entries
// of other families are skipped.
Result<std::vector<IpAddress>> resolve_host(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); code != 0) {
        return fail(resolver_error_text(code));
    }
    std::unique_ptr<addrinfo, AddressListFreer> list(found);
    std::vector<IpAddress> addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        // The V4 branch leaves family at its default; only the V6 branch sets it.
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
    int family = address.family == IpAddress::Family::V4 ? AF_INET : AF_INET6;
    int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return connect_failure(errno);
    }
    // The descriptor is wrapped at once so the destructor closes it on every early return below.
    TcpConnection connection(static_cast<Handle>(fd));
    sockaddr_storage storage;
    socklen_t length = fill_socket_address(address, port, storage);
    int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&storage), length);
    // Taken before set_blocking can overwrite errno.
    int code = connected == 0 ? 0 : errno;
    // Going blocking does not cancel a pending connect; from here on, sends and receives block,
    // and sends are bounded only by any send time-out.
    if (!set_blocking(fd)) {
        return connect_failure(errno);
    }
    // An interrupted connect goes on in the background, so EINTR is awaited like EINPROGRESS.
    if (code == EINPROGRESS || code == EINTR) {
        if (auto made = await_connection(fd, timeout); !made) {
            return Failure{made.error()};
        }
    } else if (code != 0) {
        return connect_failure(code);
    }
    return connection;
}

TcpConnection::~TcpConnection() {
    if (handle_ != CLOSED) {
        ::close(static_cast<int>(handle_));
    }
}

Result<void> TcpConnection::set_send_timeout(std::chrono::milliseconds timeout) {
    // For example, 2500 ms becomes 2 s and 500000 µs.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    timeval value{static_cast<time_t>(seconds.count()),
                  static_cast<suseconds_t>((timeout - seconds).count() * 1000)};
    if (::setsockopt(static_cast<int>(handle_), SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value) !=
        0) {
        return fail(last_system_error_text());
    }
    return {};
}

// Returns how many bytes the kernel took, which can be fewer than asked, for example when the send
// time-out expires part-way.
Result<std::size_t> TcpConnection::send(std::span<const std::uint8_t> bytes) {
    while (true) {
        // MSG_NOSIGNAL: a printer that closes mid-job fails the send instead
        // of ending the till with SIGPIPE.
        ssize_t sent = ::send(static_cast<int>(handle_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            return static_cast<std::size_t>(sent);
        }
        if (errno == EINTR) {
            continue;
        }
        // On a blocking socket, EAGAIN only means that the send time-out ran
        // out; say so, as the system does on Windows.
        int code = errno == EAGAIN || errno == EWOULDBLOCK ? ETIMEDOUT : errno;
        return fail(system_error_text(code));
    }
}

// Half-closes, then reads and discards whatever the peer still sends until it closes its side;
// running out of time before that still counts as success.
Result<void> TcpConnection::finish(std::chrono::milliseconds timeout) {
    int fd = static_cast<int>(handle_);
    if (::shutdown(fd, SHUT_WR) != 0) {
        return fail(last_system_error_text());
    }
    auto deadline = Clock::now() + timeout;
    char discarded[4096];
    while (true) {
        auto ready = wait_until(fd, POLLIN, deadline);
        if (!ready) {
            return fail(system_error_text(ready.error()));
        }
        if (!*ready) {
            return {};
        }
        ssize_t got = ::recv(fd, discarded, sizeof discarded, 0);
        // Zero bytes means the peer has closed: the exchange ended in order.
        if (got == 0) {
            return {};
        }
        // EINTR waits again; a reset or any other error fails the finish.
        if (got < 0 && errno != EINTR) {
            return fail(last_system_error_text());
        }
    }
}

}  // namespace velmorant::platform
