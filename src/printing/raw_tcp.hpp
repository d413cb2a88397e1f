#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "platform/tcp_socket.hpp"

namespace velmorant::printing {

inline constexpr std::uint16_t DEFAULT_RAW_PORT = 9100;
inline constexpr std::chrono::milliseconds PRINTER_CONNECT_TIMEOUT{4'000};
inline constexpr std::chrono::milliseconds PRINTER_SEND_TIMEOUT{8'000};

// Asks the system for the addresses of a host name.
using HostResolver = std::function<Result<std::vector<platform::IpAddress>>(const std::string&)>;

// Sends `data`, exactly, over one TCP connection to `host` at `port` (9100
// when none is given), and succeeds once the printer's TCP stack has
// acknowledged every byte; the host text is used as it comes. An IPv4 or
// IPv6 address literal is connected to at once, anything else goes to
// `resolve`, and only its first address is tried. Sending fails once the
// printer has taken nothing for PRINTER_SEND_TIMEOUT. Fails with the French
// text that the page receives; the connection is closed on every path.
Result<void> send_raw_tcp(const std::string& host, std::optional<std::uint16_t> port,
                          std::span<const std::uint8_t> data,
                          const HostResolver& resolve = platform::resolve_host);

}  // namespace velmorant::printing
