#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "json/value.hpp"

namespace velmorant::testing::stand_in {

// A text handed out by an engine getter: a copy in memory of the task
// allocator, which the caller frees with CoTaskMemFree.
HRESULT give_text(std::wstring_view text, LPWSTR* out);

// A text taken from a getter of the shell's, as UTF-8 (null for none); the
// copy is freed.
json::Value take_text(LPWSTR text);

// A text of the shell's (null for none) as UTF-8.
json::Value shell_text(LPCWSTR text);

}  // namespace velmorant::testing::stand_in
