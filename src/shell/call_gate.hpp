#pragma once

#include <string_view>
#include <variant>

#include "shell/call.hpp"

namespace velmorant::shell {

// One call as the bridge receives it. The page address is what the engine
// reports of the calling page (the request's Origin header), never a value
// that the page's script sends.
struct IncomingCall {
    std::string_view name;
    std::string_view invoke_key;
    std::string_view page_address;
    std::string_view window_label;
    std::string_view webview_label;
};

namespace verdict {
// No answer for the page: the shell finishes the request with the bridge's
// dropped answer at once, so that nothing of it is held.
struct Dropped {};
// Answered before any handler sees the name.
struct Answered {
    Answer answer;
};
// Handed to the program's invoke handler, as a call of `page`.
struct ToHandler {
    CallingPage page = CallingPage::Local;
};
}  // namespace verdict

using CallVerdict = std::variant<verdict::Dropped, verdict::Answered, verdict::ToHandler>;

// Decides every call before the shell does anything else with it. The
// program gives the shell its gate at start-up; the shell asks it on the
// main thread.
class CallGate {
  public:
    virtual ~CallGate() = default;
    virtual CallVerdict admit(const IncomingCall& call) const = 0;
};

}  // namespace velmorant::shell
