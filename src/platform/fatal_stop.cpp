/*
 * Writes one report to stderr and ends the process.
 */
#include "platform/fatal_stop.hpp"

#include <cstdio>
#include <string>

#include "platform/thread.hpp"

namespace velmorant::platform {

void fatal_stop(std::string_view message, SourcePosition where) {
    std::string report = "thread '" + platform::current_thread_name() + "' stopped at " +
                         where.file_name() + ":" + std::to_string(where.line()) + ":" +
                         std::to_string(where.column()) + ":\n" + std::string(message) + "\n";
    // The report is built fully first, so it goes out in one write; the flush is needed because
    // aborting does not flush stdio buffers.
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
    platform::abort_process();
}

}  // namespace velmorant::platform
