// Measures the decoding of a receipt's arguments for print_raw_tcp from
// their JSON text against a plain hand-written loop over the same text, on a
// 1 MiB and a 12 MiB receipt, the two taken in turn in the same process:
// median speed of each in MB of text per second, their ratio (project speed
// divided by the loop's), and the peak of resident memory that each adds.
// Prints figures and judges nothing.
// Usage: decode_bench [runs]
//        decode_bench --smoke   (one run of each on 64 KiB)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "plain_byte_loop.hpp"
#include "printing/print_raw_tcp_command.hpp"
#include "process_memory.hpp"
#include "shell/call_body.hpp"

namespace {

using Clock = std::chrono::steady_clock;

std::string receipt_arguments(std::size_t size) {
    std::mt19937 generator(42);
    std::string text = R"({"host":"127.0.0.1","port":9100,"bytes":[)";
    for (std::size_t i = 0; i < size; ++i) {
        text += i > 0 ? "," : "";
        text += std::to_string(generator() & 0xFF);
    }
    return text + "]}";
}

struct Figures {
    std::vector<double> seconds;
    long peak_kib = 0;
};

// Runs `decode` once, adding its time and its peak to `figures`.
void measure(const std::function<void()>& decode, Figures& figures) {
    const long before = velmorant::bench::restart_peak();
    const auto start = Clock::now();
    decode();
    figures.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    figures.peak_kib = std::max(figures.peak_kib, velmorant::bench::status_kib("VmHWM:") - before);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void project_decode(const velmorant::shell::CallBody& body) {
    static const velmorant::commands::TaskCommand command =
        velmorant::printing::print_raw_tcp_command();
    auto decoded = command(body, {});
    if (!decoded) {
        std::fprintf(stderr, "decode failed: %s\n", decoded.error().text.c_str());
        std::exit(1);
    }
}

void compare(std::size_t receipt, int runs) {
    const std::string text = receipt_arguments(receipt);
    const velmorant::shell::CallBody body{"application/json", {text.begin(), text.end()}};
    Figures project;
    Figures loop;
    for (int i = 0; i < runs; ++i) {
        measure([&] { project_decode(body); }, project);
        std::size_t count = 0;
        measure([&] { count = velmorant::bench::plain_byte_loop(text).size(); }, loop);
        if (count != receipt) {
            std::fprintf(stderr, "the loop gave %zu bytes, not %zu\n", count, receipt);
            std::exit(1);
        }
    }
    const double megabytes = static_cast<double>(text.size()) / 1e6;
    const double project_speed = megabytes / median(project.seconds);
    const double loop_speed = megabytes / median(loop.seconds);
    const std::string size = receipt >= (1u << 20) ? std::to_string(receipt >> 20) + " MiB"
                                                   : std::to_string(receipt >> 10) + " KiB";
    std::printf("decode of a %s receipt (%.1f MB of JSON), median of %d runs each, in turn\n",
                size.c_str(), megabytes, runs);
    std::printf("    peak resident memory added: project %.1f MB, loop %.1f MB\n",
                static_cast<double>(project.peak_kib) / 1024,
                static_cast<double>(loop.peak_kib) / 1024);
    std::printf("    project %.0f MB/s, hand-written loop %.0f MB/s, ratio %.2f\n", project_speed,
                loop_speed, project_speed / loop_speed);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--smoke") {
        compare(64 << 10, 1);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    compare(1 << 20, runs);
    compare(12 << 20, std::max(1, runs / 3));
}
