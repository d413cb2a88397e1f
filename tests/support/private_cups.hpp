#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmorant::testing {

// A CUPS spooler of the test's own (tests/e2e/private_cups.py): a private
// cupsd whose raw queues send their jobs to loopback sinks, reached by this
// process through CUPS_SERVER. CUPS keeps the server it first reads on each
// thread, so a process starts at most one: the first call of `shared` starts
// it, and it stops when the process ends.
class PrivateCups {
  public:
    // Raw queues, the server's default destination and a queue that takes no
    // jobs.
    static inline const std::string ZEBRA = "zebra";
    static inline const std::string EPSON = "Caisse-\u00C9PSON";
    static inline const std::string SCREEN = "\u00C9cran";
    static inline const std::string GREEK = "\u039A\u0391\u03A3\u03A3\u0391\u03A3";
    static inline const std::string REFUSING = "Refus";

    static PrivateCups& shared();

    // The jobs that reached the sink of `queue`, in order, once there are at
    // least `count` of them (the test fails if they do not come).
    std::vector<std::vector<std::uint8_t>> jobs(const std::string& queue, std::size_t count) const;
    // The jobs that reached it so far.
    std::vector<std::vector<std::uint8_t>> jobs_now(const std::string& queue) const;

    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

  private:
    PrivateCups();
    ~PrivateCups();

    std::string sink_folder(const std::string& queue) const;

    std::vector<std::string> queues_;
    std::string jobs_folder_;
    pid_t harness_ = -1;
    int harness_input_ = -1;
};

}  // namespace velmorant::testing
