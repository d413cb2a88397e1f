// Prints the text that the owner of the CLIPBOARD selection holds, as UTF-8,
// so that a test can read back what a page copied. Usage: clipboard_text
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>

namespace {

// Total time to wait for the owner's answer, in milliseconds; the loop spends it in 50 ms polls,
// so at most 100 rounds.
constexpr int WAIT_MS = 5000;

// The owner answers with a SelectionNotify on our window; nothing else comes.
bool wait_for_answer(Display* display, Window window, XEvent& event) {
    // Polling the connection's socket lets the loop sleep until the server sends something.
    // XPending runs first because Xlib may already hold buffered events that poll cannot see, and
    // XPending also flushes the request that main queued with XConvertSelection.
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    for (int waited = 0; waited < WAIT_MS; waited += 50) {
        while (XPending(display)) {
            XNextEvent(display, &event);
            // Any other event is read and dropped; only the SelectionNotify addressed to the
            // requesting window ends the wait.
            if (event.type == SelectionNotify && event.xselection.requestor == window) {
                return true;
            }
        }
        // The count adds 50 per round even when poll returns early on new data, so the real wait
        // can be shorter than WAIT_MS but never longer.
        poll(&descriptor, 1, 50);
    }
    return false;
}

int print_property(Display* display, Window window, Atom property, Atom utf8) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Passing True deletes the property once it is read. The length is in 32-bit units, so 1 << 20
    // allows 4 MiB. A nonzero `left` means the text did not fit in one read and is refused.
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type,
                           &format, &count, &left, &data) != Success ||
        type != utf8 || format != 8 || left != 0) {
        std::fprintf(stderr, "the clipboard holds no UTF-8 text of a single transfer\n");
        if (data) {
            XFree(data);
        }
        return 1;
    }
    // The exact byte count is written, so the text needs no terminator and any NUL bytes in it
    // pass through.
    std::fwrite(data, 1, count, stdout);
    XFree(data);
    return 0;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    // The 1x1 window is never mapped; it only receives the converted property and the
    // SelectionNotify event.
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom property = XInternAtom(display, "VELMORANT_CLIPBOARD", False);
    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
    XEvent event{};
    // Starts at 1 so that every failure branch below exits nonzero.
    int status = 1;
    if (!wait_for_answer(display, window, event)) {
        std::fprintf(stderr, "no answer from the clipboard's owner\n");
    } else if (event.xselection.property == None) {
        std::fprintf(stderr, "the clipboard is empty\n");
    } else {
        status = print_property(display, window, property, utf8);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return status;
}
