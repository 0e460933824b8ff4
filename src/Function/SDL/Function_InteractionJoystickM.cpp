// The legacy joystick builtins over SDL's joystick layer: joystick 1 and 2 are the first two
// joysticks SDL lists. Each call reads the device afresh; a joystick is kept open between calls
// so that it need not be opened again every time. Nothing is read while SDL's joystick system is
// down (the gamepad start-up brings it up).
#include <SDL2/SDL.h>

#include <cmath>

#include "Function/Function_Interaction.h"
#include "Function/SDL/Function_InteractionM.h"

namespace {

constexpr int32_t kSlots = 2;

// A joystick this module opened, by SDL's instance id.
struct OpenedJoystick {
    SDL_Joystick* handle = nullptr;
    SDL_JoystickID id = -1;
};

OpenedJoystick s_opened[kSlots];

// Whether the handle is still one SDL keeps (SDL closes every joystick when its joystick system
// stops, and instance ids are never reused).
bool StillOpen(const OpenedJoystick& opened)
{
    return opened.handle != nullptr && SDL_JoystickFromInstanceID(opened.id) == opened.handle;
}

// The joystick of a slot brought up to this moment, or nullptr when there is none.
SDL_Joystick* Joystick(int32_t slot)
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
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

// The joystick the first argument picks, when the call passed `count` arguments.
SDL_Joystick* Argument(int32_t argc, ScriptValue* args, int32_t count, bool* called)
{
    *called = Function_ArgCountIs(argc, count);
    return *called ? Joystick(Joystick_Slot(Function_Real(args, 0))) : nullptr;
}

// An axis handler: 0 when the joystick or the axis is missing.
template <int Axis> void AxisHandler(ScriptValue* result, int32_t argc, ScriptValue* args)
{
    bool called = false;
    SDL_Joystick* joystick = Argument(argc, args, 1, &called);
    if (joystick == nullptr || Axis >= SDL_JoystickNumAxes(joystick))
        return;
    Function_SetReal(result, Joystick_AxisReal(Joystick_PositionFromSDL(SDL_JoystickGetAxis(joystick, Axis))));
}

// A position of the stick for the direction: the centre when the axis is missing.
uint32_t StickPosition(SDL_Joystick* joystick, int axis)
{
    return axis < SDL_JoystickNumAxes(joystick) ? Joystick_PositionFromSDL(SDL_JoystickGetAxis(joystick, axis)) : 32767;
}

}  // namespace

uint32_t Joystick_PositionFromSDL(int16_t value)
{
    return static_cast<uint32_t>(int32_t{value} + 32768);
}

uint32_t Joystick_PovFromHat(uint8_t hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return JOYSTICK_POV_CENTRED;
    }
}

void F_JoystickExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    SDL_Joystick* joystick = Argument(argc, args, 1, &called);
    if (called)
        Function_SetReal(result, joystick != nullptr ? 1 : 0);
}

void F_JoystickDirection(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    // This one builtin truncates its argument first, so 2.7 picks the second joystick too.
    SDL_Joystick* joystick = Joystick(Joystick_Slot(std::trunc(Function_Real(args, 0))));
    if (joystick == nullptr) {
        Function_SetReal(result, 101);
        return;
    }
    Function_SetReal(result, Joystick_DirectionKey(StickPosition(joystick, 0), StickPosition(joystick, 1)));
}

void F_JoystickName(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    SDL_Joystick* joystick = Argument(argc, args, 1, &called);
    if (!called)
        return;
    const char* name = joystick != nullptr ? SDL_JoystickName(joystick) : nullptr;
    Function_SetText(result, name != nullptr ? name : "");
}

void F_JoystickAxes(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    if (SDL_Joystick* joystick = Argument(argc, args, 1, &called))
        Function_SetReal(result, SDL_JoystickNumAxes(joystick));
}

void F_JoystickButtons(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    if (SDL_Joystick* joystick = Argument(argc, args, 1, &called))
        Function_SetReal(result, SDL_JoystickNumButtons(joystick));
}

// Whether the joystick has a point-of-view control (a hat), not whether it has any capability.
void F_JoystickHasPov(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    if (SDL_Joystick* joystick = Argument(argc, args, 1, &called))
        Function_SetReal(result, SDL_JoystickNumHats(joystick) > 0 ? 1 : 0);
}

void F_JoystickCheckButton(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    SDL_Joystick* joystick = Argument(argc, args, 2, &called);
    if (joystick == nullptr)
        return;
    const int32_t button = Function_RoundInt32(Function_Real(args, 1));
    if (button < 1 || button > 32 || button > SDL_JoystickNumButtons(joystick))
        return;
    Function_SetReal(result, SDL_JoystickGetButton(joystick, button - 1) != 0 ? 1 : 0);
}

void F_JoystickXpos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AxisHandler<0>(result, argc, args);
}

void F_JoystickYpos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AxisHandler<1>(result, argc, args);
}

void F_JoystickZpos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AxisHandler<2>(result, argc, args);
}

void F_JoystickRpos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AxisHandler<3>(result, argc, args);
}

void F_JoystickUpos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AxisHandler<4>(result, argc, args);
}

void F_JoystickVpos(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AxisHandler<5>(result, argc, args);
}

void F_JoystickPov(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    SDL_Joystick* joystick = Argument(argc, args, 1, &called);
    if (!called)
        return;
    Function_SetReal(result, -1);
    if (joystick == nullptr || SDL_JoystickNumHats(joystick) < 1)
        return;
    Function_SetReal(result, Joystick_PovDegrees(Joystick_PovFromHat(SDL_JoystickGetHat(joystick, 0))));
}
