#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "url/parser.hpp"

// The page origin that the permission check relies on is read by this parser,
// so an address must never parse into something that reads back differently:
// the serialization of a parsed URL parses again into the same URL.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmorant::url;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const ParsedUrl first = parse_url(input);
    if (!first) {
        return 0;
    }
    const std::string href = first->href();
    const ParsedUrl again = parse_url(href);
    if (!again || again->href() != href || again->host != first->host) {
        std::abort();
    }
    return 0;
}
