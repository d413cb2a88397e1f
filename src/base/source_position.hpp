#pragma once

#include <version>

#ifdef __cpp_lib_source_location
#include <source_location>
#endif

namespace velmorant {

#ifdef __cpp_lib_source_location
using SourcePosition = std::source_location;
#else
// The fuzzing compiler cannot build std::source_location from this standard
// library; its builtins give the same position of the caller.
class SourcePosition {
  public:
    static constexpr SourcePosition current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE(),
                                            unsigned column = __builtin_COLUMN()) {
        return SourcePosition(file, line, column);
    }
    constexpr const char* file_name() const { return file_; }
    constexpr unsigned line() const { return line_; }
    constexpr unsigned column() const { return column_; }

  private:
    constexpr SourcePosition(const char* file, unsigned line, unsigned column)
        : file_(file), line_(line), column_(column) {}

    const char* file_;
    unsigned line_;
    unsigned column_;
};
#endif

}  // namespace velmorant
