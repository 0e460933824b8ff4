// A virtual X display of a test's own (Xvfb on a free display number) for what needs a real window
// and a pointer: placing the pointer before a window opens, finding that window, clicking in it
// without moving the pointer. The server ends with the object.
#pragma once

#include <sys/types.h>

#include <string>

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

    // Puts the pointer at (x, y) of the screen.
    bool MovePointer(int x, int y);
    // A shown top-level window of this client size (0 when there is none).
    unsigned long FindWindow(int width, int height);
    // The pointer in the window's client coordinates; false when it is not over the window.
    bool PointerIn(unsigned long window, int* x, int* y);
    // The left button goes down (or up) over the window where the pointer is, with no motion.
    void PressLeft(unsigned long window, bool down);

private:
    pid_t m_server = -1;
    std::string m_name;
    _XDisplay* m_display = nullptr;
};
