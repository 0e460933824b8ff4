// Virtual joysticks for tests: SDL's joystick system started and joysticks attached in order, each
// kept open so that the test can move its axes and press its buttons. Stop (also on destruction)
// closes them, detaches every virtual joystick and stops the system, which closes whatever the
// engine had open.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

class CVirtualJoysticks {
public:
    CVirtualJoysticks() = default;
    ~CVirtualJoysticks() { Stop(); }
    CVirtualJoysticks(const CVirtualJoysticks&) = delete;
    CVirtualJoysticks& operator=(const CVirtualJoysticks&) = delete;

    // Starts SDL's joystick system; false when it cannot start or a real joystick is attached
    // (the test should then be skipped: the device numbers would not be the virtual ones).
    bool Start()
    {
        m_started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        return m_started && SDL_NumJoysticks() == 0;
    }
    // Attaches the next joystick and opens it; nullptr when SDL refuses.
    SDL_Joystick* Attach(int axes, int buttons, int hats)
    {
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
        SDL_Joystick* stick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        m_sticks.push_back(stick);
        return stick;
    }
    // Attaches a game controller with `axes` axes and `buttons` buttons in the controller layer's
    // order (A, B, X, Y, back, guide, start, left and right stick, left and right shoulder, then
    // the pad's up, down, left, right; left x, left y, right x, right y, left and right trigger)
    // and opens it as a joystick; nullptr when SDL refuses.
    SDL_Joystick* AttachController(int axes, int buttons)
    {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.name = "Virtual controller";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        SDL_Joystick* stick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        m_sticks.push_back(stick);
        return stick;
    }
    SDL_Joystick* operator[](size_t index) const { return index < m_sticks.size() ? m_sticks[index] : nullptr; }
    // Closes the test's handle of an attached joystick and detaches it; false when SDL refuses.
    bool Detach(size_t index)
    {
        if (index >= m_sticks.size())
            return false;
        if (m_sticks[index] != nullptr)
            SDL_JoystickClose(m_sticks[index]);
        m_sticks[index] = nullptr;
        return SDL_JoystickDetachVirtual(static_cast<int>(index)) == 0;
    }
    void Stop()
    {
        if (!m_started)
            return;
        for (SDL_Joystick* stick : m_sticks) {
            if (stick != nullptr)
                SDL_JoystickClose(stick);
        }
        m_sticks.clear();
        for (int device = SDL_NumJoysticks() - 1; device >= 0; --device) {
            if (SDL_JoystickIsVirtual(device))
                SDL_JoystickDetachVirtual(device);
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        m_started = false;
    }

private:
    std::vector<SDL_Joystick*> m_sticks;
    bool m_started = false;
};
