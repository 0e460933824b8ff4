#include "VirtualDisplay.h"

#include "ChildProcess.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// A window that went away between finding it and using it is no reason to end the test process,
// which Xlib's own handler would do.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The handler before the display's, put back when it ends.
XErrorHandler s_previousHandler = nullptr;

// What the server writes on its display-number pipe once it takes connections: the number and a
// newline. "" when nothing comes within a minute.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    pollfd wait{fd, POLLIN, 0};
    while (poll(&wait, 1, 60000) == 1) {
        char c = 0;
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return number;
        number += c;
    }
    return "";
}

}  // namespace

bool VirtualDisplay::Available()
{
    return std::system("command -v Xvfb > /dev/null 2>&1") == 0;
}

VirtualDisplay::VirtualDisplay(int width, int height, const char* server)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    // Everything the child needs is made before it exists: between fork and exec it only calls
    // what is safe in a copy of a threaded process.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_server = fork();
    if (m_server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // no server outlives a test process that died
        fcntl(fds[1], F_SETFD, 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execlp(server, server, "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const std::string number = m_server > 0 ? ReadDisplayNumber(fds[0]) : "";
    close(fds[0]);
    if (number.empty())
        return;
    s_previousHandler = XSetErrorHandler(IgnoreError);
    m_display = XOpenDisplay((":" + number).c_str());
    if (m_display != nullptr)
        m_name = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_display != nullptr)
        XCloseDisplay(m_display);
    if (s_previousHandler != nullptr)
        XSetErrorHandler(s_previousHandler);
    s_previousHandler = nullptr;
    // Xvfb can miss a SIGTERM that comes while it sleeps in its poll and then wakes only at its
    // screen saver's timer, minutes later: it gets a few seconds, then SIGKILL.
    if (m_server > 0)
        ChildProcess_Stop(m_server, SIGTERM, std::chrono::seconds(3));
}

bool VirtualDisplay::MovePointer(int x, int y)
{
    if (m_display == nullptr)
        return false;
    XWarpPointer(m_display, None, DefaultRootWindow(m_display), 0, 0, 0, 0, x, y);
    // The server has moved it once it answers.
    XSync(m_display, False);
    return true;
}

unsigned long VirtualDisplay::FindWindow(int width, int height)
{
    if (m_display == nullptr)
        return 0;
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(m_display, children[i], &a) != 0 && a.map_state == IsViewable &&
            a.width == width && a.height == height)
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

bool VirtualDisplay::PointerIn(unsigned long window, int* x, int* y)
{
    if (m_display == nullptr || window == 0)
        return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int mask = 0;
    XWindowAttributes a{};
    if (XGetWindowAttributes(m_display, window, &a) == 0 ||
        XQueryPointer(m_display, window, &root, &child, &rootX, &rootY, x, y, &mask) == 0)
        return false;
    return *x >= 0 && *y >= 0 && *x < a.width && *y < a.height;
}

void VirtualDisplay::PressLeft(unsigned long window, bool down)
{
    int x = 0, y = 0;
    if (!PointerIn(window, &x, &y))
        return;
    XEvent e{};
    XButtonEvent& b = e.xbutton;
    b.type = down ? ButtonPress : ButtonRelease;
    b.display = m_display;
    b.window = window;
    b.root = DefaultRootWindow(m_display);
    b.time = CurrentTime;
    b.x = x;
    b.y = y;
    b.state = down ? 0 : Button1Mask;
    b.button = Button1;
    b.same_screen = True;
    Window child = 0;
    XTranslateCoordinates(m_display, window, b.root, x, y, &b.x_root, &b.y_root, &child);
    XSendEvent(m_display, window, True, down ? ButtonPressMask : ButtonReleaseMask, &e);
    XFlush(m_display);
}

bool VirtualDisplay::ResizeWindow(unsigned long window, int width, int height)
{
    if (m_display == nullptr || window == 0)
        return false;
    XResizeWindow(m_display, window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XSync(m_display, False);
    return true;
}

bool VirtualDisplay::Geometry(unsigned long window, int* x, int* y, int* width, int* height)
{
    XWindowAttributes a{};
    if (m_display == nullptr || window == 0 || XGetWindowAttributes(m_display, window, &a) == 0)
        return false;
    *x = a.x;
    *y = a.y;
    *width = a.width;
    *height = a.height;
    return true;
}

bool VirtualDisplay::MovePointerIn(unsigned long window, int x, int y)
{
    if (m_display == nullptr || window == 0)
        return false;
    XWarpPointer(m_display, None, window, 0, 0, 0, 0, x, y);
    XSync(m_display, False);
    return true;
}

long VirtualDisplay::PixelAt(unsigned long window, int x, int y)
{
    if (m_display == nullptr || window == 0)
        return -1;
    XImage* image = XGetImage(m_display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}
