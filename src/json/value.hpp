#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace velmorant::json {

class Value;

using Array = std::vector<Value>;
// Keys keep the order in which they were read or inserted.
using Object = std::vector<std::pair<std::string, Value>>;

// A JSON value. Integers keep their exact 64-bit value: non-negative ones are
// held unsigned, negative ones signed; a number written with a fraction or an
// exponent is a double even when its value is whole.
class Value {
public:
    using Storage =
        std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object>;

    Value() : storage_(nullptr) {}
    Value(std::nullptr_t) : storage_(nullptr) {}
    Value(bool b) : storage_(b) {}
    Value(int i) : Value(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) {
        if (i >= 0) {
            storage_ = static_cast<std::uint64_t>(i);
        } else {
            storage_ = i;
        }
    }
    Value(std::uint64_t u) : storage_(u) {}
    Value(double d) : storage_(d) {}
    Value(const char* s) : storage_(std::string(s)) {}
    Value(std::string s) : storage_(std::move(s)) {}
    Value(Array a) : storage_(std::move(a)) {}
    Value(Object o) : storage_(std::move(o)) {}

    bool is_null() const { return holds<std::nullptr_t>(); }
    bool is_bool() const { return holds<bool>(); }
    bool is_signed() const { return holds<std::int64_t>(); }
    bool is_unsigned() const { return holds<std::uint64_t>(); }
    bool is_integer() const { return is_signed() || is_unsigned(); }
    bool is_double() const { return holds<double>(); }
    bool is_string() const { return holds<std::string>(); }
    bool is_array() const { return holds<Array>(); }
    bool is_object() const { return holds<Object>(); }

    bool as_bool() const { return std::get<bool>(storage_); }
    std::int64_t as_signed() const { return std::get<std::int64_t>(storage_); }
    std::uint64_t as_unsigned() const { return std::get<std::uint64_t>(storage_); }
    double as_double() const { return std::get<double>(storage_); }
    const std::string& as_string() const { return std::get<std::string>(storage_); }
    const Array& as_array() const { return std::get<Array>(storage_); }
    Array& as_array() { return std::get<Array>(storage_); }
    const Object& as_object() const { return std::get<Object>(storage_); }
    Object& as_object() { return std::get<Object>(storage_); }

    // The value under `key` in an object, or null when this is no object or
    // has no such key. The first of equal keys wins.
    const Value* find(std::string_view key) const {
        if (!is_object()) {
            return nullptr;
        }
        for (const auto& [k, v] : as_object()) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    }

    const Storage& storage() const { return storage_; }

    friend bool operator==(const Value&, const Value&) = default;

private:
    template <typename T>
    bool holds() const {
        return std::holds_alternative<T>(storage_);
    }

    Storage storage_;
};

}  // namespace velmorant::json
