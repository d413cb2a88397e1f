/*
 * Rethrows the exception being handled to tell a std::exception, whose what() is used, from any
 * other type, which gives "unknown error".
 */
#include "commands/escaped_failure.hpp"

#include <exception>

namespace velmorant::commands {

std::string escaped_failure(const std::string& command) {
    std::string head = "command " + command + " failed: ";
    try {
        throw;
    } catch (const std::exception& error) {
        return head + error.what();
    } catch (...) {
        return head + "unknown error";
    }
}

}  // namespace velmorant::commands
