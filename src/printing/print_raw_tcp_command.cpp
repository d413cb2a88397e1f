#include "printing/print_raw_tcp_command.hpp"

#include "commands/command_names.hpp"
#include "printing/hosted_print_ports.hpp"
#include "printing/raw_tcp.hpp"

namespace velmorant::printing {

namespace {

// Pages of the application host print on the raw printing ports only; the
// port is checked before the bytes are decoded, so no connection is made.
bool port_allowed(const shell::AppHandle& app, std::optional<std::uint16_t> port) {
    return app.calling_page() == shell::CallingPage::Local ||
           hosted_print_ports().contains(port.value_or(DEFAULT_RAW_PORT));
}

}  // namespace

commands::Decoded<commands::TaskBody> print_raw_tcp_command(const shell::CallBody& body,
                                                            const shell::AppHandle& app) {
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
    if (!port_allowed(app, *port)) {
        return Failure{commands::Refusal{hosted_port_refusal(port->value_or(DEFAULT_RAW_PORT))}};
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
