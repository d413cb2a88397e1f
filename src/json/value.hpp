#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace velmorant::json {

class Value;

// Owns one T on the heap and copies it deeply. Keeps a Value at 16 bytes, so
// that a page's large array of small numbers stays close to its text's size.
template <typename T>
class Box {
  public:
    Box(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
    Box(const Box& other) : ptr_(std::make_unique<T>(*other.ptr_)) {}
    Box(Box&&) noexcept = default;
    Box& operator=(const Box& other) {
        ptr_ = std::make_unique<T>(*other.ptr_);
        return *this;
    }
    Box& operator=(Box&&) noexcept = default;

    T& operator*() { return *ptr_; }
    const T& operator*() const { return *ptr_; }

    friend bool operator==(const Box& a, const Box& b) { return *a == *b; }

  private:
    std::unique_ptr<T> ptr_;
};

using Array = std::vector<Value>;
// Keys keep the order in which they were read or inserted.
using Object = std::vector<std::pair<std::string, Value>>;

// A JSON value. Integers keep their exact 64-bit value: non-negative ones are
// held unsigned, negative ones signed; a number written with a fraction or an
// exponent is a double even when its value is whole.
class Value {
  public:
    using Storage = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double,
                                 Box<std::string>, Box<Array>, Box<Object>>;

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
    Value(std::string s) : storage_(Box<std::string>(std::move(s))) {}
    Value(Array a) : storage_(Box<Array>(std::move(a))) {}
    Value(Object o) : storage_(Box<Object>(std::move(o))) {}

    bool is_null() const { return holds<std::nullptr_t>(); }
    bool is_bool() const { return holds<bool>(); }
    bool is_signed() const { return holds<std::int64_t>(); }
    bool is_unsigned() const { return holds<std::uint64_t>(); }
    bool is_integer() const { return is_signed() || is_unsigned(); }
    bool is_double() const { return holds<double>(); }
    bool is_string() const { return holds<Box<std::string>>(); }
    bool is_array() const { return holds<Box<Array>>(); }
    bool is_object() const { return holds<Box<Object>>(); }

    bool as_bool() const { return std::get<bool>(storage_); }
    std::int64_t as_signed() const { return std::get<std::int64_t>(storage_); }
    std::uint64_t as_unsigned() const { return std::get<std::uint64_t>(storage_); }
    double as_double() const { return std::get<double>(storage_); }
    const std::string& as_string() const { return *std::get<Box<std::string>>(storage_); }
    const Array& as_array() const { return *std::get<Box<Array>>(storage_); }
    Array& as_array() { return *std::get<Box<Array>>(storage_); }
    const Object& as_object() const { return *std::get<Box<Object>>(storage_); }
    Object& as_object() { return *std::get<Box<Object>>(storage_); }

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

    // Calls `f` with the held null, bool, integer, double, string, Array or
    // Object.
    template <typename F>
    decltype(auto) visit(F&& f) const {
        return std::visit(
            [&](const auto& held) -> decltype(auto) {
                if constexpr (requires { *held; }) {
                    return f(*held);
                } else {
                    return f(held);
                }
            },
            storage_);
    }

    friend bool operator==(const Value&, const Value&) = default;

  private:
    template <typename T>
    bool holds() const {
        return std::holds_alternative<T>(storage_);
    }

    Storage storage_;
};

}  // namespace velmorant::json
