/*
 * Gives the printer port range fixed by the build's macros, and the French message for a hosted
 * page that asks for a port outside it.
 */
#include "printing/hosted_print_ports.hpp"

namespace velmorant::printing {

PortRange hosted_print_ports() {
    return {VELMORANT_HOSTED_PRINT_PORT_FIRST, VELMORANT_HOSTED_PRINT_PORT_LAST};
}

std::string hosted_port_refusal(std::uint16_t port) {
    const PortRange range = hosted_print_ports();
    return "Port d'imprimante " + std::to_string(port) +
           " refusé : une page du site n'imprime que sur les ports " + std::to_string(range.first) +
           " à " + std::to_string(range.last);
}

}  // namespace velmorant::printing
