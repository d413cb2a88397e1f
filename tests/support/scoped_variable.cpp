#include "support/scoped_variable.hpp"

#include <cstdlib>

namespace velmorant::testing {

ScopedVariable::ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        old_ = old;
    }
    assign(value);
}

ScopedVariable::~ScopedVariable() {
    assign(old_);
}

void ScopedVariable::assign(const std::optional<std::string>& value) const {
#ifdef _WIN32
    // An empty value removes the variable there.
    _putenv_s(name_, value ? value->c_str() : "");
#else
    if (value) {
        setenv(name_, value->c_str(), 1);
    } else {
        unsetenv(name_);
    }
#endif
}

}  // namespace velmorant::testing
