/*
 * Fails the named start-up step with access denied when the variable's value matches `step` under
 * lstrcmpW; absent, empty or overlong values give S_OK.
 */
#include "injected_failure.hpp"

namespace velmorant::testing::stand_in {

HRESULT injected_failure(const wchar_t* step) {
    wchar_t named[32] = {};
    DWORD length = GetEnvironmentVariableW(FAIL_VARIABLE, named, 32);
    bool failing = length > 0 && length < 32 && lstrcmpW(named, step) == 0;
    return failing ? HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) : S_OK;
}

}  // namespace velmorant::testing::stand_in
