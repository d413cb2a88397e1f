#include "json/reader.hpp"

#include <unordered_set>
#include <utility>

#include "json/cursor.hpp"
#include "json/number_reader.hpp"
#include "json/string_reader.hpp"

namespace velmorant::json {
namespace {

using detail::Cursor;
using detail::Parsed;

// The punctuation of an array or an object, and what a fault in it is called.
struct Brackets {
    char close;
    const char* eof_message;
    const char* expected_message;
};

constexpr Brackets kList{']', "EOF while parsing a list", "expected `,` or `]`"};
constexpr Brackets kObject{'}', "EOF while parsing an object", "expected `,` or `}`"};

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

class Parser {
  public:
    template <typename Source>
    Parser(Source source, const ReadOptions& options) : cursor_(source), options_(options) {}

    Parsed<Value> read_document() {
        Parsed<Value> value = read_value(0);
        if (value && cursor_.peek_non_space() != Cursor::END) {
            return cursor_.fail("trailing characters");
        }
        return value;
    }

  private:
    // `depth` is the number of arrays and objects around the value.
    Parsed<Value> read_value(std::size_t depth) {
        switch (cursor_.peek_non_space()) {
            case Cursor::END:
                return cursor_.fail("EOF while parsing a value");
            case 'n':
                return read_word("null", nullptr);
            case 't':
                return read_word("true", true);
            case 'f':
                return read_word("false", false);
            case '"':
                return read_string();
            case '[':
                return read_array(depth + 1);
            case '{':
                return read_object(depth + 1);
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
                return cursor_.fail("expected value");
        }
    }

    // `word` spelled out yields `value`.
    Parsed<Value> read_word(std::string_view word, Value value) {
        for (const char expected : word) {
            const int c = cursor_.next();
            if (c == Cursor::END) {
                return cursor_.fail("EOF while parsing a value");
            }
            if (c != expected) {
                return cursor_.fail("expected ident");
            }
        }
        return value;
    }

    // Reads the string whose opening quote is peeked.
    Parsed<Value> read_string() {
        cursor_.bump();
        Parsed<std::string> text = detail::read_string(cursor_);
        if (!text) {
            return Failure{text.error()};
        }
        return Value(std::move(*text));
    }

    Parsed<Value> read_array(std::size_t depth) {
        Array items;
        const Parsed<void> read =
            read_container(depth, kList, [&] { return read_item(depth, items); });
        if (!read) {
            return Failure{read.error()};
        }
        return Value(std::move(items));
    }

    Parsed<Value> read_object(std::size_t depth) {
        Object members;
        std::unordered_set<std::string> keys;
        const Parsed<void> read =
            read_container(depth, kObject, [&] { return read_member(depth, keys, members); });
        if (!read) {
            return Failure{read.error()};
        }
        return Value(std::move(members));
    }

    // Reads a container at `depth` whose opening bracket is peeked, calling
    // `read_member` for each of its members, through its closing bracket.
    template <typename ReadMember>
    Parsed<void> read_container(std::size_t depth, const Brackets& brackets,
                                ReadMember read_member) {
        if (depth > MAX_DEPTH) {
            return cursor_.fail("recursion limit exceeded");
        }
        cursor_.bump();
        if (cursor_.peek_non_space() == Cursor::END) {
            return cursor_.fail(brackets.eof_message);
        }
        while (cursor_.peek() != brackets.close) {
            if (Parsed<void> member = read_member(); !member) {
                return member;
            }
            if (Parsed<void> separator = read_separator(brackets); !separator) {
                return separator;
            }
        }
        cursor_.bump();
        return {};
    }

    // After a member: consumes a comma, or finds the closing bracket, which
    // stays peeked.
    Parsed<void> read_separator(const Brackets& brackets) {
        if (cursor_.take_comma_before_digit()) {
            return {};
        }
        const int c = cursor_.peek_non_space();
        if (c == brackets.close) {
            return {};
        }
        if (c == Cursor::END) {
            return cursor_.fail(brackets.eof_message);
        }
        if (c != ',') {
            return cursor_.fail(brackets.expected_message);
        }
        cursor_.bump();
        if (cursor_.peek_non_space() == brackets.close) {
            return cursor_.fail("trailing comma");
        }
        return {};
    }

    // An item whose first character is peeked. Plain integers, of which the
    // bytes of a receipt are long runs, go straight in, and the run they
    // start sets the array's first capacity, which spares its regrowth.
    Parsed<void> read_item(std::size_t depth, Array& items) {
        if (items.empty() && is_digit(cursor_.peek())) {
            items.reserve(cursor_.count_items_ahead());
        }
        if (const auto plain = cursor_.take_plain_integer()) {
            items.emplace_back(*plain);
            return {};
        }
        Parsed<Value> item = read_value(depth);
        if (!item) {
            return Failure{item.error()};
        }
        items.push_back(std::move(*item));
        return {};
    }

    // One `"key": value` of an object whose other keys so far are `keys`.
    Parsed<void> read_member(std::size_t depth, std::unordered_set<std::string>& keys,
                             Object& members) {
        Parsed<std::string> key = read_key(keys);
        if (!key) {
            return Failure{key.error()};
        }
        if (Parsed<void> colon = read_colon(); !colon) {
            return colon;
        }
        Parsed<Value> value = read_value(depth);
        if (!value) {
            return Failure{value.error()};
        }
        members.emplace_back(std::move(*key), std::move(*value));
        return {};
    }

    Parsed<std::string> read_key(std::unordered_set<std::string>& keys) {
        const int c = cursor_.peek_non_space();
        if (c == Cursor::END) {
            return cursor_.fail("EOF while parsing a value");
        }
        if (c != '"') {
            return cursor_.fail("key must be a string");
        }
        cursor_.bump();
        Parsed<std::string> key = detail::read_string(cursor_);
        if (key && options_.reject_duplicate_keys && !keys.insert(*key).second) {
            return cursor_.fail("duplicate field `" + *key + "`");
        }
        return key;
    }

    Parsed<void> read_colon() {
        const int c = cursor_.peek_non_space();
        if (c == Cursor::END) {
            return cursor_.fail("EOF while parsing an object");
        }
        if (c != ':') {
            return cursor_.fail("expected `:`");
        }
        cursor_.bump();
        return {};
    }

    Cursor cursor_;
    const ReadOptions& options_;
    std::string number_text_;
};

}  // namespace

std::string ReadError::to_string() const {
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

Result<Value, ReadError> read(std::istream& in, const ReadOptions& options) {
    return Parser(in.rdbuf(), options).read_document();
}

Result<Value, ReadError> read(std::string_view text, const ReadOptions& options) {
    return Parser(text, options).read_document();
}

}  // namespace velmorant::json
