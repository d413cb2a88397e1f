#include "printing/print_raw_tcp_command.hpp"

#include "commands/command_answer.hpp"
#include "commands/command_names.hpp"
#include "printing/hosted_print_ports.hpp"
#include "printing/raw_tcp.hpp"

namespace velmorant::printing {

namespace {

using Port = std::optional<std::uint16_t>;

// Pages of the application host print on the raw printing ports only; the
// port is checked before the bytes are decoded, so no connection is made.
bool port_allowed(const shell::AppHandle& app, Port port) {
    return app.calling_page() == shell::CallingPage::Local ||
           hosted_print_ports().contains(port.value_or(DEFAULT_RAW_PORT));
}

// The optional port, refused when the calling page may not print on it.
commands::Argument<Port> allowed_port(std::string_view key, const shell::AppHandle& app) {
    return {key, [&app](commands::ArgumentReader& reader, std::string_view port_key) {
                return reader.optional_port(port_key).and_then(
                    [&](Port port) -> commands::Decoded<Port> {
                        if (!port_allowed(app, port)) {
                            return Failure{commands::Refusal{
                                hosted_port_refusal(port.value_or(DEFAULT_RAW_PORT))}};
                        }
                        return port;
                    });
            }};
}

}  // namespace

commands::TaskCommand print_raw_tcp_command() {
    return [](const shell::CallBody& body,
              const shell::AppHandle& app) -> commands::Decoded<commands::TaskBody> {
        return commands::ArgumentReader(commands::command_name(commands::CommandId::PrintRawTcp),
                                        body)
            .read(commands::text("host"), allowed_port("port", app), commands::bytes("bytes"))
            .transform([](auto arguments) {
                return commands::TaskBody([arguments = std::move(arguments)] {
                    const auto& [host, port, data] = arguments;
                    return commands::answer_of(send_raw_tcp(host, port, data));
                });
            });
    };
}

}  // namespace velmorant::printing
