#pragma once

#include <istream>
#include <string_view>

#include "base/result.hpp"
#include "json/reader.hpp"
#include "updater/release.hpp"

namespace velmorant::updater {

// Reads one release record from a manifest as it arrives: an object with
// the keys version, url, sha256, size and optionally notes and minVersion
// (other keys are checked and dropped without being kept, a known key given
// twice fails), or an array of those values in that order with 4 to 6
// elements. Failures name what was wrong and where.
Result<Release, json::ReadError> read_release(std::istream& in);
Result<Release, json::ReadError> read_release(std::string_view text);

}  // namespace velmorant::updater
