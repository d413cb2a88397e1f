#include "shell/webview2/window_icon.hpp"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/windows/owned_handle.hpp"

namespace velmorant::shell::webview2 {

namespace {

using OwnedBitmap = platform::windows::OwnedHandle<std::remove_pointer_t<HBITMAP>, DeleteObject>;

// A top-down 32-bit bitmap of the image in the system's blue, green, red,
// alpha order.
HBITMAP colour_bitmap(const platform::WindowIcon& image) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(image.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(image.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<std::uint8_t*>(bits);
    std::memcpy(pixels, image.rgba.data(), image.rgba.size());
    for (std::size_t at = 0; at + 3 < image.rgba.size(); at += 4) {
        std::swap(pixels[at], pixels[at + 2]);
    }
    return bitmap;
}

}  // namespace

// The alpha of the colour bitmap decides what shows; the mask, all clear,
// is only there because the system wants one.
HICON make_icon(const platform::WindowIcon& image) {
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != std::size_t{image.width} * image.height * 4) {
        return nullptr;
    }
    OwnedBitmap colour(colour_bitmap(image));
    // One bit a pixel, rows padded to 16 bits.
    const std::vector<std::uint8_t> clear(std::size_t{(image.width + 15) / 16 * 2} * image.height);
    OwnedBitmap mask(CreateBitmap(static_cast<int>(image.width), static_cast<int>(image.height), 1,
                                  1, clear.data()));
    if (!colour || !mask) {
        return nullptr;
    }
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    return CreateIconIndirect(&info);
}

}  // namespace velmorant::shell::webview2
