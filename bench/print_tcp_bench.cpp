// Measures raw TCP printing: send_raw_tcp of 64 KiB and of 16 MiB to a
// loopback sink against a minimal sender in the same process (connect, send
// loop, shutdown, wait for the sink to close), and against socat sending the
// same file, its process start included, as a second figure. The three are
// taken in turn; prints the median of each and the ratios, judges nothing.
// Usage: print_tcp_bench [runs]
//        print_tcp_bench --smoke   (one run of each)

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "minimal_sender.hpp"
#include "printing/raw_tcp.hpp"
#include "support/loopback_sink.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Sender = std::function<bool(std::uint16_t port)>;

std::vector<std::uint8_t> random_bytes(std::size_t size) {
    std::mt19937 generator(42);
    std::vector<std::uint8_t> data(size);
    for (auto& byte : data) {
        byte = static_cast<std::uint8_t>(generator());
    }
    return data;
}

// The time `send` takes to hand everything to a fresh sink, which must then
// have received every byte.
double timed_send(const Sender& send, std::size_t size) {
    velmorant::testing::LoopbackSink sink("127.0.0.1");
    const auto start = Clock::now();
    const bool sent = send(sink.port());
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!sent || sink.wait_for(1).at(0).size() != size) {
        std::fprintf(stderr, "a sender failed or sent short\n");
        std::exit(1);
    }
    return elapsed;
}

bool send_with_project(const std::vector<std::uint8_t>& data, std::uint16_t port) {
    return velmorant::printing::send_raw_tcp("127.0.0.1", port, data).has_value();
}

bool send_with_socat(const std::string& file, std::uint16_t port) {
    const std::string source = "OPEN:" + file + ",rdonly";
    const std::string target = "TCP:127.0.0.1:" + std::to_string(port);
    const char* argv[] = {"socat", "-u", source.c_str(), target.c_str(), nullptr};
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, "socat", nullptr, nullptr, const_cast<char**>(argv), environ) ==
               0 &&
           waitpid(child, &status, 0) == child && status == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void compare(std::size_t size, int runs) {
    const auto data = random_bytes(size);
    const std::string file = "/tmp/velmorant-print-tcp-bench-" + std::to_string(getpid());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
    const Sender senders[] = {
        [&](std::uint16_t port) { return send_with_project(data, port); },
        [&](std::uint16_t port) { return velmorant::bench::send_minimally(port, data); },
        [&](std::uint16_t port) { return send_with_socat(file, port); },
    };
    std::vector<double> times[3];
    for (int i = 0; i < runs; ++i) {
        for (int s = 0; s < 3; ++s) {
            times[s].push_back(timed_send(senders[s], size));
        }
    }
    std::remove(file.c_str());
    const double project = median(times[0]);
    const double minimal = median(times[1]);
    const double socat = median(times[2]);
    const std::string size_text = size >= (1u << 20) ? std::to_string(size >> 20) + " MiB"
                                                     : std::to_string(size >> 10) + " KiB";
    std::printf("raw TCP, %s to a loopback sink, median of %d runs each, in turn\n",
                size_text.c_str(), runs);
    std::printf("    send_raw_tcp %.3f ms, minimal sender %.3f ms, ratio %.2f\n", project * 1e3,
                minimal * 1e3, project / minimal);
    std::printf("    socat with its process start %.3f ms, ratio %.2f\n", socat * 1e3,
                project / socat);
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = argc > 1 && std::string(argv[1]) == "--smoke";
    const int runs = smoke ? 1 : argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    compare(64 << 10, runs);
    compare(16 << 20, runs);
}
