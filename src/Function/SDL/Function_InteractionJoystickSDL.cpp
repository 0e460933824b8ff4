// The legacy joystick builtins over SDL's joystick layer (IO_JoystickOpen): each call reads the
// device afresh.
#include <SDL2/SDL.h>

#include <cmath>

#include "Function/Function_Interaction.h"
#include "Function/SDL/Function_InteractionSDL.h"
#include "IO/SDL/IO_JoystickSDL.h"

namespace {

// The joystick the first argument picks, when the call passed `count` arguments.
SDL_Joystick* Argument(int32_t argc, ScriptValue* args, int32_t count, bool* called)
{
    *called = Function_ArgCountIs(argc, count);
    // A null return has two causes, a wrong count or a joystick that cannot be opened, and only
    // `called` tells them apart. The count is tested first, so the argument is read only when it
    // was passed.
    return *called ? IO_JoystickOpen(Joystick_Slot(Function_Real(args, 0))) : nullptr;
}

// An axis handler: 0 when the joystick or the axis is missing.
template <int Axis> void AxisHandler(ScriptValue* result, int32_t argc, ScriptValue* args)
{
    bool called = false;
    SDL_Joystick* joystick = Argument(argc, args, 1, &called);
    // Leaves `result` unwritten, so the 0 is whatever the caller put there beforehand. Axis
    // numbers start at 0: a stick with two axes has 0 and 1, and asking for 2 ends here.
    if (joystick == nullptr || Axis >= SDL_JoystickNumAxes(joystick))
        return;
    // SDL's signed 16-bit reading is first turned into the legacy position, and that into the real
    // the script sees.
    Function_SetReal(result, Joystick_AxisReal(Joystick_PositionFromSDL(SDL_JoystickGetAxis(joystick, Axis))));
}

}  // namespace

// Goes clockwise from up in steps of 4500, so right-down, three steps on, is 13500. The diagonals
// need their own cases because SDL gives them as two direction bits combined.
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
    // Takes the centred hat and also contradictory bits such as up with down.
    default:
        return JOYSTICK_POV_CENTRED;
    }
}

void F_JoystickExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    SDL_Joystick* joystick = Argument(argc, args, 1, &called);
    // A missing joystick is a valid answer here, 0, while a wrong count leaves `result` unwritten;
    // hence the test of `called` rather than of the pointer.
    if (called)
        Function_SetReal(result, joystick != nullptr ? 1 : 0);
}

void F_JoystickDirection(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    // This one builtin truncates its argument first, so 2.7 picks the second joystick too.
    SDL_Joystick* joystick = IO_JoystickOpen(Joystick_Slot(std::trunc(Function_Real(args, 0))));
    // A missing joystick gets a definite answer here, unlike in the axis handlers, which leave
    // `result` alone.
    if (joystick == nullptr) {
        Function_SetReal(result, 101);
        return;
    }
    // Combines axes 0 and 1, the pair that F_JoystickXpos and F_JoystickYpos report one at a time,
    // into a single number.
    Function_SetReal(result,
                     Joystick_DirectionKey(IO_JoystickAxisPosition(joystick, 0), IO_JoystickAxisPosition(joystick, 1)));
}

void F_JoystickName(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    SDL_Joystick* joystick = Argument(argc, args, 1, &called);
    if (!called)
        return;
    // SDL can return null for an open joystick without a name, so that case and a missing joystick
    // both end as empty text.
    const char* name = joystick != nullptr ? SDL_JoystickName(joystick) : nullptr;
    Function_SetText(result, name != nullptr ? name : "");
}

void F_JoystickAxes(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    bool called = false;
    // No test of `called` is needed: a wrong count and a missing joystick both give null, and both
    // leave `result` unwritten.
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
    // Also guards the read of the second argument below, since a non-null joystick means that two
    // arguments were passed.
    if (joystick == nullptr)
        return;
    const int32_t button = Function_RoundInt32(Function_Real(args, 1));
    // Scripts count buttons from 1, and 32 is the ceiling whatever the device has: with 10 buttons
    // 11 is refused, with 40 buttons 33 is.
    if (button < 1 || button > 32 || button > SDL_JoystickNumButtons(joystick))
        return;
    // SDL counts from 0, so the script's button 1 is SDL's button 0.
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

// From here on the axes go past the first two, so on a plain two-axis stick this and the three
// builtins below write nothing.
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
    // Written before the device is looked at, so a missing joystick or one without a hat answers
    // -1; a wrong count has already returned.
    Function_SetReal(result, -1);
    if (joystick == nullptr || SDL_JoystickNumHats(joystick) < 1)
        return;
    // Only the first hat is read, however many the device has.
    Function_SetReal(result, Joystick_PovDegrees(Joystick_PovFromHat(SDL_JoystickGetHat(joystick, 0))));
}
