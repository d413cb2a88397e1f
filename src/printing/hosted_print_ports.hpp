#pragma once

#include <cstdint>
#include <string>

namespace velmorant::printing {

// The ports that pages of the application host may print on: the raw
// printing ports, so that such a page cannot reach any other service of the
// shop's network. Set when the program is built (9100 to 9109 unless the
// build says otherwise).
struct PortRange {
    std::uint16_t first;
    std::uint16_t last;

    bool contains(std::uint16_t port) const { return port >= first && port <= last; }
};

PortRange hosted_print_ports();

// "Port d'imprimante {port} refusé : une page du site n'imprime que sur les
// ports {first} à {last}".
std::string hosted_port_refusal(std::uint16_t port);

}  // namespace velmorant::printing
