// The keyboard and mouse builtins over the latched input state, and the pumping builtins.
#include "Function/Function_Interaction.h"

#include <cmath>

#include "Support/Support_MessagePump.h"
#include "IO/IO_Main.h"
#include "Object/Instance_World.h"

namespace {

// The double-click setting; nothing in the engine reads it yet.
uint8_t s_doubleClick = 1;

// The keyboard-check rule over one of the key arrays.
bool KeyRule(bool (*flag)(int32_t), int32_t key)
{
    // Key 1 asks whether any key has the flag and key 0 whether none has; the scan stops at the
    // first hit. With only key 65 down, the down check is true for 65 and 1 and false for 0. Over
    // the pressed flags, 0 means that no key was pressed, even if one is held.
    if (key == 0 || key == 1) {
        bool any = false;
        for (int32_t code = 0; code < IO_KEY_COUNT && !any; ++code)
            any = flag(code);
        return key == 1 ? any : !any;
    }
    // Other codes go through unchecked, so the range is left to the flag function.
    return flag(key);
}

// The mouse-button rule over one of the button forms.
bool ButtonRule(bool (*flag)(int32_t, int32_t), int32_t button, int32_t device)
{
    // Buttons count from 1, which leaves 0 for "none" and -1 for "any" on the given device. With
    // only button 2 down, -1 and 2 are true, 0 and 1 false.
    if (button == -1 || button == 0) {
        bool any = false;
        for (int32_t b = 1; b <= IO_BUTTONS_PER_DEVICE; ++b)
            any = any || flag(b, device);
        return button == -1 ? any : !any;
    }
    return flag(button, device);
}

// Argument 0 rounded, when the call passed exactly `count` arguments.
bool FirstInt(int32_t argc, ScriptValue* args, int32_t count, int32_t* out)
{
    // On a wrong count the argument is not read and the output keeps its value, so callers must
    // stop on false. The value is rounded, not truncated: 64.7 becomes 65.
    if (!Function_ArgCountIs(argc, count))
        return false;
    *out = Function_RoundInt32(Function_Real(args, 0));
    return true;
}

void SetBool(ScriptValue* result, bool value)
{
    Function_SetReal(result, value ? 1.0 : 0.0);
}

// The rule is a template argument, so one body serves the three keyboard checks. The result is
// written only when the count is right.
template <bool (*Rule)(int32_t)> void KeyHandler(ScriptValue* result, int32_t argc, ScriptValue* args)
{
    int32_t key = 0;
    if (FirstInt(argc, args, 1, &key))
        SetBool(result, Rule(key));
}

// Script calls ask about device 0; other devices are reached through the Input_ functions, which
// take a device number.
template <bool (*Rule)(int32_t, int32_t)> void ButtonHandler(ScriptValue* result, int32_t argc, ScriptValue* args)
{
    int32_t button = 0;
    if (FirstInt(argc, args, 1, &button))
        SetBool(result, Rule(button, 0));
}

}  // namespace

bool Interaction_KeyboardCheck(int32_t key)
{
    return KeyRule(IO_KeyDown, key);
}

bool Interaction_KeyboardCheckPressed(int32_t key)
{
    return KeyRule(IO_KeyPressed, key);
}

bool Interaction_KeyboardCheckReleased(int32_t key)
{
    return KeyRule(IO_KeyReleased, key);
}

bool Input_MouseCheckButton(int32_t button, int32_t device)
{
    return ButtonRule(IO_MouseButtonDown, button, device);
}

bool Input_MouseCheckButtonPressed(int32_t button, int32_t device)
{
    return ButtonRule(IO_MouseButtonPressed, button, device);
}

bool Input_MouseCheckButtonReleased(int32_t button, int32_t device)
{
    return ButtonRule(IO_MouseButtonReleased, button, device);
}

bool Interaction_DoubleClickEnabled()
{
    return s_doubleClick != 0;
}

void F_KeyboardCheck(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KeyHandler<Interaction_KeyboardCheck>(result, argc, args);
}

void F_KeyboardCheckPressed(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KeyHandler<Interaction_KeyboardCheckPressed>(result, argc, args);
}

void F_KeyboardCheckReleased(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KeyHandler<Interaction_KeyboardCheckReleased>(result, argc, args);
}

// Both numbers are read before the map changes. They are rounded like the key of the checks, so a
// mapped key and a checked key name the same code.
void F_KeyboardSetMap(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const int32_t key = Function_RoundInt32(Function_Real(args, 0));
    const int32_t to = Function_RoundInt32(Function_Real(args, 1));
    IO_SetKeyMap(key, to);
}

void F_KeyboardGetMap(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t key = 0;
    if (FirstInt(argc, args, 1, &key))
        Function_SetReal(result, IO_MapKey(key));
}

// Resets the whole map and ignores its arguments; a single key cannot be unset here.
void F_KeyboardUnsetMap(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    IO_ResetKeyMap();
}

void F_KeyboardClear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t key = 0;
    if (!FirstInt(argc, args, 1, &key))
        return;
    // Messages are pumped before the clear, so input they bring in for this key is wiped as well;
    // the other order would leave it standing. Keys 0 and 1 get no "none" or "any" meaning here.
    Support_PumpMessages();
    IO_ClearKey(key);
}

void F_MouseCheckButton(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ButtonHandler<Input_MouseCheckButton>(result, argc, args);
}

void F_MouseCheckButtonPressed(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ButtonHandler<Input_MouseCheckButtonPressed>(result, argc, args);
}

void F_MouseCheckButtonReleased(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ButtonHandler<Input_MouseCheckButtonReleased>(result, argc, args);
}

// Reads the wheel of device 0 and ignores the arguments, so a call with a wrong count still gets
// an answer.
void F_MouseWheelUp(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    SetBool(result, IO_MouseWheelUp(0));
}

void F_MouseWheelDown(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    SetBool(result, IO_MouseWheelDown(0));
}

void F_MouseClear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const double button = Function_Real(args, 0);
    Support_PumpMessages();
    // The test for "all buttons" truncates while a single button is rounded: -1.9 clears every
    // button of device 0, and 1.7 clears button 2. Button 0 has no special meaning here, unlike in
    // the checks.
    if (std::trunc(button) == -1.0) {
        for (int32_t b = 1; b <= IO_BUTTONS_PER_DEVICE; ++b)
            IO_ClearMouseButton(b, 0);
    } else {
        IO_ClearMouseButton(Function_RoundInt32(button), 0);
    }
}

void F_DeviceMouseDbclickEnable(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // Only a single argument of the real kind changes the setting; other calls are ignored
    // silently. The value must exceed 0.5, so 0.5 itself switches it off.
    if (argc == 1 && args[0].Kind() == VALUE_REAL)
        s_doubleClick = args[0].real > 0.5 ? 1 : 0;
}

void F_IoClear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Pumped first for the same reason as in F_KeyboardClear: pending input is taken in and then
    // cleared with the rest.
    Support_PumpMessages();
    IO_Clear();
}

// Pumps without clearing, so input that arrives during the call is kept.
void F_IoHandle(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Support_PumpMessages();
}
