// Keyboard queries and changes of the live state, the typed text and the key map.
#include <algorithm>
#include <cstring>
#include <string>

#include "IO/IO_Main.h"
#include "Support/Support_Utf8.h"

namespace {

// All zero until the first reset, which would turn each key into 0, so IO_GetKeyMap, IO_SetKeyMap
// and IO_MapKey call EnsureKeyMap before they touch it.
int32_t s_keyMap[IO_KEY_COUNT];
bool s_keyMapSet = false;

void EnsureKeyMap()
{
    if (!s_keyMapSet)
        IO_ResetKeyMap();
}

}  // namespace

bool IO_KeyDown(int32_t key)
{
    return IO_ValidKey(key) && g_IOLive.keyDown[key] != 0;
}

bool IO_KeyPressed(int32_t key)
{
    return IO_ValidKey(key) && g_IOLive.keyPressed[key] != 0;
}

bool IO_KeyReleased(int32_t key)
{
    return IO_ValidKey(key) && g_IOLive.keyReleased[key] != 0;
}

void IO_ClearKey(int32_t key)
{
    if (!IO_ValidKey(key))
        return;
    g_IOLive.keyDown[key] = g_IOLive.keyPressed[key] = g_IOLive.keyReleased[key] = 0;
    // The shadow has to go too: the next latch copies its down entries over the live ones and ors
    // its marks in, so a held key would come back.
    g_IOShadow.keyDown[key] = g_IOShadow.keyPressed[key] = g_IOShadow.keyReleased[key] = 0;
}

void IO_ClearKeys()
{
    g_IOLive.lastKey = g_IOLive.currentKey = 0;
    g_IOShadow.lastKey = g_IOShadow.currentKey = 0;
    g_IOLive.lastChar = 0;
    g_IOShadow.lastChar = 0;
    for (int32_t key = 0; key < IO_KEY_COUNT; ++key)
        IO_ClearKey(key);
}

int32_t IO_GetLastKey()
{
    return g_IOLive.lastKey;
}

void IO_SetLastKey(int32_t key)
{
    g_IOLive.lastKey = key;
    g_IOShadow.lastKey = key;
    // The live current key keeps its value until the next latch copies this 0 over it.
    g_IOShadow.currentKey = 0;
}

int32_t IO_GetCurrentKey()
{
    return g_IOLive.currentKey;
}

void IO_SetCurrentKey(int32_t key)
{
    if (!IO_ValidKey(key))
        return;
    g_IOLive.currentKey = key;
    g_IOShadow.currentKey = key;
}

int32_t IO_GetLastChar()
{
    return g_IOLive.lastChar;
}

void IO_SetLastChar(uint32_t codepoint)
{
    // The cast drops the upper bits: 0x1F600 is kept as 0xF600.
    g_IOLive.lastChar = static_cast<uint16_t>(codepoint);
    g_IOShadow.lastChar = g_IOLive.lastChar;
}

const char* IO_GetKeyboardString()
{
    static std::string text;
    char bytes[IO_TEXT_MAX * kUtf8MaxPutBytes + 1];
    char* cursor = bytes;
    const int32_t count = std::min(g_IOLive.textCount, IO_TEXT_MAX);
    for (int32_t i = 0; i < count; ++i)
        Utf8PutCodepoint(&cursor, g_IOLive.text[i]);
    text.assign(bytes, static_cast<size_t>(cursor - bytes));
    return text.c_str();
}

void IO_SetKeyboardString(const char* text)
{
    IO_LiveState& live = g_IOLive;
    live.textCount = 0;
    if (text != nullptr) {
        const char* cursor = text;
        while (live.textCount < IO_TEXT_MAX && *cursor != '\0')
            live.text[live.textCount++] = Utf8_To16(Utf8NextCodepoint(&cursor));
    }
    // Zeroes the rest of the array, since IO_EncodeFrame writes all of it and IO_DecodeFrame takes
    // the first zero as the end. Three characters leave 2050 - 6 = 2044 bytes to clear; a full
    // text of 1024 still leaves the one terminating unit.
    std::memset(live.text + live.textCount, 0, sizeof live.text - sizeof live.text[0] * live.textCount);
    std::memcpy(g_IOShadow.text, live.text, sizeof g_IOShadow.text);
    g_IOShadow.textCount = live.textCount;
}

int32_t IO_GetKeyMap(int32_t key)
{
    EnsureKeyMap();
    return IO_ValidKey(key) ? s_keyMap[key] : 0;
}

void IO_SetKeyMap(int32_t key, int32_t value)
{
    EnsureKeyMap();
    // Only the key is checked, not the value. The window handlers test the mapped code, so an
    // entry of -1 makes them ignore that key.
    if (IO_ValidKey(key))
        s_keyMap[key] = value;
}

void IO_ResetKeyMap()
{
    for (int32_t key = 0; key < IO_KEY_COUNT; ++key)
        s_keyMap[key] = key;
    s_keyMapSet = true;
}

int32_t IO_MapKey(int32_t key)
{
    EnsureKeyMap();
    // Unlike IO_GetKeyMap, which answers 0, a key outside the table passes through unchanged.
    return IO_ValidKey(key) ? s_keyMap[key] : key;
}
