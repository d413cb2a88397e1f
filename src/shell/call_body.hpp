#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "json/reader.hpp"
#include "shell/payload.hpp"

namespace velmorant::shell {

// The arguments of a call as the page sent them. Nothing reads them until a
// command asks for its arguments, so a call's name is matched first and a
// command that takes no arguments never fails on what the page sent.
struct CallBody {
    std::string content_type;
    std::vector<std::uint8_t> bytes;

    // The body that carries `payload`, as the bridge script would send it.
    static CallBody of(const Payload& payload);

    // The payload, or the failure text that answers a body which is not
    // JSON. An empty JSON body stands for no arguments, an empty object.
    Result<Payload> read() const;
};

// "invalid JSON arguments: {}", the failure that answers a body which is
// not JSON, with where reading stopped.
std::string unreadable_arguments(const json::ReadError& error);

}  // namespace velmorant::shell
