#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "updater/release_reader.hpp"

namespace {

auto fields(const velmorant::updater::Release& r) {
    return std::tie(r.version, r.url, r.sha256, r.size, r.notes, r.min_version);
}

}  // namespace

// A manifest read as it arrives and read whole must give the same release,
// or fail with the same text at the same place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velmorant::updater::read_release;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream stream(text);
    const auto streamed = read_release(stream);
    const auto whole = read_release(std::string_view(text));
    if (streamed.has_value() != whole.has_value()) {
        std::abort();
    }
    if (streamed ? fields(*streamed) != fields(*whole)
                 : streamed.error().to_string() != whole.error().to_string()) {
        std::abort();
    }
    return 0;
}
