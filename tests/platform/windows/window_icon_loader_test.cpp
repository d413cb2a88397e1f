/*
 * Tests the conversion of Windows icons to RGBA images and back. The default window icon is
 * compared pixel by pixel with an RGBA array generated at build time. Small 2 x 2 icons built here
 * with CreateIconIndirect check how icon_image treats colour bitmaps with and without alpha, and
 * that it refuses monochrome icons. make_icon is checked by reading its result back with
 * icon_image. read_bitmap_pixels is checked for top-down row order and for failing when fewer rows
 * are copied than asked for.
 */
#include "platform/window_icon_loader.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/windows/icon_image.hpp"

namespace velmorant::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// icons/32x32.png, the group's 32 px image, decoded at build time.
const std::uint8_t ICON_32_RGBA[] = {
#include "icon_32x32_rgba.inc"
};

// The first pixel where the two differ, as text, or "" when they are equal.
std::string first_difference(const Bytes& seen, const Bytes& expected) {
    // The sizes are compared first, so the loop below never indexes past the end of the shorter
    // vector.
    if (seen.size() != expected.size()) {
        return std::to_string(seen.size()) + " bytes instead of " + std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] != expected[i]) {
            // Four bytes per pixel, so byte 9 is pixel 2, byte 1.
            std::size_t pixel = i / 4;
            return "pixel " + std::to_string(pixel) + " byte " + std::to_string(i % 4) + ": " +
                   std::to_string(seen[i]) + " instead of " + std::to_string(expected[i]);
        }
    }
    // An empty result means equal, which is what the test compares against.
    return "";
}

TEST(DefaultWindowIcon, IsThe32PixelImageOfTheGroupWithItsOwnAlpha) {
    // The expected array is the 32 px image, so the test requires the system icon metrics to be 32
    // x 32 before comparing anything.
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
    ASSERT_EQ(GetSystemMetrics(SM_CYICON), 32);

    auto icon = platform::load_default_window_icon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 32u);
    EXPECT_EQ(icon->height, 32u);
    // Going through first_difference makes a failure name the first differing pixel instead of
    // printing all 4096 bytes (32 x 32 x 4).
    EXPECT_EQ(first_difference(icon->rgba, Bytes(std::begin(ICON_32_RGBA), std::end(ICON_32_RGBA))),
              "");
}

// A 2 x 2 icon made here: colour pixels blue, green, red, alpha, and a mask
// whose set bits mark transparent pixels (bit 7 is the left pixel of a row).
HICON make_icon(const std::array<std::uint8_t, 16>& bgra, std::array<std::uint8_t, 2> mask_rows) {
    // Rows of a monochrome bitmap are padded to 16 bits.
    const std::uint8_t mask_bits[] = {mask_rows[0], 0, mask_rows[1], 0};
    // One plane, 1 bit per pixel for the mask; the colour bitmap takes 32 bits per pixel, so bgra
    // supplies 2 x 2 x 4 = 16 bytes.
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, mask_bits);
    HBITMAP colour = CreateBitmap(2, 2, 1, 32, bgra.data());
    // TRUE marks an icon rather than a cursor, so the two zero hotspot fields do not matter.
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect works from copies of the bitmaps, so deleting them here leaves the
    // returned icon intact.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

// A 2 x 2 monochrome icon: its mask holds the AND rows above the XOR rows.
HICON make_monochrome_icon() {
    // Two bytes per row, as monochrome rows are padded to 16 bits; the first two rows are the AND
    // mask and the last two the XOR image.
    const std::uint8_t mask_bits[] = {0x40, 0, 0x00, 0, 0x80, 0, 0x00, 0};
    HBITMAP mask = CreateBitmap(2, 4, 1, 1, mask_bits);
    // A null colour bitmap makes this a monochrome icon, which is why the mask is twice the icon
    // height.
    ICONINFO info{TRUE, 0, 0, mask, nullptr};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    return icon;
}

TEST(IconImage, KeepsItsOwnAlphaOrTakesOpacityFromTheMask) {
    struct Case {
        const char* name;
        std::array<std::uint8_t, 16> bgra;
        std::array<std::uint8_t, 2> mask_rows;
        Bytes rgba;
    };
    // First case: the alpha bytes are not all zero, so they are kept and the mask, which marks
    // both top pixels, is ignored; each pixel only swaps blue and red. Second case: every alpha is
    // 0, so the mask decides: 0x80 marks the left pixel of row 0 and 0x40 the right pixel of row
    // 1, giving pixels 0 and 3 alpha 0 and the others 255.
    const Case cases[] = {
        {"own alpha, mask ignored",
         {1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 0, 10, 11, 12, 64},
         {0xC0, 0x00},
         {3, 2, 1, 255, 6, 5, 4, 128, 9, 8, 7, 0, 12, 11, 10, 64}},
        {"no alpha: transparent where the mask is set",
         {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0},
         {0x80, 0x40},
         {3, 2, 1, 0, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HICON icon = make_icon(c.bgra, c.mask_rows);
        ASSERT_NE(icon, nullptr);
        auto image = platform::windows::icon_image(icon, 2, 2);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->rgba, c.rgba);
        // The icon is gone with the image made.
        ICONINFO info{};
        EXPECT_FALSE(GetIconInfo(icon, &info));
    }
}

TEST(IconImage, OfAMadeIconIsTheImageItWasMadeFrom) {
    // The alphas 255, 128, 0 and 64 check that partial and zero alpha survive the round trip,
    // including a zero-alpha pixel with non-zero colour.
    const WindowIcon image{2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 1, 2, 3, 0, 10, 20, 30, 64}};
    HICON icon = windows::make_icon(image);
    ASSERT_NE(icon, nullptr);
    auto read = windows::icon_image(icon, 2, 2);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rgba, image.rgba);

    // Four bytes are too few for a 2 x 2 image, which needs 16, and an empty 0 x 0 image is
    // refused too; make_icon answers null for both.
    EXPECT_EQ(windows::make_icon(WindowIcon{2, 2, {1, 2, 3, 4}}), nullptr);
    EXPECT_EQ(windows::make_icon(WindowIcon{0, 0, {}}), nullptr);
}

TEST(IconImage, RefusesMonochromeIcons) {
    HICON icon = make_monochrome_icon();
    ASSERT_NE(icon, nullptr);
    auto image = platform::windows::icon_image(icon, 2, 2);
    ASSERT_FALSE(image);
    // Only the exact code and text are checked here.
    EXPECT_EQ(image.error().code, static_cast<HRESULT>(0x80070032));
    EXPECT_EQ(image.error().message, "monochrome icons are not supported");
    ICONINFO info{};
    // Even when the icon is refused, icon_image has destroyed it.
    EXPECT_FALSE(GetIconInfo(icon, &info));
}

TEST(BitmapPixels, ReadsTopDownOrFailsWithTheRowsCopied) {
    // Read back unchanged, these 16 bytes show that read_bitmap_pixels returns the first row
    // first, in BGRA order, with no row reordering.
    const std::uint8_t bgra[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, bgra);
    ASSERT_NE(bitmap, nullptr);

    auto whole = platform::windows::read_bitmap_pixels(bitmap, 2, 2);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, Bytes(std::begin(bgra), std::end(bgra)));

    // Asking for 4 rows of a 2-row bitmap makes GetDIBits copy only 2, and read_bitmap_pixels
    // turns that short count into E_FAIL with a message naming both numbers.
    auto too_many_rows = platform::windows::read_bitmap_pixels(bitmap, 2, 4);
    ASSERT_FALSE(too_many_rows);
    EXPECT_EQ(too_many_rows.error().code, E_FAIL);
    EXPECT_EQ(too_many_rows.error().message, "GetDIBits copied 2 of 4 scan lines");
    DeleteObject(bitmap);

    // The handle is stale after DeleteObject; only a failing HRESULT is required, not a particular
    // code.
    auto deleted = platform::windows::read_bitmap_pixels(bitmap, 2, 2);
    ASSERT_FALSE(deleted);
    EXPECT_TRUE(FAILED(deleted.error().code));
}

}  // namespace
}  // namespace velmorant::platform
