// SDL keys to the engine's key numbers, by key code and, for layouts whose keys type other
// characters, by the key's place.
#include <gtest/gtest.h>

#include "IO/SDL/IO_KeyMapSDL.h"

namespace {

// Letters map to their upper-case character, so SDLK_a (97) gives 65, and digits to their own
// character. Left and right modifiers keep separate numbers. A character without a key here, such
// as the ampersand, gives 0.
TEST(KeyMapTest, KeyCodesGiveTheEngineKeyNumbers)
{
    const struct {
        SDL_Keycode sdl;
        int engine;
    } cases[] = {
        {SDLK_a, 'A'},         {SDLK_z, 'Z'},         {SDLK_0, '0'},         {SDLK_9, '9'},
        {SDLK_F1, 112},        {SDLK_F12, 123},       {SDLK_RETURN, 13},     {SDLK_ESCAPE, 27},
        {SDLK_SPACE, 32},      {SDLK_LEFT, 37},       {SDLK_DOWN, 40},       {SDLK_DELETE, 46},
        {SDLK_KP_0, 96},       {SDLK_KP_DIVIDE, 111}, {SDLK_LSHIFT, 160},    {SDLK_RSHIFT, 161},
        {SDLK_LCTRL, 162},     {SDLK_RCTRL, 163},     {SDLK_LALT, 164},      {SDLK_RALT, 165},
        {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},    {SDLK_COMMA, 188},     {SDLK_MINUS, 189},
        {SDLK_PERIOD, 190},    {SDLK_SLASH, 191},     {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219},
        {SDLK_BACKSLASH, 220}, {SDLK_QUOTE, 222},     {SDLK_VOLUMEUP, 175},  {SDLK_MUTE, 173},
        {SDLK_CLEAR, 12},      {SDLK_AMPERSAND, 0},   {0xE9 /* é */, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Key_FromSDL(c.sdl), c.engine) << c.sdl;
    // Scripts can also ask for a modifier of either side: right shift 161 gives 16 and right alt
    // 165 gives 18. A key that is no modifier gives 0.
    EXPECT_EQ(Key_UnsidedModifier(161), 16);
    EXPECT_EQ(Key_UnsidedModifier(165), 18);
    EXPECT_EQ(Key_UnsidedModifier(65), 0);
}

// The place decides here, whatever the layout types there. Runs of keys stay consecutive: F5 is
// 112 + 4 = 116 and keypad 5 is 96 + 5 = 101. An unknown place gives 0.
TEST(KeyMapTest, PhysicalKeysGiveTheKeyAtTheirPlace)
{
    const struct {
        SDL_Scancode scancode;
        int engine;
    } cases[] = {
        {SDL_SCANCODE_Q, 'Q'},          {SDL_SCANCODE_1, '1'},     {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_GRAVE, 192}, {SDL_SCANCODE_NONUSBACKSLASH, 226},
        {SDL_SCANCODE_F5, 116},         {SDL_SCANCODE_KP_5, 101},  {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Key_FromScancode(c.scancode), c.engine) << c.scancode;
}

}  // namespace
