/*
 * Runs the list_printers and print_raw_printer commands through a command registry whose spooler
 * is a RecordingSpooler, invoking them headless with JSON bodies. The tests check the JSON of the
 * list, argument refusals that make no spooler call, and the bytes the spooler receives. They also
 * check the failure texts that come back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "commands/command_registry.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "printing/recording_spooler.hpp"
#include "printing/spooler_commands.hpp"
#include "support/headless_invoke.hpp"
#include "support/json_body.hpp"

namespace velmorant::printing {
namespace {

using shell::Answer;
using testing::json_body;
using testing::RecordingSpooler;

// A registry whose two spooler commands use `spooler`.
shell::InvokeHandler handler_on(RecordingSpooler& spooler) {
    // Shared and captured by the lambda, so the registry outlives handler_on.
    auto registry = std::make_shared<commands::CommandRegistry>();
    registry->add(commands::CommandId::ListPrinters, list_printers_command(spooler));
    registry->add(commands::CommandId::PrintRawPrinter, print_raw_printer_command(spooler));
    return [registry](shell::CommandCall& call) { return registry->dispatch(call); };
}

TEST(ListPrintersCommand, AnswersTheEntriesAsJsonWhateverTheArguments) {
    RecordingSpooler spooler;
    spooler.printers = {u"zebra", u"Caisse"};
    spooler.default_printer = u"zebra";
    // An empty object, unrelated keys and an array: list_printers takes any body.
    for (const auto& arguments : {R"({})", R"({"printer":1,"bytes":"x"})", R"([1])"}) {
        SCOPED_TRACE(arguments);
        auto answer = testing::invoke(handler_on(spooler), "list_printers", json_body(arguments));
        ASSERT_TRUE(answer);
        ASSERT_TRUE(answer->ok) << answer->failure;
        // The Caisse-before-zebra order and the isDefault flag come straight from
        // collect_printers.
        EXPECT_EQ(json::write(answer->value),
                  R"([{"name":"Caisse","isDefault":false},{"name":"zebra","isDefault":true}])");
    }
    spooler.printers.clear();
    auto empty = testing::invoke(handler_on(spooler), "list_printers");
    ASSERT_TRUE(empty);
    EXPECT_EQ(json::write(empty->value), "[]");
    spooler.printers = {u"a"};
    // The enumeration failure text comes back unchanged as the command's failure.
    spooler.enumeration_fails = true;
    EXPECT_EQ(testing::invoke(handler_on(spooler), "list_printers"),
              Answer::fail("Impossible de lister les imprimantes Windows."));
}

TEST(PrintRawPrinterCommand, RefusalsReachNoSpooler) {
    const std::string printer_head = "invalid args `printer` for command `print_raw_printer`: ";
    const std::string bytes_head = "invalid args `bytes` for command `print_raw_printer`: ";
    // The last row has bad bytes and no printer, yet reports the printer: `printer` is checked
    // before `bytes`.
    const std::pair<std::string_view, std::string> cases[] = {
        {R"({})", printer_head + "command print_raw_printer missing required key printer"},
        {R"({"printer":7,"bytes":"x"})",
         printer_head + "invalid type: integer `7`, expected a string"},
        {R"({"printer":"zebra"})",
         bytes_head + "command print_raw_printer missing required key bytes"},
        {R"({"printer":"zebra","bytes":[1,256]})",
         bytes_head + "invalid value: integer `256`, expected u8"},
        {R"({"printer":"zebra","bytes":[-1]})",
         bytes_head + "invalid value: integer `-1`, expected u8"},
        {R"({"printer":"zebra","bytes":[true]})",
         bytes_head + "invalid type: boolean `true`, expected u8"},
        {R"({"printer":"zebra","bytes":[1.0]})",
         bytes_head + "invalid type: floating point `1.0`, expected u8"},
        {R"({"printer":"zebra","bytes":null})",
         bytes_head + "invalid type: null, expected a sequence"},
        {R"({"printer":"zebra","bytes":{"0":27}})",
         bytes_head + "invalid type: map, expected a sequence"},
        {R"({"bytes":[256]})",
         printer_head + "command print_raw_printer missing required key printer"},
    };
    for (const auto& [arguments, refusal] : cases) {
        SCOPED_TRACE(arguments);
        RecordingSpooler spooler;
        EXPECT_EQ(testing::invoke(handler_on(spooler), "print_raw_printer", json_body(arguments)),
                  Answer::fail(refusal));
        // A refused call never reaches the spooler, not even to open the printer.
        EXPECT_TRUE(spooler.calls.empty());
    }
    RecordingSpooler spooler;
    // A lone surrogate in a JSON string fails while reading the JSON, before either argument is
    // checked.
    auto lone_surrogate = testing::invoke(handler_on(spooler), "print_raw_printer",
                                          json_body(R"({"printer":"z\ud800","bytes":[1]})"));
    ASSERT_TRUE(lone_surrogate);
    EXPECT_TRUE(lone_surrogate->failure.starts_with("invalid JSON arguments"))
        << lone_surrogate->failure;
    EXPECT_TRUE(spooler.calls.empty());
}

TEST(PrintRawPrinterCommand, SendsTheBytesAndAnswersNullOrTheFailure) {
    RecordingSpooler spooler;
    // The name goes to the spooler untrimmed, and bytes 0 and 255 arrive unchanged.
    auto printed = testing::invoke(handler_on(spooler), "print_raw_printer",
                                   json_body(R"({"printer":" Caisse ","bytes":[27,64,0,255]})"));
    EXPECT_EQ(printed, Answer::success(nullptr));
    EXPECT_EQ(spooler.opened_name, u" Caisse ");
    EXPECT_EQ(spooler.received, (std::vector<std::uint8_t>{27, 64, 0, 255}));
    RecordingSpooler offline;
    // The first write takes 0 bytes, and the command answers with the offline text naming the
    // printer.
    offline.write_takes = {0};
    EXPECT_EQ(testing::invoke(handler_on(offline), "print_raw_printer",
                              json_body(R"({"printer":"Caisse","bytes":[1]})")),
              Answer::fail("\u00C9chec d'envoi \u00E0 l'imprimante \u00AB Caisse \u00BB (hors "
                           "ligne, sans papier ou d\u00E9connect\u00E9e ?)."));
}

}  // namespace
}  // namespace velmorant::printing
