/*
 * Saves one environment variable's value when constructed, sets the new value, and writes the
 * saved value back when destroyed. Each platform has its own read and write pair: on Windows the
 * wide-character runtime calls with UTF-8 conversion, elsewhere getenv, setenv and unsetenv.
 */
#include "support/scoped_variable.hpp"

#include <cstdlib>

#ifdef _WIN32
#include "platform/windows/utf8.hpp"
#endif

namespace velmorant::testing {

namespace {

#ifdef _WIN32
// Windows keeps the environment in UTF-16; the tests speak UTF-8.
using platform::windows::to_utf8;
using platform::windows::to_wide;

std::optional<std::string> read_variable(const char* name) {
    const wchar_t* value = _wgetenv(to_wide(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return to_utf8(value);
}

// An empty value removes the variable there.
void write_variable(const char* name, const std::optional<std::string>& value) {
    // Passing L"" for none is how _wputenv_s removes a variable, so an empty string value removes
    // it on Windows too.
    _wputenv_s(to_wide(name).c_str(), value ? to_wide(*value).c_str() : L"");
}
#else
std::optional<std::string> read_variable(const char* name) {
    const char* value = std::getenv(name);
    // The value is copied at once, before any later setenv can change the storage that getenv's
    // pointer refers to.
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

// Only the pointer is stored, so the name must outlive the object.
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
