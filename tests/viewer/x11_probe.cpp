// viewer_x11_probe: what the end-to-end test of the viewer asks the X server.
//
//   close WINDOW        asks the window to close, as a window manager's close button does
//   properties WINDOW   prints the window's type and state atoms and its icon's size, one
//                       per line ("type NAME", "state NAME", "icon WIDTHxHEIGHT")
// WINDOW is a decimal window id.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "close") != 0 && std::strcmp(argv[1], "properties") != 0)) {
        std::fprintf(stderr, "usage: viewer_x11_probe (close | properties) WINDOW\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "viewer_x11_probe: no display\n");
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 10));
    const int result =
        std::strcmp(argv[1], "close") == 0 ? Close(display, window) : Properties(display, window);
    XCloseDisplay(display);
    return result;
}
