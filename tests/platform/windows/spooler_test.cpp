// The system's spooler under Wine, which hands jobs to CUPS: run against a
// private cupsd whose raw queues send their jobs to loopback sinks (see
// CMakeLists.txt). Without it the tests are skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/spooler.hpp"
#include "printing/printer_list.hpp"
#include "printing/spooler_job.hpp"
#include "support/read_file.hpp"

namespace velmorant::platform {
namespace {

namespace fs = std::filesystem;

class WineSpooler : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* jobs = std::getenv("VELMORANT_CUPS_JOBS");
        if (jobs == nullptr) {
            GTEST_SKIP() << "no private CUPS spooler";
        }
        // Wine shows the Unix root as drive Z:.
        jobs_ = fs::path("Z:" + std::string(jobs));
    }

    // The first job that reached the sink of the queue numbered `queue`, once
    // it is there.
    std::vector<std::uint8_t> first_job(int queue) const {
        const fs::path job = jobs_ / std::to_string(queue) / "0.bin";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(job) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return testing::read_file(job.string());
    }

    fs::path jobs_;
};

// The queues, numbered as CMakeLists.txt gives them.
constexpr int ZEBRA = 0;
constexpr int GREEK = 2;

TEST_F(WineSpooler, ListsTheQueuesInOrderWithTheDefaultMarked) {
    auto listed = printing::collect_printers(platform::system_spooler());
    ASSERT_TRUE(listed) << listed.error();
    const std::vector<printing::PrinterEntry> expected = {
        {"Caisse-\u00C9PSON", false},
        {"zebra", true},
        {"\u039A\u0391\u03A3\u03A3\u0391\u03A3", false},
    };
    EXPECT_EQ(*listed, expected);
}

TEST_F(WineSpooler, EveryByteValueReachesThePrinter) {
    std::vector<std::uint8_t> every(256);
    for (int i = 0; i < 256; ++i) {
        every[i] = static_cast<std::uint8_t>(i);
    }
    ASSERT_TRUE(printing::send_raw_spooler_job(platform::system_spooler(), "zebra", every));
    EXPECT_EQ(first_job(ZEBRA), every);
}

TEST_F(WineSpooler, ALargeJobArrivesWhole) {
    std::vector<std::uint8_t> data(1 << 20);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 31 + i / 256);
    }
    ASSERT_TRUE(printing::send_raw_spooler_job(platform::system_spooler(),
                                               "\u039A\u0391\u03A3\u03A3\u0391\u03A3", data));
    EXPECT_TRUE(first_job(GREEK) == data);
}

TEST_F(WineSpooler, AnUnknownQueueCannotBeOpened) {
    const Result<void> sent =
        printing::send_raw_spooler_job(platform::system_spooler(), "inconnue", {});
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error(), "Imprimante \u00AB inconnue \u00BB introuvable ou inaccessible.");
}

}  // namespace
}  // namespace velmorant::platform
