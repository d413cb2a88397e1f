// Printing through the real spooler of Linux: a private cupsd whose raw
// queues send their jobs to sinks on loopback.
#include <cups/cups.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "app/program_commands.hpp"
#include "json/writer.hpp"
#include "platform/spooler.hpp"
#include "printing/spooler_job.hpp"
#include "support/headless_invoke.hpp"
#include "support/private_cups.hpp"

namespace velmorant::printing {
namespace {

using testing::invoke;
using testing::PrivateCups;

// A fixed byte pattern for large jobs: the i / 256 term shifts each 256-byte block so that blocks
// differ, and seed makes different jobs differ; for example i = 257 with seed 0 gives 257 * 31 + 1
// = 7968, which wraps to 32.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>(i * 31 + i / 256 + seed);
    }
    return data;
}

// Builds the arguments of print_raw_printer, with the data as a JSON array of numbers.
json::Value print_call(const std::string& printer, const std::vector<std::uint8_t>& data) {
    json::Array bytes(data.begin(), data.end());
    return json::Object{{"printer", printer}, {"bytes", std::move(bytes)}};
}

// A missing answer counts as a failure and becomes a failing Answer, so the caller's comparisons
// still run.
shell::Answer print(const std::string& printer, const std::vector<std::uint8_t>& data) {
    auto answer = invoke(dispatch_command, "print_raw_printer", print_call(printer, data));
    EXPECT_TRUE(answer) << "no answer";
    return answer.value_or(shell::Answer::fail("no answer"));
}

// The count includes the dot entries and the descriptor opendir holds; it is only compared with
// earlier counts, so that constant offset cancels out.
std::size_t open_descriptors() {
    std::size_t count = 0;
    DIR* folder = opendir("/proc/self/fd");
    while (readdir(folder) != nullptr) {
        ++count;
    }
    closedir(folder);
    return count;
}

// The jobs that the queue lists, finished ones included, by title and size.
std::vector<std::pair<std::string, ipp_jstate_t>> listed_jobs(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    // A zero for the user argument lists the jobs of every user, and CUPS_WHICHJOBS_ALL adds
    // finished jobs to the active ones.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::pair<std::string, ipp_jstate_t>> listed;
    for (int i = 0; i < count; ++i) {
        listed.emplace_back(jobs[i].title, jobs[i].state);
    }
    // The array that cupsGetJobs2 allocated is freed before returning copies of the titles and
    // states.
    cupsFreeJobs(count, jobs);
    return listed;
}

class CupsPrinting : public ::testing::Test {
  protected:
    // All tests share one private cupsd, so queues keep jobs from earlier tests; tests that count
    // jobs take their counts first.
    void SetUp() override { cups = &PrivateCups::shared(); }
    PrivateCups* cups = nullptr;
};

TEST_F(CupsPrinting, ListsTheQueuesInOrderWithTheDefaultMarked) {
    // The command takes no arguments; an object with an unrelated key must still be accepted.
    auto answer = invoke(dispatch_command, "list_printers", json::Value(json::Object{{"x", 1}}));
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->ok) << answer->failure;
    EXPECT_EQ(json::write(answer->value),
              "[{\"name\":\"Caisse-\u00C9PSON\",\"isDefault\":false},"
              "{\"name\":\"Refus\",\"isDefault\":false},"
              "{\"name\":\"zebra\",\"isDefault\":true},"
              "{\"name\":\"\u00C9cran\",\"isDefault\":false},"
              "{\"name\":\"\u039A\u0391\u03A3\u03A3\u0391\u03A3\",\"isDefault\":false}]");
}

TEST_F(CupsPrinting, EveryByteValueReachesThePrinterAsOneRawJob) {
    // All 256 byte values, zero included, must reach the printer unchanged, which shows that the
    // queue passes data raw.
    std::vector<std::uint8_t> every(256);
    for (int i = 0; i < 256; ++i) {
        every[i] = static_cast<std::uint8_t>(i);
    }
    const std::string queue = PrivateCups::GREEK;
    EXPECT_EQ(print(queue, every), shell::Answer::success(nullptr));
    // The queue must have received exactly one job, equal to the data sent.
    EXPECT_EQ(cups->jobs(queue, 1), std::vector<std::vector<std::uint8_t>>{every});
    const auto listed = listed_jobs(queue);
    ASSERT_EQ(listed.size(), 1u);
    // Every job carries the same fixed title, whatever its content.
    EXPECT_EQ(listed[0].first, "Ticket Velmorant");
}

TEST_F(CupsPrinting, LargeJobsArriveWhole) {
    // 1 MiB and 50 MiB; the seed is the size in MiB, so the two jobs hold different patterns.
    for (const std::size_t size : {std::size_t{1} << 20, std::size_t{50} << 20}) {
        const auto data = pattern(size, static_cast<std::uint8_t>(size >> 20));
        // Jobs already on the shared queue are counted first, and send_raw_spooler_job is called
        // directly, without the command layer.
        const std::size_t before = cups->jobs_now(PrivateCups::EPSON).size();
        ASSERT_TRUE(send_raw_spooler_job(platform::system_spooler(), PrivateCups::EPSON, data));
        const auto received = cups->jobs(PrivateCups::EPSON, before + 1);
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_TRUE(received.back() == data)
            << "job of " << size << " bytes arrived with " << received.back().size();
    }
}

TEST_F(CupsPrinting, EmptyDataIsAnEmptyJobOfTheQueue) {
    EXPECT_EQ(print(PrivateCups::SCREEN, {}), shell::Answer::success(nullptr));
    // CUPS takes no document without data: the job is listed and ended at
    // once, and nothing reaches the printer.
    const auto listed = listed_jobs(PrivateCups::SCREEN);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].first, "Ticket Velmorant");
    // A state at or beyond IPP_JSTATE_CANCELED covers canceled, aborted and completed, any of
    // which means the job is over.
    EXPECT_GE(listed[0].second, IPP_JSTATE_CANCELED);
    // A one-byte job sent afterwards arrives as the queue's only received job, showing that the
    // empty job delivered nothing.
    EXPECT_EQ(print(PrivateCups::SCREEN, {42}), shell::Answer::success(nullptr));
    EXPECT_EQ(cups->jobs(PrivateCups::SCREEN, 1), std::vector<std::vector<std::uint8_t>>{{42}});
}

TEST_F(CupsPrinting, NamesThatAreNoQueueReachNoPrinter) {
    // Unknown, empty and very long names, names with path, query or fragment characters, trailing
    // spaces or newlines, and a NUL followed by a real queue name; each gets the same refusal with
    // the name quoted back.
    const std::string names[] = {"inconnue", "",
                                 "zebra/x",  "zebra?x",
                                 "zebra#x",  "../printers/zebra",
                                 "zebra ",   std::string("inconnue\0zebra", 14),
                                 "zebra\n",  std::string(10000, 'z')};
    for (const auto& name : names) {
        // The trace label shortens the 10000-character name.
        SCOPED_TRACE(name.size() < 100 ? name : "10000 characters");
        EXPECT_EQ(print(name, {1, 2, 3}),
                  shell::Answer::fail("Imprimante \u00AB " + name +
                                      " \u00BB introuvable ou inaccessible."));
    }
    // A queue that exists but refuses raw printing gets a different text from an unknown one.
    EXPECT_EQ(print(PrivateCups::REFUSING, {1}),
              shell::Answer::fail("L'imprimante \u00AB Refus \u00BB refuse l'impression directe "
                                  "(mode RAW)."));
    // zebra received nothing, so none of the names above reached it.
    EXPECT_TRUE(cups->jobs_now(PrivateCups::ZEBRA).empty());
}

TEST_F(CupsPrinting, ANameIsReadUpToItsNul) {
    const std::size_t before = cups->jobs_now(PrivateCups::EPSON).size();
    // Eight bytes: a NUL, then "cuisine"; the name is cut at the NUL, so the job goes to EPSON.
    EXPECT_EQ(print(PrivateCups::EPSON + std::string("\0cuisine", 8), {7, 8, 9}),
              shell::Answer::success(nullptr));
    const auto received = cups->jobs(PrivateCups::EPSON, before + 1);
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_EQ(received.back(), (std::vector<std::uint8_t>{7, 8, 9}));
}

TEST_F(CupsPrinting, FailedPrintsLeaveNoDescriptorOpen) {
    const std::vector<std::uint8_t> data = {1, 2, 3};
    // One failing call runs before counting, so descriptors opened once and kept are part of the
    // baseline.
    ASSERT_FALSE(send_raw_spooler_job(platform::system_spooler(), "inconnue", data));
    const std::size_t before = open_descriptors();
    // Checked as it goes: leaked connections would soon fill the server.
    for (int i = 1; i <= 1000; ++i) {
        ASSERT_FALSE(send_raw_spooler_job(platform::system_spooler(), "inconnue", data));
        // Checking every 50 calls stops the test close to where a leak starts, instead of after
        // all 1000.
        if (i % 50 == 0) {
            ASSERT_LE(open_descriptors(), before) << "after " << i << " prints";
        }
    }
}

TEST_F(CupsPrinting, ConcurrentJobsToOneQueueAllArriveWhole) {
    constexpr int JOBS = 8;
    std::vector<std::vector<std::uint8_t>> sent;
    for (int i = 0; i < JOBS; ++i) {
        // The sizes are 100000 + i * 4099, all different, so sorting by size below puts the
        // received jobs back in the order they were sent.
        sent.push_back(pattern(100000 + i * 4099, static_cast<std::uint8_t>(i)));
    }
    std::vector<shell::Answer> answers(JOBS);
    std::vector<std::thread> threads;
    for (int i = 0; i < JOBS; ++i) {
        // Each thread writes only its own slot of answers, so no lock is needed.
        threads.emplace_back([&, i] { answers[i] = print(PrivateCups::ZEBRA, sent[i]); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& answer : answers) {
        EXPECT_EQ(answer, shell::Answer::success(nullptr));
    }
    // The jobs differ in size; the spooler may print them in any order.
    auto received = cups->jobs(PrivateCups::ZEBRA, JOBS);
    const auto by_size = [](const auto& a, const auto& b) { return a.size() < b.size(); };
    std::sort(received.begin(), received.end(), by_size);
    EXPECT_TRUE(received == sent);
}

}  // namespace
}  // namespace velmorant::printing
