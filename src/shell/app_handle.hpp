#pragma once

#include <memory>
#include <string>
#include <utility>

#include "shell/managed_state.hpp"

namespace velmorant::shell {

// Where the page that made a call was loaded from, as the call gate found it:
// the shell's own origin, or any other.
enum class CallingPage { Local, Remote };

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
    CallingPage calling_page() const { return calling_page_; }

    // The handle of one call from `page`.
    AppHandle called_from(CallingPage page) const {
        AppHandle handle = *this;
        handle.calling_page_ = page;
        return handle;
    }

  private:
    std::string identifier_;
    std::shared_ptr<const ManagedState> state_;
    CallingPage calling_page_ = CallingPage::Local;
};

}  // namespace velmorant::shell
