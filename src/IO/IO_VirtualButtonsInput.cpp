// What the virtual buttons do with input: touches press their keys and mouse buttons, and the
// options file declares buttons.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/IniFile.h"
#include "Code/Code_Constant.h"
#include "Value/Code_Value.h"
#include "IO/IO_Main.h"
#include "IO/IO_VirtualButtons.h"
#include "Room/Room_Draw.h"
#include "Run/Run_Profiler.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Utf8.h"

namespace {

// The touch bits of the previous step, one per button slot below IO_TOUCHABLE_VIRTUAL_BUTTONS.
uint32_t s_previousBits = 0;

// The one mapping between window and GUI coordinates that the touches and the drawing share: the
// GUI size the room drawing uses (the window size where none is set) over the window's client size.
struct GuiMapping {
    int32_t guiWidth = 0;
    int32_t guiHeight = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
};

GuiMapping CurrentGuiMapping()
{
    GuiMapping m;
    m.windowWidth = GR_Window_GetWidth();
    m.windowHeight = GR_Window_GetHeight();
    m.guiWidth = g_RoomDraw.guiWidth > 0 ? g_RoomDraw.guiWidth : m.windowWidth;
    m.guiHeight = g_RoomDraw.guiHeight > 0 ? g_RoomDraw.guiHeight : m.windowHeight;
    return m;
}

// The window point in GUI coordinates (integer arithmetic, truncating toward zero).
void WindowToGui(const GuiMapping& m, int32_t x, int32_t y, int32_t* gx, int32_t* gy)
{
    *gx = m.windowWidth > 0 ? static_cast<int32_t>(int64_t{m.guiWidth} * x / m.windowWidth) : x;
    *gy = m.windowHeight > 0 ? static_cast<int32_t>(int64_t{m.guiHeight} * y / m.windowHeight) : y;
}

// Or-s a touch state into one pressed/down/released triple.
void ApplyTouch(bool touched, bool changed, uint8_t* pressed, uint8_t* down, uint8_t* released)
{
    *pressed |= (touched && changed) ? 1 : 0;
    *down |= (touched && !changed) ? 1 : 0;
    *released |= (!touched && changed) ? 1 : 0;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The value of a builtin constant such as "VK_LEFT" or "MB_LEFT" (names ignore case); 0 unknown.
int32_t ConstantValue(const char* name)
{
    const ScriptValue* value = Code_Constant_Find(name);
    if (value == nullptr)
        return 0;
    const double real = Value_NumberAsReal(value);
    return std::isfinite(real) ? static_cast<int32_t>(std::lround(real)) : 0;
}

int32_t KeyOf(const char* text)
{
    if (StartsWith(text, "VK_"))
        return ConstantValue(text);
    if (StartsWith(text, "MB_") || text[0] == '\0' || text[0] == ' ' || text[0] == '\t')
        return 0;
    const char* cursor = text;
    return static_cast<int32_t>(Utf8NextCodepoint(&cursor));
}

}  // namespace

void IO_ReadVirtualButtons(const IniFile* ini)
{
    if (ini == nullptr)
        return;
    const int count = ini->ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    ini->ReadString("IO_VIRTUAL_BUTTONS", "TEXTURE", "");  // named by the file, not drawn here
    for (int i = 0; i < count; ++i) {
        VirtualButton* button = IO_FindFreeVirtualButton();
        if (button == nullptr)
            break;  // no record frees up while reading: the rest would be skipped too
        char section[32];
        std::snprintf(section, sizeof section, "IO_BUTTON_%d", i);
        button->x = ini->ReadInt(section, "X", 0);
        button->y = ini->ReadInt(section, "Y", 0);
        button->width = ini->ReadInt(section, "W", 0);
        button->height = ini->ReadInt(section, "H", 0);
        button->u = ini->ReadInt(section, "U", 0);
        button->v = ini->ReadInt(section, "V", 0);
        button->right = static_cast<int32_t>(int64_t{button->x} + button->width);
        button->bottom = static_cast<int32_t>(int64_t{button->y} + button->height);
        button->key = KeyOf(ini->ReadString(section, "KEY", ""));
        const char* mouse = ini->ReadString(section, "BUTTON", "");
        button->mouseButton = StartsWith(mouse, "MB_") ? ConstantValue(mouse) : 0;
        button->flags = 1;
    }
}

void IO_MouseAsTouch()
{
    const IO_LiveState& live = g_IOLive;
    if (live.buttonDown[0][0] == 0 && live.buttonPressed[0][0] == 0)
        return;
    IO_PointerEvent& touch = g_IOPointerEvents[0];
    touch.state = -1;
    touch.x = live.windowMouseX;
    touch.y = live.windowMouseY;
}

void IO_ApplyVirtualButtons()
{
    VirtualButton* buttons = IO_GetVirtualButtons();
    const int32_t count = std::min(IO_GetVirtualButtonCount(), IO_TOUCHABLE_VIRTUAL_BUTTONS);
    uint32_t bits = 0;
    const GuiMapping mapping = CurrentGuiMapping();
    for (IO_PointerEvent& touch : g_IOPointerEvents) {
        if (touch.state >= 0)
            continue;
        int32_t gx = 0, gy = 0;
        WindowToGui(mapping, touch.x, touch.y, &gx, &gy);
        for (int32_t i = 0; buttons != nullptr && i < count; ++i) {
            const VirtualButton& b = buttons[i];
            if ((b.flags & 1) != 0 && gx >= b.x && gx < b.right && gy >= b.y && gy < b.bottom)
                bits |= 1u << i;
        }
        touch.state = 0;
    }

    IO_LiveState& live = g_IOLive;
    for (int32_t i = 0; buttons != nullptr && i < count; ++i) {
        const VirtualButton& b = buttons[i];
        if ((b.flags & 1) == 0)
            continue;
        const uint32_t bit = 1u << i;
        const bool touched = (bits & bit) != 0;
        const bool changed = ((bits ^ s_previousBits) & bit) != 0;
        if (b.key != 0) {
            if (b.key > 0 && b.key < IO_KEY_COUNT)
                ApplyTouch(touched, changed, &live.keyPressed[b.key], &live.keyDown[b.key], &live.keyReleased[b.key]);
        } else if (b.mouseButton >= 1 && b.mouseButton <= IO_BUTTONS_PER_DEVICE) {
            const int32_t m = b.mouseButton - 1;
            ApplyTouch(touched, changed, &live.buttonPressed[0][m], &live.buttonDown[0][m], &live.buttonReleased[0][m]);
        }
    }
    s_previousBits = bits;
}

void IO_DrawVirtualButtons()
{
    VirtualButton* buttons = IO_GetVirtualButtons();
    const int32_t count = IO_GetVirtualButtonCount();
    const auto shown = [](const VirtualButton& b) { return (b.flags & 2) != 0; };
    if (buttons == nullptr || std::none_of(buttons, buttons + count, shown))
        return;
    // Drawn in window coordinates, where the touches are taken: the overlay's own projection spans the
    // render area, which is the application surface stretched over the window.
    const GuiMapping m = CurrentGuiMapping();
    if (m.guiWidth <= 0 || m.guiHeight <= 0 || m.windowWidth <= 0 || m.windowHeight <= 0)
        return;
    const float sx = static_cast<float>(m.windowWidth) / static_cast<float>(m.guiWidth);
    const float sy = static_cast<float>(m.windowHeight) / static_cast<float>(m.guiHeight);
    Overlay_BeginProjectionOver(static_cast<float>(m.windowWidth), static_cast<float>(m.windowHeight));
    for (int32_t i = 0; i < count; ++i) {
        const VirtualButton& b = buttons[i];
        if (!shown(b))
            continue;
        Overlay_FillRect(static_cast<float>(b.x) * sx, static_cast<float>(b.y) * sy, static_cast<float>(b.right) * sx,
                         static_cast<float>(b.bottom) * sy, 0.5f, 0xFFFFFFFFu);
    }
    Overlay_EndProjection();
}
