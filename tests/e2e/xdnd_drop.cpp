// Drops one URI on a window the way another program's drag does, over XDND
// version 5: enter with text/uri-list and text/plain, one position at the
// middle of the window, the drop whatever the answer, the data for every
// request, then the target's finish. Prints what the target answered, one
// "status=", "requested=" and "finished=" line each (accepted or refused, the
// requested type).
// Usage: xdnd_drop <window id> <uri>
// Exit status: 0 when the target finished the drop, 1 when the drag could not
// start, 2 for wrong usage, 3 when no status came, 4 when no finish came.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int XDND_VERSION = 5;
constexpr auto WAIT = std::chrono::seconds(60);

struct Atoms {
    Atom aware, selection, enter, position, status, leave, drop, finished, copy, uri_list, plain;

    explicit Atoms(Display* d)
        : aware(XInternAtom(d, "XdndAware", False)),
          selection(XInternAtom(d, "XdndSelection", False)),
          enter(XInternAtom(d, "XdndEnter", False)),
          position(XInternAtom(d, "XdndPosition", False)),
          status(XInternAtom(d, "XdndStatus", False)),
          leave(XInternAtom(d, "XdndLeave", False)),
          drop(XInternAtom(d, "XdndDrop", False)),
          finished(XInternAtom(d, "XdndFinished", False)),
          copy(XInternAtom(d, "XdndActionCopy", False)),
          uri_list(XInternAtom(d, "text/uri-list", False)),
          plain(XInternAtom(d, "text/plain", False)) {}
};

struct Drag {
    Display* display;
    Atoms atoms;
    Window source;
    Window target;
    Time time;
    std::string uri;
};

// The version that the target announces on its XdndAware property, 0 when it
// takes no drops.
long aware_version(Display* display, Window target, Atom aware) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(display, target, aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                           &left, &data) == Success &&
        type == XA_ATOM && count == 1) {
        version = *reinterpret_cast<long*>(data);
    }
    if (data) {
        XFree(data);
    }
    return version;
}

// The server's time now, as a property change on our own window stamps it.
Time server_time(Display* display, Window window) {
    XSelectInput(display, window, PropertyChangeMask);
    Atom stamp = XInternAtom(display, "VELMORANT_DRAG_STAMP", False);
    XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event{};
    XWindowEvent(display, window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void send_message(const Drag& drag, Atom type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = drag.target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(drag.source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(drag.display, drag.target, False, NoEventMask, &event);
    XFlush(drag.display);
}

// The middle of the target in root coordinates, packed as XdndPosition wants.
long middle_of_target(const Drag& drag) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(drag.display, drag.target, &attributes);
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(drag.display, drag.target, DefaultRootWindow(drag.display),
                          attributes.width / 2, attributes.height / 2, &x, &y, &child);
    return (static_cast<long>(x) << 16) | y;
}

// Hands the URI over as the requested type, or refuses a type not offered.
void answer_request(const Drag& drag, const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    Atom property = request.property != None ? request.property : request.target;
    std::string data = request.target == drag.atoms.uri_list ? drag.uri + "\r\n" : drag.uri;
    if (request.target == drag.atoms.uri_list || request.target == drag.atoms.plain) {
        XChangeProperty(drag.display, request.requestor, property, request.target, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
        reply.xselection.property = property;
    }
    char* name = XGetAtomName(drag.display, request.target);
    std::printf("requested=%s\n", name);
    XFree(name);
    XSendEvent(drag.display, request.requestor, False, NoEventMask, &reply);
    XFlush(drag.display);
}

// Answers the target's data requests until it sends a message of `type`,
// which it returns; false when none came in time.
bool wait_for_message(const Drag& drag, Atom type, XClientMessageEvent& message) {
    auto deadline = std::chrono::steady_clock::now() + WAIT;
    pollfd descriptor{ConnectionNumber(drag.display), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(drag.display)) {
            XEvent event{};
            XNextEvent(drag.display, &event);
            if (event.type == SelectionRequest) {
                answer_request(drag, event.xselectionrequest);
            } else if (event.type == ClientMessage && event.xclient.message_type == type) {
                message = event.xclient;
                return true;
            }
        }
        poll(&descriptor, 1, 50);
    }
    return false;
}

const char* verdict(long flags) {
    return (flags & 1) ? "accepted" : "refused";
}

int run_drag(Drag& drag) {
    long version = aware_version(drag.display, drag.target, drag.atoms.aware);
    if (version < XDND_VERSION) {
        std::fprintf(stderr, "the window takes no drops of XDND version %d\n", XDND_VERSION);
        return 1;
    }
    drag.time = server_time(drag.display, drag.source);
    XSetSelectionOwner(drag.display, drag.atoms.selection, drag.source, drag.time);
    if (XGetSelectionOwner(drag.display, drag.atoms.selection) != drag.source) {
        std::fprintf(stderr, "cannot own the drag selection\n");
        return 1;
    }
    send_message(drag, drag.atoms.enter, static_cast<long>(XDND_VERSION) << 24,
                 static_cast<long>(drag.atoms.uri_list), static_cast<long>(drag.atoms.plain), None);
    send_message(drag, drag.atoms.position, 0, middle_of_target(drag), static_cast<long>(drag.time),
                 static_cast<long>(drag.atoms.copy));
    XClientMessageEvent answer{};
    if (!wait_for_message(drag, drag.atoms.status, answer)) {
        send_message(drag, drag.atoms.leave, 0, 0, 0, 0);
        std::fprintf(stderr, "no status from the window\n");
        return 3;
    }
    std::printf("status=%s\n", verdict(answer.data.l[1]));
    send_message(drag, drag.atoms.drop, 0, static_cast<long>(drag.time), 0, 0);
    if (!wait_for_message(drag, drag.atoms.finished, answer)) {
        std::fprintf(stderr, "the window did not finish the drop\n");
        return 4;
    }
    std::printf("finished=%s\n", verdict(answer.data.l[1]));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <window id> <uri>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Drag drag{display,     Atoms(display),
              source,      static_cast<Window>(std::strtoul(argv[1], nullptr, 0)),
              CurrentTime, argv[2]};
    int status = run_drag(drag);
    std::fflush(stdout);
    XDestroyWindow(display, source);
    XCloseDisplay(display);
    return status;
}
