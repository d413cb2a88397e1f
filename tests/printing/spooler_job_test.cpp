/*
 * Checks send_raw_spooler_job against RecordingSpooler. The spooler logs each call by name, the
 * size asked of each write, the names and types it was given and the bytes it took, and it can be
 * scripted to fail or to take less. Each case scripts a fresh spooler, sends numbered bytes to a
 * queue, then compares the call log, the write sizes and the result or its French error text. Data
 * goes out in writes of at most 16384 bytes, and a job that got opened is ended and closed again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "printing/recording_spooler.hpp"
#include "printing/spooler_job.hpp"

namespace velmorant::printing {
namespace {

using testing::RecordingSpooler;

// The three calls that begin a job; ENDED holds the calls that end it, in the reverse order.
const std::vector<std::string> OPENED = {"OpenPrinterW", "StartDocPrinterW", "StartPagePrinter"};
const std::vector<std::string> ENDED = {"EndPagePrinter", "EndDocPrinter", "ClosePrinter"};

// Full call log of a job that gets through with `writes` write calls; job_calls(2) gives the three
// opening calls, two WritePrinter, then the three ending calls.
std::vector<std::string> job_calls(std::size_t writes) {
    std::vector<std::string> calls = OPENED;
    calls.insert(calls.end(), writes, "WritePrinter");
    calls.insert(calls.end(), ENDED.begin(), ENDED.end());
    return calls;
}

// Byte i is i * 7 plus one for every 251 bytes before it, kept to 8 bits. For example, byte 3 is
// 21 and byte 251 is 1758 mod 256 = 222. The added term keeps the pattern from repeating every 256
// bytes, so data that is shifted or repeated by a chunk compares unequal.
std::vector<std::uint8_t> numbered_bytes(std::size_t size) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return data;
}

// The texts are compared byte for byte: guillemets U+00AB and U+00BB, each
// with one space, apostrophes U+0027, the accented letters, the full stops.
const std::string NOT_FOUND = "Imprimante \u00AB zebra \u00BB introuvable ou inaccessible.";
const std::string NO_RAW =
    "L'imprimante \u00AB zebra \u00BB refuse l'impression directe (mode RAW).";
const std::string NO_START = "Impossible de d\u00E9marrer l'impression.";
const std::string SEND_FAILED =
    "\u00C9chec d'envoi \u00E0 l'imprimante \u00AB zebra \u00BB (hors ligne, sans papier ou "
    "d\u00E9connect\u00E9e ?).";

TEST(SpoolerJob, CallsTheSpoolerInTheOrderOfEachOutcome) {
    struct Case {
        const char* outcome;
        std::size_t size;
        std::function<void(RecordingSpooler&)> script;
        std::vector<std::string> calls;
        std::vector<std::uint32_t> write_counts;
        std::string failure;  // empty: success
    };
    // Each refusal ends only what was begun: a refused document closes the printer without
    // EndDocPrinter, and a refused page ends the document without EndPagePrinter. 16384 bytes fit
    // in one write, while 16385 need a second write of one byte. With 40000 bytes and a first
    // write that takes 10000, 30000 remain and go as 16384 then 13616.
    const Case cases[] = {
        {"queue cannot be opened",
         10,
         [](auto& s) { s.open_fails = true; },
         {"OpenPrinterW"},
         {},
         NOT_FOUND},
        {"document refused",
         10,
         [](auto& s) { s.start_doc_fails = true; },
         {"OpenPrinterW", "StartDocPrinterW", "ClosePrinter"},
         {},
         NO_RAW},
        {"page refused",
         10,
         [](auto& s) { s.start_page_fails = true; },
         {"OpenPrinterW", "StartDocPrinterW", "StartPagePrinter", "EndDocPrinter", "ClosePrinter"},
         {},
         NO_START},
        {"empty data", 0, [](auto&) {}, job_calls(0), {}, ""},
        {"one byte", 1, [](auto&) {}, job_calls(1), {1}, ""},
        {"one whole chunk", 16384, [](auto&) {}, job_calls(1), {16384}, ""},
        {"a chunk and a byte", 16385, [](auto&) {}, job_calls(2), {16384, 1}, ""},
        {"a partial write goes on from the first byte not taken",
         40000,
         [](auto& s) { s.write_takes = {10000}; },
         job_calls(3),
         {16384, 16384, 13616},
         ""},
        {"partial writes near the end",
         16385,
         [](auto& s) {
             // The first write is asked 16384 and takes 16383, leaving 2. The second write takes 1
             // of those 2. The last byte goes in a third write, which takes all it is asked once
             // write_takes runs out.
             s.write_takes = {16383, 1};
         },
         job_calls(3),
         {16384, 2, 1},
         ""},
        {"a failed write",
         40000,
         [](auto& s) {
             // The -1 on the second write stops sending with no third write, yet EndPagePrinter,
             // EndDocPrinter and ClosePrinter still follow.
             s.write_takes = {16384, -1};
         },
         job_calls(2),
         {16384, 16384},
         SEND_FAILED},
        {"a write that takes nothing",
         40000,
         [](auto& s) {
             // A write that takes zero bytes counts as a failure just as -1 does, and it is not
             // retried.
             s.write_takes = {16384, 0};
         },
         job_calls(2),
         {16384, 16384},
         SEND_FAILED},
        {"the first write fails",
         5,
         [](auto& s) { s.write_takes = {-1}; },
         job_calls(1),
         {5},
         SEND_FAILED},
    };
    // Each case gets a fresh spooler, so no log or script carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        RecordingSpooler spooler;
        c.script(spooler);
        const auto data = numbered_bytes(c.size);
        const Result<void> sent = send_raw_spooler_job(spooler, "zebra", data);
        EXPECT_EQ(spooler.calls, c.calls);
        EXPECT_EQ(spooler.write_counts, c.write_counts);
        // The queue name reaches OpenPrinterW as UTF-16 in every case, including those where
        // opening fails.
        EXPECT_EQ(spooler.opened_name, u"zebra");
        if (c.failure.empty()) {
            EXPECT_TRUE(sent);
            // On success the spooler took exactly the data, in order and with nothing lost or
            // repeated.
            EXPECT_EQ(spooler.received, data);
        } else {
            // ASSERT ends the case here, so error() is never read from a result that succeeded.
            ASSERT_FALSE(sent);
            EXPECT_EQ(sent.error(), c.failure);
        }
    }
}

// A name with an accented letter and a character outside the Basic Multilingual Plane arrives as
// the same text in UTF-16. The job is named "Ticket Velmorant" and typed RAW, and it is given no
// output file, so it goes to the port the queue is set up with.
TEST(SpoolerJob, StartsOneRawDocumentForTheQueuesOwnPort) {
    RecordingSpooler spooler;
    ASSERT_TRUE(send_raw_spooler_job(spooler, "Caisse-\u00C9PSON \U0001F5A8", numbered_bytes(3)));
    EXPECT_EQ(spooler.opened_name, u"Caisse-\u00C9PSON \U0001F5A8");
    EXPECT_EQ(spooler.document_name, u"Ticket Velmorant");
    EXPECT_EQ(spooler.data_type, u"RAW");
    EXPECT_FALSE(spooler.output_file_given);
}

// The error text quotes the name exactly as it was passed, neither trimmed nor cut: spaces stay,
// an empty name leaves two spaces between the guillemets, and a 10000-character name is quoted
// whole. The NUL case builds both strings with explicit lengths (13 and 59), since a plain literal
// would end at the NUL.
TEST(SpoolerJob, QuotesTheNameAsSent) {
    struct Case {
        std::string printer;
        std::u16string opened;  // what the spooler was given
        std::vector<std::string> calls;
        std::string failure;
    };
    const Case cases[] = {
        {"  zebra ",
         u"  zebra ",
         {"OpenPrinterW"},
         "Imprimante \u00AB   zebra  \u00BB introuvable ou inaccessible."},
        {"", u"", {"OpenPrinterW"}, "Imprimante \u00AB  \u00BB introuvable ou inaccessible."},
        // The spooler reads the name up to its NUL; the text quotes it whole.
        {std::string("zebra\0cuisine", 13),
         u"zebra",
         {"OpenPrinterW"},
         std::string("Imprimante \u00AB zebra\0cuisine \u00BB introuvable ou inaccessible.", 59)},
        {std::string(10000, 'Z'),
         std::u16string(10000, u'Z'),
         {"OpenPrinterW"},
         "Imprimante \u00AB " + std::string(10000, 'Z') + " \u00BB introuvable ou inaccessible."},
    };
    for (const auto& c : cases) {
        // The size is traced instead of the name, because a name may be empty, hold a NUL or run
        // to 10000 characters.
        SCOPED_TRACE(c.printer.size());
        RecordingSpooler spooler;
        spooler.open_fails = true;
        const Result<void> sent = send_raw_spooler_job(spooler, c.printer, numbered_bytes(1));
        EXPECT_EQ(spooler.calls, c.calls);
        EXPECT_EQ(spooler.opened_name, c.opened);
        ASSERT_FALSE(sent);
        EXPECT_EQ(sent.error(), c.failure);
    }
}

}  // namespace
}  // namespace velmorant::printing
