#include <cstdint>
#include <iterator>

#include "platform/window_icon_loader.hpp"

namespace velmorant::platform {

namespace {

// The bundle's 32 x 32 icon as RGBA, decoded when the program was built: the
// counterpart of the icon group that the Windows executable carries.
constexpr std::uint32_t ICON_SIZE = 32;
constexpr std::uint8_t ICON_PIXELS[] = {
#include "default_window_icon_rgba.inc"
};

static_assert(std::size(ICON_PIXELS) == ICON_SIZE * ICON_SIZE * 4);

}  // namespace

std::optional<WindowIcon> load_default_window_icon() {
    return WindowIcon{ICON_SIZE, ICON_SIZE,
                      std::vector<std::uint8_t>(std::begin(ICON_PIXELS), std::end(ICON_PIXELS))};
}

}  // namespace velmorant::platform
