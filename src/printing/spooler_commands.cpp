#include "printing/spooler_commands.hpp"

#include "commands/command_names.hpp"
#include "printing/printer_list.hpp"
#include "printing/spooler_job.hpp"

namespace velmorant::printing {

namespace {

json::Value printer_list_json(const std::vector<PrinterEntry>& entries) {
    json::Array list;
    list.reserve(entries.size());
    for (const auto& entry : entries) {
        list.emplace_back(json::Object{{"name", entry.name}, {"isDefault", entry.is_default}});
    }
    return list;
}

}  // namespace

commands::TaskCommand list_printers_command(platform::Spooler& spooler) {
    return [&spooler](const shell::CallBody&,
                      const shell::AppHandle&) -> commands::Decoded<commands::TaskBody> {
        return commands::TaskBody([&spooler] {
            auto printers = collect_printers(spooler);
            if (!printers) {
                return shell::Answer::fail(printers.error());
            }
            return shell::Answer::success(printer_list_json(*printers));
        });
    };
}

commands::TaskCommand print_raw_printer_command(platform::Spooler& spooler) {
    return [&spooler](const shell::CallBody& body,
                      const shell::AppHandle&) -> commands::Decoded<commands::TaskBody> {
        commands::ArgumentReader arguments(
            commands::command_name(commands::CommandId::PrintRawPrinter), body, "bytes");
        auto printer = arguments.text("printer");
        if (!printer) {
            return Failure{printer.error()};
        }
        auto bytes = arguments.bytes();
        if (!bytes) {
            return Failure{bytes.error()};
        }
        return commands::TaskBody(
            [&spooler, printer = std::move(*printer), bytes = std::move(*bytes)] {
                auto sent = send_raw_spooler_job(spooler, printer, bytes);
                return sent ? shell::Answer::success(nullptr) : shell::Answer::fail(sent.error());
            });
    };
}

}  // namespace velmorant::printing
