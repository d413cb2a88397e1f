/*
 * Checks a downloaded installer against its release record, the byte count first and the digest
 * second.
 */
#include "updater/installer_check.hpp"

#include <algorithm>
#include <string_view>

#include "base/ascii.hpp"
#include "base/hex_digit.hpp"

namespace velmorant::updater {

namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // Compares the lengths and each pair of characters after ascii_lower, so an uppercase
    // announced digest still matches the lowercase hex of the computed one.
    return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

}  // namespace

Result<void> check_installer(const DownloadedInstaller& installer, const Release& release) {
    // Checked first, so a short or overlong body is reported as incomplete rather than as a digest
    // mismatch.
    if (installer.bytes.size() != release.size) {
        return fail("Fichier de mise à jour incomplet.");
    }
    if (!equal_ignoring_ascii_case(hex_lower(installer.sha256), release.sha256)) {
        return fail("Empreinte du fichier de mise à jour incorrecte : installation annulée.");
    }
    return {};
}

}  // namespace velmorant::updater
