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
    if (value) {
        setenv(name_, value->c_str(), 1);
    } else {
        unsetenv(name_);
    }
}

}  // namespace velmorant::testing
