#pragma once

namespace velmorant {
struct ApplicationConfig;
}

namespace velmorant::shell {

class ManagedState;

// What the shell hands to commands that ask for the calling application.
class AppHandle {
  public:
    AppHandle() = default;
    AppHandle(const ApplicationConfig* config, ManagedState* state)
        : config_(config), state_(state) {}

    const ApplicationConfig& config() const { return *config_; }
    ManagedState& state() const { return *state_; }

  private:
    const ApplicationConfig* config_ = nullptr;
    ManagedState* state_ = nullptr;
};

}  // namespace velmorant::shell
