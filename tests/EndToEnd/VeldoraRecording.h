// A playback file for veldora made as a player's hands would make it: keys go down and come up,
// the mouse moves and clicks; every step repeats what is held. Steps count from 1 as the run
// counts them, so a step number here is the step of the run that plays it.
#pragma once

#include <cstdint>
#include <vector>

#include "IO/IO_Main.h"

class VeldoraRecording {
public:
    static constexpr int32_t kSpace = 32;
    static constexpr int32_t kEnter = 13;
    static constexpr int32_t kEscape = 27;
    static constexpr int32_t kDown = 40;

    // `count` steps holding what is held.
    void Wait(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            m_steps.push_back(m_held);
    }
    // Waits until the last step written is step `step` (nothing when it is already written).
    void WaitUntil(int32_t step) { Wait(step - LastStep()); }
    // One step in which the key goes down; it stays down until Release.
    void Press(int32_t key)
    {
        m_held.keyDown[key] = 1;
        m_held.lastKey = m_held.currentKey = key;
        IO_LiveState step = m_held;
        step.keyPressed[key] = 1;
        m_steps.push_back(step);
    }
    void Release(int32_t key)
    {
        m_held.keyDown[key] = 0;
        m_held.currentKey = 0;
        IO_LiveState step = m_held;
        step.keyReleased[key] = 1;
        m_steps.push_back(step);
    }
    // The key down for `steps` steps, then up in the next.
    void Hold(int32_t key, int32_t steps)
    {
        Press(key);
        Wait(steps - 1);
        Release(key);
    }
    void Tap(int32_t key) { Hold(key, 1); }
    // One step with the mouse at (x, y) in the window; it stays there.
    void MoveMouse(int32_t x, int32_t y)
    {
        m_held.windowMouseX = x;
        m_held.windowMouseY = y;
        Wait(1);
    }
    // A left click where the mouse is: down in one step, up in the next.
    void Click()
    {
        m_held.buttonDown[0][0] = 1;
        m_held.lastButton[0] = m_held.heldButton[0] = 1;
        IO_LiveState down = m_held;
        down.buttonPressed[0][0] = 1;
        m_steps.push_back(down);
        m_held.buttonDown[0][0] = 0;
        m_held.heldButton[0] = 0;
        IO_LiveState up = m_held;
        up.buttonReleased[0][0] = 1;
        m_steps.push_back(up);
    }

    // The number of the last step written (0 before the first).
    int32_t LastStep() const { return static_cast<int32_t>(m_steps.size()); }
    const std::vector<IO_LiveState>& Steps() const { return m_steps; }

private:
    std::vector<IO_LiveState> m_steps;
    IO_LiveState m_held;
};
