/*
 * Checks check_installer, which compares a downloaded body and its digest with the size and digest
 * a release announced. The length is compared first and the digest after it, ignoring letter case.
 * Every case uses the three-byte body "abc" and a single expected result.
 */
#include "updater/installer_check.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "base/hex_digit.hpp"
#include "platform/sha256.hpp"

namespace velmorant::updater {
namespace {

// The exact case passes against platform::sha256("abc"), which makes this its lower-case
// hexadecimal digest.
constexpr std::string_view ABC_DIGEST =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr std::string_view INCOMPLETE = "Fichier de mise à jour incomplet.";
constexpr std::string_view WRONG_DIGEST =
    "Empreinte du fichier de mise à jour incorrecte : installation annulée.";

// The installer "abc" against what the manifest may have announced for it.
TEST(InstallerCheck, LengthFirstThenDigestLetterCaseAside) {
    struct Case {
        const char* what;
        std::uint64_t size;
        std::string sha256;
        std::optional<std::string_view> failure;
    };
    std::string one_digit_off(ABC_DIGEST);
    // The last digit 'd' becomes 'c'.
    one_digit_off[63] = 'c';
    std::string upper_case(ABC_DIGEST);
    for (char& c : upper_case) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string mixed_case(ABC_DIGEST);
    // Only the first letter is upper-cased, 'b' to 'B'.
    mixed_case[0] = 'B';
    // "length before digest" pairs a wrong size with a non-hex digest and still yields INCOMPLETE,
    // so the size is tested first. An announced size of 4 against 3 bytes reads as a body one byte
    // short.
    const Case cases[] = {
        {"exact", 3, std::string(ABC_DIGEST), std::nullopt},
        {"upper case", 3, upper_case, std::nullopt},
        {"mixed case", 3, mixed_case, std::nullopt},
        {"body one byte short", 4, std::string(ABC_DIGEST), INCOMPLETE},
        {"body one byte long", 2, std::string(ABC_DIGEST), INCOMPLETE},
        {"length before digest", 4, std::string(64, 'x'), INCOMPLETE},
        {"one digit off", 3, one_digit_off, WRONG_DIGEST},
        {"not hexadecimal", 3, std::string(64, 'g'), WRONG_DIGEST},
        {"digest one short", 3, std::string(ABC_DIGEST.substr(0, 63)), WRONG_DIGEST},
        {"digest with a space", 3, std::string(ABC_DIGEST) + " ", WRONG_DIGEST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Release release;
        release.sha256 = c.sha256;
        release.size = c.size;
        auto checked = check_installer({"abc", platform::sha256("abc")}, release);
        if (c.failure) {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error(), *c.failure);
        } else {
            EXPECT_TRUE(checked);
        }
    }
}

}  // namespace
}  // namespace velmorant::updater
