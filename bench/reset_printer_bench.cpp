// Counts false failures of raw TCP printing against a printer that resets
// once it has read a whole job: the print_raw_tcp command, through the
// program's command registry as the page's call reaches it, sends a job of
// each size to a loopback sink that reads exactly that many bytes and then
// resets the connection (SO_LINGER 0). A try is a false failure when the
// sink got every byte and the call was answered with a failure. Prints the
// counts and the failure texts met; judges nothing.
// Usage: reset_printer_bench [tries]
//        reset_printer_bench --smoke   (one try of each size)

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/program_commands.hpp"
#include "support/headless_invoke.hpp"
#include "support/loopback_sink.hpp"

namespace {

using velmorant::testing::LoopbackSink;

std::string job(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    }
    return data;
}

velmorant::json::Value call(std::uint16_t port, const std::string& data) {
    velmorant::json::Array bytes;
    for (unsigned char c : data) {
        bytes.emplace_back(static_cast<int>(c));
    }
    return velmorant::json::Object{
        {"host", "127.0.0.1"}, {"port", static_cast<int>(port)}, {"bytes", std::move(bytes)}};
}

void count_false_failures(std::size_t size, int tries) {
    const std::string data = job(size);
    int false_failures = 0;
    int short_jobs = 0;
    std::map<std::string, int> texts;
    for (int i = 0; i < tries; ++i) {
        LoopbackSink sink("127.0.0.1", LoopbackSink::Reset{size});
        auto answer =
            velmorant::testing::invoke(velmorant::dispatch_command, "print_raw_tcp",
                                       call(sink.port(), data), {}, std::chrono::seconds(60));
        const auto received = sink.wait_for(1);
        const bool whole = received.size() == 1 && received[0] == data;
        short_jobs += whole ? 0 : 1;
        if (whole && answer && !answer->ok) {
            ++false_failures;
            ++texts[answer->failure];
        }
    }
    std::printf("%zu bytes, printer resets after reading them: %d false failures of %d tries", size,
                false_failures, tries);
    std::printf(short_jobs > 0 ? " (%d jobs arrived short)\n" : "\n", short_jobs);
    for (const auto& [text, count] : texts) {
        std::printf("    %d x %s\n", count, text.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = argc > 1 && std::string(argv[1]) == "--smoke";
    const int tries = smoke ? 1 : argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    for (std::size_t size : {40'000u, 60'000u}) {
        count_false_failures(size, tries);
    }
}
