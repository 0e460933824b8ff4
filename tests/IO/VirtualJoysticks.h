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
