#pragma once

#include <optional>
#include <string>

namespace velmorant::testing {

// One environment variable of this process set (or removed, for none) for
// a test, and put back as it was afterwards. Names and values are UTF-8.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

    // Sets (or removes) the variable again within the test.
    void assign(const std::optional<std::string>& value) const;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace velmorant::testing
