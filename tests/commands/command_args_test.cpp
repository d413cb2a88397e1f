/*
 * Checks the refusal texts and the decoded values that ArgumentReader gives for booleans, text,
 * optional ports and byte arrays; every refusal names the key and the command ahead of its reason.
 * Each case builds its payload with testing::json_body and reads it through a reader of its own,
 * except where one reader serves several keys. The last test reads several declared arguments in
 * one call with read(), which yields a tuple in declaration order or the first refusal met in that
 * order.
 */
#include <gtest/gtest.h>

#include "commands/command_args.hpp"
#include "support/json_body.hpp"

namespace velmorant::commands {
namespace {

// Collapses an accepted value to "<accepted>", so a test that expects a refusal fails with a
// readable mismatch instead of calling error() on an accepted result.
template <typename T>
std::string refusal_of(const Decoded<T>& decoded) {
    return decoded ? "<accepted>" : decoded.error().text;
}

TEST(ArgumentRefusals, NameTheRefusedValue) {
    struct Case {
        std::string_view payload;
        std::string expected;
    };
    const std::string head = "invalid args `ready` for command `set_offline_ready`: ";
    const Case cases[] = {
        {R"({})", head + "command set_offline_ready missing required key ready"},
        {R"({"Ready":true})", head + "command set_offline_ready missing required key ready"},
        {R"([true])", head + "command set_offline_ready missing required key ready"},
        {R"({"ready":null})", head + "invalid type: null, expected a boolean"},
        {R"({"ready":"true"})", head + "invalid type: string \"true\", expected a boolean"},
        {R"({"ready":1})", head + "invalid type: integer `1`, expected a boolean"},
        {R"({"ready":-7})", head + "invalid type: integer `-7`, expected a boolean"},
        {R"({"ready":1.5})", head + "invalid type: floating point `1.5`, expected a boolean"},
        {R"({"ready":1e2})", head + "invalid type: floating point `100.0`, expected a boolean"},
        {R"({"ready":[]})", head + "invalid type: sequence, expected a boolean"},
        {R"({"ready":{}})", head + "invalid type: map, expected a boolean"},
        {R"({"ready":"a\"b\\c\nd\u0001é"})",
         head + "invalid type: string \"a\\\"b\\\\c\\nd\\u{1}é\", expected a boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        auto payload = testing::json_body(c.payload);
        EXPECT_EQ(refusal_of(ArgumentReader("set_offline_ready", payload).boolean("ready")),
                  c.expected);
    }
}

TEST(ArgumentRefusals, RawBytesPayloadIsRefusedForEveryKeyedArgument) {
    // A raw bytes payload has no keys, so every keyed read is refused with a text about the bytes
    // payload, not with the missing-key text.
    const auto payload = shell::CallBody::of(shell::RawBytes{{1, 2, 3}});
    ArgumentReader reader("print_raw_tcp", payload);
    EXPECT_EQ(refusal_of(reader.optional_port("port")),
              "invalid args `port` for command `print_raw_tcp`: command print_raw_tcp expected a "
              "value for key port but the IPC call used a bytes payload");
    EXPECT_EQ(refusal_of(reader.text("host")),
              "invalid args `host` for command `print_raw_tcp`: command print_raw_tcp expected a "
              "value for key host but the IPC call used a bytes payload");
}

TEST(ArgumentDecoding, TextIsTakenUnchanged) {
    auto payload = testing::json_body(R"({"host":"  Imprimante\u0000 2 ","empty":""})");
    ArgumentReader reader("print_raw_tcp", payload);
    EXPECT_EQ(*reader.text("host"), std::string("  Imprimante\0 2 ", 16));
    EXPECT_EQ(*reader.text("empty"), "");
    // A key absent from a readable body is still refused, with the missing-key text.
    EXPECT_EQ(refusal_of(reader.text("missing")),
              "invalid args `missing` for command `print_raw_tcp`: command print_raw_tcp missing "
              "required key missing");
}

TEST(ArgumentDecoding, PortIsOptionalAndSixteenBits) {
    struct Case {
        std::string_view payload;
        std::optional<std::uint16_t> port;
        std::string refusal;
    };
    const std::string head = "invalid args `port` for command `print_raw_tcp`: ";
    // Absent and null both give nullopt, and 0 and 65535 are the accepted bounds. Integers outside
    // them, -1 included, are invalid values, while 9100.0, "9100" and true are invalid types, so a
    // whole-numbered float is never taken as a port.
    const Case cases[] = {
        {R"({})", std::nullopt, ""},
        {R"({"port":null})", std::nullopt, ""},
        {R"({"port":0})", 0, ""},
        {R"({"port":65535})", 65535, ""},
        {R"({"port":65536})", {}, head + "invalid value: integer `65536`, expected u16"},
        {R"({"port":70000})", {}, head + "invalid value: integer `70000`, expected u16"},
        {R"({"port":-1})", {}, head + "invalid value: integer `-1`, expected u16"},
        {R"({"port":9100.0})", {}, head + "invalid type: floating point `9100.0`, expected u16"},
        {R"({"port":"9100"})", {}, head + "invalid type: string \"9100\", expected u16"},
        {R"({"port":true})", {}, head + "invalid type: boolean `true`, expected u16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        auto payload = testing::json_body(c.payload);
        auto decoded = ArgumentReader("print_raw_tcp", payload).optional_port("port");
        // An empty refusal marks an accepted case, whose value is compared through the
        // dereferenced result.
        if (c.refusal.empty()) {
            EXPECT_EQ(*decoded, c.port);
        } else {
            EXPECT_EQ(refusal_of(decoded), c.refusal);
        }
    }
}

TEST(ArgumentDecoding, BytesAreAnArrayOfIntegersUpTo255) {
    struct Case {
        std::string_view payload;
        std::vector<std::uint8_t> bytes;
        std::string refusal;
    };
    const std::string head = "invalid args `bytes` for command `print_raw_printer`: ";
    // The first bad element decides the refusal: [1,"x",300] is refused for the string and
    // [1,300,"x"] for 300. A string of any content is refused as a wrong type, not decoded as
    // bytes.
    const Case cases[] = {
        {R"({"bytes":[]})", {}, ""},
        {R"({"bytes":[0,255,27,64]})", {0, 255, 27, 64}, ""},
        {R"({})", {}, head + "command print_raw_printer missing required key bytes"},
        {R"({"bytes":[256]})", {}, head + "invalid value: integer `256`, expected u8"},
        {R"({"bytes":[-1]})", {}, head + "invalid value: integer `-1`, expected u8"},
        {R"({"bytes":[1.0]})", {}, head + "invalid type: floating point `1.0`, expected u8"},
        {R"({"bytes":[true]})", {}, head + "invalid type: boolean `true`, expected u8"},
        {R"({"bytes":[1,"x",300]})", {}, head + "invalid type: string \"x\", expected u8"},
        {R"({"bytes":[1,300,"x"]})", {}, head + "invalid value: integer `300`, expected u8"},
        {R"({"bytes":"AAEC"})", {}, head + "invalid type: string \"AAEC\", expected a sequence"},
        {R"({"bytes":{}})", {}, head + "invalid type: map, expected a sequence"},
        {R"({"bytes":null})", {}, head + "invalid type: null, expected a sequence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        auto payload = testing::json_body(c.payload);
        // bytes() takes no key of its own; the reader is built with "bytes", and its refusals name
        // that key.
        auto decoded = ArgumentReader("print_raw_printer", payload, "bytes").bytes();
        if (c.refusal.empty()) {
            EXPECT_EQ(*decoded, c.bytes);
        } else {
            EXPECT_EQ(refusal_of(decoded), c.refusal);
        }
    }
}

// The declaration's order, not the body's, decides which refusal is given.
TEST(ArgumentDecoding, DeclaredArgumentsAreReadInTheirOrderUpToTheFirstRefusal) {
    const std::string head = "invalid args `";
    const std::string tail = "` for command `print_raw_tcp`: ";
    // The body lists its keys in another order than the declaration, yet the tuple follows the
    // order host, port, bytes.
    auto accepted = testing::json_body(R"({"bytes":[27,64],"port":null,"host":"127.0.0.1"})");
    auto values = ArgumentReader("print_raw_tcp", accepted)
                      .read(text("host"), optional_port("port"), bytes("bytes"));
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, std::tuple(std::string("127.0.0.1"), std::optional<std::uint16_t>(),
                                  std::vector<std::uint8_t>{27, 64}));

    // All three values are wrong, so the refusal that comes back shows which argument read()
    // reached first. The same body is refused for host, port or bytes depending only on the order
    // the arguments are passed in.
    auto refused = testing::json_body(R"({"bytes":[256],"port":"9100","host":1})");
    EXPECT_EQ(refusal_of(ArgumentReader("print_raw_tcp", refused)
                             .read(text("host"), optional_port("port"), bytes("bytes"))),
              head + "host" + tail + "invalid type: integer `1`, expected a string");
    EXPECT_EQ(refusal_of(ArgumentReader("print_raw_tcp", refused)
                             .read(optional_port("port"), bytes("bytes"), text("host"))),
              head + "port" + tail + "invalid type: string \"9100\", expected u16");
    EXPECT_EQ(
        refusal_of(ArgumentReader("print_raw_tcp", refused).read(bytes("bytes"), text("host"))),
        head + "bytes" + tail + "invalid value: integer `256`, expected u8");
}

}  // namespace
}  // namespace velmorant::commands
