#include "platform/socket_calls.hpp"

#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system_error.hpp"

namespace velmorant::platform::socket_calls {

namespace {

int fd(Socket socket) {
    return static_cast<int>(socket);
}

}  // namespace

Result<void> start() {
    return {};
}

// The resolver reports its own codes; EAI_SYSTEM points at errno instead.
std::string resolver_failure_text(int code) {
    if (code == EAI_SYSTEM) {
        return last_system_error_text();
    }
    return gai_strerror(code);
}

int last_error() {
    return errno;
}

int timed_out() {
    return ETIMEDOUT;
}

bool would_block(int code) {
    return code == EAGAIN || code == EWOULDBLOCK;
}

Socket open_stream(int family) {
    int opened = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    return opened < 0 ? NO_SOCKET : static_cast<Socket>(opened);
}

void close(Socket socket) {
    ::close(fd(socket));
}

int start_connect(Socket socket, const sockaddr* address, int length) {
    return ::connect(fd(socket), address, static_cast<socklen_t>(length)) == 0 ? 0 : errno;
}

bool connecting(int code) {
    return code == EINPROGRESS || code == EINTR;
}

Result<int, int> pending_error(Socket socket) {
    int pending = 0;
    socklen_t length = sizeof pending;
    if (::getsockopt(fd(socket), SOL_SOCKET, SO_ERROR, &pending, &length) != 0) {
        return Failure{errno};
    }
    return pending;
}

// poll rather than select: select cannot watch a descriptor numbered past
// FD_SETSIZE. poll reports an error or a hang-up (a reset) whatever was
// asked for; either ends the wait.
Result<bool, int> wait_for(Socket socket, Event event, Deadline deadline) {
    const short wanted = event == Event::Readable ? POLLIN : POLLOUT;
    pollfd watched{fd(socket), wanted, 0};
    while (true) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Deadline::clock::now());
        int ready = ::poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready >= 0) {
            return (watched.revents & (wanted | POLLERR | POLLHUP)) != 0;
        }
        if (errno != EINTR) {
            return Failure{errno};
        }
    }
}

int set_send_timeout(Socket socket, std::chrono::milliseconds timeout) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    timeval value{static_cast<time_t>(seconds.count()),
                  static_cast<suseconds_t>((timeout - seconds).count() * 1000)};
    return ::setsockopt(fd(socket), SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value) == 0 ? 0 : errno;
}

Result<std::size_t, int> send_now(Socket socket, std::span<const std::uint8_t> bytes) {
    while (true) {
        // MSG_NOSIGNAL: a printer that closes mid-job fails the send instead
        // of ending the till with SIGPIPE.
        ssize_t sent = ::send(fd(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            return static_cast<std::size_t>(sent);
        }
        if (errno != EINTR) {
            return Failure{errno};
        }
    }
}

Result<std::size_t, int> receive_now(Socket socket, std::span<std::uint8_t> buffer) {
    while (true) {
        ssize_t got = ::recv(fd(socket), buffer.data(), buffer.size(), 0);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            return Failure{errno};
        }
    }
}

int shutdown_sending(Socket socket) {
    return ::shutdown(fd(socket), SHUT_WR) == 0 ? 0 : errno;
}

// The send queue (SIOCOUTQ) counts what the peer has not acknowledged, its
// unsent part (SIOCOUTQNSD) what was not put on the wire; both keep their
// counts after a reset. Once sending is ended each also counts our FIN, no
// byte of the job, until it is acknowledged or sent: it is the last in the
// queue, so a count of one then is the FIN alone.
std::optional<SendReading> read_sending(Socket socket, std::uint64_t, bool ended) {
    int queued = 0;
    int unsent = 0;
    if (::ioctl(fd(socket), SIOCOUTQ, &queued) != 0 ||
        ::ioctl(fd(socket), SIOCOUTQNSD, &unsent) != 0 || queued < 0 || unsent < 0) {
        return std::nullopt;
    }
    auto job_bytes = [ended](int count) {
        return static_cast<std::uint64_t>(std::max(count - (ended ? 1 : 0), 0));
    };
    return SendReading{job_bytes(unsent), job_bytes(queued)};
}

bool readings_outlive_reset() {
    return true;
}

}  // namespace velmorant::platform::socket_calls
