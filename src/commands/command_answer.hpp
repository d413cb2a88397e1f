#pragma once

#include <utility>

#include "base/result.hpp"
#include "json/value.hpp"
#include "shell/call.hpp"

namespace velmorant::commands {

// The answer that a command's outcome gives: its value, or its failure text.
inline shell::Answer answer_of(Result<json::Value> outcome) {
    if (!outcome) {
        return shell::Answer::fail(outcome.error());
    }
    return shell::Answer::success(std::move(*outcome));
}

// A success that carries nothing answers null.
inline shell::Answer answer_of(const Result<void>& outcome) {
    return outcome ? shell::Answer::success(nullptr) : shell::Answer::fail(outcome.error());
}

}  // namespace velmorant::commands
