#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "json/value.hpp"
#include "shell/app_handle.hpp"
#include "shell/call_body.hpp"

namespace velmorant::shell {

// One answer to one call: a JSON value, or a failure text that the page
// receives as the rejection of its promise.
struct Answer {
    bool ok = true;
    json::Value value;
    std::string failure;

    static Answer success(json::Value v) { return {true, std::move(v), {}}; }
    static Answer fail(std::string text) { return {false, nullptr, std::move(text)}; }

    friend bool operator==(const Answer&, const Answer&) = default;
};

// Answers a call exactly once, from any thread; the shell that made it takes
// the answer back to the page on its own main thread. Copies share one call:
// the first answer wins and later ones are dropped. A call whose responders
// all go away unanswered stays pending in the page, as a call does whose
// process ends first.
class Responder {
  public:
    using Sink = std::function<void(Answer)>;

    Responder() = default;
    explicit Responder(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

    void respond(Answer answer) const {
        if (!state_) {
            return;
        }
        Sink sink;
        {
            std::lock_guard lock(state_->mutex);
            sink = std::move(state_->sink);
            state_->sink = nullptr;
        }
        if (sink) {
            sink(std::move(answer));
        }
    }

  private:
    struct State {
        explicit State(Sink s) : sink(std::move(s)) {}
        std::mutex mutex;
        Sink sink;
    };
    std::shared_ptr<State> state_;
};

// A call as the command registry receives it from the bridge.
struct CommandCall {
    std::string name;
    CallBody body;
    AppHandle app;
    Responder responder;
};

}  // namespace velmorant::shell
