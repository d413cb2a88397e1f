#include "updater/installer_check.hpp"

#include <algorithm>

#include "base/ascii.hpp"
#include "base/hex_digit.hpp"
#include "platform/sha256.hpp"

namespace velmorant::updater {

namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

}  // namespace

Result<void> check_installer(std::string_view bytes, const Release& release) {
    if (bytes.size() != release.size) {
        return fail("Fichier de mise à jour incomplet.");
    }
    if (!equal_ignoring_ascii_case(hex_lower(platform::sha256(bytes)), release.sha256)) {
        return fail("Empreinte du fichier de mise à jour incorrecte : installation annulée.");
    }
    return {};
}

}  // namespace velmorant::updater
