#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/result.hpp"
#include "json/cursor.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"

namespace velmorant::json {

// Reads one JSON document piece by piece, for a caller that builds a record
// of its own as the text arrives: it keeps only the values it asks for, and
// a value it skips is checked as thoroughly as any other but never held.
// Failures carry the position where reading stopped.
class PullReader {
  public:
    template <typename T>
    using Parsed = Result<T, ReadError>;
    static constexpr int END = detail::Cursor::END;

    PullReader(std::istream& in, const ReadOptions& options);
    PullReader(std::string_view text, const ReadOptions& options);

    // The next character after white space, left unread; END at the end.
    int peek() { return cursor_.peek_non_space(); }

    // The next value, kept whole.
    Parsed<Value> read_value();
    // The next value, checked for its form and dropped: a skipped object's
    // keys are not compared, a string's escapes are not decoded, and its
    // nesting may go far deeper than a kept value's, to
    // MAX_SKIPPED_DEPTH, at one bit per level.
    Parsed<void> skip_value();
    using KeyCallback = std::function<Parsed<void>(const std::string&)>;
    // The object that comes next ('{' peeked): `member` is called with each
    // key once its colon is read, and must read the member's value.
    // `key_check`, if given, sees each key before its colon and may refuse it.
    Parsed<void> read_object(const KeyCallback& member, const KeyCallback& key_check = {});
    // The array that comes next ('[' peeked): `item` is called with each
    // item's index, the item next, and must read it.
    Parsed<void> read_array(const std::function<Parsed<void>(std::size_t)>& item);
    // The array that comes next ('[' peeked), read as bytes: while its items
    // are integers from 0 to 255 they go straight into `bytes`, without a
    // Value each. The first item that is not one is returned whole, and the
    // items after it are read by the kept values' rules and dropped; nothing
    // when every item is one.
    Parsed<std::optional<Value>> read_byte_array(std::vector<std::uint8_t>& bytes);
    // Once the document's value is read: only white space may follow.
    Parsed<void> finish();

    // The failure of the read at the current position.
    [[nodiscard]] Failure<ReadError> fail(std::string message) const {
        return cursor_.fail(std::move(message));
    }

  private:
    static constexpr std::size_t MAX_SKIPPED_DEPTH = std::size_t{1} << 20;
    struct Brackets;
    static const Brackets LIST;
    static const Brackets OBJECT;
    using Keys = std::unordered_set<std::string>;

    // `keep` false reads a string without building it; other values are
    // built either way.
    Parsed<Value> read_any(bool keep);
    Parsed<Value> read_word(std::string_view word, Value value);
    Parsed<Value> read_string(bool keep);
    Parsed<Value> read_kept_array();
    Parsed<Value> read_kept_object();
    Parsed<bool> open_skipped(bool object, std::vector<bool>& open_objects);
    Parsed<bool> close_skipped(std::vector<bool>& open_objects);
    Parsed<void> skip_key();
    Parsed<void> open_key();
    template <typename ReadMember>
    Parsed<void> read_container(const Brackets& brackets, ReadMember read_member);
    Parsed<void> read_separator(const Brackets& brackets);
    Parsed<void> read_member(Keys& keys, const KeyCallback& key_check, const KeyCallback& value);
    Parsed<std::string> read_key(Keys& keys, const KeyCallback& key_check);
    Parsed<void> read_colon();

    detail::Cursor cursor_;
    ReadOptions options_;
    std::string number_text_;
    // Arrays and objects around the value being read.
    std::size_t depth_ = 0;
};

}  // namespace velmorant::json
