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

class CloseWatch;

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

    TcpConnection(TcpConnection&& other) noexcept
        : handle_(std::exchange(other.handle_, CLOSED)),
          send_timeout_(other.send_timeout_),
          sent_(other.sent_),
          last_progress_(other.last_progress_) {}
    TcpConnection& operator=(TcpConnection&&) = delete;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;
    ~TcpConnection();

    // Gives the socket the system's send time-out, and makes `timeout` the
    // longest that sending may go without progress, counted from now and
    // from each byte taken since, over any number of sends. Until it is set,
    // a send that would have to wait fails at once.
    Result<void> set_send_timeout(std::chrono::milliseconds timeout);

    // Hands the system some of `bytes` (never more than it holds), waiting
    // while it takes none, and says how many it took. Fails with the
    // system's time-out text once the send time-out has passed since the
    // last byte was taken. A peer that has gone fails the send; it never
    // raises a signal.
    Result<std::size_t> send(std::span<const std::uint8_t> bytes);

    // Ends sending, throws away whatever the peer sends, and succeeds once
    // the peer's TCP stack has acknowledged every byte sent, or once the
    // peer resets the connection or ends its side after every byte was put
    // on the wire. Fails with the system's text when the peer resets the
    // connection while bytes were still unsent, or with its time-out text
    // when the acknowledgements stop for the send time-out. Where the system
    // cannot tell what was sent and acknowledged, it succeeds once the peer
    // closes or after a short wait, and fails on a reset.
    Result<void> finish();

  private:
    // A file descriptor or a SOCKET; CLOSED once moved from.
    using Handle = std::uintptr_t;
    static constexpr Handle CLOSED = ~Handle{0};
    using Clock = std::chrono::steady_clock;

    explicit TcpConnection(Handle handle) : handle_(handle) {}

    Result<void> cut_off(CloseWatch& watch, int code, bool ended) const;

    Handle handle_;
    std::chrono::milliseconds send_timeout_{0};
    std::uint64_t sent_ = 0;
    Clock::time_point last_progress_{};
};

}  // namespace velmorant::platform
