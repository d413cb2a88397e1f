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
        list.emplace_back(json::Object{{"name", entry.name}, {"isDefault", entry.is_default}});
    }
    return list;
}

}  // namespace

TaskCommand list_printers_command(platform::Spooler& spooler) {
    return [&spooler](const shell::CallBody&, const shell::AppHandle&) -> Decoded<TaskBody> {
        return TaskBody([&spooler] {
            return answer_of(collect_printers(spooler).transform(printer_list_json));
        });
    };
}

TaskCommand print_raw_printer_command(platform::Spooler& spooler) {
    return [&spooler](const shell::CallBody& body, const shell::AppHandle&) -> Decoded<TaskBody> {
        return ArgumentReader(command_name(CommandId::PrintRawPrinter), body)
            .read(text("printer"), bytes("bytes"))
            .transform([&spooler](auto arguments) {
                return TaskBody([&spooler, arguments = std::move(arguments)] {
                    const auto& [printer, data] = arguments;
                    return answer_of(send_raw_spooler_job(spooler, printer, data));
                });
            });
    };
}

}  // namespace velmorant::printing
