#include "json/reader.hpp"

#include <unordered_set>
#include <utility>

#include "json/cursor.hpp"
#include "json/number_reader.hpp"
#include "json/string_reader.hpp"

namespace velmorant::json {
namespace {

using detail::Cursor;

class Parser {
  public:
    template <typename Source>
    Parser(Source source, const ReadOptions& options) : cursor_(source), options_(options) {}

    Value read_document() {
        Value value = read_value(0);
        if (cursor_.peek_non_space() != Cursor::END) {
            cursor_.fail("trailing characters");
        }
        return value;
    }

  private:
    // `depth` is the number of arrays and objects around the value.
    Value read_value(std::size_t depth) {
        switch (cursor_.peek_non_space()) {
            case Cursor::END:
                cursor_.fail("EOF while parsing a value");
            case 'n':
                read_word("null");
                return nullptr;
            case 't':
                read_word("true");
                return true;
            case 'f':
                read_word("false");
                return false;
            case '"':
                cursor_.bump();
                return detail::read_string(cursor_);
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
                cursor_.fail("expected value");
        }
    }

    void read_word(std::string_view word) {
        for (const char expected : word) {
            const int c = cursor_.next();
            if (c == Cursor::END) {
                cursor_.fail("EOF while parsing a value");
            }
            if (c != expected) {
                cursor_.fail("expected ident");
            }
        }
    }

    // Consumes the peeked opening bracket of a container at `depth`.
    void open(std::size_t depth) {
        if (depth > MAX_DEPTH) {
            cursor_.fail("recursion limit exceeded");
        }
        cursor_.bump();
    }

    Value read_array(std::size_t depth) {
        open(depth);
        Array items;
        if (cursor_.peek_non_space() == Cursor::END) {
            cursor_.fail("EOF while parsing a list");
        }
        if (cursor_.peek() != ']') {
            do {
                items.push_back(read_value(depth));
            } while (more_members(']', "EOF while parsing a list", "expected `,` or `]`"));
        }
        cursor_.bump();
        return items;
    }

    Value read_object(std::size_t depth) {
        open(depth);
        Object members;
        std::unordered_set<std::string> keys;
        if (cursor_.peek_non_space() == Cursor::END) {
            cursor_.fail("EOF while parsing an object");
        }
        if (cursor_.peek() != '}') {
            do {
                std::string key = read_key();
                if (options_.reject_duplicate_keys && !keys.insert(key).second) {
                    cursor_.fail("duplicate field `" + key + "`");
                }
                read_colon();
                members.emplace_back(std::move(key), read_value(depth));
            } while (more_members('}', "EOF while parsing an object", "expected `,` or `}`"));
        }
        cursor_.bump();
        return members;
    }

    // After a member: consumes a comma and returns true, or returns false with
    // the closing bracket peeked.
    bool more_members(char close, const char* eof_message, const char* expected_message) {
        const int c = cursor_.peek_non_space();
        if (c == close) {
            return false;
        }
        if (c == Cursor::END) {
            cursor_.fail(eof_message);
        }
        if (c != ',') {
            cursor_.fail(expected_message);
        }
        cursor_.bump();
        if (cursor_.peek_non_space() == close) {
            cursor_.fail("trailing comma");
        }
        return true;
    }

    std::string read_key() {
        const int c = cursor_.peek_non_space();
        if (c == Cursor::END) {
            cursor_.fail("EOF while parsing a value");
        }
        if (c != '"') {
            cursor_.fail("key must be a string");
        }
        cursor_.bump();
        return detail::read_string(cursor_);
    }

    void read_colon() {
        const int c = cursor_.peek_non_space();
        if (c == Cursor::END) {
            cursor_.fail("EOF while parsing an object");
        }
        if (c != ':') {
            cursor_.fail("expected `:`");
        }
        cursor_.bump();
    }

    Cursor cursor_;
    const ReadOptions& options_;
    std::string number_text_;
};

template <typename Source>
ReadResult read_from(Source source, const ReadOptions& options) {
    try {
        return Parser(source, options).read_document();
    } catch (const detail::ReadFailure& failure) {
        return failure.error;
    }
}

}  // namespace

std::string ReadError::to_string() const {
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

ReadResult read(std::istream& in, const ReadOptions& options) {
    return read_from(in.rdbuf(), options);
}

ReadResult read(std::string_view text, const ReadOptions& options) {
    return read_from(text, options);
}

}  // namespace velmorant::json
