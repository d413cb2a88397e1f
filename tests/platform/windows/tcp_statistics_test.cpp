#include "platform/windows/tcp_statistics.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace velmorant::platform::windows {
namespace {

using State = TcpInfoV0::State;
using Verdict = CloseWatch::Verdict;

// One answer of the statistics query: the state and counts, or a refusal.
struct Statistics {
    State state = State::ESTABLISHED;
    ULONG64 bytes_out = 0;
    ULONG bytes_in_flight = 0;
    ULONG bytes_retrans = 0;
};
using Answer = std::optional<Statistics>;

// The answers that the stand-in gives, in turn, as Windows 10 1703 and later
// would, or refuses the query as older systems and Wine do.
std::deque<Answer> answers;

int WSAAPI answering_ioctl(SOCKET, DWORD code, LPVOID in, DWORD in_size, LPVOID out, DWORD out_size,
                           LPDWORD returned, LPWSAOVERLAPPED, LPWSAOVERLAPPED_COMPLETION_ROUTINE) {
    EXPECT_EQ(code, TCP_INFO_QUERY);
    EXPECT_EQ(in_size, sizeof(DWORD));
    EXPECT_EQ(*static_cast<DWORD*>(in), 0u);
    EXPECT_EQ(out_size, sizeof(TcpInfoV0));
    Answer answer = answers.front();
    answers.pop_front();
    if (!answer) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    TcpInfoV0 info{};
    info.state = answer->state;
    info.bytes_out = answer->bytes_out;
    info.bytes_in_flight = answer->bytes_in_flight;
    info.bytes_retrans = answer->bytes_retrans;
    *static_cast<TcpInfoV0*>(out) = info;
    *returned = sizeof info;
    return 0;
}

// What ends the wait after the readings, if none of them decided.
enum class Ending { Reset, PeerEnded, Stalled };

Verdict end(const CloseWatch& watch, Ending ending) {
    switch (ending) {
        case Ending::Reset:
            return watch.reset();
        case Ending::PeerEnded:
            return watch.peer_ended();
        default:
            return watch.stalled();
    }
}

// A job of 40,000 bytes, read in turn as the close reads it (the first
// reading taken before sending is ended), then the wait's end: the answer
// that the statistics give. Delivered is success, Failed the send failure,
// TimedOut the time-out.
TEST(TcpStatistics, CloseIsJudgedFromTheDocumentedStateAndTheLastReadingBeforeAReset) {
    constexpr ULONG64 JOB = 40'000;
    const Statistics all_out{State::ESTABLISHED, JOB, 7'260, 0};
    const Statistics fin_out{State::FIN_WAIT_1, JOB + 1, 7'261, 0};
    struct Case {
        const char* connection;
        std::vector<Answer> answers;
        Ending ending;
        Verdict verdict;
        bool told = true;
    };
    const Case cases[] = {
        {"our FIN acknowledged",
         {all_out, Statistics{State::FIN_WAIT_2, JOB + 1, 0, 0}},
         Ending::Stalled,
         Verdict::Delivered},
        {"closed on our side, waiting out",
         {all_out, Statistics{State::TIME_WAIT, JOB + 1, 0, 0}},
         Ending::Stalled,
         Verdict::Delivered},
        {"every byte acknowledged, our FIN not yet",
         {all_out, Statistics{State::FIN_WAIT_1, JOB}},
         Ending::Stalled,
         Verdict::Delivered},
        {"reset with every byte on the wire",
         {all_out, fin_out},
         Ending::Reset,
         Verdict::Delivered},
        {"reset before our end of data went out", {all_out}, Ending::Reset, Verdict::Delivered},
        // Read after the reset, the counts may include our FIN: only the
        // reading before counts.
        {"reset read again, unsent before it",
         {Statistics{State::ESTABLISHED, JOB - 7'260, 20'000, 0},
          Statistics{State::CLOSED, JOB + 1, 0, 0}},
         Ending::Reset,
         Verdict::Failed},
        {"reset read again, all out before it",
         {all_out, Statistics{State::CLOSED, 0, 0, 0}},
         Ending::Reset,
         Verdict::Delivered},
        {"reset read again, query refused",
         {all_out, fin_out, std::nullopt},
         Ending::Reset,
         Verdict::Delivered},
        {"reset with bytes unsent",
         {Statistics{State::ESTABLISHED, JOB - 7'260, 7'260, 0},
          Statistics{State::FIN_WAIT_1, JOB - 1, 7'260, 0}},
         Ending::Reset,
         Verdict::Failed},
        // Whether the bytes out count the bytes sent again is not
        // documented: a doubt counts them as unsent.
        {"reset after retransmissions",
         {Statistics{State::ESTABLISHED, JOB, 7'260, 1'460}},
         Ending::Reset,
         Verdict::Failed},
        {"acknowledgements stop", {all_out, fin_out, fin_out}, Ending::Stalled, Verdict::TimedOut},
        {"the printer ends its side after every byte",
         {all_out, Statistics{State::LAST_ACK, JOB + 1, 1, 0}},
         Ending::PeerEnded,
         Verdict::Delivered},
        {"the printer ends its side with bytes unsent",
         {Statistics{State::CLOSE_WAIT, JOB - 7'260, 7'260, 0}},
         Ending::PeerEnded,
         Verdict::Waiting},
        {"query refused, the printer ends its side",
         {std::nullopt, std::nullopt},
         Ending::PeerEnded,
         Verdict::Delivered,
         false},
        {"query refused, a short wait passes",
         {std::nullopt, std::nullopt},
         Ending::Stalled,
         Verdict::Delivered,
         false},
        {"query refused, the printer resets",
         {std::nullopt, std::nullopt},
         Ending::Reset,
         Verdict::Failed,
         false},
        {"closed before the first reading",
         {Statistics{State::CLOSED, JOB, 0, 0}},
         Ending::Reset,
         Verdict::Failed,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connection);
        answers.assign(c.answers.begin(), c.answers.end());
        CloseWatch watch;
        Verdict verdict = Verdict::Waiting;
        while (!answers.empty() && verdict == Verdict::Waiting) {
            verdict = watch.read(read_tcp_statistics(INVALID_SOCKET, JOB, answering_ioctl));
        }
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(watch.told(), c.told);
        if (verdict == Verdict::Waiting) {
            verdict = end(watch, c.ending);
        }
        EXPECT_EQ(verdict, c.verdict);
    }
}

// The wait for the next acknowledgement starts anew only when fewer bytes
// are left than ever before; our FIN counted in flight is no step back.
TEST(TcpStatistics, OnlyFewerBytesLeftCountAsProgress) {
    answers = {Statistics{State::ESTABLISHED, 30'000, 30'000, 0},
               Statistics{State::ESTABLISHED, 40'000, 20'000, 0},
               Statistics{State::FIN_WAIT_1, 40'001, 20'001, 0},
               Statistics{State::FIN_WAIT_1, 40'001, 7'261, 0}};
    CloseWatch watch;
    std::vector<bool> progressed;
    while (!answers.empty()) {
        EXPECT_EQ(watch.read(read_tcp_statistics(INVALID_SOCKET, 40'000, answering_ioctl)),
                  Verdict::Waiting);
        progressed.push_back(watch.progressed());
    }
    EXPECT_EQ(progressed, (std::vector{true, true, false, true}));
}

}  // namespace
}  // namespace velmorant::platform::windows
