#pragma once

#include <mutex>
#include <optional>

#include "updater/release.hpp"

namespace velmorant::updater {

// The update the last check found, if any; empty at every start and never
// saved. Its lock is never held across network or file work.
struct PendingUpdate {
    std::mutex mutex;
    std::optional<Release> release;
};

}  // namespace velmorant::updater
