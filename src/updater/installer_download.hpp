#pragma once

#include <cstdint>
#include <string>

#include "base/result.hpp"
#include "platform/https_client.hpp"
#include "updater/release.hpp"

namespace velmorant::updater {

// Reading a download stops, as if its body had ended, once this many bytes
// have arrived: one more than the largest size a release may announce, so
// that a longer body is seen to be too long without being read whole.
inline constexpr std::uint64_t DOWNLOAD_READ_LIMIT = 209'715'201;

// The body at the release's address, read into memory that is reserved for
// the announced size before anything is asked. Fails with the client's
// set-up failure alone, "Téléchargement impossible : {}" when the request
// fails, or "Téléchargement interrompu : {}" when reading the body does.
// The client and its connection are gone when this returns.
Result<std::string> download_installer(const Release& release,
                                       const platform::HttpsSettings& settings);

}  // namespace velmorant::updater
