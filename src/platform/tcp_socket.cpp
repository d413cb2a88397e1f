// The TCP connection as both systems make it; each system's own calls are
// in socket_calls.cpp of linux/ and windows/. Only the socket API that both
// share is used here, under its two header names.
#include "platform/tcp_socket.hpp"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/close_watch.hpp"
#include "platform/socket_calls.hpp"
#include "platform/system_error.hpp"

namespace velmorant::platform {

namespace {

namespace calls = socket_calls;
using calls::Event;

// Neither system signals an acknowledgement: while some are awaited, look
// again this often.
constexpr std::chrono::milliseconds ACKNOWLEDGEMENT_CHECK{5};
// Where the system cannot tell what was acknowledged: the longest wait for
// the peer to close its side after the end of the data.
constexpr std::chrono::milliseconds UNTOLD_WAIT{250};

struct AddressListFreer {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

int fill_socket_address(const IpAddress& address, std::uint16_t port, sockaddr_storage& storage) {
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

// The IPv4 and IPv6 entries of the resolver's list, in its order.
std::vector<IpAddress> addresses_of(const addrinfo* list) {
    std::vector<IpAddress> addresses;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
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

Failure<ConnectFailure> connect_failure(int code) {
    return {{false, system_error_text(code)}};
}

// Waits for a connection under way until it is made or fails, at most until
// `deadline`.
Result<void, ConnectFailure> await_connection(calls::Socket socket, calls::Deadline deadline) {
    auto ready = calls::wait_for(socket, Event::Writable, deadline);
    if (!ready) {
        return connect_failure(ready.error());
    }
    if (!*ready) {
        return Failure{ConnectFailure{true, {}}};
    }
    auto pending = calls::pending_error(socket);
    if (!pending) {
        return connect_failure(pending.error());
    }
    if (*pending != 0) {
        return connect_failure(*pending);
    }
    return {};
}

// The answer for `verdict`; a failure carries the text of `code`.
Result<void> answer(CloseWatch::Verdict verdict, int code) {
    switch (verdict) {
        case CloseWatch::Verdict::Delivered:
            return {};
        case CloseWatch::Verdict::TimedOut:
            return fail(system_error_text(calls::timed_out()));
        default:
            return fail(system_error_text(code));
    }
}

}  // namespace

Result<std::vector<IpAddress>> resolve_host(const std::string& host) {
    if (auto started = calls::start(); !started) {
        return Failure{started.error()};
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int code = getaddrinfo(host.c_str(), nullptr, &hints, &found); code != 0) {
        return fail(calls::resolver_failure_text(code));
    }
    std::unique_ptr<addrinfo, AddressListFreer> list(found);
    return addresses_of(found);
}

Result<TcpConnection, ConnectFailure> TcpConnection::open(const IpAddress& address,
                                                          std::uint16_t port,
                                                          std::chrono::milliseconds timeout) {
    if (auto started = calls::start(); !started) {
        return Failure{ConnectFailure{false, started.error()}};
    }
    const auto deadline = Clock::now() + timeout;
    calls::Socket socket =
        calls::open_stream(address.family == IpAddress::Family::V4 ? AF_INET : AF_INET6);
    if (socket == calls::NO_SOCKET) {
        return connect_failure(calls::last_error());
    }
    TcpConnection connection(socket);
    sockaddr_storage storage;
    int length = fill_socket_address(address, port, storage);
    int code = calls::start_connect(socket, reinterpret_cast<const sockaddr*>(&storage), length);
    if (calls::connecting(code)) {
        if (auto made = await_connection(socket, deadline); !made) {
            return Failure{made.error()};
        }
    } else if (code != 0) {
        return connect_failure(code);
    }
    return connection;
}

TcpConnection::~TcpConnection() {
    if (handle_ != CLOSED) {
        calls::close(handle_);
    }
}

Result<void> TcpConnection::set_send_timeout(std::chrono::milliseconds timeout) {
    if (int code = calls::set_send_timeout(handle_, timeout); code != 0) {
        return fail(system_error_text(code));
    }
    send_timeout_ = timeout;
    last_progress_ = Clock::now();
    return {};
}

// The socket never blocks: the system's own send time-out starts again with
// each send, so a printer that stopped reading while a large job was handed
// over in parts held the call for 20 to 26 s, where it should fail once it
// has taken nothing for the send time-out.
Result<std::size_t> TcpConnection::send(std::span<const std::uint8_t> bytes) {
    while (true) {
        auto taken = calls::send_now(handle_, bytes);
        if (taken) {
            if (*taken > 0) {
                sent_ += *taken;
                last_progress_ = Clock::now();
            }
            return *taken;
        }
        if (!calls::would_block(taken.error())) {
            return fail(system_error_text(taken.error()));
        }
        auto ready = calls::wait_for(handle_, Event::Writable, last_progress_ + send_timeout_);
        if (!ready) {
            return fail(system_error_text(ready.error()));
        }
        if (!*ready) {
            return fail(system_error_text(calls::timed_out()));
        }
    }
}

// The answer once the peer reset the connection (or it failed otherwise,
// with `code`), judged by the last reading that still tells the truth.
Result<void> TcpConnection::cut_off(CloseWatch& watch, int code, bool ended) const {
    if (calls::readings_outlive_reset()) {
        watch.read(calls::read_sending(handle_, sent_, ended));
    }
    auto pending = calls::pending_error(handle_);
    return answer(watch.reset(), pending && *pending != 0 ? *pending : code);
}

// Closing at once over bytes the printer sent (a status it reports unasked)
// resets the connection and drops the end of the job still on its way; and
// waiting for the printer to close its side held every receipt 8 s on the
// many printers that wait for the client to close. So: end sending, read and
// drop what comes, and answer as soon as the printer's TCP stack has
// acknowledged every byte. A printer that resets once it has read
// everything often acknowledges the last bytes only inside its reset, which
// no system reads: a reset, or an orderly end from the printer, once every
// byte is on the wire is a delivery. A reading taken before ending sending
// judges a reset that came first.
Result<void> TcpConnection::finish() {
    CloseWatch watch;
    watch.read(calls::read_sending(handle_, sent_, false));
    if (int code = calls::shutdown_sending(handle_); code != 0) {
        return cut_off(watch, code, false);
    }
    auto deadline = Clock::now() + (watch.told() ? send_timeout_ : UNTOLD_WAIT);
    bool peer_ended = false;
    std::uint8_t discarded[4096];
    while (true) {
        auto verdict = watch.read(calls::read_sending(handle_, sent_, true));
        if (verdict == CloseWatch::Verdict::Waiting && peer_ended) {
            verdict = watch.peer_ended();
        }
        auto now = Clock::now();
        if (watch.progressed()) {
            deadline = now + send_timeout_;
        }
        if (verdict == CloseWatch::Verdict::Waiting && now >= deadline) {
            verdict = watch.stalled();
        }
        if (verdict != CloseWatch::Verdict::Waiting) {
            return answer(verdict, 0);
        }
        auto until = watch.told() ? std::min(deadline, now + ACKNOWLEDGEMENT_CHECK) : deadline;
        if (peer_ended) {
            // Nothing is left to read; a reset shows as the socket's error.
            std::this_thread::sleep_until(until);
            if (auto pending = calls::pending_error(handle_); pending && *pending != 0) {
                return cut_off(watch, *pending, true);
            }
            continue;
        }
        auto ready = calls::wait_for(handle_, Event::Readable, until);
        if (!ready) {
            return fail(system_error_text(ready.error()));
        }
        if (!*ready) {
            continue;
        }
        auto got = calls::receive_now(handle_, discarded);
        if (!got && !calls::would_block(got.error())) {
            return cut_off(watch, got.error(), true);
        }
        peer_ended = got && *got == 0;
    }
}

}  // namespace velmorant::platform
