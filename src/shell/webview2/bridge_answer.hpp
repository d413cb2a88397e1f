#pragma once

#include <WebView2.h>

#include <memory>
#include <string>

#include "shell/call.hpp"
#include "shell/webview2/com_ptr.hpp"
#include "shell/webview2/main_thread.hpp"

namespace velmorant::shell::webview2 {

// One bridge request that waits for its answer. The window's thread only.
struct PendingAnswer {
    ComPtr<ICoreWebView2Environment> environment;
    ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args;
    ComPtr<ICoreWebView2Deferral> deferral;
    bool answered = false;
};
using HeldAnswer = std::shared_ptr<MainThreadHeld<PendingAnswer>>;

HeldAnswer hold_answer(ICoreWebView2Environment* environment,
                       ICoreWebView2WebResourceRequestedEventArgs* args);

// The responder of the held request from the page of `origin`. It may
// answer from any thread: the answer is encoded there and given on the
// window's thread. An answer that comes after its page has gone is lost.
shell::Responder responder_for(HeldAnswer held, std::string origin);

// Once the request's event has been handled: a request still unanswered
// takes the engine's deferral, so that the engine waits for its answer.
void defer_unless_answered(PendingAnswer& pending);

}  // namespace velmorant::shell::webview2
