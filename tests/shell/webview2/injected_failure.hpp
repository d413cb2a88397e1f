#pragma once

#include <windows.h>

namespace velmorant::testing::stand_in {

// The environment variable that names a step of the engine's start-up that
// fails ("environment" or "controller"); only the stand-in reads it.
inline constexpr wchar_t FAIL_VARIABLE[] = L"VELMORANT_STAND_IN_FAIL";

// The failure the engine reports to the completion handler of `step` when
// the variable names it (access denied, as with a data folder the user may
// not write), else S_OK.
HRESULT injected_failure(const wchar_t* step);

}  // namespace velmorant::testing::stand_in
