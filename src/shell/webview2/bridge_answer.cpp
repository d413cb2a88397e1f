/*
 * Keeps one bridge request's engine objects alive until its answer comes, and gives that answer on
 * the window's thread. hold_answer wraps the environment and event arguments in a MainThreadHeld.
 * responder_for captures that holder, encodes each answer on whatever thread gives it, and posts
 * the delivery to the window's thread. defer_unless_answered runs after the handler returns and
 * takes a deferral only when no answer came during the handler; give_answer then completes it.
 */
#include "shell/webview2/bridge_answer.hpp"

#include <utility>

#include "shell/bridge_protocol.hpp"
#include "shell/webview2/web_response.hpp"

namespace velmorant::shell::webview2 {

namespace {

void give_answer(PendingAnswer& pending, const shell::BridgeResponse& response) {
    respond(pending.environment.Get(), pending.args.Get(), response);
    // Set before the deferral check, so an answer given while the handler still runs leaves
    // defer_unless_answered nothing to do.
    pending.answered = true;
    // Null when the answer came before any deferral was taken.
    if (pending.deferral) {
        pending.deferral->Complete();
    }
}

}  // namespace

HeldAnswer hold_answer(ICoreWebView2Environment* environment,
                       ICoreWebView2WebResourceRequestedEventArgs* args) {
    auto pending = std::make_unique<PendingAnswer>();
    pending->environment = ComPtr<ICoreWebView2Environment>(environment);
    pending->args = ComPtr<ICoreWebView2WebResourceRequestedEventArgs>(args);
    return std::make_shared<MainThreadHeld<PendingAnswer>>(std::move(pending));
}

shell::Responder responder_for(HeldAnswer held, std::string origin) {
    return shell::Responder(
        [held = std::move(held), origin = std::move(origin)](shell::Answer answer) {
            auto response = std::make_shared<shell::BridgeResponse>(encode_answer(answer, origin));
            // The copy of `held` keeps the pending request alive until this delivery has run.
            run_on_main_thread([held, response] { give_answer(held->get(), *response); });
        });
}

void defer_unless_answered(PendingAnswer& pending) {
    if (!pending.answered) {
        pending.args->GetDeferral(pending.deferral.ReleaseAndGetAddressOf());
    }
}

}  // namespace velmorant::shell::webview2
