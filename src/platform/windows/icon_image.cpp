/*
 * Converts between the system's icons and RGBA WindowIcon images. icon_image splits an icon with
 * GetIconInfo into its colour and mask bitmaps, reads them as top-down 32-bit pixels through
 * read_bitmap_pixels, and hands them to finish_icon_pixels. make_icon goes the other way: it
 * builds a section bitmap from the RGBA bytes and pairs it with an all-clear mask.
 * load_executable_icon loads the executable's icon at the system icon size and passes it to
 * icon_image, which then owns it. Failures carry an HRESULT and the system's text for it.
 */
#include "platform/windows/icon_image.hpp"

#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "platform/system_error.hpp"

namespace velmorant::platform::windows {

namespace {

constexpr WORD DEFAULT_ICON_RESOURCE = 32512;

using OwnedDeviceContext = OwnedHandle<HDC__, DeleteDC>;

// Both null and the all-ones value count as no handle; LoadImageW's result and the icon's bitmaps
// are checked against both.
bool is_valid(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Owns the bitmap unless it is null or the all-ones handle.
OwnedBitmap own_if_valid(HBITMAP bitmap) {
    return OwnedBitmap(is_valid(bitmap) ? bitmap : nullptr);
}

// Turns a Win32 error code into an HRESULT and pairs it with the system's message for that code.
Failure<SystemFailure> failure_from(DWORD code) {
    return {{HRESULT_FROM_WIN32(code), system_error_text(static_cast<int>(code))}};
}

Failure<SystemFailure> last_error_failure() {
    return failure_from(GetLastError());
}

// The negative height makes row 0 the top row in memory. At 32 bits a pixel no row needs padding,
// so width*height*4 bytes hold the whole image; a 32x32 image takes 4096 bytes.
BITMAPINFO top_down_32_bit_layout(std::uint32_t width, std::uint32_t height) {
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    layout.bmiHeader.biWidth = static_cast<LONG>(width);
    layout.bmiHeader.biHeight = -static_cast<LONG>(height);
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    layout.bmiHeader.biCompression = BI_RGB;
    return layout;
}

// A top-down 32-bit bitmap of the image in the system's blue, green, red,
// alpha order.
HBITMAP colour_bitmap(const WindowIcon& image) {
    BITMAPINFO layout = top_down_32_bit_layout(image.width, image.height);
    void* bits = nullptr;
    // The system allocates the pixel memory and points bits at it; that memory goes away with the
    // bitmap.
    HBITMAP bitmap = CreateDIBSection(nullptr, &layout, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<std::uint8_t*>(bits);
    // Copies exactly rgba.size() bytes, which make_icon has checked equals width*height*4, the
    // section's size.
    std::memcpy(pixels, image.rgba.data(), image.rgba.size());
    swap_blue_and_red({pixels, image.rgba.size()});
    return bitmap;
}

}  // namespace

SystemResult<std::vector<std::uint8_t>> read_bitmap_pixels(HBITMAP bitmap, std::uint32_t width,
                                                           std::uint32_t height) {
    // width is widened to size_t before the multiply, so the byte count is not computed in 32
    // bits.
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    BITMAPINFO layout = top_down_32_bit_layout(width, height);
    OwnedDeviceContext context(CreateCompatibleDC(nullptr));
    // Only an error that GetDIBits itself reports may name the failure.
    SetLastError(ERROR_SUCCESS);
    int copied =
        GetDIBits(context.get(), bitmap, 0, height, pixels.data(), &layout, DIB_RGB_COLORS);
    // GetDIBits returns the number of scan lines it copied; anything short of all height lines is
    // treated as a failure.
    if (copied == static_cast<int>(height)) {
        return pixels;
    }
    // Reports the error GetDIBits left, if it left one; a short copy with no error gets E_FAIL and
    // the two counts.
    if (DWORD code = GetLastError(); code != ERROR_SUCCESS) {
        return failure_from(code);
    }
    return Failure{SystemFailure{E_FAIL, "GetDIBits copied " + std::to_string(copied) + " of " +
                                             std::to_string(height) + " scan lines"}};
}

SystemResult<WindowIcon> icon_image(HICON icon, std::uint32_t width, std::uint32_t height) {
    // Owned from the first line, so every return below destroys the icon.
    OwnedIcon owned_icon(icon);
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return last_error_failure();
    }
    // Declared in this order so that they are released colour bitmap first,
    // then the mask, then the icon.
    OwnedBitmap mask = own_if_valid(info.hbmMask);
    OwnedBitmap colour = own_if_valid(info.hbmColor);
    // A monochrome icon has no colour bitmap; its mask alone holds the picture, and this code does
    // not read it.
    if (!colour) {
        return Failure{SystemFailure{HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED),
                                     "monochrome icons are not supported"}};
    }
    auto colour_pixels = read_bitmap_pixels(colour.get(), width, height);
    if (!colour_pixels) {
        return Failure{colour_pixels.error()};
    }
    auto& pixels = *colour_pixels;
    std::optional<std::vector<std::uint8_t>> mask_pixels;
    // The mask is read only when the colour pixels carry no alpha, at the same size; otherwise
    // finish_icon_pixels gets null for it.
    if (!has_alpha(pixels)) {
        auto read = read_bitmap_pixels(info.hbmMask, width, height);
        if (!read) {
            return Failure{read.error()};
        }
        mask_pixels = std::move(*read);
    }
    finish_icon_pixels(pixels, mask_pixels ? &*mask_pixels : nullptr);
    return WindowIcon{width, height, std::move(pixels)};
}

// The alpha of the colour bitmap decides what shows; the mask, all clear,
// is only there because the system wants one.
HICON make_icon(const WindowIcon& image) {
    // Rejects empty images and any whose byte count is not width*height*4, the size colour_bitmap
    // copies into.
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != std::size_t{image.width} * image.height * 4) {
        return nullptr;
    }
    OwnedBitmap colour(colour_bitmap(image));
    // One bit a pixel, rows padded to 16 bits.
    const std::vector<std::uint8_t> clear(std::size_t{(image.width + 15) / 16 * 2} * image.height);
    OwnedBitmap mask(CreateBitmap(static_cast<int>(image.width), static_cast<int>(image.height), 1,
                                  1, clear.data()));
    // If either bitmap failed, the OwnedBitmaps release whichever one was made.
    if (!colour || !mask) {
        return nullptr;
    }
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    // colour and mask are released when make_icon returns, whether or not the icon was made.
    return CreateIconIndirect(&info);
}

SystemResult<WindowIcon> load_executable_icon() {
    std::uint32_t width = icon_dimension(GetSystemMetrics(SM_CXICON));
    std::uint32_t height = icon_dimension(GetSystemMetrics(SM_CYICON));
    HMODULE executable = GetModuleHandleW(nullptr);
    if (executable == nullptr) {
        return last_error_failure();
    }
    // Picks the image of the group that best fits the size.
    HANDLE image = LoadImageW(executable, MAKEINTRESOURCEW(DEFAULT_ICON_RESOURCE), IMAGE_ICON,
                              static_cast<int>(width), static_cast<int>(height), LR_DEFAULTCOLOR);
    if (!is_valid(image)) {
        return last_error_failure();
    }
    // icon_image takes ownership of the loaded icon and destroys it on every path.
    return icon_image(static_cast<HICON>(image), width, height);
}

}  // namespace velmorant::platform::windows
