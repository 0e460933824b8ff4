// The legacy joysticks over SDL: the slots' open joysticks and their state for the joystick pass.
#include "IO/SDL/IO_JoystickSDL.h"

#include <SDL2/SDL.h>

#include "IO/IO_Joystick.h"

namespace {

// A joystick this module opened, by SDL's instance id.
struct OpenedJoystick {
    SDL_Joystick* handle = nullptr;
    SDL_JoystickID id = -1;
};

OpenedJoystick s_opened[IO_JOYSTICKS];

// Whether the handle is still one SDL keeps (SDL closes every joystick when its joystick system
// stops, and instance ids are never reused).
bool StillOpen(const OpenedJoystick& opened)
{
    return opened.handle != nullptr && SDL_JoystickFromInstanceID(opened.id) == opened.handle;
}

}  // namespace

SDL_Joystick* IO_JoystickOpen(int32_t slot)
{
    if (slot < 0 || slot >= IO_JOYSTICKS || SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
        return nullptr;
    OpenedJoystick& opened = s_opened[slot];
    if (!StillOpen(opened))
        opened = OpenedJoystick{};
    const SDL_JoystickID wanted = slot < SDL_NumJoysticks() ? SDL_JoystickGetDeviceInstanceID(slot) : -1;
    if (opened.handle != nullptr && opened.id != wanted) {
        SDL_JoystickClose(opened.handle);
        opened = OpenedJoystick{};
    }
    if (wanted < 0)
        return nullptr;
    if (opened.handle == nullptr) {
        opened.handle = SDL_JoystickOpen(slot);
        opened.id = opened.handle != nullptr ? SDL_JoystickInstanceID(opened.handle) : -1;
    }
    if (opened.handle == nullptr || !SDL_JoystickGetAttached(opened.handle))
        return nullptr;
    SDL_JoystickUpdate();
    return opened.handle;
}

uint32_t Joystick_PositionFromSDL(int16_t value)
{
    return static_cast<uint32_t>(int32_t{value} + 32768);
}

uint32_t IO_JoystickAxisPosition(SDL_Joystick* joystick, int32_t axis)
{
    return axis < SDL_JoystickNumAxes(joystick) ? Joystick_PositionFromSDL(SDL_JoystickGetAxis(joystick, axis)) : 32767;
}

bool IO_JoystickPresent(int32_t slot)
{
    return IO_JoystickOpen(slot) != nullptr;
}

bool IO_JoystickRead(int32_t slot, IO_JoystickState* state)
{
    SDL_Joystick* joystick = IO_JoystickOpen(slot);
    if (joystick == nullptr || state == nullptr)
        return false;
    state->x = IO_JoystickAxisPosition(joystick, 0);
    state->y = IO_JoystickAxisPosition(joystick, 1);
    state->buttons = 0;
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int b = 0; b < buttons && b < 32; ++b) {
        if (SDL_JoystickGetButton(joystick, b) != 0)
            state->buttons |= 1u << b;
    }
    return true;
}
