#include "printing/print_raw_tcp_command.hpp"

#include "commands/command_answer.hpp"
#include "commands/command_names.hpp"
#include "printing/raw_tcp.hpp"

namespace velmorant {

TaskCommand print_raw_tcp_command() {
    return [](const shell::CallBody& body, const shell::AppHandle&) -> Decoded<TaskBody> {
        return ArgumentReader(command_name(CommandId::PrintRawTcp), body)
            .read(text("host"), optional_port("port"), bytes("bytes"))
            .transform([](auto arguments) {
                return TaskBody([arguments = std::move(arguments)] {
                    const auto& [host, port, data] = arguments;
                    return answer_of(send_raw_tcp(host, port, data));
                });
            });
    };
}

}  // namespace velmorant
