// Measures raw TCP printing; prints figures and judges nothing.
//  (a) send_raw_tcp of 16 MiB to a loopback sink, against socat sending the
//      same file to the same kind of sink: median time of each, taken in turn.
//  (b) decoding the arguments of print_raw_tcp for a 1 MiB receipt from
//      their JSON text: median rate in MB of text per second, and the peak of
//      heap memory that the decode holds at once.
// Usage: print_tcp_bench [rounds]
//        print_tcp_bench --smoke   (one round of each on 64 KiB: shows that
//                                   the benchmark still works)

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "printing/print_raw_tcp_command.hpp"
#include "printing/raw_tcp.hpp"
#include "shell/call_body.hpp"
#include "support/loopback_sink.hpp"

extern char** environ;

namespace {

// Heap bytes held now and at most since the last reset.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void note_allocation(void* block) {
    std::size_t now = held += malloc_usable_size(block);
    std::size_t seen = peak;
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<std::uint8_t> random_bytes(std::size_t size) {
    std::mt19937 generator(42);
    std::vector<std::uint8_t> data(size);
    for (auto& byte : data) {
        byte = static_cast<std::uint8_t>(generator());
    }
    return data;
}

double time_send_raw_tcp(const std::vector<std::uint8_t>& data) {
    velmorant::testing::LoopbackSink sink("127.0.0.1");
    auto start = Clock::now();
    auto sent = velmorant::printing::send_raw_tcp("127.0.0.1", sink.port(), data);
    double elapsed = seconds_since(start);
    if (!sent || sink.wait_for(1).at(0).size() != data.size()) {
        std::fprintf(stderr, "send_raw_tcp failed: %s\n", sent ? "short" : sent.error().c_str());
        std::exit(1);
    }
    return elapsed;
}

double time_socat(const std::string& file, std::size_t size) {
    velmorant::testing::LoopbackSink sink("127.0.0.1");
    std::string source = "OPEN:" + file + ",rdonly";
    std::string target = "TCP:127.0.0.1:" + std::to_string(sink.port());
    const char* argv[] = {"socat", "-u", source.c_str(), target.c_str(), nullptr};
    auto start = Clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "socat", nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
        waitpid(child, &status, 0) != child || status != 0) {
        std::fprintf(stderr, "socat failed (is it installed?)\n");
        std::exit(1);
    }
    double elapsed = seconds_since(start);
    if (sink.wait_for(1).at(0).size() != size) {
        std::fprintf(stderr, "socat sent a short file\n");
        std::exit(1);
    }
    return elapsed;
}

// How many times, and on how many bytes, each figure is taken.
struct Plan {
    int rounds = 9;
    std::size_t send_size = 16 << 20;
    std::size_t receipt_size = 1 << 20;
    int decodes_per_round = 3;
};

std::string size_text(std::size_t size) {
    return size >= (1 << 20) ? std::to_string(size >> 20) + " MiB"
                             : std::to_string(size >> 10) + " KiB";
}

void compare_with_socat(const Plan& plan) {
    const int rounds = plan.rounds;
    auto data = random_bytes(plan.send_size);
    std::string file = "/tmp/velmorant-print-tcp-bench-" + std::to_string(getpid());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(time_send_raw_tcp(data));
        theirs.push_back(time_socat(file, data.size()));
    }
    std::remove(file.c_str());
    double a = median(ours);
    double b = median(theirs);
    std::printf("(a) %s to a loopback sink, median of %d runs\n", size_text(data.size()).c_str(),
                rounds);
    std::printf("    send_raw_tcp %.1f ms, socat %.1f ms, ratio %.2f (goal <= 1.1)\n", a * 1e3,
                b * 1e3, a / b);
}

std::string receipt_arguments(const std::vector<std::uint8_t>& data) {
    std::string text = R"({"host":"192.0.2.10","port":9100,"bytes":[)";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(data[i]);
    }
    return text + "]}";
}

void measure_decoding(const Plan& plan) {
    const int runs = plan.rounds * plan.decodes_per_round;
    std::string text = receipt_arguments(random_bytes(plan.receipt_size));
    velmorant::shell::CallBody body{"application/json", {text.begin(), text.end()}};
    std::vector<double> times;
    std::size_t decode_peak = 0;
    for (int i = 0; i < runs; ++i) {
        std::size_t before = held;
        peak = before;
        auto start = Clock::now();
        auto decoded = velmorant::printing::print_raw_tcp_command(body, {});
        times.push_back(seconds_since(start));
        decode_peak = std::max(decode_peak, peak - before);
        if (!decoded) {
            std::fprintf(stderr, "decode failed: %s\n", decoded.error().text.c_str());
            std::exit(1);
        }
    }
    double megabytes = static_cast<double>(text.size()) / 1e6;
    std::printf("(b) decoding a %s receipt from %.2f MB of JSON text, median of %d runs\n",
                size_text(plan.receipt_size).c_str(), megabytes, runs);
    std::printf("    %.1f ms, %.0f MB/s (goal >= 300), peak heap held by the decode %.1f MB\n",
                median(times) * 1e3, megabytes / median(times),
                static_cast<double>(decode_peak) / 1e6);
}

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    note_allocation(block);
    return block;
}

void operator delete(void* block) noexcept {
    if (block != nullptr) {
        held -= malloc_usable_size(block);
        std::free(block);
    }
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

int main(int argc, char** argv) {
    Plan plan;
    if (argc > 1 && std::string(argv[1]) == "--smoke") {
        plan = {1, 64 << 10, 64 << 10, 1};
    } else if (argc > 1) {
        plan.rounds = std::max(1, std::atoi(argv[1]));
    }
    measure_decoding(plan);
    compare_with_socat(plan);
}
