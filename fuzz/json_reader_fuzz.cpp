#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/utf8_decode.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"

// Whatever the reader accepts must come back unchanged through the writer,
// and the writer writes any bytes as valid UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmorant::json;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!velmorant::decode_utf8(quote(text))) {
        std::abort();
    }
    const auto first = read(text);
    if (!first) {
        return 0;
    }
    const auto again = read(write(*first));
    if (!again || *again != *first) {
        std::abort();
    }
    return 0;
}
