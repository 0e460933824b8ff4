// The gamepads' platform half over SDL's game-controller layer, in place of XInput: up to four
// controllers take the slots in the order they are found.
#include <SDL2/SDL.h>

#include "Code/Code_Error.h"
#include "IO/Gamepad_Class.h"
#include "Runner/Runner_GameInfo.h"

namespace {

bool s_loaded = false;
// Stays set through XInput_Unload, so the message appears at most once per run.
bool s_missingReported = false;
// A null entry marks a free slot. Each handle is owned here and closed by Disconnect.
SDL_GameController* s_controllers[GAMEPAD_SLOTS] = {};
// The motor speeds last sent per slot, so that stopped motors are not told again every step.
uint32_t s_sentRumble[GAMEPAD_SLOTS] = {};

// Time a rumble lasts unless a later poll renews it.
constexpr uint32_t kRumbleMilliseconds = 250;

// The pads follow the game's option for gamepad support.
bool Enabled()
{
    // Gates detection and polling only; XInput_Unload tests s_loaded alone, so controllers are
    // closed even if the option is off by then.
    return s_loaded && (g_GameInfo.optionBits & 0x4) != 0;
}

// Also works on an empty slot, which XInput_Unload relies on when it walks all of them.
void Disconnect(int32_t slot)
{
    if (s_controllers[slot] != nullptr)
        SDL_GameControllerClose(s_controllers[slot]);
    s_controllers[slot] = nullptr;
    // Otherwise the next controller in this slot would be sent a stop for a rumble it never got.
    s_sentRumble[slot] = 0;
    if (CGamepad* pad = Gamepad_Get(slot)) {
        pad->SetDescription("");
        pad->SetConnected(false);
    }
}

// Compares instance ids because SDL's device indices shift as devices come and go, while an id
// stays with its connection.
bool IsOpen(SDL_JoystickID id)
{
    for (SDL_GameController* controller : s_controllers) {
        if (controller != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id)
            return true;
    }
    return false;
}

void ReadPad(int32_t slot, CGamepad* pad)
{
    SDL_GameController* c = s_controllers[slot];
    // The position in this table is the pad's button number. Entries 10 and 11 are the triggers,
    // which SDL reports as axes, so they are marked invalid here and filled in after the loop.
    static constexpr SDL_GameControllerButton kButtons[GAMEPAD_BUTTONS] = {
        SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_INVALID,
        SDL_CONTROLLER_BUTTON_INVALID,
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
    };
    float buttons[GAMEPAD_BUTTONS] = {};
    for (int32_t i = 0; i < GAMEPAD_BUTTONS; ++i) {
        if (kButtons[i] != SDL_CONTROLLER_BUTTON_INVALID)
            buttons[i] = SDL_GameControllerGetButton(c, kButtons[i]) != 0 ? 1.0f : 0.0f;
    }
    buttons[10] = Gamepad_TriggerValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    buttons[11] = Gamepad_TriggerValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    // The layer reports down as positive; the pads keep up as positive.
    const float axes[GAMEPAD_AXES] = {
        Gamepad_StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX), false),
        Gamepad_StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), true),
        Gamepad_StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX), false),
        Gamepad_StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY), true),
    };
    pad->UpdateValues(buttons, GAMEPAD_BUTTONS, axes, GAMEPAD_AXES);

    const uint16_t low = Gamepad_MotorSpeed(pad->VibrationLeft());
    const uint16_t high = Gamepad_MotorSpeed(pad->VibrationRight());
    // Both speeds are packed into one word so that a single comparison covers both motors: low
    // 0x8000 and high 0x4000 give 0x80004000.
    const uint32_t rumble = (uint32_t{low} << 16) | high;
    // A running rumble is sent again on every poll, which renews its 250 ms. When the speeds drop
    // to 0, the remembered nonzero value lets one stop through; the polls after that send nothing.
    if (rumble != 0 || s_sentRumble[slot] != 0)
        SDL_GameControllerRumble(c, low, high, kRumbleMilliseconds);
    s_sentRumble[slot] = rumble;
}

}  // namespace

void XInput_Load()
{
    if (s_loaded)
        return;
    // SDL answers 0 on success. After a failure s_loaded stays false, so a later call tries again.
    // Starting this subsystem also starts SDL's joystick subsystem, without which IO_JoystickOpen
    // answers nullptr.
    s_loaded = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

bool XInput_IsLoaded()
{
    return s_loaded;
}

void XInput_Unload()
{
    if (!s_loaded)
        return;
    // The controllers must be closed before the subsystem stops, since their handles are not valid
    // afterwards.
    for (int32_t slot = 0; slot < GAMEPAD_SLOTS; ++slot)
        Disconnect(slot);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s_loaded = false;
}

void XInput_ReportMissing()
{
    if (s_loaded || s_missingReported)
        return;
    s_missingReported = true;
    Error_Show("xinput1_3.dll not found. Gamepad support disabled", false);
}

void XInput_DetectPads()
{
    if (!Enabled())
        return;
    // Lost controllers go first, so that their slots can be taken again in the same pass.
    for (int32_t slot = 0; slot < GAMEPAD_SLOTS; ++slot) {
        if (s_controllers[slot] != nullptr && !SDL_GameControllerGetAttached(s_controllers[slot]))
            Disconnect(slot);
    }
    // A negative count, SDL's error answer, simply skips the loop.
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        // Joysticks without a game-controller mapping are passed over, and so are controllers that
        // already hold a slot.
        if (!SDL_IsGameController(device) || IsOpen(SDL_JoystickGetDeviceInstanceID(device)))
            continue;
        int32_t slot = 0;
        // Takes the lowest free slot. With every slot taken, it ends at GAMEPAD_SLOTS, and the
        // scan then depends on Gamepad_Get answering nullptr to stop before s_controllers is
        // indexed.
        while (slot < GAMEPAD_SLOTS && s_controllers[slot] != nullptr)
            ++slot;
        CGamepad* pad = Gamepad_Get(slot);
        if (pad == nullptr)
            break;
        s_controllers[slot] = SDL_GameControllerOpen(device);
        // The entry is still null after a failed open, so the slot remains free for the next
        // device.
        if (s_controllers[slot] == nullptr)
            continue;
        pad->SetConnected(true);
        const char* name = SDL_GameControllerName(s_controllers[slot]);
        pad->SetDescription(name != nullptr ? name : "Game controller");
    }
}

void XInput_Poll()
{
    if (!Enabled())
        return;
    // The button and axis getters in ReadPad answer SDL's stored state, so it is refreshed once
    // before any slot is read.
    SDL_GameControllerUpdate();
    for (int32_t slot = 0; slot < GAMEPAD_SLOTS; ++slot) {
        CGamepad* pad = Gamepad_Get(slot);
        if (s_controllers[slot] == nullptr || pad == nullptr || !pad->IsConnected())
            continue;
        // A pad that went away stays disconnected until the next detection.
        if (!SDL_GameControllerGetAttached(s_controllers[slot])) {
            Disconnect(slot);
            continue;
        }
        ReadPad(slot, pad);
    }
}
