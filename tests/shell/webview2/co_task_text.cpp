#include "co_task_text.hpp"

#include <objbase.h>

#include <cstring>

#include "platform/windows/utf8.hpp"

namespace velmorant::testing::stand_in {

HRESULT give_text(std::wstring_view text, LPWSTR* out) {
    if (!out) {
        return E_POINTER;
    }
    // Room for the text plus its closing NUL; "ab" needs 3 × sizeof(wchar_t) bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*out) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(*out, text.data(), text.size() * sizeof(wchar_t));
    (*out)[text.size()] = L'\0';
    return S_OK;
}

json::Value take_text(LPWSTR text) {
    // The text is converted before the free, because it lives in the block being freed.
    json::Value taken = shell_text(text);
    CoTaskMemFree(text);
    return taken;
}

json::Value shell_text(LPCWSTR text) {
    if (!text) {
        return nullptr;
    }
    return platform::windows::to_utf8(text);
}

}  // namespace velmorant::testing::stand_in
