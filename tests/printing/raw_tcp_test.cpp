#include "printing/raw_tcp.hpp"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <cerrno>
#endif

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <variant>

#include "platform/socket_calls.hpp"
#include "platform/system_error.hpp"
#include "support/loopback_sink.hpp"

namespace velmorant::printing {
namespace {

#ifdef _WIN32
constexpr int CONNECTION_REFUSED = WSAECONNREFUSED;
constexpr int TIMED_OUT = WSAETIMEDOUT;
#else
constexpr int CONNECTION_REFUSED = ECONNREFUSED;
constexpr int TIMED_OUT = ETIMEDOUT;
#endif

using testing::HangingListener;
using testing::LoopbackSink;
using Bytes = std::vector<std::uint8_t>;

const platform::IpAddress LOOPBACK_V4{platform::IpAddress::Family::V4, {127, 0, 0, 1}};

// Stands in for the system resolver: remembers what it was asked and answers
// as told, so that no name ever reaches a real name server.
struct RecordingResolver {
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();
    Result<std::vector<platform::IpAddress>> answer = fail("no such host (test)");

    HostResolver resolver() const {
        return [asked = asked, answer = answer](const std::string& host) {
            asked->push_back(host);
            return answer;
        };
    }
};

Bytes pattern(std::size_t size, std::uint8_t seed = 0) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>((i * 7 + seed + i / 251) & 0xff);
    }
    return data;
}

std::string as_text(const Bytes& data) {
    return {data.begin(), data.end()};
}

// A port on which nothing listens at `address`: held a moment, then let go.
std::uint16_t refused_port(const std::string& address, std::uint16_t port = 0) {
    LoopbackSink reserved(address, port);
    EXPECT_TRUE(reserved.listening()) << address << ":" << port;
    return reserved.port();
}

Result<void> send_in_time(const std::string& host, std::optional<std::uint16_t> port,
                          const Bytes& data, const HostResolver& resolve) {
    auto running =
        std::async(std::launch::async, [&] { return send_raw_tcp(host, port, data, resolve); });
    // Far beyond both time-outs: only a hang fails this.
    if (running.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "send_raw_tcp still runs after 60 s";
        std::abort();
    }
    return running.get();
}

TEST(SendRawTcp, AddressLiteralsReceiveTheExactBytesWithoutTheResolver) {
    Bytes every_value(256);
    for (int i = 0; i < 256; ++i) {
        every_value[i] = static_cast<std::uint8_t>(i);
    }
    const Bytes payloads[] = {every_value, pattern(3 << 20)};
    for (std::string host : {"127.0.0.1", "::1"}) {
        for (const Bytes& data : payloads) {
            SCOPED_TRACE(host + " " + std::to_string(data.size()));
            LoopbackSink sink(host);
            ASSERT_TRUE(sink.listening());
            RecordingResolver resolver;
            auto sent = send_in_time(host, sink.port(), data, resolver.resolver());
            ASSERT_TRUE(sent) << sent.error();
            EXPECT_EQ(sink.wait_for(1), std::vector{as_text(data)});
            EXPECT_TRUE(resolver.asked->empty());
        }
    }
}

TEST(SendRawTcp, EmptyDataConnectsAndCloses) {
    LoopbackSink sink("127.0.0.1");
    auto sent = send_raw_tcp("127.0.0.1", sink.port(), {});
    ASSERT_TRUE(sent) << sent.error();
    EXPECT_EQ(sink.wait_for(1), std::vector<std::string>{""});
}

TEST(SendRawTcp, OtherHostTextsGoToTheResolverUnchanged) {
    const std::string hosts[] = {
        "[::1]",
        "[2001:db8::5]",
        "192.168.001.5",
        "127.0.0.1:9100",
        " 127.0.0.1",
        "127.0.0.1 ",
        "",
        "printer.test",
        "fe80::1%eth0",
        "127.1",
        std::string(100'000, 'a'),
    };
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.substr(0, 40));
        RecordingResolver resolver;
        auto sent = send_raw_tcp(host, std::nullopt, pattern(10), resolver.resolver());
        EXPECT_EQ(sent, fail("Adresse d'imprimante invalide : no such host (test)"));
        EXPECT_EQ(*resolver.asked, std::vector{host});
    }
}

TEST(SendRawTcp, NulInTheHostIsRefusedBeforeTheResolver) {
    for (std::string host : {std::string("printer\0.test", 13), std::string("127.0.0.1\0", 10),
                             std::string(1, '\0')}) {
        RecordingResolver resolver;
        auto sent = send_raw_tcp(host, 9100, pattern(10), resolver.resolver());
        EXPECT_EQ(sent, fail("Adresse d'imprimante invalide : file name contained an unexpected "
                             "NUL byte"));
        EXPECT_TRUE(resolver.asked->empty());
    }
}

TEST(SendRawTcp, ResolvedNameIsConnectedAtItsFirstAddressOnly) {
    LoopbackSink sink("127.0.0.1");
    RecordingResolver resolver;
    resolver.answer = std::vector{LOOPBACK_V4};
    ASSERT_TRUE(send_raw_tcp("printer.test", sink.port(), pattern(100), resolver.resolver()));
    EXPECT_EQ(sink.wait_for(1), std::vector{as_text(pattern(100))});

    // The first address refuses; the second, which would answer, is not tried.
    const platform::IpAddress other{platform::IpAddress::Family::V4, {127, 0, 0, 3}};
    std::uint16_t port = refused_port("127.0.0.3", sink.port());
    resolver.answer = std::vector{other, LOOPBACK_V4};
    auto sent = send_raw_tcp("printer.test", port, pattern(100), resolver.resolver());
    EXPECT_EQ(sent, fail("Imprimante injoignable (printer.test:" + std::to_string(port) +
                         ") : " + platform::system_error_text(CONNECTION_REFUSED)));
    EXPECT_EQ(sink.wait_for(2, std::chrono::seconds(1)).size(), 1u);

    resolver.answer = std::vector<platform::IpAddress>{};
    EXPECT_EQ(send_raw_tcp("printer.test", port, pattern(100), resolver.resolver()),
              fail("Adresse d'imprimante introuvable"));
}

TEST(SendRawTcp, SystemResolverServesLocalNames) {
    auto resolved = platform::resolve_host("localhost");
    ASSERT_TRUE(resolved) << resolved.error();
    ASSERT_FALSE(resolved->empty());
    const auto& first = resolved->front();
    std::string address = first.family == platform::IpAddress::Family::V4 ? "127.0.0.1" : "::1";
    LoopbackSink sink(address);
    auto sent = send_raw_tcp("localhost", sink.port(), pattern(1000));
    ASSERT_TRUE(sent) << sent.error();
    EXPECT_EQ(sink.wait_for(1), std::vector{as_text(pattern(1000))});
}

TEST(SendRawTcp, ConnectionFailuresNameTheHostAndTheEffectivePort) {
    std::uint16_t refused = refused_port("127.0.0.1");
    EXPECT_EQ(send_raw_tcp("127.0.0.1", refused, pattern(10)),
              fail("Imprimante injoignable (127.0.0.1:" + std::to_string(refused) +
                   ") : " + platform::system_error_text(CONNECTION_REFUSED)));

    // No port given: 9100, at an address where nothing listens on it.
    ASSERT_EQ(refused_port("127.0.91.1", DEFAULT_RAW_PORT), DEFAULT_RAW_PORT);
    EXPECT_EQ(send_raw_tcp("127.0.91.1", std::nullopt, pattern(10)),
              fail("Imprimante injoignable (127.0.91.1:9100) : " +
                   platform::system_error_text(CONNECTION_REFUSED)));

    // Port 0 is used as it comes.
    auto zero = send_raw_tcp("::1", 0, pattern(10));
    ASSERT_FALSE(zero);
    EXPECT_TRUE(zero.error().starts_with("Imprimante injoignable (::1:0) : ")) << zero.error();
}

// The connect time-out is 4 s: neither much shorter nor, say, 30 s.
TEST(SendRawTcp, ConnectionThatHangsTimesOut) {
    HangingListener listener("127.0.0.1");
    auto started = std::chrono::steady_clock::now();
    auto sent = send_in_time("127.0.0.1", listener.port(), pattern(10), platform::resolve_host);
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(sent, fail("Imprimante injoignable (127.0.0.1:" + std::to_string(listener.port()) +
                         ") : connection timed out"));
    EXPECT_GE(waited, std::chrono::milliseconds(3500));
    EXPECT_LE(waited, std::chrono::seconds(8));
}

// Whether the system tells what the peer's TCP stack has acknowledged.
// Windows does from 10 1703 on; Wine refuses the query, and the call then
// waits a moment for the printer to close instead, and fails on any reset.
bool system_tells_acknowledgements() {
#ifdef _WIN32
    LoopbackSink sink("127.0.0.1");
    SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(sink.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    bool tells = platform::socket_calls::read_sending(probe, 0, false).has_value();
    closesocket(probe);
    return tells;
#else
    return true;
#endif
}

// Printers as they behave on the wire. The answer says whether the whole job
// reached the printer: it neither waits for a printer that keeps the
// connection open, nor reports a job as failed when the printer resets the
// connection after reading all of it.
TEST(SendRawTcp, AnswerFollowsWhatThePrinterReceived) {
    using Behaviour = LoopbackSink::Behaviour;
    using Reset = LoopbackSink::Reset;
    using std::chrono::seconds;
    // Answered: succeeded, the sink's share unchecked; Either: any answer.
    enum class Outcome { Delivered, Answered, Either, TimedOut, Failed };
    struct Case {
        const char* printer;
        std::variant<Behaviour, Reset> kind;
        std::size_t size;
        Outcome outcome;
        std::chrono::milliseconds at_least{0};
        std::chrono::milliseconds at_most{seconds(2)};
        int tries = 1;
    };
    const bool told = system_tells_acknowledgements();
    const Case cases[] = {
        {"closes after the end of the data", Behaviour::ReadToEnd, 64 << 10, Outcome::Delivered},
        {"keeps its side open", Behaviour::KeepOpen, 64 << 10, Outcome::Delivered},
        // Under Wine, whose sockets cannot tell, the sink's reset arrives as
        // an orderly end.
        {"resets once it has read everything", Behaviour::ResetAfterEnd, 64 << 10,
         Outcome::Delivered},
        // Such a printer acknowledges the last bytes only inside its reset;
        // whether it did so in time varies from try to try.
        {"resets once it has read 40,000 bytes", Reset{40'000}, 40'000, Outcome::Delivered,
         seconds(0), seconds(2), 5},
        {"resets once it has read 60,000 bytes", Reset{60'000}, 60'000, Outcome::Delivered,
         seconds(0), seconds(2), 5},
        {"answers a status first", Behaviour::StatusFirst, 2 << 20, Outcome::Delivered},
        {"resets mid-job", Behaviour::CloseAfterFirst, 64 << 20, Outcome::Failed},
        // The job fits the sender's buffers, so sending has ended when the
        // reset comes, with bytes still unsent. Wine hides that reset.
        {"resets once it has read half the job, slowly", Reset{512 << 10, 4096}, 1 << 20,
         told ? Outcome::Failed : Outcome::Either},
        // The send time-out is 8 s over the whole stall, not per partial send.
        {"never reads a large job", Behaviour::StopReading, 8 << 20, Outcome::TimedOut, seconds(7),
         seconds(12)},
        // The job fits the buffers, but the printer never acknowledges all
        // of it.
        {"never reads a small job", Behaviour::StopReading, 64 << 10,
         told ? Outcome::TimedOut : Outcome::Answered, told ? seconds(7) : seconds(0),
         told ? seconds(12) : seconds(2)},
    };
    const std::string send_failed = "\u00C9chec d'envoi \u00E0 l'imprimante : ";
    for (const auto& c : cases) {
        const Bytes data = pattern(c.size);
        for (int i = 0; i < c.tries; ++i) {
            SCOPED_TRACE(std::string(c.printer) + ", try " + std::to_string(i + 1));
            auto sink = std::visit(
                [](auto kind) { return std::make_unique<LoopbackSink>("127.0.0.1", kind); },
                c.kind);
            auto started = std::chrono::steady_clock::now();
            auto sent = send_in_time("127.0.0.1", sink->port(), data, platform::resolve_host);
            auto waited = std::chrono::steady_clock::now() - started;
            EXPECT_GE(waited, c.at_least);
            EXPECT_LE(waited, c.at_most);
            switch (c.outcome) {
                case Outcome::Delivered: {
                    ASSERT_TRUE(sent) << sent.error();
                    auto received = sink->wait_for(1);
                    ASSERT_EQ(received.size(), 1u);
                    EXPECT_EQ(received[0].size(), data.size());
                    EXPECT_TRUE(received[0] == as_text(data));
                    break;
                }
                case Outcome::Answered:
                    EXPECT_TRUE(sent) << sent.error();
                    break;
                case Outcome::Either:
                    break;
                case Outcome::TimedOut:
                    EXPECT_EQ(sent, fail(send_failed + platform::system_error_text(TIMED_OUT)));
                    break;
                case Outcome::Failed:
                    ASSERT_FALSE(sent);
                    EXPECT_TRUE(sent.error().starts_with(send_failed)) << sent.error();
                    EXPECT_NE(sent.error(), send_failed + platform::system_error_text(TIMED_OUT));
                    break;
            }
        }
    }
}

TEST(SendRawTcp, ConcurrentJobsToOneSinkArriveWhole) {
    LoopbackSink sink("127.0.0.1");
    constexpr int JOBS = 8;
    std::vector<std::future<Result<void>>> jobs;
    std::vector<std::string> expected;
    for (int i = 0; i < JOBS; ++i) {
        Bytes data = pattern((1 << 20) + i, static_cast<std::uint8_t>(i));
        expected.push_back(as_text(data));
        jobs.push_back(std::async(std::launch::async, [&sink, data] {
            return send_raw_tcp("127.0.0.1", sink.port(), data);
        }));
    }
    for (auto& job : jobs) {
        auto sent = job.get();
        EXPECT_TRUE(sent) << sent.error();
    }
    auto received = sink.wait_for(JOBS);
    std::sort(received.begin(), received.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(received, expected);
}

}  // namespace
}  // namespace velmorant::printing
