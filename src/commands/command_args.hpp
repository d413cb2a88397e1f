#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "commands/argument_body.hpp"
#include "shell/call.hpp"

namespace velmorant::commands {

// A refused argument: the whole text the page receives.
struct Refusal {
    std::string text;
};

template <typename T>
using Decoded = Result<T, Refusal>;

class ArgumentReader;

// One argument that a command declares: its key and how it is decoded.
template <typename T>
struct Argument {
    std::string_view key;
    std::function<Decoded<T>(ArgumentReader& reader, std::string_view key)> decode;
    // True for the raw byte argument, which is decoded as the body is read.
    bool raw_bytes = false;
};

// Decodes one command's keyed arguments from the body of its call. Each
// method reads one key; `read` decodes a command's declared arguments in
// their order and stops at the first refusal. The body is read at the first
// key, so a command that takes no arguments never reads it, and a body that
// is not JSON refuses the first key with the reader's text.
class ArgumentReader {
  public:
    // `byte_key`, when given, names the command's raw byte argument: its
    // value is decoded into bytes as the body is read, and `bytes` hands
    // them over.
    ArgumentReader(std::string_view command, const shell::CallBody& body,
                   std::string_view byte_key = {})
        : command_(command), byte_key_(byte_key), body_(body) {}

    // The values of the declared arguments, in their order, or the refusal
    // of the first argument refused; those after it are not read. A
    // declared `bytes` argument names the raw byte argument, as `byte_key`
    // does; call this before any other method.
    template <typename... T>
    Decoded<std::tuple<T...>> read(const Argument<T>&... declared) {
        (declare(declared), ...);
        return read_in_order(declared...);
    }

    Decoded<bool> boolean(std::string_view key) const;
    Decoded<std::string> text(std::string_view key) const;
    Decoded<std::optional<std::uint16_t>> optional_port(std::string_view key) const;
    // The raw byte argument named at construction, moved out: read it once.
    Decoded<std::vector<std::uint8_t>> bytes();

  private:
    template <typename T>
    void declare(const Argument<T>& argument) {
        if (argument.raw_bytes) {
            byte_key_ = argument.key;
        }
    }

    template <typename First, typename... Rest>
    Decoded<std::tuple<First, Rest...>> read_in_order(const Argument<First>& first,
                                                      const Argument<Rest>&... rest) {
        return first.decode(*this, first.key).and_then([&](First value) {
            return read_in_order(rest...).transform([&](std::tuple<Rest...> others) {
                return std::tuple_cat(std::tuple<First>(std::move(value)), std::move(others));
            });
        });
    }
    Decoded<std::tuple<>> read_in_order() { return std::tuple<>(); }

    // The body read, or the refusal of `key` for a bytes payload or a body
    // that is not JSON.
    Decoded<ArgumentBody*> arguments(std::string_view key) const;
    // The value under `key`, null when it is absent, or the refusal of the
    // body.
    Decoded<const json::Value*> lookup(std::string_view key) const;
    // The same, with an absent key refused as missing.
    Decoded<const json::Value*> required(std::string_view key) const;
    Failure<Refusal> refuse(std::string_view key, const std::string& reason) const;
    Failure<Refusal> missing(std::string_view key) const;

    std::string command_;
    std::string byte_key_;
    const shell::CallBody& body_;
    mutable std::optional<Result<ArgumentBody>> read_;
};

inline Argument<bool> boolean(std::string_view key) {
    return {key, [](ArgumentReader& reader, std::string_view k) { return reader.boolean(k); }};
}

inline Argument<std::string> text(std::string_view key) {
    return {key, [](ArgumentReader& reader, std::string_view k) { return reader.text(k); }};
}

inline Argument<std::optional<std::uint16_t>> optional_port(std::string_view key) {
    return {key,
            [](ArgumentReader& reader, std::string_view k) { return reader.optional_port(k); }};
}

inline Argument<std::vector<std::uint8_t>> bytes(std::string_view key) {
    return {key, [](ArgumentReader& reader, std::string_view) { return reader.bytes(); }, true};
}

}  // namespace velmorant::commands
