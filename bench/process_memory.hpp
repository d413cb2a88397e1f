#pragma once

// The resident memory of this process, read from /proc, for benchmarks that
// give the peak of one piece of work: reset the peak, run it, read the peak.

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace velmorant::bench {

// A /proc/self/status figure in KiB ("VmRSS:", "VmHWM:"), -1 if missing.
inline long status_kib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(field.size()));
        }
    }
    return -1;
}

// Hands freed memory back to the system and restarts the peak at the
// resident size of now, which it returns in KiB.
inline long restart_peak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return status_kib("VmRSS:");
}

}  // namespace velmorant::bench
