/*
 * Reads a request body asynchronously, as a chain of reads. read_body starts the chain. read_piece
 * asks the intake for room and starts one read into it. on_piece records the bytes, then either
 * finishes or starts the next read. One heap Reading holds the stream, the intake and the callback
 * for the whole chain, and passes between the two functions as a raw pointer while a read is
 * pending. Each path ends in one call of done.
 */
#include "shell/webkitgtk/body_reader.hpp"

#include <memory>
#include <string>

#include "shell/body_intake.hpp"
#include "shell/webkitgtk/gobject_ref.hpp"

namespace velmorant::shell::webkitgtk {

namespace {

struct Reading {
    GObjectRef<GInputStream> stream;
    shell::BodyIntake intake;
    BodyDone done;
};

void read_piece(std::unique_ptr<Reading> reading);

void on_piece(GObject* stream, GAsyncResult* result, gpointer data) {
    // Takes back the ownership released by read_piece. Unless it is handed on to the next read,
    // the Reading, its stream reference and the callback are freed when this returns.
    std::unique_ptr<Reading> reading(static_cast<Reading*>(data));
    GError* error = nullptr;
    const gssize read = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, &error);
    if (read < 0) {
        std::string message = shell::body_unreadable_text(error->message);
        g_error_free(error);
        reading->done(fail(std::move(message)));
        return;
    }
    // The count is recorded before the limit is checked, so a piece that passes the limit fails
    // the body at once and nothing more is read.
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
    const auto room = reading->intake.room();
    GInputStream* stream = reading->stream.get();
    // The Reading is released to the callback as its user data. Only one read is pending at a
    // time, and the intake that gave the room stays alive until on_piece runs.
    g_input_stream_read_async(stream, room.data(), room.size(), G_PRIORITY_DEFAULT, nullptr,
                              on_piece, reading.release());
}

}  // namespace

void read_body(WebKitURISchemeRequest* request, BodyDone done) {
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    // A request without a body stream is answered at once with an empty body.
    if (!stream) {
        done(std::vector<std::uint8_t>{});
        return;
    }
    read_piece(std::make_unique<Reading>(
        Reading{GObjectRef<GInputStream>(stream), shell::BodyIntake{}, std::move(done)}));
}

}  // namespace velmorant::shell::webkitgtk
