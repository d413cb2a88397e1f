#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "json/reader.hpp"
#include "json/writer.hpp"

// Whatever the reader accepts must come back unchanged through the writer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmorant::json;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadResult first = read(text);
    const auto* value = std::get_if<Value>(&first);
    if (value == nullptr) {
        return 0;
    }
    const ReadResult again = read(write(*value));
    const auto* copy = std::get_if<Value>(&again);
    if (copy == nullptr || *copy != *value) {
        std::abort();
    }
    return 0;
}
