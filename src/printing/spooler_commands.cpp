/*
 * Builds the two spooler-backed commands. Each returns a decoder that yields a TaskBody capturing
 * the spooler by reference, so the spooler must outlive every task made from these commands.
 * print_raw_printer decodes its arguments before any task is made, so a bad argument fails without
 * touching the spooler.
 */
#include "printing/spooler_commands.hpp"

#include "commands/command_answer.hpp"
#include "commands/command_names.hpp"
#include "printing/printer_list.hpp"
#include "printing/spooler_job.hpp"

namespace velmorant::printing {

namespace {

json::Value printer_list_json(const std::vector<PrinterEntry>& entries) {
    json::Array list;
    list.reserve(entries.size());
    for (const auto& entry : entries) {
        // Keeps the order in which collect_printers sorted the entries.
        list.emplace_back(json::Object{{"name", entry.name}, {"isDefault", entry.is_default}});
    }
    return list;
}

}  // namespace

commands::TaskCommand list_printers_command(platform::Spooler& spooler) {
    return [&spooler](const shell::CallBody&,
                      const shell::AppHandle&) -> commands::Decoded<commands::TaskBody> {
        return commands::TaskBody([&spooler] {
            // A collection failure passes through transform untouched, so answer_of gets either
            // the array or the failure text.
            return commands::answer_of(collect_printers(spooler).transform(printer_list_json));
        });
    };
}

commands::TaskCommand print_raw_printer_command(platform::Spooler& spooler) {
    return [&spooler](const shell::CallBody& body,
                      const shell::AppHandle&) -> commands::Decoded<commands::TaskBody> {
        return commands::ArgumentReader(
                   commands::command_name(commands::CommandId::PrintRawPrinter), body)
            .read(commands::text("printer"), commands::bytes("bytes"))
            .transform([&spooler](auto arguments) {
                return commands::TaskBody([&spooler, arguments = std::move(arguments)] {
                    const auto& [printer, data] = arguments;
                    return commands::answer_of(send_raw_spooler_job(spooler, printer, data));
                });
            });
    };
}

}  // namespace velmorant::printing
