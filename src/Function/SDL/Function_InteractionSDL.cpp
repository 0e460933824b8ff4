// The interaction builtins that ask SDL at the moment of the call: NumLock, direct key state, key
// events sent to the game's own window, and the waits for a key or a mouse button.
#include "Function/SDL/Function_InteractionSDL.h"

#include <SDL2/SDL.h>

#include <array>

#include "Base/Base_Console.h"
#include "Support/Support_MessagePump.h"
#include "Run/Run_Host.h"
#include "IO/SDL/IO_KeyMapSDL.h"
#include "Function/Function_Interaction.h"
#include "IO/IO_Main.h"
#include "Run/Run_State.h"

namespace {

constexpr uint32_t kWaitMilliseconds = 50;

// The engine key of a physical key under the current layout (US when no layout is known yet).
int EngineKeyOfScancode(SDL_Scancode scancode)
{
    const int key = Key_FromSDL(SDL_GetKeyFromScancode(scancode));
    return key != 0 ? key : Key_FromScancode(scancode);
}

// For each engine key the SDL key that the window layer turns back into it; built once.
const std::array<SDL_Keysym, IO_KEY_COUNT>& SDLKeys()
{
    static const std::array<SDL_Keysym, IO_KEY_COUNT> keys = [] {
        std::array<SDL_Keysym, IO_KEY_COUNT> table{};
        auto offer = [&table](int key, SDL_Keycode sym, SDL_Scancode scancode) {
            if (key > 0 && key < IO_KEY_COUNT && table[key].sym == SDLK_UNKNOWN) {
                table[key].sym = sym;
                table[key].scancode = scancode;
            }
        };
        // The window layer reports Shift, Ctrl and Alt with their sided numbers.
        offer(16, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
        offer(17, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
        offer(18, SDLK_LALT, SDL_SCANCODE_LALT);
        // Keys that type characters, then the keys named by SDL after their place.
        for (SDL_Keycode sym = 1; sym < 128; ++sym)
            offer(Key_FromSDL(sym), sym, SDL_SCANCODE_UNKNOWN);
        for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
            const auto scancode = static_cast<SDL_Scancode>(code);
            offer(Key_FromSDL(SDL_SCANCODE_TO_KEYCODE(scancode)), SDL_SCANCODE_TO_KEYCODE(scancode), scancode);
        }
        // Keys the window layer only knows by their place.
        for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
            const auto scancode = static_cast<SDL_Scancode>(code);
            offer(Key_FromScancode(scancode), SDLK_UNKNOWN, scancode);
        }
        return table;
    }();
    return keys;
}

bool NumLockOn()
{
    int count = 0;
    const uint8_t* state = SDL_GetKeyboardState(&count);
    const bool held = SDL_SCANCODE_NUMLOCKCLEAR < count && state[SDL_SCANCODE_NUMLOCKCLEAR] != 0;
    return (SDL_GetModState() & KMOD_NUM) != 0 && !held;
}

// Queues a key event for the game's window; false when there is no window or no such key.
bool SendKey(int32_t key, bool down)
{
    if (!g_RunHost->windowExists() || SDL_WasInit(SDL_INIT_EVENTS) == 0 || key <= 0 || key >= IO_KEY_COUNT)
        return false;
    SDL_Keysym keysym = SDLKeys()[key];
    if (keysym.sym == SDLK_UNKNOWN && keysym.scancode == SDL_SCANCODE_UNKNOWN)
        return false;
    keysym.mod = static_cast<uint16_t>(SDL_GetModState());
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = SDL_GetWindowID(g_RunHost->windowHandle());
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym = keysym;
    return SDL_PushEvent(&event) == 1;
}

void KeyEventHandler(ScriptValue* result, int32_t argc, ScriptValue* args, bool down)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const int32_t key = Function_RoundInt32(Function_Real(args, 0));
    if (SendKey(key, down)) {
        Function_SetReal(result, 1);
        return;
    }
    DebugConsole.Output("%s: key %d cannot be sent to the game window\n", Function_Name(), key);
}

// The mouse button of a virtual-key number (1 left, 2 right, 4 middle, 5 and 6 the side
// buttons); 0 for any other key.
int MouseButtonOfKey(int32_t key)
{
    switch (key) {
    case 1:
        return SDL_BUTTON_LEFT;
    case 2:
        return SDL_BUTTON_RIGHT;
    case 4:
        return SDL_BUTTON_MIDDLE;
    case 5:
        return SDL_BUTTON_X1;
    case 6:
        return SDL_BUTTON_X2;
    default:
        return 0;
    }
}

// Pumps the window messages until `arrived` holds; also ends as soon as the run flag drops (a
// quit message) or there is no window whose messages could bring what it waits for.
template <typename Arrived> void WaitFor(Arrived arrived)
{
    while (g_Run.runFlag != 0 && g_RunHost->windowExists()) {
        Support_PumpMessages();
        if (arrived() || g_Run.runFlag == 0)
            return;
        SDL_Delay(kWaitMilliseconds);
    }
}

}  // namespace

bool Interaction_KeyStateHolds(const uint8_t* state, int32_t count, int32_t key)
{
    if (state == nullptr || key <= 0 || key >= IO_KEY_COUNT)
        return false;
    for (int32_t code = 0; code < count && code < SDL_NUM_SCANCODES; ++code) {
        if (state[code] == 0)
            continue;
        const int held = EngineKeyOfScancode(static_cast<SDL_Scancode>(code));
        if (held != 0 && (held == key || Key_UnsidedModifier(held) == key))
            return true;
    }
    return false;
}

void F_KeyboardGetNumlock(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, NumLockOn() ? 1 : 0);
}

// SDL keeps the lock state the game sees; setting it sends no key event.
void F_KeyboardSetNumlock(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const bool wanted = Function_Real(args, 0) >= 0.5;
    const SDL_Keymod mod = SDL_GetModState();
    SDL_SetModState(static_cast<SDL_Keymod>(wanted ? (mod | KMOD_NUM) : (mod & ~KMOD_NUM)));
}

void F_KeyboardKeyPress(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KeyEventHandler(result, argc, args, true);
}

void F_KeyboardKeyRelease(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KeyEventHandler(result, argc, args, false);
}

void F_KeyboardCheckDirect(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    const int32_t key = Function_RoundInt32(Function_Real(args, 0));
    // Brings the device state up to this moment; the events stay queued for the next pump.
    if (g_RunHost->windowExists())
        SDL_PumpEvents();
    bool held = false;
    if (const int button = MouseButtonOfKey(key)) {
        held = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(button)) != 0;
    } else {
        int count = 0;
        const uint8_t* state = SDL_GetKeyboardState(&count);
        held = Interaction_KeyStateHolds(state, count, key);
    }
    Function_SetReal(result, held ? 1 : 0);
}

void F_KeyboardWait(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    IO_SetLastKey(0);
    WaitFor([] { return g_IOShadow.lastKey != 0; });
}

void F_MouseWait(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    IO_SetLastMouseButton(0, 0);
    WaitFor([] { return g_IOShadow.lastButton != 0; });
}
