#pragma once

#include <memory>
#include <string>

#include "platform/https_client.hpp"
#include "updater/pending_update.hpp"

namespace velmorant::updater {

// Installs the pending release: downloads its installer with a client of its
// own, accepts it only at the announced length and digest, writes it into
// the temporary folder and starts it, which ends the process. Returns only
// on failure, with its text; the pending release stays as it was.
std::string install_pending_update(std::shared_ptr<PendingUpdate> state,
                                   const platform::HttpsSettings& settings);

}  // namespace velmorant::updater
