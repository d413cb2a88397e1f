#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/result.hpp"
#include "platform/spooler.hpp"

namespace velmorant::printing {

// The largest byte count handed to the spooler in one write.
inline constexpr std::size_t SPOOLER_WRITE_CHUNK = 16384;

// Sends `data` unchanged to the queue `printer` as one RAW job named
// "Ticket Velmorant", and releases the printer on every path before it
// returns. Succeeds once the spooler has taken every byte; otherwise fails
// with the French text of the step that failed, the name quoted whole.
Result<void> send_raw_spooler_job(platform::Spooler& spooler, const std::string& printer,
                                  std::span<const std::uint8_t> data);

}  // namespace velmorant::printing
