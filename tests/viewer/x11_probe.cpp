// viewer_x11_probe: what the end-to-end test of the viewer asks the X server.
//
//   close WINDOW        asks the window to close, as a window manager's close button does
//   properties WINDOW   prints the window's type and state atoms and its icon's size, one
//                       per line ("type NAME", "state NAME", "icon WIDTHxHEIGHT")
//   drop WINDOW PATH    drags the file PATH (absolute) onto the middle of the window and
//                       drops it there, as a file manager does (the drag-and-drop protocol
//                       of X, offering the file as a URI list); fails unless the window
//                       takes the file and says it has finished with it
//   clipboard           prints the clipboard's text, as UTF-8
// WINDOW is a decimal window id.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    return 0;
}

// Calls print for each 32-bit item of the window's property name (of type type).
template <typename Print>
void ForEachItem(Display* display, Window window, const char* name, Atom type, long maxItems,
                 Print print) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType,
                           &format, &count, &left, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i) print(items[i], i, count);
        }
        XFree(data);
    }
}

void PrintAtoms(Display* display, Window window, const char* property, const char* label) {
    ForEachItem(display, window, property, XA_ATOM, 64,
                [&](unsigned long atom, unsigned long, unsigned long) {
                    char* name = XGetAtomName(display, static_cast<Atom>(atom));
                    if (name == nullptr) return;
                    std::printf("%s %s\n", label, name);
                    XFree(name);
                });
}

int Properties(Display* display, Window window) {
    PrintAtoms(display, window, "_NET_WM_WINDOW_TYPE", "type");
    PrintAtoms(display, window, "_NET_WM_STATE", "state");
    unsigned long width = 0;
    ForEachItem(display, window, "_NET_WM_ICON", XA_CARDINAL, 2,
                [&](unsigned long value, unsigned long index, unsigned long) {
                    if (index == 0) width = value;
                    if (index == 1) std::printf("icon %lux%lu\n", width, value);
                });
    return 0;
}

// The drop's source: a window of the probe's own that owns the drag-and-drop selection and
// hands the URI list to the target when asked.
struct DropSource {
    Display* display;
    Window target;
    Window source;
    std::string uris;
    Atom uriList;
    Atom selection;
    bool accepted = false;
    bool finished = false;
};

Atom Intern(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

void SendToTarget(DropSource& drop, const char* message, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = drop.target;
    event.xclient.message_type = Intern(drop.display, message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(drop.source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(drop.display, drop.target, False, NoEventMask, &event);
    XFlush(drop.display);
}

// "file:///..." with every byte but unreserved ones and '/' written as %XX, then CR LF.
std::string FileUri(const char* path) {
    std::string uri = "file://";
    for (const char* at = path; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (std::isalnum(byte) || std::strchr("/-._~", byte) != nullptr) {
            uri += static_cast<char>(byte);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri + "\r\n";
}

void AnswerSelectionRequest(DropSource& drop, const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == drop.uriList && request.property != None) {
        XChangeProperty(drop.display, request.requestor, request.property, drop.uriList, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(drop.uris.data()),
                        static_cast<int>(drop.uris.size()));
        reply.xselection.property = request.property;
    }
    XSendEvent(drop.display, request.requestor, False, NoEventMask, &reply);
    XFlush(drop.display);
}

// Handles the events that came in; true once the message named awaited arrived.
bool HandleDropEvents(DropSource& drop, Atom awaited) {
    bool arrived = false;
    while (XPending(drop.display) > 0) {
        XEvent event;
        XNextEvent(drop.display, &event);
        if (event.type == SelectionRequest) AnswerSelectionRequest(drop, event.xselectionrequest);
        if (event.type != ClientMessage) continue;
        if (event.xclient.message_type == Intern(drop.display, "XdndStatus")) {
            drop.accepted = (event.xclient.data.l[1] & 1) != 0;
        }
        if (event.xclient.message_type == Intern(drop.display, "XdndFinished")) {
            drop.finished = true;
        }
        arrived |= event.xclient.message_type == awaited;
    }
    return arrived;
}

// Waits up to ten seconds for the message named awaited, answering requests meanwhile.
bool AwaitDropMessage(DropSource& drop, const char* awaited) {
    const Atom atom = Intern(drop.display, awaited);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
        if (HandleDropEvents(drop, atom)) return true;
        pollfd connection{ConnectionNumber(drop.display), POLLIN, 0};
        poll(&connection, 1, 50);
    }
    return false;
}

int Drop(Display* display, Window target, const char* path) {
    constexpr long ProtocolVersion = 5;
    DropSource drop{display,
                    target,
                    XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0),
                    FileUri(path),
                    Intern(display, "text/uri-list"),
                    Intern(display, "XdndSelection")};
    XSetSelectionOwner(display, drop.selection, drop.source, CurrentTime);
    XWindowAttributes attributes{};
    Window child = None;
    int x = 0, y = 0;
    XGetWindowAttributes(display, target, &attributes);
    XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);
    SendToTarget(drop, "XdndEnter", ProtocolVersion << 24, static_cast<long>(drop.uriList), 0, 0);
    SendToTarget(drop, "XdndPosition", 0, (static_cast<long>(x) << 16) | y, CurrentTime,
                 static_cast<long>(Intern(display, "XdndActionCopy")));
    if (!AwaitDropMessage(drop, "XdndStatus") || !drop.accepted) {
        std::fprintf(stderr, "viewer_x11_probe: the window does not take the file\n");
        return 1;
    }
    SendToTarget(drop, "XdndDrop", 0, CurrentTime, 0, 0);
    if (!AwaitDropMessage(drop, "XdndFinished")) {
        std::fprintf(stderr, "viewer_x11_probe: the window did not finish the drop\n");
        return 1;
    }
    XDestroyWindow(display, drop.source);
    return 0;
}

// Asks the clipboard's owner for its text as UTF-8 into a property of a window of the probe's.
int Clipboard(Display* display) {
    const Window own =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "QOR_PROBE_CLIPBOARD", False);
    XConvertSelection(display, clipboard, utf8, property, own, CurrentTime);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type != SelectionNotify) continue;
            if (event.xselection.property == None) return 1;
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, own, property, 0, 1 << 24, False, AnyPropertyType, &type,
                               &format, &count, &left, &data);
            if (data != nullptr) {
                std::fwrite(data, 1, count, stdout);
                XFree(data);
            }
            return 0;
        }
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, 100);
    }
    std::fprintf(stderr, "viewer_x11_probe: no answer from the clipboard's owner\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return 2;
        const int result = Clipboard(display);
        XCloseDisplay(display);
        return result;
    }
    const bool dropping = argc == 4 && std::strcmp(argv[1], "drop") == 0;
    if (!dropping && (argc != 3 || (std::strcmp(argv[1], "close") != 0 &&
                                    std::strcmp(argv[1], "properties") != 0))) {
        std::fprintf(stderr,
                     "usage: viewer_x11_probe (close | properties) WINDOW\n"
                     "       viewer_x11_probe drop WINDOW PATH\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "viewer_x11_probe: no display\n");
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 10));
    int result = 0;
    if (dropping) {
        result = Drop(display, window, argv[3]);
    } else if (std::strcmp(argv[1], "close") == 0) {
        result = Close(display, window);
    } else {
        result = Properties(display, window);
    }
    XCloseDisplay(display);
    return result;
}
