#include "shell/webkitgtk/body_reader.hpp"

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/body_intake.hpp"
#include "shell/webkitgtk/gobject_ref.hpp"

namespace velmorant::gtk {

namespace {

// Large enough that a body of the limit takes a few dozen turns of the loop,
// small enough that each turn is short.
constexpr std::size_t PIECE = std::size_t{1} << 20;

struct Reading {
    GObjectRef<GInputStream> stream;
    shell::BodyIntake intake;
    BodyDone done;
};

std::optional<std::uint64_t> declared_length(WebKitURISchemeRequest* request) {
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    const char* value = headers ? soup_message_headers_get_one(headers, "Content-Length") : nullptr;
    if (!value) {
        return std::nullopt;
    }
    const std::string_view text(value);
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return length;
}

void read_piece(std::unique_ptr<Reading> reading);

void on_piece(GObject* stream, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Reading> reading(static_cast<Reading*>(data));
    GError* error = nullptr;
    const gssize read = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, &error);
    if (read < 0) {
        std::string message = std::string("the call's body cannot be read: ") + error->message;
        g_error_free(error);
        reading->done(fail(std::move(message)));
        return;
    }
    reading->intake.keep(static_cast<std::size_t>(read));
    if (reading->intake.refused()) {
        reading->done(fail(shell::body_too_large_text()));
    } else if (read == 0) {
        reading->done(reading->intake.take());
    } else {
        read_piece(std::move(reading));
    }
}

void read_piece(std::unique_ptr<Reading> reading) {
    const auto room = reading->intake.room(PIECE);
    GInputStream* stream = reading->stream.get();
    g_input_stream_read_async(stream, room.data(), room.size(), G_PRIORITY_DEFAULT, nullptr,
                              on_piece, reading.release());
}

}  // namespace

void read_body(WebKitURISchemeRequest* request, BodyDone done) {
    shell::BodyIntake intake(declared_length(request));
    if (intake.refused()) {
        done(fail(shell::body_too_large_text()));
        return;
    }
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (!stream) {
        done(std::vector<std::uint8_t>{});
        return;
    }
    read_piece(std::make_unique<Reading>(
        Reading{GObjectRef<GInputStream>(stream), std::move(intake), std::move(done)}));
}

}  // namespace velmorant::gtk
