/*
 * Tests the JSON reader through read(): each case feeds in text or an istringstream and compares
 * either the resulting Value or the error's to_string(), which names the fault and its line and
 * column. The helpers error_of and value_of record a gtest failure when the outcome is the
 * opposite of what was expected, but still return something comparable, so a table of cases keeps
 * running past a bad one. A column is the count of characters read on the current line. An error
 * therefore points at the character that broke a rule, and an EOF error points at the last
 * character read. A newline starts the next line at column 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "json/reader.hpp"

namespace velmorant::json {
namespace {

// Gives the error text for a failed read and a fixed placeholder for a success, so an accepted
// input simply mismatches the expected error text.
std::string describe(const Result<Value, ReadError>& result) {
    if (!result) {
        return result.error().to_string();
    }
    return "a value";
}

std::string error_of(std::string_view text, const ReadOptions& options = {}) {
    const auto result = read(text, options);
    // Records a failure when the text was accepted but still returns, so the EXPECT_EQ in
    // expect_errors also reports the mismatch.
    EXPECT_FALSE(result.has_value()) << "input was accepted";
    return describe(result);
}

Value value_of(std::string_view text, const ReadOptions& options = {}) {
    auto result = read(text, options);
    if (result) {
        return *std::move(result);
    }
    // Records the reader's error and returns a default Value, so the caller's comparison fails
    // instead of the test stopping.
    ADD_FAILURE() << describe(result);
    return {};
}

std::string repeat(std::string_view part, std::size_t times) {
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

struct ErrorCase {
    std::string input;
    std::string error;
};

void expect_errors(const std::vector<ErrorCase>& cases, const ReadOptions& options = {}) {
    for (const auto& c : cases) {
        // Each input is traced so that a failing row of the table can be identified in the output.
        SCOPED_TRACE(c.input);
        EXPECT_EQ(error_of(c.input, options), c.error);
    }
}

struct ValueCase {
    std::string input;
    Value value;
};

void expect_values(const std::vector<ValueCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(value_of(c.input), c.value);
    }
}

TEST(JsonReader, ReadsEveryKindOfValueKeepingKeyOrder) {
    const Value expected = Object{
        {"b", Array{nullptr, true, false, "s", 1, -1, 1.5}},
        {"a", Object{}},
        {"c", Array{}},
    };
    // The object's keys are deliberately out of alphabetical order; the expected Object lists them
    // as written, so equality checks that insertion order is kept. The CR, LF and tab inside the
    // text check the accepted white space.
    EXPECT_EQ(value_of(" {\"b\" : [null,true,false,\"s\",1,-1,1.5],\r\n\t\"a\":{},\"c\":[]} "),
              expected);
}

TEST(JsonReader, ReportsErrorsWithTheirPosition) {
    expect_errors({
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1}x", "trailing characters at line 1 column 8"},
        {"1 2", "trailing characters at line 1 column 3"},
        {"1.5x", "trailing characters at line 1 column 4"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
        {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"{\"a\":1,2}", "key must be a string at line 1 column 8"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
        {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
        {"\"a\nb\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
        {"\"\t\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"trux", "expected ident at line 1 column 4"},
        {"x", "expected value at line 1 column 1"},
        {"]", "expected value at line 1 column 1"},
        {"NaN", "expected value at line 1 column 1"},
        {"+1", "expected value at line 1 column 1"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-x", "invalid number at line 1 column 2"},
        {"01", "invalid number at line 1 column 2"},
        {"[0,01]", "invalid number at line 1 column 5"},
        {"[7,00", "invalid number at line 1 column 5"},
        {"12x", "trailing characters at line 1 column 3"},
        {"[12 3]", "expected `,` or `]` at line 1 column 5"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.e5", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"1e400", "number out of range at line 1 column 5"},
        {"[\n1,\n]", "trailing comma at line 3 column 1"},
        {"\r\n\t 1 x", "trailing characters at line 2 column 5"},
        // Only space, tab, CR and LF are white space.
        {"\f1", "expected value at line 1 column 1"},
        {"1\v", "trailing characters at line 1 column 2"},
    });
}

TEST(JsonReader, KeepsIntegersApartFromDoubles) {
    constexpr auto u64_max = std::numeric_limits<std::uint64_t>::max();
    constexpr auto i64_min = std::numeric_limits<std::int64_t>::min();
    // Non-negative integers up to the uint64 maximum are held as uint64 and negative ones down to
    // the int64 minimum as int64. An integer outside both ranges becomes a double, and any
    // fraction or exponent makes a double even when the value is whole. 9007199254740993 is 2^53 +
    // 1, which no double holds, so it checks that integers skip the double conversion.
    expect_values({
        {"0", Value(std::uint64_t{0})},
        // "-0" is the integer zero, held unsigned like every non-negative one.
        {"-0", Value(std::uint64_t{0})},
        {"42", Value(std::uint64_t{42})},
        {"[255,0]", Value(Array{Value(std::uint64_t{255}), Value(std::uint64_t{0})})},
        {"999999999999999999", Value(std::uint64_t{999999999999999999})},
        {"1000000000000000000", Value(std::uint64_t{1000000000000000000})},
        {"12345678901234567890", Value(std::uint64_t{12345678901234567890u})},
        {"255.0", Value(255.0)},
        {"255e0", Value(255.0)},
        {"255E0", Value(255.0)},
        {"-42", Value(std::int64_t{-42})},
        {"9007199254740993", Value(std::uint64_t{9007199254740993})},
        {"18446744073709551615", Value(u64_max)},
        {"-9223372036854775808", Value(i64_min)},
        {"18446744073709551616", Value(18446744073709551616.0)},
        {"-9223372036854775809", Value(-9223372036854775809.0)},
        {"1.0", Value(1.0)},
        {"1e2", Value(100.0)},
        {"-1E-2", Value(-0.01)},
        {"2.5e+3", Value(2500.0)},
        {"0.1", Value(0.1)},
        {"1.7976931348623157e308", Value(std::numeric_limits<double>::max())},
        {"4.9e-324", Value(std::numeric_limits<double>::denorm_min())},
        {"2.2250738585072011e-308", Value(2.2250738585072011e-308)},
    });
}

TEST(JsonReader, RefusesOnlyNumbersTooLargeForADouble) {
    // tiny is 1 followed by 400 zeros times 10^-800, that is 10^-400, which underflows to zero
    // instead of being refused.
    const std::string tiny = std::string("1").append(400, '0') + "e-800";
    // Overflow is reported at the last character of the number; for example "0." plus 400 zeros,
    // "1" and "e800" is 10^399 and reports column 2 + 400 + 1 + 4 = 407.
    expect_errors({
        {"-1e400", "number out of range at line 1 column 6"},
        {"1.7976931348623159e308", "number out of range at line 1 column 22"},
        {std::string("1").append(400, '0'), "number out of range at line 1 column 401"},
        {std::string("0.").append(400, '0') + "1e800", "number out of range at line 1 column 407"},
        {"1e99999999999999999999999", "number out of range at line 1 column 25"},
    });
    for (const std::string& text : {tiny, std::string("1e-400"), std::string("-1e-400"),
                                    std::string("1e-99999999999999999999999")}) {
        SCOPED_TRACE(text);
        const Value value = value_of(text);
        ASSERT_TRUE(value.is_double());
        EXPECT_EQ(value.as_double(), 0.0);
        // Underflow keeps the sign: only the inputs starting with '-' give negative zero.
        EXPECT_EQ(std::signbit(value.as_double()), text.front() == '-');
    }
}

TEST(JsonReader, HandlesTenThousandDigitNumbers) {
    const std::string digits(10000, '9');
    // Ten thousand nines overflow, and the error still lands on the last digit, column 10000, or
    // 10001 with the minus sign.
    EXPECT_EQ(error_of(digits), "number out of range at line 1 column 10000");
    EXPECT_EQ(error_of("-" + digits), "number out of range at line 1 column 10001");
    // The long forms are read as exact decimals before rounding. For example, 1 followed by 10000
    // zeros and e-10000 is exactly 1.0.
    expect_values({
        {std::string("1").append(10000, '0') + "e-10000", Value(1.0)},
        {std::string("0.").append(10000, '3'), Value(1.0 / 3.0)},
        // Exactly between two doubles but for the last of many digits, which
        // decides the rounding.
        {std::string("9007199254740993.").append(9980, '0') + "1", Value(9007199254740994.0)},
        {std::string("9007199254740993.").append(9980, '0'), Value(9007199254740992.0)},
    });
}

TEST(JsonReader, DecodesEveryEscape) {
    expect_values({
        {R"("\"\\\/")", Value("\"\\/")},
        {R"("\b\f\n\r\t")", Value("\b\f\n\r\t")},
        {R"("a\u0041z")", Value("aAz")},
        {R"("\u00e9\u20AC\uffff")", Value("\xc3\xa9\xe2\x82\xac\xef\xbf\xbf")},
        {R"("\u0000")", Value(std::string(1, '\0'))},
        {R"("\ud83d\ude00")", Value("\xf0\x9f\x98\x80")},
        {R"("\uD800\uDC00\uDBFF\uDFFF")", Value("\xf0\x90\x80\x80\xf4\x8f\xbf\xbf")},
    });
}

TEST(JsonReader, RefusesUnpairedSurrogates) {
    expect_errors({
        {R"("\ud800")", "unexpected end of hex escape at line 1 column 8"},
        {R"("\ud800\n")", "unexpected end of hex escape at line 1 column 9"},
        {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
        {R"("\ud800\ud800")", "lone leading surrogate in hex escape at line 1 column 13"},
        {R"("\udc00")", "lone trailing surrogate in hex escape at line 1 column 7"},
        {R"("\ud800)", "EOF while parsing a string at line 1 column 7"},
    });
}

TEST(JsonReader, PassesValidUtf8Through) {
    const std::string text =
        "\xc2\x80"           // U+0080
        "\xc3\xa9"           // U+00E9
        "\xed\x9f\xbf"       // U+D7FF, just below the surrogates
        "\xee\x80\x80"       // U+E000, just above them
        "\xef\xbf\xbf"       // U+FFFF
        "\xf0\x9f\x98\x80"   // U+1F600
        "\xf4\x8f\xbf\xbf";  // U+10FFFF
    // Valid multi-byte text must come back byte for byte, including the values right at the edges
    // of the valid ranges.
    EXPECT_EQ(value_of("\"" + text + "\""), Value(text));
}

TEST(JsonReader, RefusesInvalidUtf8) {
    struct Case {
        std::string bytes;
        int column;
    };
    const Case cases[] = {
        {"\xff", 2},
        {"\x80", 2},              // continuation byte without a lead
        {"\xc0\xaf", 2},          // overlong '/'
        {"\xe0\x80\xaf", 3},      // overlong '/'
        {"\xed\xa0\x80", 3},      // encoded surrogate U+D800
        {"\xf4\x90\x80\x80", 3},  // above U+10FFFF
        {"\xf5\x80\x80\x80", 2},
        {"\xc3(", 3},  // sequence cut short
        {"\xe2\x82", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // The column counts bytes, with the opening quote at 1. It lands on the first byte that
        // cannot continue a valid sequence. That byte is the lead itself at column 2 when it can
        // never start one, a later byte when the first ones were still allowed, and the closing
        // quote when the sequence is cut short.
        EXPECT_EQ(error_of("\"" + c.bytes + "\""),
                  "invalid unicode code point at line 1 column " + std::to_string(c.column));
    }
}

TEST(JsonReader, LimitsNestingDepth) {
    const auto arrays = [](std::size_t depth) { return repeat("[", depth) + repeat("]", depth); };
    const auto objects = [](std::size_t depth) {
        return repeat("{\"a\":", depth) + "1" + repeat("}", depth);
    };
    // The expected columns below assume MAX_DEPTH is 128. The 129th '[' is column 129, and for
    // objects 128 levels of five characters end at column 640, so the next '{' is 641.
    EXPECT_TRUE(value_of(arrays(MAX_DEPTH)).is_array());
    EXPECT_TRUE(value_of(objects(MAX_DEPTH)).is_object());
    EXPECT_TRUE(
        value_of(repeat("[{\"a\":", MAX_DEPTH / 2) + "1" + repeat("}]", MAX_DEPTH / 2)).is_array());
    expect_errors({
        {arrays(MAX_DEPTH + 1), "recursion limit exceeded at line 1 column 129"},
        {objects(MAX_DEPTH + 1), "recursion limit exceeded at line 1 column 641"},
        {repeat("[", 100000), "recursion limit exceeded at line 1 column 129"},
        {repeat("{\"a\":[", 100000), "recursion limit exceeded at line 1 column 385"},
    });
}

TEST(JsonReader, RefusesDuplicateKeysOnlyWhenAsked) {
    // By default both entries are kept in order, and find returns the first.
    const Value both = value_of(R"({"a":1,"a":2})");
    ASSERT_EQ(both.as_object().size(), 2u);
    EXPECT_EQ(*both.find("a"), Value(1));

    // In strict mode keys are compared after decoding, so a raw and an escaped spelling of the
    // same key collide. The error points at the closing quote of the second key, for example
    // column 10 in {"a":1,"a".
    const ReadOptions strict{.reject_duplicate_keys = true};
    expect_errors(
        {
            {R"({"a":1,"a":2})", "duplicate field `a` at line 1 column 10"},
            {"{\"\xc3\xa9\":1,\"\\u00e9\":2}", "duplicate field `\xc3\xa9` at line 1 column 16"},
        },
        strict);
    // Only keys within one object are compared; the same key in nested or sibling objects is
    // allowed.
    EXPECT_TRUE(read(R"({"a":{"a":1},"b":[{"a":2},{"a":3}]})", strict).has_value());
}

TEST(JsonReader, ReadsAStreamAsItReadsTheSameText) {
    // Several times the size of the chunks a stream is read in.
    const std::string lines =
        repeat("{\"caf\xc3\xa9\": [1, -2.5e3, \"\\u00e9\\ud83d\\ude00\"]},\n", 5000);
    const std::string good = "[" + lines + "null]";
    std::istringstream good_stream(good);
    // Reading from a stream must give the same Value as reading the whole text, including escapes
    // and multi-byte characters that may be split between chunks.
    const auto from_stream = read(good_stream);
    ASSERT_TRUE(from_stream.has_value()) << describe(from_stream);
    EXPECT_EQ(*from_stream, value_of(good));
    EXPECT_EQ(from_stream->as_array().size(), 5001u);

    const std::string bad = "[" + lines + "nul]";
    std::istringstream bad_stream(bad);
    EXPECT_EQ(describe(read(bad_stream)), "expected ident at line 5001 column 4");
    EXPECT_EQ(error_of(bad), "expected ident at line 5001 column 4");
}

TEST(JsonReader, ReadsIntegersThatStraddleAStreamChunk) {
    // 1 + 7 * 9362 = 65535: the chunk of 65536 characters ends after the
    // first digit of an element.
    const std::string text = std::string("[").append(repeat("123456,", 20000)).append("7]");
    std::istringstream stream(text);
    const auto from_stream = read(stream);
    ASSERT_TRUE(from_stream.has_value()) << describe(from_stream);
    EXPECT_EQ(*from_stream, value_of(text));
    // Element 9362 is the one whose first digit ends the first chunk, so it checks that the digits
    // on both sides of the boundary are joined.
    EXPECT_EQ(from_stream->as_array()[9362], Value(std::uint64_t{123456}));
}

// The capacity taken ahead of an array counts only commas between values;
// a run of bare commas is refused like any other fault.
TEST(JsonReader, ArraysOfNumbersWithCommasOutOfPlace) {
    const auto u = [](std::uint64_t n) { return Value(n); };
    expect_values({
        {"[1,2,3]", Array{u(1), u(2), u(3)}},
        {"[12,3, 4,-5,6.5]", Array{u(12), u(3), u(4), Value(std::int64_t{-5}), Value(6.5)}},
    });
    // Each run of commas fails at the second comma of the run: column 4 in "[1,,2]" and in the
    // 1000-comma case, column 6 after "[1,2,".
    expect_errors({
        {"[1,,2]", "expected value at line 1 column 4"},
        {"[1,2,,,,,,,,]", "expected value at line 1 column 6"},
        {"[1" + repeat(",", 1000) + "]", "expected value at line 1 column 4"},
    });
}

// 20 MB rather than 50: under the sanitizers of the unoptimised test build a
// larger array takes too long to read, and the size does not change what is
// checked.
TEST(JsonReader, ReadsATwentyMegabyteArray) {
    constexpr std::size_t BLOCK = 1000;
    std::string block;
    std::vector<Value> block_values;
    // Even positions are large integers, read as uint64. Odd ones are negative doubles with a
    // fraction of 2^-10, which a double holds exactly, so the text and the computed value agree
    // exactly. For example i = 1 gives "-1.0009765625e3", which is -1000.9765625.
    for (std::size_t i = 0; i < BLOCK; ++i) {
        if (i % 2 == 0) {
            block += std::to_string(i * 1000000007) + ",";
            block_values.emplace_back(std::uint64_t{i * 1000000007});
        } else {
            block += '-';
            block += std::to_string(i) + ".0009765625e3,";
            block_values.emplace_back(-(static_cast<double>(i) + 0.0009765625) * 1000);
        }
    }
    // The block is repeated as many whole times as fit in 20,000,000 characters, and the final
    // comma is replaced by the closing bracket, so the array holds a whole number of blocks.
    std::string text = std::string("[").append(repeat(block, 20 * 1000 * 1000 / block.size()));
    text.back() = ']';

    const Value value = value_of(text);

    ASSERT_TRUE(value.is_array());
    const Array& items = value.as_array();
    ASSERT_EQ(items.size() % BLOCK, 0u);
    ASSERT_GT(items.size(), 0u);
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Mismatches are counted instead of asserted one by one, so a systematic fault produces
        // one failure instead of millions.
        mismatches += items[i] != block_values[i % BLOCK];
    }
    EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace velmorant::json
