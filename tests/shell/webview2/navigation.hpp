#pragma once

#include <string>

#include "json/value.hpp"

namespace velmorant::testing::stand_in {

// A top-level navigation to `uri`, on the window's thread: raises
// NavigationStarting and waits for the document's request, whose answer
// makes `uri` the web view's source. Answers {"raised", "handler_result"}.
json::Value start_navigation(const std::wstring& uri);

// Called for every document request the engine makes: the one of the
// navigation under way commits it.
void commit_navigation(const std::wstring& uri);

}  // namespace velmorant::testing::stand_in
