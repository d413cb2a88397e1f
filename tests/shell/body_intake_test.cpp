/*
 * Checks BodyIntake, which gathers a call body from reads written into the space room() offers.
 * Each read is committed with keep(count), and take() then hands over the joined bytes. Past
 * CALL_BODY_LIMIT the intake refuses and offers no further reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "shell/body_intake.hpp"

namespace velmorant::shell {
namespace {

// Reads `size` bytes through the intake in reads of at most `read` bytes,
// each byte its position modulo 251; the bytes read until it refused.
std::size_t feed(BodyIntake& intake, std::size_t size, std::size_t read) {
    std::size_t given = 0;
    while (given < size && !intake.refused()) {
        auto room = intake.room();
        EXPECT_FALSE(room.empty());
        // A read is the smallest of the read size, the space offered and what is left. With reads
        // of 300000, a body of (1 << 20) + 3 = 1048579 bytes ends with a read of 1048579 - 3 ×
        // 300000 = 148579.
        const std::size_t count = std::min({read, room.size(), size - given});
        for (std::size_t i = 0; i < count; ++i) {
            room[i] = static_cast<std::uint8_t>((given + i) % 251);
        }
        intake.keep(count);
        given += count;
    }
    return given;
}

TEST(BodyIntake, JoinsThePiecesInOrderUpToTheLimit) {
    const std::size_t sizes[] = {0, 1, (1u << 20) + 3, CALL_BODY_LIMIT};
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        BodyIntake intake;
        feed(intake, size, 300'000);
        ASSERT_FALSE(intake.refused());
        const auto body = intake.take();
        ASSERT_EQ(body.size(), size);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < size; ++i) {
            wrong += body[i] != static_cast<std::uint8_t>(i % 251) ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(BodyIntake, RefusesAtTheFirstByteAboveTheLimitAndReadsNoFurther) {
    BodyIntake intake;
    // Twice the limit, fed in 1 MiB reads, stops after CALL_BODY_LIMIT + 1 bytes: the intake
    // offers room for one byte past the limit and refuses once that byte is kept.
    EXPECT_EQ(feed(intake, CALL_BODY_LIMIT * 2, 1u << 20), CALL_BODY_LIMIT + 1);
    EXPECT_TRUE(intake.refused());
    EXPECT_EQ(body_too_large_text(), "Données de l'appel trop volumineuses : 64 Mio au plus");
}

}  // namespace
}  // namespace velmorant::shell
