#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace velmorant {

// Why a Result holds no value: as a rule the text that the page receives.
template <typename E = std::string>
struct Failure {
    E error;
};

template <typename E>
Failure(E) -> Failure<E>;

inline Failure<std::string> fail(std::string text) {
    return {std::move(text)};
}

// A value, or the failure that prevented it: the one shape of a fallible
// result in this program. It follows std::expected, which the fuzzing
// compiler's standard library lacks. Reading the value of a failure, or the
// failure of a value, throws std::bad_variant_access.
template <typename T, typename E = std::string>
class [[nodiscard]] Result {
  public:
    // Only a T itself: a text must never become a value by accident where a
    // failure was meant, so other types convert at the call site.
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <std::convertible_to<E> F>
    Result(Failure<F> failure) : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    const E& error() const { return std::get<1>(state_); }

    friend bool operator==(const Result&, const Result&) = default;

  private:
    std::variant<T, E> state_;
};

// Success that carries nothing, or a failure.
template <typename E>
class [[nodiscard]] Result<void, E> {
  public:
    Result() = default;
    template <std::convertible_to<E> F>
    Result(Failure<F> failure) : failure_(E(std::move(failure.error))) {}

    bool has_value() const { return !failure_; }
    explicit operator bool() const { return has_value(); }

    // Throws std::bad_optional_access on success.
    const E& error() const { return failure_.value(); }

    friend bool operator==(const Result&, const Result&) = default;

  private:
    std::optional<E> failure_;
};

}  // namespace velmorant
