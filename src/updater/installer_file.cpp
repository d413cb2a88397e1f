/*
 * Names the installer file after the release version and writes it into the temporary folder as a
 * program, turning a write failure into its French message.
 */
#include "updater/installer_file.hpp"

#include "platform/temp_dir.hpp"

namespace velmorant::updater {

namespace {

// The version text is UTF-8 whatever the system's own file name encoding.
std::filesystem::path utf8_file_name(std::string_view name) {
    // The bytes are copied as char8_t so the path reads them as UTF-8, not in the system's narrow
    // encoding.
    return std::u8string(name.begin(), name.end());
}

}  // namespace

std::string installer_file_name(std::string_view version) {
    std::string name = "Velmorant-update-";
    name += version;
    name += ".exe";
    return name;
}

std::optional<std::string> describe_write_error(const Result<void>& write) {
    if (write) {
        return std::nullopt;
    }
    return "Écriture impossible : " + write.error();
}

Result<std::filesystem::path> write_installer(std::string_view version, std::string_view bytes) {
    auto file =
        platform::write_temporary_program(utf8_file_name(installer_file_name(version)), bytes);
    if (!file) {
        // The error is wrapped as a failed Result<void> to reuse describe_write_error's wording,
        // which is never empty for a failure.
        return fail(*describe_write_error(Failure{file.error()}));
    }
    return file;
}

}  // namespace velmorant::updater
