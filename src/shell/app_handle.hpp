#pragma once

#include <memory>
#include <string>
#include <utility>

#include "shell/managed_state.hpp"

namespace velmorant::shell {

// What the shell hands to commands that ask for the calling application. It
// shares what it names, so a task that outlives the window still holds it.
class AppHandle {
  public:
    AppHandle() = default;
    AppHandle(std::string identifier, std::shared_ptr<const ManagedState> state)
        : identifier_(std::move(identifier)), state_(std::move(state)) {}

    // The application identifier, which names its data folders.
    const std::string& identifier() const { return identifier_; }
    const ManagedState& state() const { return *state_; }

  private:
    std::string identifier_;
    std::shared_ptr<const ManagedState> state_;
};

}  // namespace velmorant::shell
