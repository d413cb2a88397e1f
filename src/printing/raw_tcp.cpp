/*
 * Delivers raw bytes to a network printer over one TCP connection. send_raw_tcp gets addresses
 * from printer_addresses, which takes an IPv4 or IPv6 literal directly and otherwise calls the
 * injected resolver. It opens a connection to the first address, sets the send timeout, writes
 * everything with send_all and then finishes the connection. Each failure becomes a French message
 * naming the failed step.
 */
#include "printing/raw_tcp.hpp"

#include <algorithm>

#include "printing/ip_literal.hpp"

namespace velmorant::printing {

namespace {

// The address that `host` itself spells, if it is a literal.
std::optional<platform::IpAddress> address_literal(const std::string& host) {
    // The IPv4 branch keeps the default family and fills only the first four bytes.
    platform::IpAddress address;
    if (auto v4 = read_ipv4_literal(host)) {
        std::copy(v4->begin(), v4->end(), address.bytes.begin());
        return address;
    }
    if (auto v6 = read_ipv6_literal(host)) {
        address.family = platform::IpAddress::Family::V6;
        address.bytes = *v6;
        return address;
    }
    return std::nullopt;
}

Result<std::vector<platform::IpAddress>> printer_addresses(const std::string& host,
                                                           const HostResolver& resolve) {
    if (auto literal = address_literal(host)) {
        return std::vector{*literal};
    }
    const std::string invalid = "Adresse d'imprimante invalide : ";
    // The resolver reads a name up to its first NUL: it would resolve another
    // host than the one asked for.
    if (host.find('\0') != std::string::npos) {
        return fail(invalid + "file name contained an unexpected NUL byte");
    }
    auto resolved = resolve(host);
    if (!resolved) {
        return fail(invalid + resolved.error());
    }
    return resolved;
}

// Partial sends are normal; the first failure ends sending.
Result<void> send_all(platform::TcpConnection& connection, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        auto sent = connection.send(data);
        if (!sent) {
            return fail(sent.error());
        }
        // A send that reports zero bytes would otherwise repeat forever without progress.
        if (*sent == 0) {
            return fail("failed to write whole buffer");
        }
        // Sending goes on from the first unsent byte: of 100 bytes with 60 sent, 40 remain.
        data = data.subspan(*sent);
    }
    return {};
}

}  // namespace

Result<void> send_raw_tcp(const std::string& host, std::optional<std::uint16_t> port,
                          std::span<const std::uint8_t> data, const HostResolver& resolve) {
    std::uint16_t effective_port = port.value_or(DEFAULT_RAW_PORT);
    auto addresses = printer_addresses(host, resolve);
    if (!addresses) {
        return Failure{addresses.error()};
    }
    // A resolver may succeed with no address, and that case gets its own message.
    if (addresses->empty()) {
        return fail("Adresse d'imprimante introuvable");
    }
    // Only the first address is tried; the others are never used.
    auto connection =
        platform::TcpConnection::open(addresses->front(), effective_port, PRINTER_CONNECT_TIMEOUT);
    if (!connection) {
        const auto& failure = connection.error();
        return fail("Imprimante injoignable (" + host + ":" + std::to_string(effective_port) +
                    ") : " + (failure.timed_out ? "connection timed out" : failure.system_text));
    }
    if (auto limited = connection->set_send_timeout(PRINTER_SEND_TIMEOUT); !limited) {
        // A timeout failure is returned as it is, without the prefix that send failures get.
        return limited;
    }
    if (auto sent = send_all(*connection, data); !sent) {
        return fail("Échec d'envoi à l'imprimante : " + sent.error());
    }
    // Sending every byte is not enough to succeed; finish must succeed too, and its failure takes
    // the same prefix as a send failure.
    if (auto finished = connection->finish(); !finished) {
        return fail("Échec d'envoi à l'imprimante : " + finished.error());
    }
    return {};
}

}  // namespace velmorant::printing
