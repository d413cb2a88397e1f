#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/reader.hpp"
#include "json/writer.hpp"

// Whatever the reader accepts must come back unchanged through the writer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmorant::json;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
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
