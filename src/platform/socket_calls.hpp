#pragma once

// The calls on a TCP socket that each system makes in its own way; linux/
// and windows/ hold one file of them each, and tcp_socket.cpp builds the
// connection on them. A failure is the system's error code: errno, or the
// code that WSAGetLastError gives.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.hpp"
#include "platform/close_watch.hpp"

struct sockaddr;

namespace velmorant::platform::socket_calls {

using Socket = std::uintptr_t;
inline constexpr Socket NO_SOCKET = ~Socket{0};
using Deadline = std::chrono::steady_clock::time_point;

// Prepares the system's sockets, once per process, before the first
// resolution or connection; the system's text when it cannot.
Result<void> start();

// The text of a name resolution that failed with `code`, getaddrinfo's
// result.
std::string resolver_failure_text(int code);

// The calling thread's last socket error.
int last_error();

// The code of a wait that ran out, and whether `code` says that a call
// would have had to wait.
int timed_out();
bool would_block(int code);

// A TCP socket of `family` (AF_INET or AF_INET6) that never blocks and that
// child processes do not inherit; NO_SOCKET on failure.
Socket open_stream(int family);
void close(Socket socket);

// Starts connecting: 0 when connected at once, else the error code, which
// `connecting` tells apart when the connection is under way.
int start_connect(Socket socket, const sockaddr* address, int length);
bool connecting(int code);

// The socket's pending error (0 for none), or the error of asking for it.
Result<int, int> pending_error(Socket socket);

enum class Event { Readable, Writable };

// Waits until the socket is ready for `event`, or has failed (a reset ends
// the wait at once, and the next call on the socket reports it), or
// `deadline` passes: whether the wait ended before `deadline`.
Result<bool, int> wait_for(Socket socket, Event event, Deadline deadline);

// The system's send time-out of the socket: 0, or the error code.
int set_send_timeout(Socket socket, std::chrono::milliseconds timeout);

// How many of `bytes` the system takes now, without waiting; a peer that has
// gone fails the call, never raising a signal.
Result<std::size_t, int> send_now(Socket socket, std::span<const std::uint8_t> bytes);

// What the peer sent, into `buffer`, without waiting: the byte count, 0 once
// the peer has ended its side.
Result<std::size_t, int> receive_now(Socket socket, std::span<std::uint8_t> buffer);

// Ends sending: 0, or the error code.
int shutdown_sending(Socket socket);

// What the system tells of the `sent` bytes handed to the socket (`ended`:
// sending was ended since); none when it cannot tell.
std::optional<SendReading> read_sending(Socket socket, std::uint64_t sent, bool ended);

// Whether a reading taken once the peer has reset the connection still
// tells what had been put on the wire before.
bool readings_outlive_reset();

}  // namespace velmorant::platform::socket_calls
