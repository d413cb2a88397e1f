#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "platform/window_icon.hpp"
#include "platform/windows/owned_handle.hpp"

namespace velmorant::platform::windows {

// A failed system call: its HRESULT and what it means.
struct SystemFailure {
    HRESULT code;
    std::string message;
};

template <typename Value>
using SystemResult = Result<Value, SystemFailure>;

using OwnedIcon = OwnedHandle<HICON__, DestroyIcon>;
using OwnedBitmap = OwnedHandle<HBITMAP__, DeleteObject>;

// The pixels of `bitmap` at width x height, 4 bytes each (blue, green, red
// and a fourth byte), rows from the top.
SystemResult<std::vector<std::uint8_t>> read_bitmap_pixels(HBITMAP bitmap, std::uint32_t width,
                                                           std::uint32_t height);

// The RGBA image of `icon` at width x height. Takes the icon and destroys it,
// with the bitmaps that it hands out, on every path.
SystemResult<WindowIcon> icon_image(HICON icon, std::uint32_t width, std::uint32_t height);

// A system icon of the RGBA image, the inverse of icon_image, or null when
// the system cannot make one. The caller destroys it.
HICON make_icon(const WindowIcon& image);

// The executable's icon group 32512 at the system icon size.
SystemResult<WindowIcon> load_executable_icon();

}  // namespace velmorant::platform::windows
