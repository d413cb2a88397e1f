#include "platform/system_error.hpp"

#include <cerrno>
#include <cstring>

namespace velmorant::platform {

namespace {

// GNU strerror_r may return a static text instead of filling the buffer.
std::string message_of(int code) {
    char buffer[256] = {};
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text;
}

}  // namespace

std::string system_error_text(int code) {
    return message_of(code) + " (os error " + std::to_string(code) + ")";
}

std::string last_system_error_text() {
    return system_error_text(errno);
}

}  // namespace velmorant::platform
