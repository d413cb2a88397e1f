/*
 * Checks the resources and header of the running test executable itself: which resource types and
 * names it carries, the layout of its icon group and the PNG images that group points to, the
 * fixed and string parts of its version block, the manifest's dependency, and its subsystem. Small
 * helpers find, enumerate and read resources of the running module, and each test compares what
 * they return with fixed expectations.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmorant::platform::windows {
namespace {

// Every resource read below is looked up in this language only, so a resource stored under another
// language is not found.
constexpr WORD ENGLISH_US = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

HMODULE this_executable() {
    // A null module name gives the handle of the executable that started the process, not of any
    // DLL.
    return GetModuleHandleW(nullptr);
}

std::wstring this_executable_path() {
    // The buffer starts at MAX_PATH characters; the call returns the count of characters copied,
    // so the resize trims it to empty on failure and to a cut path when the real path is longer.
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::string_view resource_bytes(const wchar_t* type, const wchar_t* name, WORD language) {
    // A missing resource yields an empty view, which the callers' size checks then reject.
    HRSRC found = FindResourceExW(this_executable(), type, name, language);
    if (found == nullptr) {
        return {};
    }
    // The view points into the module's loaded image and owns nothing, so nothing is freed.
    const void* data = LockResource(LoadResource(this_executable(), found));
    return {static_cast<const char*>(data), SizeofResource(this_executable(), found)};
}

// Integer resource types and names are small numbers in place of pointers.
std::set<ULONG_PTR> resource_types() {
    std::set<ULONG_PTR> types;
    // The captureless lambda converts to the plain callback pointer the call expects; the set
    // travels through the LONG_PTR parameter, and returning TRUE keeps the enumeration going.
    EnumResourceTypesW(
        this_executable(),
        [](HMODULE, LPWSTR type, LONG_PTR found) -> BOOL {
            // A type named by a string would arrive as a real pointer, whose value matches none of
            // the expected numbers, so the comparison in the test fails on it.
            reinterpret_cast<std::set<ULONG_PTR>*>(found)->insert(
                reinterpret_cast<ULONG_PTR>(type));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&types));
    return types;
}

std::set<ULONG_PTR> resource_names(const wchar_t* type) {
    std::set<ULONG_PTR> names;
    EnumResourceNamesW(
        this_executable(), type,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            reinterpret_cast<std::set<ULONG_PTR>*>(found)->insert(
                reinterpret_cast<ULONG_PTR>(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
}

ULONG_PTR id(const wchar_t* integer_resource) {
    // Turns the MAKEINTRESOURCE-style constants into the same integers the enumerations collect,
    // so the sets compare.
    return reinterpret_cast<ULONG_PTR>(integer_resource);
}

TEST(ExecutableResources, AreTheIconGroupTheVersionBlockAndTheManifestOnly) {
    // The version block's names are not checked here; only its type must be present.
    EXPECT_EQ(resource_types(), (std::set<ULONG_PTR>{id(RT_ICON), id(RT_GROUP_ICON), id(RT_VERSION),
                                                     id(RT_MANIFEST)}));
    EXPECT_EQ(resource_names(RT_GROUP_ICON), std::set<ULONG_PTR>{32512});
    EXPECT_EQ(resource_names(RT_ICON), (std::set<ULONG_PTR>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(resource_names(RT_MANIFEST), std::set<ULONG_PTR>{1});
}

#pragma pack(push, 2)
// One 14-byte entry of the icon group as stored in the resource; the 2-byte packing keeps the
// fields unpadded, 1+1+1+1+2+2+4+2 bytes.
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colour_count;
    BYTE reserved;
    WORD planes;
    WORD bits_per_pixel;
    DWORD bytes;
    WORD icon_id;
};
// The 6-byte header followed by count entries; entries[1] only marks where they start.
struct GroupIconDirectory {
    WORD reserved;
    WORD type;
    WORD count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

// Reads at most the first four bytes, most significant first: bytes 00 00 01 00 give 256, and a
// shorter view gives a smaller number.
std::uint32_t big_endian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (unsigned char byte : bytes.substr(0, 4)) {
        value = value << 8 | byte;
    }
    return value;
}

TEST(ExecutableResources, IconGroupHoldsSixPngImagesFrom16To256Pixels) {
    std::string_view group = resource_bytes(RT_GROUP_ICON, MAKEINTRESOURCEW(32512), ENGLISH_US);
    // The six header bytes must be there before type and count are read.
    ASSERT_GE(group.size(), 6u);
    const auto* directory = reinterpret_cast<const GroupIconDirectory*>(group.data());
    // Type 1 marks an icon group in the icon file format.
    EXPECT_EQ(directory->type, 1);
    ASSERT_EQ(directory->count, 6);
    // Six entries of 14 bytes after the 6-byte header make exactly 90 bytes, so nothing trails and
    // nothing is cut off.
    ASSERT_EQ(group.size(), 6 + 6 * sizeof(GroupIconEntry));

    const std::uint32_t sizes[] = {16, 24, 32, 48, 64, 256};
    for (WORD i = 0; i < 6; ++i) {
        SCOPED_TRACE(sizes[i]);
        const GroupIconEntry& entry = directory->entries[i];
        // 256 does not fit the entry's byte and is written as 0.
        EXPECT_EQ(entry.width, sizes[i] % 256);
        EXPECT_EQ(entry.height, sizes[i] % 256);
        EXPECT_EQ(entry.bits_per_pixel, 32);
        // Entry i names icon resource i + 1, which the lookup below reads.
        EXPECT_EQ(entry.icon_id, i + 1);

        std::string_view image = resource_bytes(RT_ICON, MAKEINTRESOURCEW(i + 1), ENGLISH_US);
        // The size the group records for an image must equal the image resource's own size.
        EXPECT_EQ(image.size(), entry.bytes);
        // 26 bytes reach through the IHDR width, height, bit depth and colour type checked below.
        ASSERT_GE(image.size(), 26u);
        EXPECT_EQ(image.substr(0, 8), "\x89PNG\r\n\x1a\n");
        // After the 8-byte signature come the first chunk's 4-byte length and then its 4-byte type
        // at offset 12.
        EXPECT_EQ(image.substr(12, 4), "IHDR");
        // Width at offset 16 and height at 20 are big-endian and, unlike the group entry, hold 256
        // in full.
        EXPECT_EQ(big_endian(image.substr(16)), sizes[i]);
        EXPECT_EQ(big_endian(image.substr(20)), sizes[i]);
        EXPECT_EQ(image.substr(24, 2), std::string_view("\x08\x06", 2)) << "8-bit RGBA";
    }
}

// The text of one entry of the version block, or none.
std::optional<std::wstring> version_text(const std::vector<BYTE>& block, const wchar_t* key) {
    void* value = nullptr;
    UINT length = 0;
    // A missing key and an empty value both give no text.
    if (!VerQueryValueW(block.data(), key, &value, &length) || length == 0) {
        return std::nullopt;
    }
    return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(ExecutableResources, VersionBlockNamesTheProductAndItsMaker) {
    const std::wstring path = this_executable_path();
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_NE(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root path "\\" gives the fixed part of the block.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00000003u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00000003u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // One language and code page pair: two WORDs.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0000);
    // Language 0 and code page 0x04b0 form the string table name 000004b0 that the keys below are
    // looked up under.
    EXPECT_EQ(translation[1], 0x04b0);

    const std::pair<const wchar_t*, const wchar_t*> strings[] = {
        {L"CompanyName", L"Orvek"},    {L"FileDescription", L"Velmorant"},
        {L"FileVersion", L"0.3.0"},    {L"ProductName", L"Velmorant"},
        {L"ProductVersion", L"0.3.0"},
    };
    for (const auto& [key, expected] : strings) {
        SCOPED_TRACE(testing::Message() << key);
        // A missing or empty entry gives nullopt and so fails the comparison.
        EXPECT_EQ(
            version_text(block, (std::wstring(L"\\StringFileInfo\\000004b0\\") + key).c_str()),
            std::wstring(expected));
    }
}

TEST(ExecutableResources, ManifestAsksForCommonControlsSixAndNothingElse) {
    // A missing manifest gives an empty string, which then fails every attribute check.
    std::string manifest(resource_bytes(RT_MANIFEST, MAKEINTRESOURCEW(1), ENGLISH_US));
    const char* identity[] = {
        "type=\"win32\"",
        "name=\"Microsoft.Windows.Common-Controls\"",
        "version=\"6.0.0.0\"",
        "processorArchitecture=\"*\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        "language=\"*\"",
    };
    // Each attribute is searched anywhere in the text, not inside a particular element.
    for (const char* attribute : identity) {
        EXPECT_NE(manifest.find(attribute), std::string::npos) << attribute;
    }
    for (const char* absent :
         {"trustInfo", "requestedExecutionLevel", "dpiAware", "compatibility"}) {
        EXPECT_EQ(manifest.find(absent), std::string::npos) << absent;
    }
    // Equal only when there is at most one dependency element: both searches give npos when there
    // is none and the same position when there is one.
    EXPECT_EQ(manifest.find("<dependency>"), manifest.rfind("<dependency>"));
}

TEST(ExecutableResources, ProgramBelongsToTheGuiSubsystem) {
    // The module handle is the base address of the mapped image, where the DOS header starts.
    const auto* base = reinterpret_cast<const BYTE*>(this_executable());
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // e_lfanew is the offset of the NT headers from that base.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

}  // namespace
}  // namespace velmorant::platform::windows
