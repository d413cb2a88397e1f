#include "printing/print_raw_tcp_command.hpp"

#include "commands/command_names.hpp"
#include "printing/raw_tcp.hpp"

namespace velmorant::printing {

commands::Decoded<commands::TaskBody> print_raw_tcp_command(const shell::CallBody& body,
                                                            const shell::AppHandle&) {
    commands::ArgumentReader arguments(commands::command_name(commands::CommandId::PrintRawTcp),
                                       body, "bytes");
    auto host = arguments.text("host");
    if (!host) {
        return Failure{host.error()};
    }
    auto port = arguments.optional_port("port");
    if (!port) {
        return Failure{port.error()};
    }
    auto data = arguments.bytes();
    if (!data) {
        return Failure{data.error()};
    }
    return commands::TaskBody([host = std::move(*host), port = *port, data = std::move(*data)] {
        auto sent = send_raw_tcp(host, port, data);
        return sent ? shell::Answer::success(nullptr) : shell::Answer::fail(sent.error());
    });
}

}  // namespace velmorant::printing
