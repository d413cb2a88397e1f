#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace velmorant::updater {

// Starts the installer and, once it has started, ends this process at once
// with status 0 from the calling thread: nothing unwinds, no call is
// answered, the file stays. Returns only when the installer did not start:
// "Lancement de l'installateur impossible : {}" with the system's
// description of the error. It never returns a success.
Result<void> launch_installer(const std::filesystem::path& installer);

}  // namespace velmorant::updater
