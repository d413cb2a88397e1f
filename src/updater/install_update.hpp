#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "base/result.hpp"
#include "updater/pending_update.hpp"

namespace velmorant::updater {

// Installs the pending release: downloads its installer with a client of its
// own, accepts it only at the announced length and digest, writes it into
// the temporary folder and starts it, which ends the process. Returns only
// on failure, with its text; the pending release stays as it was.
// `trusted_certificate_file` is for test builds only.
Result<void> install_pending_update(
    std::shared_ptr<PendingUpdate> state,
    const std::optional<std::filesystem::path>& trusted_certificate_file);

}  // namespace velmorant::updater
