/*
 * Checks that the packaged and bundled icons are 8-bit, non-interlaced RGBA PNG images of the
 * right sizes, framed the way the ICO and ICNS containers expect. read_png walks a PNG's chunks
 * and keeps its header fields, and expect_rgba_png compares them with a layout of exactly one
 * IDAT. The ICO and ICNS tests walk each container's directory, check every image's bounds, and
 * pass each embedded PNG to expect_rgba_png.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "shell/asset_table.hpp"
#include "support/read_file.hpp"

namespace velmorant::shell {

AssetTable make_ui_assets_for_tests();

namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::read_file;

// Most significant byte first: 00 00 00 0D gives 13. The caller must keep at + 3 within the
// buffer.
std::uint32_t big_endian(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Builds from the last byte down, so the first byte is the least significant: bytes 10 01 with
// size 2 give 0x0110, which is 272.
std::uint32_t little_endian(const Bytes& b, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | b[at + i];
    }
    return value;
}

struct Png {
    std::vector<std::string> chunks;
    std::uint32_t width = 0, height = 0;
    int depth = 0, colour_type = 0, interlace = 0;
};

// The chunk sequence and header of a PNG; no chunks if the framing is wrong.
Png read_png(const Bytes& file) {
    static const Bytes SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Png png;
    if (file.size() < 8 || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), file.begin())) {
        return png;
    }
    // Each chunk is a 4-byte length, a 4-byte type, length bytes of data and a 4-byte CRC, hence
    // 12 + length. The CRC is not checked, and a tail shorter than 12 bytes is ignored.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = big_endian(file, at);
        // A chunk that runs past the file voids the whole result, so the chunk-list comparison
        // fails.
        if (at + 12 + length > file.size()) {
            return Png{};
        }
        png.chunks.emplace_back(file.begin() + at + 4, file.begin() + at + 8);
        // IHDR data starts at at + 8: width, height, then depth at +16 and colour type at +17;
        // compression and filter at +18 and +19 are skipped, and interlace is at +20.
        if (png.chunks.back() == "IHDR" && length == 13) {
            png.width = big_endian(file, at + 8);
            png.height = big_endian(file, at + 12);
            png.depth = file[at + 16];
            png.colour_type = file[at + 17];
            png.interlace = file[at + 20];
        }
        at += 12 + length;
    }
    return png;
}

void expect_rgba_png(const Bytes& file, std::uint32_t size, const std::string& what) {
    Png png = read_png(file);
    // Exactly one IDAT between IHDR and IEND, and no ancillary chunks.
    EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"})) << what;
    EXPECT_EQ(png.width, size) << what;
    EXPECT_EQ(png.height, size) << what;
    EXPECT_EQ(png.depth, 8) << what;
    // In the PNG standard, colour type 6 is truecolour with alpha.
    EXPECT_EQ(png.colour_type, 6) << what;
    EXPECT_EQ(png.interlace, 0) << what;
}

TEST(PackagedIcon, Is192PixelRgbaWithOneImageDataChunk) {
    auto icon = make_ui_assets_for_tests().get("/icon.png");
    // ASSERT stops the test before an absent asset is dereferenced.
    ASSERT_TRUE(icon);
    expect_rgba_png(*icon, 192, "icon.png");
}

TEST(BundleIcons, PngFilesHaveTheSizeTheirNameGives) {
    const std::pair<const char*, std::uint32_t> files[] = {
        {"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}};
    for (auto [name, size] : files) {
        expect_rgba_png(read_file(std::string(VELMORANT_ICONS_DIR "/") + name), size, name);
    }
}

TEST(BundleIcons, WindowsIconHoldsPngImagesFrom16To256InOrder) {
    const Bytes ico = read_file(VELMORANT_ICONS_DIR "/icon.ico");
    ASSERT_GE(ico.size(), 6u);
    // The ICO header is a reserved 0, a type of 1 for icons, then the image count at offset 4.
    EXPECT_EQ(little_endian(ico, 0, 2), 0u);
    EXPECT_EQ(little_endian(ico, 2, 2), 1u);
    const std::uint32_t sizes[] = {16, 24, 32, 48, 64, 256};
    // The count must match exactly, so the loop reads only directory entries that exist.
    ASSERT_EQ(little_endian(ico, 4, 2), std::size(sizes));
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        // 16-byte directory entries follow the 6-byte header, so entry i starts at 6 + 16 i; for
        // example the sixth (i = 5) starts at 86.
        const std::size_t entry = 6 + 16 * i;
        // In an ICO directory a width byte of 0 stands for 256.
        const std::uint32_t side = ico[entry] == 0 ? 256 : ico[entry];
        EXPECT_EQ(side, sizes[i]);
        EXPECT_EQ(little_endian(ico, entry + 6, 2), 32u) << "bits per pixel";
        const std::size_t length = little_endian(ico, entry + 8, 4);
        const std::size_t offset = little_endian(ico, entry + 12, 4);
        // ASSERT rather than EXPECT, so a bad offset or length stops the test before the copy
        // reads past the end.
        ASSERT_LE(offset + length, ico.size());
        expect_rgba_png(Bytes(ico.begin() + offset, ico.begin() + offset + length), sizes[i],
                        "icon.ico image " + std::to_string(i));
    }
}

TEST(BundleIcons, AppleIconFramesPngImagesOfTheirTypesSizes) {
    const Bytes icns = read_file(VELMORANT_ICONS_DIR "/icon.icns");
    ASSERT_GE(icns.size(), 8u);
    EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
    // The ICNS header is its magic, then the total file length, big-endian, at offset 4.
    EXPECT_EQ(big_endian(icns, 4), icns.size());
    const std::map<std::string, std::uint32_t> type_sizes = {
        {"icp4", 16},  {"icp5", 32}, {"icp6", 64}, {"ic07", 128},
        {"ic08", 256}, {"ic11", 32}, {"ic12", 64}, {"ic13", 256}};
    std::size_t at = 8;
    // Each element is a 4-byte type, then a 4-byte length that counts those 8 header bytes, then
    // the PNG.
    while (at + 8 <= icns.size()) {
        const std::string type(icns.begin() + at, icns.begin() + at + 4);
        const std::size_t length = big_endian(icns, at + 4);
        // A length of at least 8 makes at always advance, so the loop ends.
        ASSERT_GE(length, 8u);
        ASSERT_LE(at + length, icns.size());
        // A type outside the map stops the test; the map gives each known type's expected side.
        ASSERT_TRUE(type_sizes.contains(type)) << type;
        expect_rgba_png(Bytes(icns.begin() + at + 8, icns.begin() + at + length),
                        type_sizes.at(type), type);
        at += length;
    }
    // The elements must fill the file exactly, with no trailing bytes.
    EXPECT_EQ(at, icns.size());
}

}  // namespace
}  // namespace velmorant::shell
