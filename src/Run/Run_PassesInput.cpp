// The input passes of a step: keyboard, joysticks and mouse, from the input latched for the step.
#include "IO/IO_Joystick.h"
#include "IO/IO_Main.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Snapshot.h"
#include "Object/Object_Main.h"
#include "Run/Run_PassWalk.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// Event bases of the two joysticks: left, right, up, down, then buttons 1..8 from base + 5.
constexpr int32_t kJoystickBase[IO_JOYSTICKS] = {16, 31};
// This request flag shares the presence word with one bit per slot counted from bit 0, so it has
// to stay above the last slot's bit.
constexpr uint32_t kJoystickDetect = 0x10000;
constexpr int32_t kJoystickButtons = 8;

// Performs (6, subtype) for the qualifying instances of the objects listed for it that pass
// `test`, one snapshot per object.
template <typename Test> void WalkMouseInstances(int32_t subtype, Test test)
{
    int32_t index = -1;
    // A negative index ends the list, while an index that no longer finds an object is only
    // skipped.
    for (int32_t i = 0; (index = Object_EventListAt(EVENT_MOUSE, subtype, i)) >= 0; ++i) {
        const CObjectType* object = Object_FindByIndex(index);
        if (object == nullptr)
            continue;
        const uint64_t snapshot = Run_TakeSnapshot();
        CInstanceList instances;
        // The instances are gathered into a local list before their events run, so the loop does
        // not walk a list those events could be changing.
        Run_OwnInstances(object, &instances.Items());
        for (CGameInstance* instance : instances) {
            // The test runs just before each instance's own event, so it sees whatever earlier
            // instances' events have changed.
            if (Run_Qualifies(instance, snapshot) && test(instance))
                Event_Perform(instance, instance, EVENT_MOUSE, subtype);
        }
    }
}

bool ContainsCurrent(CGameInstance* instance)
{
    return instance->ContainsPoint(static_cast<float>(g_Run.mouseX), static_cast<float>(g_Run.mouseY), 1);
}

bool ContainsPrevious(CGameInstance* instance)
{
    return instance->ContainsPoint(static_cast<float>(g_Run.mousePreviousX), static_cast<float>(g_Run.mousePreviousY),
                                   1);
}

// Both points are tested against the instance as it stands now. With the mouse still, the two
// tests agree, so an instance that moves under the pointer is not entered.
bool Entered(CGameInstance* instance)
{
    return ContainsCurrent(instance) && !ContainsPrevious(instance);
}

bool Left(CGameInstance* instance)
{
    return ContainsPrevious(instance) && !ContainsCurrent(instance);
}

}  // namespace

// Keys 8..255 of the input latched for this step: 0 and 1 are the "no key" and "any key" events.
void Run_KeyboardEvents()
{
    bool anyHeld = false, anyPressed = false, anyReleased = false;
    for (int32_t key = 8; key < IO_KEY_COUNT; ++key) {
        const bool pressed = IO_KeyPressed(key);
        // A key tapped and let go within one step may no longer be down; the pressed test still
        // gives it its keyboard event.
        if (IO_KeyDown(key) || pressed) {
            anyHeld = true;
            Run_WalkEventList(EVENT_KEYBOARD, key);
        }
        if (pressed) {
            anyPressed = true;
            Run_WalkEventList(EVENT_KEYPRESS, key);
        }
        if (IO_KeyReleased(key)) {
            anyReleased = true;
            Run_WalkEventList(EVENT_KEYRELEASE, key);
        }
    }
    // One of subtypes 0 and 1 runs for each kind, after all the separate keys. A key 65 merely
    // held gives keyboard 65, then keyboard 1, key press 0 and key release 0.
    Run_WalkEventList(EVENT_KEYBOARD, anyHeld ? 1 : 0);
    Run_WalkEventList(EVENT_KEYPRESS, anyPressed ? 1 : 0);
    Run_WalkEventList(EVENT_KEYRELEASE, anyReleased ? 1 : 0);
}

void Run_JoystickDetect()
{
    for (int32_t slot = 0; slot < IO_JOYSTICKS; ++slot) {
        if (IO_JoystickPresent(slot))
            g_Run.joystickPresence |= 1u << slot;
        else
            g_Run.joystickPresence &= ~(1u << slot);
    }
}

void Run_JoystickEvent(int32_t subtype)
{
    Run_WalkEventList(EVENT_MOUSE, subtype);
}

void Run_JoystickEvents()
{
    if ((g_Run.joystickPresence & kJoystickDetect) != 0) {
        // Cleared before detecting, so one request costs one detection; on other steps the stored
        // presence bits are used as they are.
        g_Run.joystickPresence &= ~kJoystickDetect;
        Run_JoystickDetect();
    }
    for (int32_t slot = 0; slot < IO_JOYSTICKS; ++slot) {
        IO_JoystickState state;
        if ((g_Run.joystickPresence & (1u << slot)) == 0 || !IO_JoystickRead(slot, &state))
            continue;
        const int32_t base = kJoystickBase[slot];
        // Readings from 20000 to 44000 raise nothing, and the axes are independent: slot 0 at x
        // 10000, y 50000 raises both 16 (left) and 19 (down).
        if (state.x < 20000)
            Run_JoystickEvent(base + 0);
        if (state.x > 44000)
            Run_JoystickEvent(base + 1);
        if (state.y < 20000)
            Run_JoystickEvent(base + 2);
        if (state.y > 44000)
            Run_JoystickEvent(base + 3);
        // Button 1 is bit 0 and raises base + 5, so slot 0 uses 21 to 28 and slot 1 uses 36 to 43,
        // all under the mouse event number.
        for (int32_t button = 1; button <= kJoystickButtons; ++button) {
            if ((state.buttons & (1u << (button - 1))) != 0)
                Run_JoystickEvent(base + 4 + button);
        }
    }
}

// Reaches only the instances under the pointer, unlike Run_MouseEvent, which walks the whole event
// list wherever the pointer is.
void Run_MouseInstanceEvent(int32_t subtype)
{
    WalkMouseInstances(subtype, ContainsCurrent);
}

void Run_MouseEvent(int32_t subtype)
{
    Run_WalkEventList(EVENT_MOUSE, subtype);
}

void Run_MouseEnterLeaveEvents()
{
    WalkMouseInstances(10, Entered);
    WalkMouseInstances(11, Left);
}

// Device 0's buttons and wheel as latched for this step, at its point in the room.
void Run_MouseEvents()
{
    if (g_Run.mouseEvents == 0)
        return;
    // The old point must be saved before the new one is read; otherwise both would be equal and no
    // enter or leave event could occur.
    g_Run.mousePreviousX = g_Run.mouseX;
    g_Run.mousePreviousY = g_Run.mouseY;
    g_Run.mouseX = GR_Window_ViewsMouseGetX(0);
    g_Run.mouseY = GR_Window_ViewsMouseGetY(0);

    bool anyButton = false;
    for (int32_t b = 1; b <= IO_BUTTONS_PER_DEVICE; ++b) {
        if (IO_MouseButtonDown(b, 0) || IO_MouseButtonPressed(b, 0)) {
            anyButton = true;
            Run_MouseInstanceEvent(b - 1);
            Run_MouseEvent(49 + b);
        }
    }
    // Subtype 3 stands for no button at all, so a single held or pressed button suppresses it.
    if (!anyButton)
        Run_MouseInstanceEvent(3);
    // Presses follow the held events of all buttons, and releases follow all presses. Pressing
    // button 2 gives instance event 1 and global 51, then instance event 5 and globals 12 and 54.
    // Two buttons pressed together run 12 twice.
    for (int32_t b = 1; b <= IO_BUTTONS_PER_DEVICE; ++b) {
        if (IO_MouseButtonPressed(b, 0)) {
            Run_MouseInstanceEvent(3 + b);
            Run_MouseEvent(12);
            Run_MouseEvent(52 + b);
        }
    }
    for (int32_t b = 1; b <= IO_BUTTONS_PER_DEVICE; ++b) {
        if (IO_MouseButtonReleased(b, 0)) {
            Run_MouseInstanceEvent(6 + b);
            Run_MouseEvent(13);
            Run_MouseEvent(55 + b);
        }
    }
    Run_MouseEnterLeaveEvents();
    if (IO_MouseWheelUp(0))
        Run_MouseEvent(60);
    if (IO_MouseWheelDown(0))
        Run_MouseEvent(61);
}
