/*
 * Reads a request's body from the engine's stream in chunks into a size-capped intake, and turns a
 * failed read or an oversized body into the shell's failure text.
 */
#include "shell/webview2/request_body.hpp"

#include "shell/body_intake.hpp"
#include "shell/webview2/com_ptr.hpp"
#include "shell/webview2/engine_text.hpp"

namespace velmorant::shell::webview2 {

Result<std::vector<std::uint8_t>> read_request_body(ICoreWebView2WebResourceRequest* request) {
    ComPtr<IStream> stream;
    const HRESULT got = request->get_Content(stream.ReleaseAndGetAddressOf());
    if (FAILED(got)) {
        return fail(shell::body_unreadable_text(hresult_text(got)));
    }
    // A request without content has no stream; that is an empty body, not a failure.
    if (!stream) {
        return std::vector<std::uint8_t>{};
    }
    shell::BodyIntake intake;
    for (;;) {
        const auto room = intake.room();
        ULONG read = 0;
        const HRESULT result = stream->Read(room.data(), static_cast<ULONG>(room.size()), &read);
        if (FAILED(result)) {
            return fail(shell::body_unreadable_text(hresult_text(result)));
        }
        // The chunk is kept before the limit check, so a chunk that crosses the limit is refused
        // at once; a read of zero bytes ends the body.
        intake.keep(read);
        if (intake.refused()) {
            return fail(shell::body_too_large_text());
        }
        if (read == 0) {
            return intake.take();
        }
    }
}

}  // namespace velmorant::shell::webview2
