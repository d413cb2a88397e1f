#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// Decodes one command's keyed arguments from the body of its call. Each
// method reads one key; the caller decodes keys in the command's order and
// stops at the first refusal. The body is read at the first key, so a
// command that takes no arguments never reads it, and a body that is not
// JSON refuses the first key with the reader's text.
class ArgumentReader {
  public:
    // `byte_key`, when given, names the command's raw byte argument: its
    // value is decoded into bytes as the body is read, and `bytes` hands
    // them over.
    ArgumentReader(std::string_view command, const shell::CallBody& body,
                   std::string_view byte_key = {})
        : command_(command), byte_key_(byte_key), body_(body) {}

    Decoded<bool> boolean(std::string_view key) const;
    Decoded<std::string> text(std::string_view key) const;
    Decoded<std::optional<std::uint16_t>> optional_port(std::string_view key) const;
    // The raw byte argument named at construction, moved out: read it once.
    Decoded<std::vector<std::uint8_t>> bytes();

  private:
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

}  // namespace velmorant::commands
