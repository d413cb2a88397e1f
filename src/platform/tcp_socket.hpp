#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"

namespace velmorant::platform {

// An IPv4 address (its four bytes first, the rest zero) or an IPv6 address,
// in network order.
struct IpAddress {
    enum class Family { V4, V6 };

    Family family = Family::V4;
    std::array<std::uint8_t, 16> bytes{};

    friend bool operator==(const IpAddress&, const IpAddress&) = default;
};

// Every IPv4 and IPv6 address that the system's resolver gives for `host`,
// in its order, or the system's text for the failure. Asks for stream
// sockets of any family, with no flags and no service; `host` must hold no
// NUL. Takes as long as the system takes.
Result<std::vector<IpAddress>> resolve_host(const std::string& host);

// Why a connection was not made: the wait ran out, or the system's text.
struct ConnectFailure {
    bool timed_out = false;
    std::string system_text;
};

// One connected TCP socket, not inherited by child processes, closed when
// its owner goes away.
class TcpConnection {
  public:
    // Connects to `address` and `port`, waiting at most `timeout` for the
    // connection to be established.
    static Result<TcpConnection, ConnectFailure> open(const IpAddress& address, std::uint16_t port,
                                                      std::chrono::milliseconds timeout);

    TcpConnection(TcpConnection&& other) noexcept : handle_(std::exchange(other.handle_, CLOSED)) {}
    TcpConnection& operator=(TcpConnection&&) = delete;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;
    ~TcpConnection();

    // Makes each later send fail once it has made no progress for `timeout`.
    Result<void> set_send_timeout(std::chrono::milliseconds timeout);

    // Hands the system some of `bytes` (never more than it holds) and says how
    // many it took; a send that times out fails with the system's time-out
    // text. A peer that has gone fails the send; it never raises a signal.
    Result<std::size_t> send(std::span<const std::uint8_t> bytes);

    // Ends sending, then waits at most `timeout` for the peer to close its
    // side, throwing away whatever it sends meanwhile: closing over unread
    // bytes would reset the connection and drop what the peer has not yet
    // received. Fails with the system's text when the peer resets it.
    Result<void> finish(std::chrono::milliseconds timeout);

  private:
    // A file descriptor or a SOCKET; CLOSED once moved from.
    using Handle = std::uintptr_t;
    static constexpr Handle CLOSED = ~Handle{0};

    explicit TcpConnection(Handle handle) : handle_(handle) {}

    Handle handle_;
};

}  // namespace velmorant::platform
