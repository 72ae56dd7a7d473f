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
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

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

// Reads a window's pixels for the watch. Where the server offers shared memory (MIT-SHM), it copies them
// into a segment made and written through before the program starts, big enough for the whole screen: over
// the socket each poll of a window of a million pixels (the board at a scale of 2) took some 4 ms of the
// server's time and the watcher's, and the first copy into a fresh segment makes both fault in its pages. A
// larger window would pay that at every poll, and the program watched would wait for the busy server, so the
// watch would count against the larger window what is its own cost. Without shared memory it reads over the
// socket.
class WindowReader {
  public:
    explicit WindowReader(Display* display) : display_(display) {
        int major = 0, minor = 0;
        Bool pixmaps = False;
        if (XShmQueryExtension(display) == 0 || XShmQueryVersion(display, &major, &minor, &pixmaps) == 0) {
            return;
        }
        Screen* screen = DefaultScreenOfDisplay(display);
        XImage* whole = XShmCreateImage(display, DefaultVisualOfScreen(screen),
                                        unsigned(DefaultDepthOfScreen(screen)), ZPixmap, nullptr, &segment_,
                                        unsigned(WidthOfScreen(screen)), unsigned(HeightOfScreen(screen)));
        if (whole == nullptr) {
            return;
        }
        const std::size_t bytes = std::size_t(whole->bytes_per_line) * std::size_t(whole->height);
        segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        capacity_ = bytes;
        void* address = segment_.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment_.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            XDestroyImage(whole);
            return;
        }
        segment_.shmaddr = whole->data = static_cast<char*>(address);
        segment_.readOnly = False;
        std::memset(address, 0, bytes); // the watcher's pages, now
        attached_ = XShmAttach(display, &segment_) != 0;
        XSync(display, False);
        shmctl(segment_.shmid, IPC_RMID, nullptr); // freed when both sides have detached
        // The server's pages of the segment, now: it writes all of them.
        attached_ =
            attached_ && XShmGetImage(display, DefaultRootWindow(display), whole, 0, 0, AllPlanes) != 0;
        whole->data = nullptr;
        XDestroyImage(whole);
    }
    ~WindowReader() {
        Forget();
        if (attached_) {
            XShmDetach(display_, &segment_);
            XSync(display_, False);
        }
        if (segment_.shmaddr != nullptr) {
            shmdt(segment_.shmaddr);
        }
    }
    WindowReader(const WindowReader&) = delete;
    WindowReader& operator=(const WindowReader&) = delete;

    // The window's pixels (its whole area), or nullptr; valid until the next call.
    const XImage* Read(Window window, const XWindowAttributes& attributes) {
        const auto width = unsigned(attributes.width), height = unsigned(attributes.height);
        if (!attached_) {
            Forget();
            image_ = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
            return image_;
        }
        if (image_ == nullptr || image_->width != attributes.width || image_->height != attributes.height) {
            Forget();
            image_ = XShmCreateImage(display_, attributes.visual, unsigned(attributes.depth), ZPixmap,
                                     segment_.shmaddr, &segment_, width, height);
            // A window whose pixels would not fit the segment (one larger than the screen) is not read.
            if (image_ == nullptr || std::size_t(image_->bytes_per_line) * height > capacity_) {
                Forget();
                return nullptr;
            }
        }
        return XShmGetImage(display_, window, image_, 0, 0, AllPlanes) != 0 ? image_ : nullptr;
    }

  private:
    void Forget() {
        if (image_ != nullptr) {
            if (attached_) {
                image_->data = nullptr; // the segment's, not the image's to free
            }
            XDestroyImage(image_);
            image_ = nullptr;
        }
    }

    Display* display_;
    XShmSegmentInfo segment_{};
    std::size_t capacity_ = 0; // bytes
    bool attached_ = false;
    XImage* image_ = nullptr;
};

bool ShowsPaintedPixel(Display* display, WindowReader& reader, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return false;
    }
    const XImage* image = reader.Read(window, attributes);
    if (image == nullptr) {
        return false;
    }
    bool painted = false;
    if (image->bits_per_pixel == 32) {
        // Read in place: XGetPixel per pixel takes some 10 ms for a window of a million pixels, which would
        // count against the larger window at every poll.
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
                if ((XGetPixel(const_cast<XImage*>(image), x, y) & 0xFFFFFF) != 0) {
                    painted = true;
                    break;
                }
            }
        }
    }
    return painted;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Watch(Display* display, int argc, char** argv) {
    // Made before the program starts, so that none of its cost falls into the time watched.
    WindowReader reader(display);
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

    // Polled at 1 ms: finer steps would keep the server busy with the watch.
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
        if (window != None && ShowsPaintedPixel(display, reader, window)) {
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
    return 0;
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
    const int status = Watch(display, argc, argv);
    XCloseDisplay(display);
    return status;
}
