// A virtual X display of a test's own (Xvfb on a free display number) for what needs a real window
// and a pointer: placing the pointer before a window opens, finding that window, clicking in it
// without moving the pointer. The server ends with the object.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

class VirtualDisplay {
public:
    // Xvfb is on the PATH.
    static bool Available();

    // Starts the server (Xvfb, or the program `server` takes its arguments) with one screen of this
    // size; Name() is "" when it did not start.
    explicit VirtualDisplay(int width, int height, const char* server = "Xvfb");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return m_name; }
    // The variables (name, value) that make an SDL program open its windows here.
    std::vector<std::pair<std::string, std::string>> Environment() const
    {
        return {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", m_name}};
    }

    // Puts the pointer at (x, y) of the screen.
    bool MovePointer(int x, int y);
    // A shown top-level window of this client size (0 when there is none).
    unsigned long FindWindow(int width, int height);
    // The pointer in the window's client coordinates; false when it is not over the window.
    bool PointerIn(unsigned long window, int* x, int* y);
    // The left button goes down (or up) over the window where the pointer is, with no motion.
    void PressLeft(unsigned long window, bool down);
    // Resizes the window from this client, as a window manager does for a player dragging its
    // border; false when the display or the window is not there.
    bool ResizeWindow(unsigned long window, int width, int height);
    // The window's size and place on the screen; false when it is gone.
    bool Geometry(unsigned long window, int* x, int* y, int* width, int* height);
    // Puts the pointer at (x, y) of the window's client area.
    bool MovePointerIn(unsigned long window, int x, int y);
    // The colour shown at (x, y) of the window, 0xRRGGBB; -1 when it cannot be read.
    long PixelAt(unsigned long window, int x, int y);

private:
    pid_t m_server = -1;
    std::string m_name;
    _XDisplay* m_display = nullptr;
};
