/*
 * Translates SDL keys into the engine's key numbers, either by the character a key produces or by
 * its physical place. Both lookups compute letters and digits arithmetically and search a table
 * for the rest; a physical key found in neither is turned into a key code and passed through the
 * first lookup. A result of 0 means no number. The sided modifier numbers that come out can then
 * be folded into their unsided ones. No state is kept, so calls may come in any order.
 */
#include "IO/SDL/IO_KeyMapSDL.h"

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int engine;
};

// Keys outside the contiguous letter, digit and function-key ranges.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},
    {SDLK_RETURN, 13},        {SDLK_KP_ENTER, 13},
    {SDLK_PAUSE, 19},         {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},           {SDLK_HOME, 36},
    {SDLK_LEFT, 37},          {SDLK_UP, 38},
    {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},
    {SDLK_PRINTSCREEN, 44},   {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},        {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},          {SDLK_APPLICATION, 93},
    {SDLK_KP_0, 96},          {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},          {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},         {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},         {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},         {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},     {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},    {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},   {SDLK_LSHIFT, 160},
    {SDLK_RSHIFT, 161},       {SDLK_LCTRL, 162},
    {SDLK_RCTRL, 163},        {SDLK_LALT, 164},
    {SDLK_RALT, 165},         {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},       {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},        {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},  {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
    {SDLK_CANCEL, 3},         {SDLK_CLEAR, 12},
    {SDLK_KP_CLEAR, 12},      {SDLK_SELECT, 41},
    {SDLK_EXECUTE, 43},       {SDLK_HELP, 47},
    {SDLK_SLEEP, 95},         {SDLK_SEPARATOR, 108},
    {SDLK_KP_COMMA, 108},     {SDLK_AC_BACK, 166},
    {SDLK_AC_FORWARD, 167},   {SDLK_AC_REFRESH, 168},
    {SDLK_AC_STOP, 169},      {SDLK_AC_SEARCH, 170},
    {SDLK_AC_BOOKMARKS, 171}, {SDLK_AC_HOME, 172},
    {SDLK_MUTE, 173},         {SDLK_VOLUMEDOWN, 174},
    {SDLK_VOLUMEUP, 175},     {SDLK_AUDIONEXT, 176},
    {SDLK_AUDIOPREV, 177},    {SDLK_AUDIOSTOP, 178},
    {SDLK_AUDIOPLAY, 179},    {SDLK_MAIL, 180},
    {SDLK_MEDIASELECT, 181},  {SDLK_CRSEL, 247},
    {SDLK_EXSEL, 248},
};

// Physical keys that type characters, by their place on a US keyboard.
struct ScancodePair {
    SDL_Scancode scancode;
    int engine;
};

// Both SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH give 220, since keyboards have one or the
// other at about the same place.
constexpr ScancodePair kCharacterScancodes[] = {
    {SDL_SCANCODE_MINUS, 189},          {SDL_SCANCODE_EQUALS, 187},     {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_RIGHTBRACKET, 221},   {SDL_SCANCODE_BACKSLASH, 220},  {SDL_SCANCODE_NONUSHASH, 220},
    {SDL_SCANCODE_SEMICOLON, 186},      {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_COMMA, 188},          {SDL_SCANCODE_PERIOD, 190},     {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

}  // namespace

int Key_FromSDL(SDL_Keycode key)
{
    // SDL's letter key codes are the lowercase characters, while the engine uses the uppercase
    // ones: SDLK_c gives 'A' + 2 = 67.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // F1 to F12 are consecutive in SDL, so SDLK_F5 gives 112 + 4 = 116. F13 and above fall through
    // to the table, which has no entry for them, and answer 0.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 112 + (key - SDLK_F1);
    // Several SDL keys may share a number, such as both Enter keys with 13, so the mapping cannot
    // be reversed.
    for (const KeyPair& pair : kKeys) {
        if (pair.sdl == key)
            return pair.engine;
    }
    return 0;
}

int Key_FromScancode(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL numbers the digit row as on the keyboard, 1 to 9 and then 0, so 0 needs its own test
    // below. SDL_SCANCODE_3 gives '1' + 2 = '3'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    for (const ScancodePair& pair : kCharacterScancodes) {
        if (pair.scancode == scancode)
            return pair.engine;
    }
    // Keys that type nothing have the same code on every layout.
    return Key_FromSDL(SDL_SCANCODE_TO_KEYCODE(scancode));
}

// The 0 for other keys lets a caller tell that there is no second number to handle; 16, 17 and 18
// themselves also answer 0.
int Key_UnsidedModifier(int engineKey)
{
    switch (engineKey) {
    case 160:
    case 161:
        return 16;
    case 162:
    case 163:
        return 17;
    case 164:
    case 165:
        return 18;
    default:
        return 0;
    }
}
