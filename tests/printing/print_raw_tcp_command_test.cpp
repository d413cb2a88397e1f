/*
 * Tests the print_raw_tcp command: argument decoding and the order of its refusals, the port rule
 * for pages of the application host, sending to loopback sinks, the default port, descriptor leaks
 * with refusing, resetting, hanging and non-reading peers, a host holding a NUL, and concurrent
 * calls. Most calls go through dispatch_command with a 60 s limit; some call print_raw_tcp_command
 * or send_raw_tcp directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "app/program_commands.hpp"
#include "json/reader.hpp"
#include "printing/print_raw_tcp_command.hpp"
#include "printing/raw_tcp.hpp"
#include "support/headless_invoke.hpp"
#include "support/json_body.hpp"
#include "support/loopback_sink.hpp"

namespace velmorant::printing {
namespace {

using shell::Answer;
using testing::LoopbackSink;

const std::string COMMAND = "print_raw_tcp";

std::optional<Answer> print(const json::Value& arguments) {
    return testing::invoke(dispatch_command, COMMAND, arguments, {}, std::chrono::seconds(60));
}

std::optional<Answer> print_json(std::string_view arguments) {
    // The read result is dereferenced without a check, so every text given here must be valid
    // JSON.
    return print(*json::read(arguments));
}

// Each byte becomes a JSON integer from 0 to 255; reading through unsigned char keeps bytes above
// 127 positive.
json::Value arguments(const std::string& host, const json::Value& port, std::string_view data) {
    json::Array bytes;
    for (unsigned char c : data) {
        bytes.emplace_back(static_cast<int>(c));
    }
    return json::Object{{"host", host}, {"port", port}, {"bytes", std::move(bytes)}};
}

std::size_t open_descriptors() {
    // The count includes the descriptor the iterator holds; only differences between counts
    // matter.
    auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

TEST(PrintRawTcpCommand, DecodesHostThenPortThenBytesAndStopsAtTheFirstRefusal) {
    const std::string head = "invalid args `";
    struct Case {
        std::string_view arguments;
        std::string refusal;
    };
    // The first bad key in the order host, port, bytes decides the text: with host 1 and port -1
    // only the host is named, and with port 65536 and bytes null only the port.
    const Case cases[] = {
        {R"({})",
         "host` for command `print_raw_tcp`: command print_raw_tcp missing required key "
         "host"},
        {R"({"host":1,"port":-1})",
         "host` for command `print_raw_tcp`: invalid type: integer `1`, expected a string"},
        {R"({"host":"127.0.0.1","port":65536,"bytes":null})",
         "port` for command `print_raw_tcp`: invalid value: integer `65536`, expected u16"},
        {R"({"host":"127.0.0.1","port":-1})",
         "port` for command `print_raw_tcp`: invalid value: integer `-1`, expected u16"},
        {R"({"host":"127.0.0.1","port":9100.0})",
         "port` for command `print_raw_tcp`: invalid type: floating point `9100.0`, expected u16"},
        {R"({"host":"127.0.0.1","port":"9100"})",
         "port` for command `print_raw_tcp`: invalid type: string \"9100\", expected u16"},
        {R"({"host":"127.0.0.1","port":9100})",
         "bytes` for command `print_raw_tcp`: command print_raw_tcp missing required key bytes"},
        {R"({"host":"127.0.0.1","bytes":"G0A="})",
         "bytes` for command `print_raw_tcp`: invalid type: string \"G0A=\", expected a sequence"},
        {R"({"host":"127.0.0.1","bytes":[27,256]})",
         "bytes` for command `print_raw_tcp`: invalid value: integer `256`, expected u8"},
        {R"({"host":"127.0.0.1","bytes":[1.0]})",
         "bytes` for command `print_raw_tcp`: invalid type: floating point `1.0`, expected u8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(print_json(c.arguments), Answer::fail(head + c.refusal));
    }
    // A raw bytes payload is refused at the first key, since the command wants a JSON object.
    auto raw = testing::invoke(dispatch_command, COMMAND, shell::RawBytes{{27, 64}});
    EXPECT_EQ(raw, Answer::fail("invalid args `host` for command `print_raw_tcp`: command "
                                "print_raw_tcp expected a value for key host but the IPC call "
                                "used a bytes payload"));
}

// A page of another origin than the shell's own (the application host's) is
// refused every port but the printing ones, the default 9100 included, before
// anything is sent; the shell's own pages keep every port. Bodies are decoded
// only, not run.
TEST(PrintRawTcpCommand, PagesOfTheApplicationHostPrintOnThePrintingPortsOnly) {
    // Remote stands for a page of the application host, Local for the shell's own pages.
    const auto hosted = shell::AppHandle().called_from(shell::CallingPage::Remote);
    const auto own = shell::AppHandle().called_from(shell::CallingPage::Local);
    const std::string refused =
        "Port d'imprimante {} refusé : une page du site n'imprime que sur les ports 9100 à 9109";
    struct Case {
        std::string_view port;
        std::optional<std::string_view> refused_port;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {R"(,"port":null)", std::nullopt},
        {R"(,"port":9100)", std::nullopt},
        {R"(,"port":9109)", std::nullopt},
        {R"(,"port":9099)", "9099"},
        {R"(,"port":9110)", "9110"},
        {R"(,"port":80)", "80"},
        {R"(,"port":0)", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        const std::string text =
            R"({"host":"127.0.0.1")" + std::string(c.port) + R"(,"bytes":[27,64]})";
        const shell::CallBody body = testing::json_body(text);
        auto from_host = print_raw_tcp_command()(body, hosted);
        if (c.refused_port) {
            ASSERT_FALSE(from_host);
            std::string expected = refused;
            // The {} placeholder is replaced by the refused port, as the command's text writes it.
            expected.replace(expected.find("{}"), 2, *c.refused_port);
            EXPECT_EQ(from_host.error().text, expected);
        } else {
            EXPECT_TRUE(from_host);
        }
        // The shell's own pages are accepted on every port in the table, 0 and 80 included.
        EXPECT_TRUE(print_raw_tcp_command()(body, own));
    }
}

TEST(PrintRawTcpCommand, SendsTheBytesAndAnswersNull) {
    // Ports at the edges of the range, each on an address of its own so that
    // nothing else on the machine holds them.
    const std::pair<std::string, std::uint16_t> sinks[] = {{"127.0.92.1", 65535},
                                                           {"127.0.92.2", 9100}};
    // The length of 21 is given explicitly because the receipt holds NUL bytes, which must be sent
    // too.
    const std::string receipt("\x1b@Ticket n\xc2\xb0 42\n\0\xff\x1dV\x00", 21);
    for (const auto& [address, port] : sinks) {
        SCOPED_TRACE(port);
        LoopbackSink sink(address, port);
        ASSERT_TRUE(sink.listening());
        EXPECT_EQ(print(arguments(address, port, receipt)), Answer::success(nullptr));
        // The sink must have received exactly one payload, equal to the receipt.
        EXPECT_EQ(sink.wait_for(1), std::vector{receipt});
    }
}

TEST(PrintRawTcpCommand, NoPortAndNullPortMean9100) {
    { LoopbackSink reserved("127.0.92.3", 9100); }
    auto refused = "Imprimante injoignable (127.0.92.3:9100) : Connection refused (os error 111)";
    EXPECT_EQ(print_json(R"({"host":"127.0.92.3","bytes":[1]})"), Answer::fail(refused));
    EXPECT_EQ(print_json(R"({"host":"127.0.92.3","port":null,"bytes":[1]})"),
              Answer::fail(refused));
    // Port 0 is not replaced by 9100: the connection is tried on port 0 itself.
    EXPECT_EQ(print_json(R"({"host":"127.0.0.1","port":0,"bytes":[1]})"),
              Answer::fail("Imprimante injoignable (127.0.0.1:0) : Connection refused (os error "
                           "111)"));
}

// 1,000 jobs of each kind of printer that fails them; the slow kinds run side
// by side, in waves.
TEST(PrintRawTcpCommand, FailedPrintsLeaveNoDescriptorOpen) {
    // The temporary sink yields a port that is closed again at once, so every print below is
    // refused.
    std::uint16_t port = LoopbackSink("127.0.0.1").port();
    auto refused = arguments("127.0.0.1", port, "x");
    // One refused print before counting, so descriptors opened once and kept are part of the
    // baseline.
    ASSERT_FALSE(print(refused)->ok);
    std::size_t before = open_descriptors();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_FALSE(print(refused)->ok);
    }
    EXPECT_EQ(open_descriptors(), before);

    // At 1 MiB the job is still being written when the peer closes, so the failure happens
    // mid-send.
    const std::vector<std::uint8_t> job(1 << 20, 'x');
    {
        LoopbackSink resetting("127.0.0.1", 0, LoopbackSink::Behaviour::CloseAfterFirst);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_FALSE(send_raw_tcp("127.0.0.1", resetting.port(), job));
        }
    }
    EXPECT_EQ(open_descriptors(), before);

    // The silent printer's buffers take a part of the job only.
    const std::vector<std::uint8_t> small_job(64 << 10, 'x');
    {
        testing::HangingListener hanging("127.0.0.1");
        LoopbackSink silent("127.0.0.1", 0, LoopbackSink::Behaviour::StopReading);
        // Two waves of 500 jobs to each listener, 2000 in all; every one must fail and release its
        // socket.
        for (int wave = 0; wave < 2; ++wave) {
            std::vector<std::future<Result<void>>> jobs;
            for (int i = 0; i < 500; ++i) {
                jobs.push_back(std::async(std::launch::async, [&] {
                    return send_raw_tcp("127.0.0.1", hanging.port(), small_job);
                }));
                jobs.push_back(std::async(std::launch::async, [&] {
                    return send_raw_tcp("127.0.0.1", silent.port(), small_job);
                }));
            }
            for (auto& job : jobs) {
                EXPECT_FALSE(job.get());
            }
        }
    }
    EXPECT_EQ(open_descriptors(), before);
}

TEST(PrintRawTcpCommand, BadHostsEndInARefusalText) {
    std::string long_host(100'000, 'a');
    // The NUL sits in the middle of the host, which must give the refusal text below instead of a
    // connection attempt.
    long_host[50'000] = '\0';
    EXPECT_EQ(print(arguments(long_host, 9100, "x")),
              Answer::fail("Adresse d'imprimante invalide : file name contained an unexpected NUL "
                           "byte"));
}

TEST(PrintRawTcpCommand, ConcurrentCallsAllArriveWhole) {
    LoopbackSink sink("127.0.0.1");
    std::vector<std::future<std::optional<Answer>>> calls;
    std::vector<std::string> sent;
    for (int i = 0; i < 8; ++i) {
        // Each job has its own length and letter, so sorting the received strings puts them back
        // in the order they were sent.
        sent.push_back(std::string(200'000 + i, static_cast<char>('a' + i)));
        calls.push_back(std::async(
            std::launch::async,
            [&, call = arguments("127.0.0.1", sink.port(), sent.back())] { return print(call); }));
    }
    for (auto& call : calls) {
        EXPECT_EQ(call.get(), Answer::success(nullptr));
    }
    auto received = sink.wait_for(8);
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace velmorant::printing
