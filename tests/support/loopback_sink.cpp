/*
 * A loopback TCP server for tests that works over POSIX sockets or Winsock, through small wrappers
 * that carry the native socket as std::uintptr_t. start binds and listens, then an acceptor thread
 * polls the listener every 50 ms and gives each accepted connection its own thread. That thread
 * reads according to the Behaviour and, when the connection ends, appends what it received to
 * ended_ under mutex_, which wait_for polls for the test. The destructor sets stopping_, which the
 * accept and serve loops check, then joins the acceptor before the connection threads, since only
 * the acceptor adds to threads_. HangingListener fills a backlog-0 listener with one connection
 * that is never accepted.
 */
#include "support/loopback_sink.hpp"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>

namespace velmorant::testing {

namespace {

#ifdef _WIN32
using Native = SOCKET;
void close_native(Native s) {
    closesocket(s);
}
bool valid(Native s) {
    return s != INVALID_SOCKET;
}
// Winsock requires WSAStartup before any socket call, so listen_on runs it each time.
void start_sockets() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}
#else
using Native = int;
void close_native(Native s) {
    ::close(s);
}
bool valid(Native s) {
    return s >= 0;
}
void start_sockets() {}
#endif

// Turns a stored uintptr_t back into the native type; NONE, with all bits set, becomes
// INVALID_SOCKET on Windows and -1 on POSIX, so valid() rejects it.
Native native(std::uintptr_t s) {
    return static_cast<Native>(s);
}

// A socket bound to `address` at `port` and listening, or none.
Native listen_on(const std::string& address, std::uint16_t port, int backlog, int receive_buffer) {
    start_sockets();
    sockaddr_storage storage{};
    socklen_t length = 0;
    auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
    if (inet_pton(AF_INET, address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        length = sizeof v4;
    } else if (inet_pton(AF_INET6, address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        length = sizeof v6;
    } else {
        return native(~std::uintptr_t{0});
    }
    Native s = ::socket(storage.ss_family, SOCK_STREAM, 0);
    if (!valid(s)) {
        return s;
    }
    // The buffer is set before bind and listen; 0 or less keeps the system default.
    if (receive_buffer > 0) {
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receive_buffer),
                     sizeof receive_buffer);
    }
    // If either call fails, the socket is closed and the invalid value is returned, so callers
    // need only valid().
    if (::bind(s, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
        ::listen(s, backlog) != 0) {
        close_native(s);
        return native(~std::uintptr_t{0});
    }
    return s;
}

// Reports the port actually bound, which for a requested port of 0 is the one the system chose.
std::uint16_t bound_port(Native s) {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&storage), &length);
    if (storage.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<sockaddr_in&>(storage).sin_port);
    }
    return ntohs(reinterpret_cast<sockaddr_in6&>(storage).sin6_port);
}

// True when `s` has something to read (or has ended) within 50 ms.
bool readable_soon(Native s) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait{0, 50'000};
    // select takes one more than the highest descriptor; Winsock ignores that argument. A result
    // of 0 (the 50 ms timeout) and a negative one (an error) both count as not readable.
    return ::select(static_cast<int>(s) + 1, &set, nullptr, nullptr, &wait) > 0;
}

}  // namespace

LoopbackSink::LoopbackSink(const std::string& address, std::uint16_t port, Behaviour behaviour)
    : behaviour_(behaviour) {
    // A small receive buffer fills soon when the sink stops reading, and
    // keeps most of a job in flight while it reads.
    bool small = behaviour == Behaviour::StopReading || behaviour == Behaviour::StatusFirst;
    // StopReading and StatusFirst get 4096 bytes; every other behaviour passes 0, which listen_on
    // treats as keeping the system default.
    start(address, port, small ? 4096 : 0);
}

LoopbackSink::LoopbackSink(const std::string& address, Reset reset)
    : behaviour_(Behaviour::ResetAfterCount), reset_after_(reset.after) {
    start(address, 0, reset.receive_buffer);
}

void LoopbackSink::start(const std::string& address, std::uint16_t port, int receive_buffer) {
    Native s = listen_on(address, port, 64, receive_buffer);
    // On failure listener_ stays NONE and port_ stays 0, and no thread starts, so listening() is
    // false and wait_for only times out with nothing.
    if (!valid(s)) {
        return;
    }
    listener_ = static_cast<Socket>(s);
    port_ = bound_port(s);
    // The thread starts last, after listener_ and port_ are set, because accept_loop reads
    // listener_.
    acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackSink::~LoopbackSink() {
    // Setting stopping_ first makes the accept loop end within one 50 ms poll and each serve loop
    // within one poll or sleep, so the joins below return.
    stopping_ = true;
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    // Only the acceptor thread changes threads_, and it has been joined, so this loop needs no
    // lock.
    for (auto& thread : threads_) {
        thread.join();
    }
    // The listener is closed after every thread, since accept_loop uses it until it stops.
    if (listening()) {
        close_native(native(listener_));
    }
}

void LoopbackSink::accept_loop() {
    while (!stopping_) {
        // Polling with a timeout, rather than blocking in accept, lets the loop notice stopping_.
        if (!readable_soon(native(listener_))) {
            continue;
        }
        Native connection = ::accept(native(listener_), nullptr, nullptr);
        if (valid(connection)) {
            // Each connection thread gets its socket by value and owns it until serve closes it.
            threads_.emplace_back([this, connection] { serve(static_cast<Socket>(connection)); });
        }
    }
}

// Reads what is there, up to the count of a sink that resets after one:
// whether the connection goes on.
bool LoopbackSink::read_more(Socket connection, std::string& received) {
    char buffer[65536];
    std::size_t wanted = sizeof buffer;
    if (behaviour_ == Behaviour::ResetAfterCount) {
        // Never asks for more than what is left of the count. For example, with after = 10000 and
        // 8192 already received, wanted is 1808, so the sink stops exactly at the count.
        wanted = std::min(wanted, reset_after_ - received.size());
    }
    int got = static_cast<int>(::recv(native(connection), buffer, static_cast<int>(wanted), 0));
    // 0 means the peer closed and a negative value means an error; either one ends the connection.
    if (got <= 0) {
        return false;
    }
    received.append(buffer, static_cast<std::size_t>(got));
    if (behaviour_ == Behaviour::ResetAfterCount) {
        // Once the count is reached the connection ends, even if more data is on its way.
        return received.size() < reset_after_;
    }
    // CloseAfterFirst ends after one read that returned data; ReadToEnd, StatusFirst, KeepOpen and
    // ResetAfterEnd go on until the peer closes.
    return behaviour_ != Behaviour::CloseAfterFirst;
}

void LoopbackSink::serve(Socket connection) {
    Native s = native(connection);
    std::string received;
    if (behaviour_ == Behaviour::StatusFirst) {
        // These bytes go out before any read, so the client gets its answer while its own data is
        // still unread.
        const char status[] = {0x14, 0x00, 0x00, 0x0f};
        ::send(s, status, sizeof status, 0);
    }
    while (!stopping_) {
        // StopReading never calls recv, so sent data stays in the small receive buffer until the
        // sender blocks.
        if (behaviour_ == Behaviour::StopReading) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // Reads only when select reports data, so the loop comes back to check stopping_ about
        // every 50 ms.
        if (readable_soon(s) && !read_more(connection, received)) {
            break;
        }
    }
    {
        // A connection cut short by stopping_ is also recorded, with whatever had arrived.
        std::lock_guard lock(mutex_);
        ended_.push_back(std::move(received));
    }
    // KeepOpen keeps its socket open after recording, so the peer sees no close until the sink is
    // destroyed.
    while (behaviour_ == Behaviour::KeepOpen && !stopping_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (behaviour_ == Behaviour::ResetAfterEnd || behaviour_ == Behaviour::ResetAfterCount) {
        // Closing at once, without lingering, resets the connection.
        const linger at_once{1, 0};
        ::setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&at_once),
                     sizeof at_once);
    }
    close_native(s);
}

// Polls every 10 ms and returns a copy of ended_. At the deadline it returns whatever has ended so
// far, possibly fewer than count, and leaves the size check to the test.
std::vector<std::string> LoopbackSink::wait_for(std::size_t count, std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex_);
            if (ended_.size() >= count) {
                return ended_;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard lock(mutex_);
    return ended_;
}

// IPv4 only: the tests need one such listener, on 127.0.0.1.
HangingListener::HangingListener(const std::string& address) {
    // Port 0 lets the system choose a free port, and the backlog of 0 lets one queued connection
    // fill the listener.
    Native s = listen_on(address, 0, 0, 0);
    listener_ = static_cast<std::uintptr_t>(s);
    port_ = bound_port(s);
    // The filler connects but is never accepted, so it takes the listener's queue place.
    Native filler = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port_);
    inet_pton(AF_INET, address.c_str(), &target.sin_addr);
    ::connect(filler, reinterpret_cast<sockaddr*>(&target), sizeof target);
    filler_ = static_cast<std::uintptr_t>(filler);
}

HangingListener::~HangingListener() {
    // Closing the filler frees the queue place; the listener is then closed as well.
    close_native(native(filler_));
    close_native(native(listener_));
}

}  // namespace velmorant::testing
