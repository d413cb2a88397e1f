/*
 * Checks the Result chain helpers: and_then, transform and transform_error run their callable only
 * on the matching side, and a temporary moves its value or failure along.
 */
#include "base/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmorant {
namespace {

Result<int> half(int n) {
    if (n % 2 != 0) {
        return fail(std::to_string(n) + " is odd");
    }
    return n / 2;
}

TEST(ResultChain, AndThenRunsTheNextStepOnlyOnAValue) {
    // 12 halves to 6, then 3, and the third step fails on "3 is odd".
    EXPECT_EQ(half(12).and_then(half).and_then(half),
              Result<int>(Failure{std::string("3 is odd")}));
    EXPECT_EQ(half(8).and_then(half), Result<int>(2));

    int calls = 0;
    auto counted = [&](int n) {
        ++calls;
        return half(n);
    };
    // A failed start must skip the callable, which the counter proves.
    EXPECT_EQ(half(7).and_then(counted).error(), "7 is odd");
    EXPECT_EQ(calls, 0);

    auto counted_four = [&] { return counted(4); };
    // A default Result<void> is a success, so and_then runs its nullary callable on it.
    const Result<void> done;
    const Result<void> refused = fail("refused");
    EXPECT_EQ(refused.and_then(counted_four).error(), "refused");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(done.and_then(counted_four), Result<int>(2));
    EXPECT_EQ(calls, 1);
}

TEST(ResultChain, TransformMapsTheValueAndAVoidCallGivesAnEmptySuccess) {
    EXPECT_EQ(half(10).transform([](int n) { return std::to_string(n); }),
              Result<std::string>(std::string("5")));
    int seen = 0;
    // A callable returning nothing gives an empty success, yet the value still reaches it.
    EXPECT_TRUE(half(10).transform([&](int n) { seen = n; }).has_value());
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(half(3).transform([&](int n) { seen = n; }).error(), "3 is odd");
    EXPECT_EQ(seen, 5);

    EXPECT_EQ(Result<void>().transform([] { return 1; }), Result<int>(1));
    Result<void> refused = fail("refused");
    EXPECT_EQ(refused.transform([] { return 1; }).error(), "refused");
}

TEST(ResultChain, TransformErrorMapsOnlyTheFailure) {
    struct Refusal {
        std::string text;
        bool operator==(const Refusal&) const = default;
    };
    auto refuse = [](std::string text) { return Refusal{"refused: " + text}; };
    EXPECT_EQ(half(3).transform_error(refuse).error(), Refusal{"refused: 3 is odd"});
    EXPECT_EQ(*half(4).transform_error(refuse), 2);
    Result<void> refused = fail("no");
    // A moved-from Result<void> failure keeps its text through the mapping.
    EXPECT_EQ(std::move(refused).transform_error(refuse).error(), Refusal{"refused: no"});
    EXPECT_TRUE(Result<void>().transform_error(refuse).has_value());
}

// A chain on a temporary hands its value on, never a copy: large payloads
// and move-only handles go through.
TEST(ResultChain, ATemporaryMovesItsValueAndFailureAlong) {
    using Owned = std::unique_ptr<int>;
    // Each step takes its pointer by value, so the chain compiles only if values are moved, not
    // copied.
    auto owned = [](int n) { return Result<Owned>(std::make_unique<int>(n)); };
    auto doubled =
        owned(21)
            .and_then([](Owned p) { return Result<Owned>(std::make_unique<int>(*p * 2)); })
            .transform([](Owned p) { return *p; });
    EXPECT_EQ(doubled, Result<int>(42));

    // A move-only failure must be carried past transform untouched, since its callable never runs.
    Result<int, Owned> failed = Failure{std::make_unique<int>(7)};
    auto carried = std::move(failed).transform([](int n) { return n + 1; });
    ASSERT_FALSE(carried);
    EXPECT_EQ(*carried.error(), 7);
}

}  // namespace
}  // namespace velmorant
