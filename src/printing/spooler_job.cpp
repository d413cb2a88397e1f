#include "printing/spooler_job.hpp"

#include <algorithm>
#include <optional>

#include "base/utf16.hpp"

namespace velmorant::printing {

namespace {

std::string quoted(const std::string& printer) {
    return "« " + printer + " »";
}

// Writes the data in chunks; true once the spooler has taken every byte. A
// partial write goes on from the first byte not taken; a failed write or
// one that takes nothing ends the writing.
bool write_all(platform::Spooler& spooler, platform::PrinterHandle handle,
               std::span<const std::uint8_t> data) {
    std::size_t offset = 0;
    while (offset < data.size()) {
        const auto count =
            static_cast<std::uint32_t>(std::min(SPOOLER_WRITE_CHUNK, data.size() - offset));
        std::uint32_t written = 0;
        if (!spooler.write_printer(handle, data.data() + offset, count, &written) || written == 0) {
            return false;
        }
        offset += std::min(written, count);
    }
    return true;
}

}  // namespace

Result<void> send_raw_spooler_job(platform::Spooler& spooler, const std::string& printer,
                                  std::span<const std::uint8_t> data) {
    // A NUL inside the name is passed on: the spooler reads the name up to
    // it, as it would the part before it sent alone.
    const std::optional<std::u16string> name = encode_utf16(printer);
    platform::PrinterHandle handle = nullptr;
    if (!name || !spooler.open_printer(name->c_str(), &handle)) {
        return fail("Imprimante " + quoted(printer) + " introuvable ou inaccessible.");
    }
    const platform::DocInfo1 document{u"Ticket Velmorant", nullptr, u"RAW"};
    if (spooler.start_doc_printer(handle, document) == 0) {
        (void)spooler.close_printer(handle);
        return fail("L'imprimante " + quoted(printer) + " refuse l'impression directe (mode RAW).");
    }
    if (!spooler.start_page_printer(handle)) {
        (void)spooler.end_doc_printer(handle);
        (void)spooler.close_printer(handle);
        return fail("Impossible de démarrer l'impression.");
    }
    const bool written = write_all(spooler, handle, data);
    (void)spooler.end_page_printer(handle);
    (void)spooler.end_doc_printer(handle);
    (void)spooler.close_printer(handle);
    if (!written) {
        return fail("Échec d'envoi à l'imprimante " + quoted(printer) +
                    " (hors ligne, sans papier ou déconnectée ?).");
    }
    return {};
}

}  // namespace velmorant::printing
