// The draw colour and alpha, and the colour arithmetic of scripts: building colours from
// components or hue, saturation and value, taking them apart, and merging two colours.
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsTyped.h"

#include "Base/Base_Utils.h"
#include "Graphics/Graphics_Colour.h"
#include "Support/Support_Colour.h"

namespace {

// Byte `index` (0 hue, 1 saturation, 2 value) of the colour's HSV triple.
void HsvByte(ScriptValue* result, const ScriptValue* args, int32_t index)
{
    // The index must be 0, 1 or 2, as nothing checks it here. Each component is a byte, so scripts
    // see hue, saturation and value on a scale of 0 to 255, the same scale F_MakeColorHsv takes.
    Function_SetReal(result, Colour_ToHSV(Graphic_Colour(args, 0))[index]);
}

// round(c) divided by `divisor` (truncating), remainder 256; both keep the sign of round(c).
void Channel(ScriptValue* result, const ScriptValue* args, int32_t divisor)
{
    // Dividing drops the lower channels and the remainder drops the higher ones. For colour
    // 3368601 (0x336699) and divisor 256, the quotient is 13158 and the remainder 102, the green
    // byte 0x66. With a negative colour, -65536 and divisor 65536 give -1, not 255.
    Function_SetReal(result, Graphic_Int(args, 0) / divisor % 256);
}

}  // namespace

void F_DrawSetColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // A negative colour is not refused: -1 goes on to the drawing layer as 0xFFFFFFFF.
    Graphic_DrawSetColour(Graphic_Int(args, 0));
}

void F_DrawSetAlpha(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Graphic_DrawSetAlpha(Graphic_Float(args, 0));
}

void F_DrawGetColor(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // The mask keeps the unused top byte away from scripts, so the answer lies between 0 and
    // 16777215 and can be passed straight back to F_DrawSetColor.
    Function_SetReal(result, GR_GetColour() & 0xFFFFFF);
}

void F_DrawGetAlpha(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // The value is narrowed to a float before it becomes a real, so an alpha of 0.1 reads as about
    // 0.100000001. Scripts should compare it with a tolerance.
    Function_SetReal(result, static_cast<float>(GR_GetAlpha()));
}

void F_MakeColor(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Components go through VCL_Truncate, not the rounding of Graphic_Int that F_MakeColorHsv
    // uses, so fractional components are not treated alike by the two builders.
    Function_SetReal(result,
                     Graphic_MakeColour(VCL_Truncate(Function_Real(args, 0)), VCL_Truncate(Function_Real(args, 1)),
                                        VCL_Truncate(Function_Real(args, 2))));
}

void F_MakeColorHsv(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The byte casts wrap modulo 256 and do not clamp: 256 becomes 0, 300 becomes 44 and -1
    // becomes 255. A hue may therefore run past the end of its scale and start again, but a
    // saturation of 256 drops to 0.
    const ColourTriple hsv = {static_cast<uint8_t>(Graphic_Int(args, 0)), static_cast<uint8_t>(Graphic_Int(args, 1)),
                              static_cast<uint8_t>(Graphic_Int(args, 2))};
    Function_SetReal(result, Colour_FromHSV(hsv));
}

void F_ColorGetRed(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Red sits in the low byte, so dividing by 1 leaves the colour as it is and only the remainder
    // acts.
    Channel(result, args, 1);
}

void F_ColorGetGreen(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Channel(result, args, 256);
}

void F_ColorGetBlue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Blue is the third byte, so 16711680 / 65536 gives 255. Bits above the low 24 are removed by
    // the remainder.
    Channel(result, args, 65536);
}

void F_ColorGetHue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    HsvByte(result, args, 0);
}

void F_ColorGetSaturation(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    HsvByte(result, args, 1);
}

void F_ColorGetValue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    HsvByte(result, args, 2);
}

void F_MergeColor(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The weight is passed on as a float without a clamp here, so a value outside 0 to 1 reaches
    // Colour_Merge as given.
    Function_SetReal(result, Colour_Merge(Graphic_Colour(args, 0), Graphic_Colour(args, 1), Graphic_Float(args, 2)));
}

// Takes an already rounded integer, so callers without script values can share the path of
// F_DrawSetColor. The cast is modulo 2^32 and keeps the bit pattern of a negative colour.
void Graphic_DrawSetColour(int32_t colour)
{
    GR_SetColour(static_cast<uint32_t>(colour));
}

void Graphic_DrawSetAlpha(float alpha)
{
    GR_SetAlpha(alpha);
}

// The sum is taken in 64 bits and wrapped to 32, so (0, 0, -1) gives -65536 without signed overflow.
int32_t Graphic_MakeColour(int32_t red, int32_t green, int32_t blue)
{
    // Components are not masked, so one above 255 carries into the next channel: (256, 0, 0) gives
    // 256, which is green 1 and red 0. An ordinary case is (1, 2, 3), which gives (3 * 256 + 2) *
    // 256 + 1 = 197121. Even extreme int32 inputs stay near 2^47, well inside 64 bits.
    const int64_t packed = (static_cast<int64_t>(blue) * 256 + green) * 256 + red;
    // Going through uint32_t makes the wrap well defined: a blue of 32768 packs to 2147483648 and
    // comes out as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(packed));
}
