#include "platform/sha256.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/hex_digit.hpp"

namespace velmorant::platform {
namespace {

struct Known {
    std::string bytes;
    std::string_view digest;
};

// The examples of FIPS 180-4, and a buffer over many blocks.
const std::vector<Known>& known_digests() {
    static const std::vector<Known> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string("\0\xff", 2),
         "06eb7d6a69ee19e5fbdf749018d3d2abfa04bcbd1365db312eb86dc7169389b8"},
    };
    return cases;
}

TEST(Sha256, KnownDigests) {
    for (const auto& c : known_digests()) {
        SCOPED_TRACE(c.bytes.substr(0, 16));
        EXPECT_EQ(hex_lower(platform::sha256(c.bytes)), c.digest);
    }
}

// Pieces that end inside, at and just past a 64-byte block, and empty pieces
// between them, give the digest of the whole.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    for (std::size_t piece : {1, 7, 63, 64, 65, 4097}) {
        for (const auto& c : known_digests()) {
            SCOPED_TRACE(testing::Message() << c.bytes.substr(0, 16) << " in pieces of " << piece);
            const std::string_view bytes = c.bytes;
            platform::Sha256 hash;
            for (std::size_t at = 0; at < bytes.size(); at += piece) {
                hash.update(bytes.substr(at, piece));
                hash.update({});
            }
            EXPECT_EQ(hex_lower(hash.finish()), c.digest);
        }
    }
}

}  // namespace
}  // namespace velmorant::platform
