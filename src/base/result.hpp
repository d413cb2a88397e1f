#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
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

template <typename T, typename E = std::string>
class Result;

namespace detail {

template <typename R, typename E>
inline constexpr bool FAILS_WITH = false;
template <typename T, typename E>
inline constexpr bool FAILS_WITH<Result<T, E>, E> = true;

// What the next step of a chain yields: a Result with the same failure type.
template <typename F, typename... Args>
using Chained = std::remove_cvref_t<std::invoke_result_t<F, Args...>>;

template <typename E, typename F, typename... Args>
Chained<F, Args...> chain(F&& f, Args&&... args) {
    static_assert(FAILS_WITH<Chained<F, Args...>, E>,
                  "the next step returns a Result of the same failure type");
    return std::invoke(std::forward<F>(f), std::forward<Args>(args)...);
}

// `f(args...)` as a Result that cannot fail: a call that returns nothing
// gives the success that carries nothing.
template <typename E, typename F, typename... Args>
using Mapped = Result<std::remove_cv_t<std::invoke_result_t<F, Args...>>, E>;

template <typename E, typename F, typename... Args>
Mapped<E, F, Args...> mapped(F&& f, Args&&... args) {
    if constexpr (std::is_void_v<std::invoke_result_t<F, Args...>>) {
        std::invoke(std::forward<F>(f), std::forward<Args>(args)...);
        return {};
    } else {
        return std::invoke(std::forward<F>(f), std::forward<Args>(args)...);
    }
}

}  // namespace detail

// A value, or the failure that prevented it: the one shape of a fallible
// result in this program. It follows std::expected, which the fuzzing
// compiler's standard library lacks. Reading the value of a failure, or the
// failure of a value, throws std::bad_variant_access.
//
// A chain of fallible steps reads as one expression: `and_then` runs the next
// fallible step on the value, `transform` maps the value, `transform_error`
// maps the failure; each passes the other side on untouched.
template <typename T, typename E>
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

    template <typename F>
    detail::Chained<F, const T&> and_then(F&& f) const& {
        if (!has_value()) {
            return Failure<E>{error()};
        }
        return detail::chain<E>(std::forward<F>(f), **this);
    }
    template <typename F>
    detail::Chained<F, T&&> and_then(F&& f) && {
        if (!has_value()) {
            return Failure<E>{std::move(failure())};
        }
        return detail::chain<E>(std::forward<F>(f), std::move(**this));
    }

    template <typename F>
    detail::Mapped<E, F, const T&> transform(F&& f) const& {
        if (!has_value()) {
            return Failure<E>{error()};
        }
        return detail::mapped<E>(std::forward<F>(f), **this);
    }
    template <typename F>
    detail::Mapped<E, F, T&&> transform(F&& f) && {
        if (!has_value()) {
            return Failure<E>{std::move(failure())};
        }
        return detail::mapped<E>(std::forward<F>(f), std::move(**this));
    }

    template <typename F, typename G = std::remove_cv_t<std::invoke_result_t<F, E&&>>>
    Result<T, G> transform_error(F&& f) && {
        if (has_value()) {
            return std::move(**this);
        }
        return Failure<G>{std::invoke(std::forward<F>(f), std::move(failure()))};
    }

    friend bool operator==(const Result&, const Result&) = default;

  private:
    E& failure() { return std::get<1>(state_); }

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

    template <typename F>
    detail::Chained<F> and_then(F&& f) const& {
        if (!has_value()) {
            return Failure<E>{error()};
        }
        return detail::chain<E>(std::forward<F>(f));
    }
    template <typename F>
    detail::Chained<F> and_then(F&& f) && {
        if (!has_value()) {
            return Failure<E>{std::move(*failure_)};
        }
        return detail::chain<E>(std::forward<F>(f));
    }

    template <typename F>
    detail::Mapped<E, F> transform(F&& f) const& {
        if (!has_value()) {
            return Failure<E>{error()};
        }
        return detail::mapped<E>(std::forward<F>(f));
    }
    template <typename F>
    detail::Mapped<E, F> transform(F&& f) && {
        if (!has_value()) {
            return Failure<E>{std::move(*failure_)};
        }
        return detail::mapped<E>(std::forward<F>(f));
    }

    template <typename F, typename G = std::remove_cv_t<std::invoke_result_t<F, E&&>>>
    Result<void, G> transform_error(F&& f) && {
        if (has_value()) {
            return {};
        }
        return Failure<G>{std::invoke(std::forward<F>(f), std::move(*failure_))};
    }

    friend bool operator==(const Result&, const Result&) = default;

  private:
    std::optional<E> failure_;
};

}  // namespace velmorant
