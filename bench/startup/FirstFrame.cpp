// SPDX-License-Identifier: GPL-3.0-or-later
// Watches a program's start from outside, as the player sees it: the time from process start until its window
// is mapped and until that window first shows a painted frame (any pixel that is not black, on a server whose
// root is black, since an unpainted window shows the root). Needs no hook in the program watched.
//
// Usage:
//   first_frame PROGRAM [ARGS...]   start PROGRAM in the current folder, print its times, then end it
//   first_frame --pid PID           wait until the already started process PID has painted its window
// Prints one line "pid=P window=W mapped_ms=M painted_ms=F" (times since the start; with --pid, since the
// watch began). Exits 1 when no painted window appears within 30 seconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = std::chrono::seconds(30);

// A window can vanish between the event naming it and the request reading it; that is no failure here.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

long WindowPid(Display* display, Window window) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        }
        XFree(data);
    }
    return pid;
}

// A viewable top-level window of the process, or None.
Window FindMappedWindow(Display* display, long pid) {
    Window root = DefaultRootWindow(display), parent = None, *children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) {
        return None;
    }
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && WindowPid(display, children[i]) == pid) {
            found = children[i];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

bool ShowsPaintedPixel(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool painted = false;
    if (image->bits_per_pixel == 32) {
        // Read in place: XGetPixel per pixel takes some 10 ms for a window of a million pixels (the board at
        // a scale of 2), which would count against the larger window at every poll.
        for (int y = 0; y < image->height && !painted; ++y) {
            const char* line = image->data + std::ptrdiff_t(y) * image->bytes_per_line;
            for (int x = 0; x < image->width; ++x) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, line + std::ptrdiff_t(x) * 4, 4);
                if ((pixel & 0xFFFFFFu) != 0) {
                    painted = true;
                    break;
                }
            }
        }
    } else {
        for (int y = 0; y < image->height && !painted; ++y) {
            for (int x = 0; x < image->width; ++x) {
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != 0) {
                    painted = true;
                    break;
                }
            }
        }
    }
    XDestroyImage(image);
    return painted;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM [ARGS...] | first_frame --pid PID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);

    const bool watchOnly = std::strcmp(argv[1], "--pid") == 0 && argc == 3;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (watchOnly) {
        pid = static_cast<pid_t>(std::atol(argv[2]));
    } else {
        pid = fork();
        if (pid == 0) {
            execvp(argv[1], argv + 1);
            std::perror("first_frame: exec");
            _exit(127);
        }
        if (pid < 0) {
            std::perror("first_frame: fork");
            return 2;
        }
    }

    // Polled at 1 ms: the server's answer to each poll costs about as much, so finer steps gain nothing.
    Window window = None;
    double mapped = 0;
    double painted = -1;
    while (Clock::now() - start < kTimeout) {
        if (window == None) {
            window = FindMappedWindow(display, pid);
            if (window != None) {
                mapped = MsSince(start);
            }
        }
        if (window != None && ShowsPaintedPixel(display, window)) {
            painted = MsSince(start);
            break;
        }
        if (!watchOnly && waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "first_frame: %s ended before it painted a window\n", argv[1]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!watchOnly) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (painted < 0) {
        std::fprintf(stderr, "first_frame: no painted window of process %ld within %lld s\n", long(pid),
                     static_cast<long long>(kTimeout.count()));
        return 1;
    }
    std::printf("pid=%ld window=0x%lx mapped_ms=%.1f painted_ms=%.1f\n", long(pid), window, mapped, painted);
    XCloseDisplay(display);
    return 0;
}
