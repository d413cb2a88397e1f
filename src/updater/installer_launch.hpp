#pragma once

#include <filesystem>
#include <string>

namespace velmorant::updater {

// Starts the installer and, once it has started, ends this process at once
// with status 0 from the calling thread: nothing unwinds, no call is
// answered, the file stays. Returns only when the installer did not start:
// "Lancement de l'installateur impossible : {}" with the system's
// description of the error.
std::string launch_installer(const std::filesystem::path& installer);

}  // namespace velmorant::updater
