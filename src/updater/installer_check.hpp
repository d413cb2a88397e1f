#pragma once

#include "base/result.hpp"
#include "updater/installer_download.hpp"
#include "updater/release.hpp"

namespace velmorant::updater {

// Accepts a downloaded installer only when its length is the announced
// size and its SHA-256 is the announced digest (letter case aside); else
// fails with the text that says which. Nothing is written either way.
Result<void> check_installer(const DownloadedInstaller& installer, const Release& release);

}  // namespace velmorant::updater
