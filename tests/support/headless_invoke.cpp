/*
 * Runs one call through an invoke handler on the current thread and waits, up to a timeout, for
 * the answer that the handler gives through its Responder.
 */
#include "support/headless_invoke.hpp"

#include <future>
#include <memory>

#include "shell/invoke.hpp"

namespace velmorant::testing {

std::optional<shell::Answer> invoke(const shell::InvokeHandler& handler, std::string name,
                                    shell::CallBody body, shell::AppHandle app,
                                    std::chrono::milliseconds timeout) {
    // Held by shared pointer so the responder can still set the value after a timeout, when this
    // function has already returned and dropped the future.
    auto promise = std::make_shared<std::promise<shell::Answer>>();
    auto answer = promise->get_future();
    shell::Responder responder([promise](shell::Answer a) { promise->set_value(std::move(a)); });
    shell::hand_to_handler(handler, {std::move(name), std::move(body), std::move(app), responder});
    if (answer.wait_for(timeout) != std::future_status::ready) {
        return std::nullopt;
    }
    return answer.get();
}

std::optional<shell::Answer> invoke(const shell::InvokeHandler& handler, std::string name,
                                    const shell::Payload& payload, shell::AppHandle app,
                                    std::chrono::milliseconds timeout) {
    return invoke(handler, std::move(name), shell::CallBody::of(payload), std::move(app), timeout);
}

}  // namespace velmorant::testing
