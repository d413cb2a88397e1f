#pragma once

// The least a raw TCP sender can do, the baseline of the printing benchmarks:
// connect to a port on 127.0.0.1, send until all is sent, shut its side down
// and wait until the peer has read everything and closed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace velmorant::bench {

inline bool send_minimally(std::uint16_t port, const std::vector<std::uint8_t>& data) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    for (std::size_t sent = 0; ok && sent < data.size();) {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        ok = n > 0;
        sent += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && shutdown(fd, SHUT_WR) == 0;
    char unused;
    while (ok && recv(fd, &unused, 1, 0) > 0) {
    }
    close(fd);
    return ok;
}

}  // namespace velmorant::bench
