/*
 * Tests write() and quote() by comparing exact output text, and checks the writer against the
 * reader with reread(), which parses written text back and records a failure with the text and the
 * error when it does not parse. The cases fix the written form. Output is compact and in insertion
 * order. Integers are written without a fraction and doubles always with one. Strings are escaped
 * minimally, invalid UTF-8 is replaced, and a non-finite double becomes null.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace velmorant::json {
namespace {

Value reread(const std::string& text) {
    auto result = read(text);
    if (result) {
        return *std::move(result);
    }
    ADD_FAILURE() << text << ": " << result.error().to_string();
    return {};
}

TEST(JsonWriter, WritesScalars) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        Value value;
        std::string text;
    } cases[] = {
        {nullptr, "null"},
        {true, "true"},
        {false, "false"},
        {0, "0"},
        {-5, "-5"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {1.0, "1.0"},
        {-0.0, "-0.0"},
        {123456.0, "123456.0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1e300, "1e300"},
        {1e21, "1e21"},
        {1e-7, "1e-7"},
        {1.5e-10, "1.5e-10"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(write(c.value), c.text);
    }
}

TEST(JsonWriter, QuotesStringsWithTheStandardEscapes) {
    const struct {
        std::string text;
        std::string literal;
    } cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"/\x7f", "\"/\x7f\""},
        {"\xc3\xa9\xf0\x9f\x98\x80", "\"\xc3\xa9\xf0\x9f\x98\x80\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(quote(c.text), c.literal);
        EXPECT_EQ(write(Value(c.text)), c.literal);
    }
}

// Each maximal subpart of an invalid sequence is one U+FFFD, as browsers
// decode it; what is valid around it stays byte for byte.
TEST(JsonWriter, WritesEachInvalidUtf8SequenceAsOneReplacementCharacter) {
    const std::string R = "\xEF\xBF\xBD";
    const struct {
        const char* what;
        std::string text;
        std::string literal;
    } cases[] = {
        {"Latin-1 byte", "caf\xE9", "\"caf" + R + "\""},
        {"lone continuations", "\x80\xBF", "\"" + R + R + "\""},
        {"cut two-byte form at the end", "a\xC3", "\"a" + R + "\""},
        {"cut three-byte form", "\xE2\x82z", "\"" + R + "z\""},
        {"cut four-byte form", "\xF0\x9F\x98", "\"" + R + "\""},
        {"cut form before a whole one", "\xE2\x82\xE2\x82\xAC", "\"" + R + "\xE2\x82\xAC\""},
        {"overlong slash", "\xC0\xAF", "\"" + R + R + "\""},
        {"overlong three-byte form", "\xE0\x80\x80", "\"" + R + R + R + "\""},
        {"surrogate", "\xED\xA0\x80", "\"" + R + R + R + "\""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\"" + R + R + R + R + "\""},
        {"five-byte form", "\xF8\x88\x80\x80\x80", "\"" + R + R + R + R + R + "\""},
        {"escapes around", "\"\xFF\n", "\"\\\"" + R + "\\n\""},
        {"valid neighbours", "\xC3\xA9\xFE\xF0\x9F\x98\x80",
         "\"\xC3\xA9" + R + "\xF0\x9F\x98\x80\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quote(c.text), c.literal);
        // Keys and string values must go through the same replacement, so each case is also
        // written as both.
        EXPECT_EQ(write(Object{{c.text, Array{c.text}}}),
                  "{" + c.literal + ":[" + c.literal + "]}");
    }
}

TEST(JsonWriter, WritesContainersCompactlyInInsertionOrder) {
    // The repeated "zeta" key is kept and written in its place, not merged.
    const Value value = Object{
        {"zeta", Array{1, "two", Array{}, Object{}}},
        {"alpha", Object{{"b\n", nullptr}, {"a", false}}},
        {"zeta", 3},
    };
    EXPECT_EQ(write(value), R"({"zeta":[1,"two",[],{}],"alpha":{"b\n":null,"a":false},"zeta":3})");
}

TEST(JsonWriter, RoundTripsDocuments) {
    const struct {
        std::string input;
        std::string written;
    } cases[] = {
        {R"({"z":[1,-2,3.5,"\u0001",{"":null}],"a":true})",
         R"({"z":[1,-2,3.5,"\u0001",{"":null}],"a":true})"},
        {" [ 1.0 , 1E2 , -0 , -0.0 , 0.000001 ] ", "[1.0,100.0,0,-0.0,1e-6]"},
        {R"(["\/\ud83d\ude00\u00e9"])", "[\"/\xf0\x9f\x98\x80\xc3\xa9\"]"},
        {"18446744073709551616", "18446744073709551616.0"},
        {"1e16", "1e16"},
        {"[-9223372036854775808,18446744073709551615]",
         "[-9223372036854775808,18446744073709551615]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Value value = reread(c.input);
        EXPECT_EQ(write(value), c.written);
        // Writing and reading again must reproduce the value read first, so the writer's form
        // loses nothing the reader keeps.
        EXPECT_EQ(reread(write(value)), value);
    }
}

TEST(JsonWriter, WritesDoublesThatReadBackBitForBit) {
    // Random 64-bit patterns reinterpreted as doubles cover every exponent range, subnormals and
    // negative zero. The fixed seed makes each run check the same numbers.
    std::mt19937_64 bits(20240611);
    for (int i = 0; i < 100000; ++i) {
        const double number = std::bit_cast<double>(bits());
        // Non-finite patterns are skipped because they are written as null and cannot read back as
        // doubles.
        if (!std::isfinite(number)) {
            continue;
        }
        const std::string text = write(number);
        const Value back = reread(text);
        ASSERT_TRUE(back.is_double()) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back.as_double()),
                  std::bit_cast<std::uint64_t>(number))
            << text;
    }
}

}  // namespace
}  // namespace velmorant::json
