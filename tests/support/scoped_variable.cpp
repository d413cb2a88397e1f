#include "support/scoped_variable.hpp"

#include <cstdlib>

#ifdef _WIN32
#include "base/utf16.hpp"
#endif

namespace velmorant::testing {

namespace {

#ifdef _WIN32
// Windows keeps the environment in UTF-16; the tests speak UTF-8.
std::wstring wide(std::string_view text) {
    const std::u16string units = encode_utf16(text).value_or(u"");
    return {units.begin(), units.end()};
}

std::optional<std::string> read_variable(const char* name) {
    const wchar_t* value = _wgetenv(wide(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return decode_utf16_lossy(reinterpret_cast<const char16_t*>(value));
}

// An empty value removes the variable there.
void write_variable(const char* name, const std::optional<std::string>& value) {
    _wputenv_s(wide(name).c_str(), value ? wide(*value).c_str() : L"");
}
#else
std::optional<std::string> read_variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void write_variable(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}
#endif

}  // namespace

ScopedVariable::ScopedVariable(const char* name, std::optional<std::string> value)
    : name_(name), old_(read_variable(name)) {
    assign(value);
}

ScopedVariable::~ScopedVariable() {
    assign(old_);
}

void ScopedVariable::assign(const std::optional<std::string>& value) const {
    write_variable(name_, value);
}

}  // namespace velmorant::testing
