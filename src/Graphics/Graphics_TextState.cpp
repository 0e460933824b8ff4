// The text state: the current font, the built-in default font and the alignments.
#include "Graphics/Graphics_Text.h"

#include "Font/Font_Class.h"
#include "Font/Font_Table.h"
#include "Graphics/Graphics_Interface.h"

#include <memory>

namespace {

// Holds the font id and alignments that the text functions share. The font is looked up by id at
// each selection, so an id that no longer names a font falls back to the default font, which is
// built on first need.
int32_t s_font = -1;
int32_t s_halign = 0;
int32_t s_valign = 0;
std::unique_ptr<CFontCX> s_defaultFont;

CFontCX* DefaultFont()
{
    if (s_defaultFont == nullptr) {
        s_defaultFont = std::make_unique<CFontCX>();
        s_defaultFont->CreateDefault();
    }
    return s_defaultFont.get();
}

int32_t Alignment(int32_t value)
{
    // Any other value, such as 3 or -1, becomes 0.
    return value == 1 || value == 2 ? value : 0;
}

}  // namespace

void GR_Text_SetFont(int32_t id)
{
    if (Font_Exists(id)) {
        s_font = id;
        return;
    }
    s_font = -1;
    DefaultFont();
}

int32_t GR_Text_GetFont()
{
    return s_font;
}

CFontCX* GR_Text_SelectFont()
{
    CFontCX* font = Font_Get(s_font);
    return font != nullptr ? font : DefaultFont();
}

// Pointers to the default font from GR_Text_SelectFont are dead afterwards; the next need builds a
// new one.
void GR_Text_FreeDefaultFont()
{
    s_defaultFont.reset();
}

void GR_Text_SetHAlign(int32_t value)
{
    s_halign = Alignment(value);
}

void GR_Text_SetVAlign(int32_t value)
{
    s_valign = Alignment(value);
}

int32_t GR_Text_GetHAlign()
{
    return s_halign;
}

int32_t GR_Text_GetVAlign()
{
    return s_valign;
}
