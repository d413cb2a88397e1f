#include "json/pull_reader.hpp"

#include <utility>

#include "base/ascii.hpp"
#include "json/number_reader.hpp"
#include "json/string_reader.hpp"

namespace velmorant::json {

using detail::Cursor;

// The punctuation of an array or an object, and what a fault in it is called.
struct PullReader::Brackets {
    char close;
    const char* eof_message;
    const char* expected_message;
};

const PullReader::Brackets PullReader::LIST{']', "EOF while parsing a list", "expected `,` or `]`"};
const PullReader::Brackets PullReader::OBJECT{'}', "EOF while parsing an object",
                                              "expected `,` or `}`"};

PullReader::PullReader(std::istream& in, const ReadOptions& options)
    : cursor_(in.rdbuf()), options_(options) {}

PullReader::PullReader(std::string_view text, const ReadOptions& options)
    : cursor_(text), options_(options) {}

PullReader::Parsed<Value> PullReader::read_value() {
    return read_any(true);
}

// Nested containers are followed with one bit each rather than by
// recursion, so that any depth up to the bound costs no stack.
PullReader::Parsed<void> PullReader::skip_value() {
    std::vector<bool> open_objects;
    for (;;) {
        const int c = peek();
        if (c == '[' || c == '{') {
            Parsed<bool> opened = open_skipped(c == '{', open_objects);
            if (!opened) {
                return Failure{opened.error()};
            }
            if (*opened) {
                continue;
            }
        } else if (Parsed<Value> scalar = read_any(false); !scalar) {
            return Failure{scalar.error()};
        }
        Parsed<bool> more = close_skipped(open_objects);
        if (!more) {
            return Failure{more.error()};
        }
        if (!*more) {
            return {};
        }
    }
}

// Takes the bracket of a skipped container; true when a member follows,
// whose value is next, false when the container was empty and is closed.
PullReader::Parsed<bool> PullReader::open_skipped(bool object, std::vector<bool>& open_objects) {
    if (open_objects.size() == MAX_SKIPPED_DEPTH) {
        return fail("recursion limit exceeded");
    }
    const Brackets& brackets = object ? OBJECT : LIST;
    cursor_.bump();
    const int next = peek();
    if (next == END) {
        return fail(brackets.eof_message);
    }
    if (next == brackets.close) {
        cursor_.bump();
        return false;
    }
    open_objects.push_back(object);
    if (object) {
        return skip_key().transform([] { return true; });
    }
    return true;
}

// After a skipped value: takes the separators and closing brackets that
// follow. True when another value is next, false when the outermost
// skipped value is over.
PullReader::Parsed<bool> PullReader::close_skipped(std::vector<bool>& open_objects) {
    while (!open_objects.empty()) {
        const bool object = open_objects.back();
        const Brackets& brackets = object ? OBJECT : LIST;
        if (Parsed<void> separator = read_separator(brackets); !separator) {
            return Failure{separator.error()};
        }
        if (cursor_.peek() != brackets.close) {
            if (object) {
                return skip_key().transform([] { return true; });
            }
            return true;
        }
        cursor_.bump();
        open_objects.pop_back();
    }
    return false;
}

// A key of a skipped object and its colon, checked for their form.
PullReader::Parsed<void> PullReader::skip_key() {
    return open_key().and_then([&] { return detail::skip_string(cursor_); }).and_then([&] {
        return read_colon();
    });
}

// Takes the quote that opens a key.
PullReader::Parsed<void> PullReader::open_key() {
    const int c = peek();
    if (c == END) {
        return fail("EOF while parsing a value");
    }
    if (c != '"') {
        return fail("key must be a string");
    }
    cursor_.bump();
    return {};
}

PullReader::Parsed<void> PullReader::finish() {
    if (peek() != END) {
        return fail("trailing characters");
    }
    return {};
}

PullReader::Parsed<Value> PullReader::read_any(bool keep) {
    switch (peek()) {
        case END:
            return fail("EOF while parsing a value");
        case 'n':
            return read_word("null", nullptr);
        case 't':
            return read_word("true", true);
        case 'f':
            return read_word("false", false);
        case '"':
            return read_string(keep);
        case '[':
            return read_kept_array();
        case '{':
            return read_kept_object();
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return detail::read_number(cursor_, number_text_);
        default:
            return fail("expected value");
    }
}

// `word` spelled out yields `value`.
PullReader::Parsed<Value> PullReader::read_word(std::string_view word, Value value) {
    for (const char expected : word) {
        const int c = cursor_.next();
        if (c == END) {
            return fail("EOF while parsing a value");
        }
        if (c != expected) {
            return fail("expected ident");
        }
    }
    return value;
}

// Reads the string whose opening quote is peeked.
PullReader::Parsed<Value> PullReader::read_string(bool keep) {
    cursor_.bump();
    if (!keep) {
        return detail::skip_string(cursor_).transform([] { return Value(); });
    }
    return detail::read_string(cursor_).transform(
        [](std::string text) { return Value(std::move(text)); });
}

// Plain integers, of which the bytes of a receipt are long runs, go straight
// in, and the run they start sets the array's first capacity, which spares
// its regrowth.
PullReader::Parsed<Value> PullReader::read_kept_array() {
    Array items;
    const Parsed<void> read = read_array([&](std::size_t) -> Parsed<void> {
        const int first = cursor_.peek();
        if (items.empty() && is_ascii_digit(first)) {
            items.reserve(cursor_.count_items_ahead());
        }
        if (const auto plain = cursor_.take_plain_integer()) {
            items.emplace_back(*plain);
            return {};
        }
        return read_value().transform([&](Value item) { items.push_back(std::move(item)); });
    });
    return read.transform([&] { return Value(std::move(items)); });
}

PullReader::Parsed<std::optional<Value>> PullReader::read_byte_array(
    std::vector<std::uint8_t>& bytes) {
    std::optional<Value> refused;
    bytes.reserve(cursor_.chars_ahead() / 2 + 1);
    const Parsed<void> read = read_container(LIST, [&]() -> Parsed<void> {
        if (refused) {
            // Read as a kept value is, so that a fault after the refused
            // item is told as reading the whole body tells it.
            return read_value().transform([](Value) {});
        }
        if (cursor_.take_byte_run(bytes)) {
            return {};
        }
        return read_value().transform([&](Value item) {
            if (item.is_unsigned() && item.as_unsigned() <= 255) {
                bytes.push_back(static_cast<std::uint8_t>(item.as_unsigned()));
            } else {
                refused = std::move(item);
            }
        });
    });
    return read.transform([&] { return std::move(refused); });
}

PullReader::Parsed<Value> PullReader::read_kept_object() {
    Object members;
    const Parsed<void> read = read_object([&](const std::string& key) {
        return read_value().transform(
            [&](Value value) { members.emplace_back(key, std::move(value)); });
    });
    return read.transform([&] { return Value(std::move(members)); });
}

PullReader::Parsed<void> PullReader::read_array(
    const std::function<Parsed<void>(std::size_t)>& item) {
    std::size_t index = 0;
    return read_container(LIST, [&] { return item(index++); });
}

PullReader::Parsed<void> PullReader::read_object(const KeyCallback& member,
                                                 const KeyCallback& key_check) {
    Keys keys;
    return read_container(OBJECT, [&] { return read_member(keys, key_check, member); });
}

// Reads a container whose opening bracket is peeked, calling `read_member`
// for each of its members, through its closing bracket.
template <typename ReadMember>
PullReader::Parsed<void> PullReader::read_container(const Brackets& brackets,
                                                    ReadMember read_member) {
    if (depth_ + 1 > MAX_DEPTH) {
        return fail("recursion limit exceeded");
    }
    ++depth_;
    cursor_.bump();
    Parsed<void> read;
    if (peek() == END) {
        read = fail(brackets.eof_message);
    }
    while (read && cursor_.peek() != brackets.close) {
        read = read_member();
        if (read) {
            read = read_separator(brackets);
        }
    }
    --depth_;
    if (read) {
        cursor_.bump();
    }
    return read;
}

// After a member: consumes a comma, or finds the closing bracket, which
// stays peeked.
PullReader::Parsed<void> PullReader::read_separator(const Brackets& brackets) {
    if (cursor_.take_comma_before_digit()) {
        return {};
    }
    const int c = peek();
    if (c == brackets.close) {
        return {};
    }
    if (c == END) {
        return fail(brackets.eof_message);
    }
    if (c != ',') {
        return fail(brackets.expected_message);
    }
    cursor_.bump();
    if (peek() == brackets.close) {
        return fail("trailing comma");
    }
    return {};
}

// One `"key": value` of an object; `keys` holds its other keys so far when
// they are to be compared.
PullReader::Parsed<void> PullReader::read_member(Keys& keys, const KeyCallback& key_check,
                                                 const KeyCallback& value) {
    return read_key(keys, key_check).and_then([&](const std::string& key) {
        return read_colon().and_then([&] { return value(key); });
    });
}

PullReader::Parsed<std::string> PullReader::read_key(Keys& keys, const KeyCallback& key_check) {
    Parsed<std::string> key = open_key().and_then([&] { return detail::read_string(cursor_); });
    if (key && options_.reject_duplicate_keys && !keys.insert(*key).second) {
        return fail("duplicate field `" + *key + "`");
    }
    if (key && key_check) {
        return key_check(*key).transform([&] { return std::move(*key); });
    }
    return key;
}

PullReader::Parsed<void> PullReader::read_colon() {
    const int c = peek();
    if (c == END) {
        return fail("EOF while parsing an object");
    }
    if (c != ':') {
        return fail("expected `:`");
    }
    cursor_.bump();
    return {};
}

}  // namespace velmorant::json
