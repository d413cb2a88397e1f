// The raw byte argument is decoded straight from the call's text; what a
// page receives must stay what reading the whole body as one JSON value and
// then walking its array gives: the same bytes, the same refusal texts and
// the same positions of a fault, with `printer` still refused first.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "commands/command_args.hpp"
#include "json/reader.hpp"
#include "json/value_naming.hpp"
#include "support/json_body.hpp"

namespace velmorant::commands {
namespace {

// The command name feeds both the reader on the command path and the refusal texts built here, so
// the two paths can only agree because each takes it from this one constant.
constexpr std::string_view COMMAND = "print_raw_printer";

// What the page receives: the bytes in decimal, or the refusal text.
using Outcome = std::string;

// Renders accepted bytes as "bytes:" followed by each value in decimal. An empty array yields just
// "bytes:" and [0,255] yields "bytes: 0 255", so an accepted outcome can never be equal to a
// refusal text.
Outcome outcome_of(const std::vector<std::uint8_t>& bytes) {
    std::string text = "bytes:";
    for (std::uint8_t byte : bytes) {
        text += ' ';
        text += std::to_string(byte);
    }
    return text;
}

// Builds a refusal in the shape the ArgumentReader gives, with the key and the command in
// backticks, e.g. "invalid args `bytes` for command `print_raw_printer`: " followed by the reason.
Outcome refusal(std::string_view key, const std::string& reason) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(COMMAND) +
           "`: " + reason;
}

// The outcome of a body read whole into one JSON value by the general reader.
Outcome through_the_general_reader(std::string_view text) {
    // An empty body counts as an empty object, not as a read error, so "" reaches the missing-key
    // refusal for printer. A body of one space is not empty and goes through json::read.
    auto read =
        text.empty() ? Result<json::Value, json::ReadError>(json::Object{}) : json::read(text);
    // A body the reader refuses is answered with the shell's unreadable-arguments text, built from
    // the read error, so the message and the position of the fault must match the command path.
    if (!read) {
        return shell::unreadable_arguments(read.error());
    }
    // printer is checked before bytes, as through_the_command asks for printer first. A body that
    // is wrong in both is therefore refused for printer, e.g. {"printer":7,"bytes":[300]}.
    const json::Value* printer = read->find("printer");
    if (printer == nullptr) {
        return refusal("printer", "command print_raw_printer missing required key printer");
    }
    if (!printer->is_string()) {
        return refusal("printer", "invalid type: " + json::name_refused_value(*printer) +
                                      ", expected a string");
    }
    const json::Value* bytes = read->find("bytes");
    if (bytes == nullptr) {
        return refusal("bytes", "command print_raw_printer missing required key bytes");
    }
    if (!bytes->is_array()) {
        return refusal(
            "bytes", "invalid type: " + json::name_refused_value(*bytes) + ", expected a sequence");
    }
    std::vector<std::uint8_t> data;
    // Elements are checked in array order and the first bad one decides the refusal, so
    // [1,-5,99999999999999999999999] is refused for -5.
    for (const json::Value& element : bytes->as_array()) {
        // Negative integers and unsigned integers above 255, e.g. -5 or 256, are invalid values.
        // This test comes before the type test so that an out-of-range integer is never reported
        // as a wrong type.
        if (element.is_signed() || (element.is_unsigned() && element.as_unsigned() > 255)) {
            return refusal("bytes",
                           "invalid value: " + json::name_refused_value(element) + ", expected u8");
        }
        // Anything that is neither signed nor unsigned, such as 255.0, a string or a nested array,
        // is an invalid type.
        if (!element.is_unsigned()) {
            return refusal("bytes",
                           "invalid type: " + json::name_refused_value(element) + ", expected u8");
        }
        // The cast keeps every bit, since values above 255 were refused above.
        data.push_back(static_cast<std::uint8_t>(element.as_unsigned()));
    }
    return outcome_of(data);
}

// printer is read first, and the bytes are decoded only once printer is accepted, mirroring the
// order of checks in the general reader.
Outcome through_the_command(std::string_view text) {
    const shell::CallBody body = testing::json_body(text);
    ArgumentReader arguments(COMMAND, body, "bytes");
    if (auto printer = arguments.text("printer"); !printer) {
        return printer.error().text;
    }
    auto bytes = arguments.bytes();
    return bytes ? outcome_of(*bytes) : bytes.error().text;
}

void expect_same_outcome(std::string_view text) {
    // The body is attached to any failure, so a mismatch found among generated bodies can be seen
    // and replayed.
    SCOPED_TRACE(::testing::Message() << "body: " << text);
    EXPECT_EQ(through_the_command(text), through_the_general_reader(text));
}

TEST(ByteArgument, DecodesAsTheGeneralReaderOnChosenBodies) {
    // 130 opening brackets followed by 130 closing ones, so both paths must agree on deeply nested
    // values inside and after the bytes member.
    const std::string deep = std::string(130, '[') + std::string(130, ']');
    // The chosen bodies cover repeated bytes keys in either order, trailing commas, leading zeros,
    // -0, floats written as whole numbers, truncated and trailing text, a top-level array, empty
    // and blank bodies, deep nesting, and a lone surrogate after an accepted bytes member.
    const std::string cases[] = {
        R"({"printer":"p","bytes":[0,9,10,99,100,199,200,249,250,255]})",
        R"({"printer":"p","bytes":[ 1 , 2 ,
3	]})",
        R"({"bytes":[1,2],"printer":"p","bytes":"second"})",
        R"({"printer":"p","bytes":"first","bytes":[1]})",
        R"({"printer":"p","bytes":[1],"bytes":[1,]})",
        R"({"printer":"p","bytes":[1,2,],"x":1})",
        R"({"printer":"p","bytes":[1,2})",
        R"({"printer":"p","bytes":[01]})",
        R"({"printer":"p","bytes":[1,00]})",
        R"({"printer":"p","bytes":[-0,1]})",
        R"({"printer":"p","bytes":[255.0]})",
        R"({"printer":"p","bytes":[2e0]})",
        R"({"printer":"p","bytes":[1,256,"\u00e9\n"]})",
        R"({"printer":"p","bytes":[1,"x",{"a":[}]})",
        R"({"printer":"p","bytes":[1,-5,99999999999999999999999]})",
        R"({"printer":"p","bytes":[1,2]} x)",
        R"({"printer":"p","bytes":[1,2)",
        R"({"printer":"p","bytes":[1,2,)",
        R"({"printer":"p","bytes":[1)",
        R"({"printer":7,"bytes":[300]})",
        R"({"bytes":[1]})",
        R"([{"printer":"p","bytes":[1]}])",
        "",
        " ",
        R"({"printer":"p","bytes":)" + deep + "}",
        R"({"printer":"p","bytes":[1,)" + deep + "]}",
        R"({"printer":"p","bytes":[300,)" + deep + "]}",
        R"({"printer":"p","bytes":[1],"bytes":)" + deep + "}",
        R"({"printer":"p","bytes":[1],"bytes":"\ud800"})",
    };
    for (const std::string& text : cases) {
        expect_same_outcome(text);
    }
}

// Bodies built at random from the spellings that matter at the edges of a
// byte: every valid byte, numbers just outside, other kinds of value, white
// space, and now and then a body cut short or with a stray character.
class BodyGenerator {
  public:
    // A fixed seed makes every run produce the same sequence of bodies.
    explicit BodyGenerator(unsigned seed) : random_(seed) {}

    // Always holds printer and one bytes member. In a quarter of bodies a second bytes member is
    // added and, independently, an "other" member. The members are then shuffled, so printer or a
    // repeated bytes can come first.
    std::string body() {
        std::vector<std::string> members = {R"("printer":"p")", R"("bytes":)" + array()};
        if (pick(4) == 0) {
            members.push_back(R"("bytes":)" + array());
        }
        if (pick(4) == 0) {
            members.push_back(R"("other":)" + element());
        }
        std::shuffle(members.begin(), members.end(), random_);
        std::string text = "{";
        for (std::size_t i = 0; i < members.size(); ++i) {
            text += i > 0 ? "," : "";
            text += space();
            text += members[i];
        }
        text += "}";
        return spoil(text);
    }

  private:
    // Gives a uniform value in 0..n-1. n must be at least 1, since the bound n - 1 would wrap for
    // 0.
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    std::string space() {
        // The empty string is listed three times, so most joins carry no white space.
        static const char* spaces[] = {"", "", "", " ", "\n", "\t ", "\r\n"};
        return spaces[pick(std::size(spaces))];
    }

    std::string element() {
        static const char* others[] = {
            "256",     "-1",   "-0",    "01",   "00",
            "1.0",     "1e2",  "2E1",   "1000", "12345678901234567890123",
            "true",    "null", "\"x\"", "[]",   "{}",
            "[1,[2]]", "0.5",  "-"};
        // Seven times in eight the element is a valid byte 0..255. Otherwise it is one of the
        // spellings just outside a byte or a value of another kind.
        if (pick(8) != 0) {
            return std::to_string(pick(256));
        }
        return others[pick(std::size(others))];
    }

    std::string array() {
        // One array in ten is replaced by a single element, so the bytes member is sometimes not a
        // sequence at all.
        if (pick(10) == 0) {
            return element();
        }
        std::string text = "[";
        // Between 0 and 39 elements, so empty arrays also occur.
        const std::size_t count = pick(40);
        for (std::size_t i = 0; i < count; ++i) {
            text += i > 0 ? "," : "";
            text += space();
            text += element();
            text += space();
        }
        return text + "]";
    }

    // In one case of six the body is cut at a random length, possibly to empty. In another it gets
    // one character from ",]}x 1" inserted at a random place, and otherwise it is left whole.
    std::string spoil(std::string text) {
        switch (pick(6)) {
            case 0:
                return text.substr(0, pick(text.size()));
            case 1:
                return text.insert(pick(text.size()), 1, ",]}x 1"[pick(6)]);
            default:
                return text;
        }
    }

    std::mt19937 random_;
};

TEST(ByteArgument, DecodesAsTheGeneralReaderOnGeneratedBodies) {
    BodyGenerator generator(19);
    for (int i = 0; i < 5000; ++i) {
        expect_same_outcome(generator.body());
        // Stops at the first mismatch, so one wrong decoding does not flood the log with thousands
        // of repeats.
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace
}  // namespace velmorant::commands
