#pragma once

#include <string_view>

#include "base/result.hpp"
#include "updater/release.hpp"

namespace velmorant::updater {

// Accepts a downloaded installer only when its length is the announced
// size and its SHA-256 is the announced digest (letter case aside); else
// fails with the text that says which. Nothing is written either way.
Result<void> check_installer(std::string_view bytes, const Release& release);

}  // namespace velmorant::updater
