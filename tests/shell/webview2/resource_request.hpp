#pragma once

#include <functional>

#include "json/value.hpp"

namespace velmorant::testing::stand_in {

// Acts as the engine for one request of a page, on the window's thread:
// when a filter of the shell's matches it, raises WebResourceRequested and
// hands `answer` what the page would receive once the shell has answered
// (at once, or when its deferral completes). The request is
// {"method", "uri", "headers": [[name, value]...], "body": hex (optional),
// "context": the resource context's number}.
void raise_resource_request(const json::Value& request, std::function<void(json::Value)> answer);

}  // namespace velmorant::testing::stand_in
