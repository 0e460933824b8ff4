// The text builtins: font and alignments, measuring, and the draw_text forms. The value argument of
// every form, and the text of the measuring builtins, goes through ValueToDrawText, so
// "string_width"(5) measures the "5" that "draw_text" draws for 5.
#include "Function/Function_GraphicsText.h"

#include <cstdio>

#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsTyped.h"
#include "Graphics/Graphics_Text.h"

// Turns script values into text and has the GR_Text functions measure or draw it. Builtins that
// take text run through WithText, which keeps the number buffer alive while a callback reads the
// remaining arguments and makes the call. The Graphic_ functions further down take ready C++
// values; the short forms among them fill in -1 for the separation and width they lack. Script
// colours travel as signed numbers and become unsigned only in the last step before the drawing
// layer. No font or alignment is stored here.
const char* ValueToDrawText(const ScriptValue* value, int32_t argNumber, char (&buffer)[kDrawTextNumberSize])
{
    // For a string the result points at the string's own text and buffer stays unwritten, so
    // callers must use the returned pointer and not the buffer.
    const char* text = Function_TextOf(value);
    if (text != nullptr)
        return text;
    if (!Function_IsNumber(value))
        return "";
    // Single precision is visible in the text: 16777217 has no float of its own and is written as
    // 16777216.
    const float f = Arg_GetFloat(value, argNumber);
    // Out of range and NaN give INT32_MIN, which compares unequal unless f is INT32_MIN itself.
    const int32_t n = Function_RoundInt32(f);
    // 5 equals its rounded integer and gives "5"; 2.5 does not and gives "2.50"; 0.001 rounds to
    // 0, differs from it and gives "0.00". 3000000000 lies outside int32_t and gives
    // "3000000000.00".
    if (f == static_cast<float>(n))
        std::snprintf(buffer, sizeof buffer, "%d", n);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(f));
    // This points into the caller's array and is valid only as long as that array.
    return buffer;
}

namespace {

// Calls `use` with the text of argument i.
template <typename Use> void WithText(const ScriptValue* args, int32_t i, Use use)
{
    // The buffer lives in this frame, so `use` has to finish with the text before it returns and
    // must not keep the pointer.
    char buffer[kDrawTextNumberSize];
    // Indices count from 0 but the type report counts from 1, hence i + 1.
    use(ValueToDrawText(&args[i], i + 1, buffer));
}

// Four corner colours from argument `first` on.
struct TextCorners {
    // Kept in script order and signed; the Graphic_ colour functions do the cast.
    int32_t c[4];
};

TextCorners CornerColours(const ScriptValue* args, int32_t first)
{
    TextCorners corners{};
    // Reads args[first] to args[first + 3], so the alpha of each colour form is the argument at
    // first + 4.
    for (int32_t k = 0; k < 4; ++k)
        corners.c[k] = Graphic_Int(args, first + k);
    return corners;
}

}  // namespace

void F_DrawSetFont(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The number is converted but not checked against the existing fonts here.
    Graphic_DrawSetFont(Graphic_Int(args, 0));
}

void F_DrawSetHalign(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Graphic_DrawSetHalign(Graphic_Int(args, 0));
}

void F_DrawSetValign(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Graphic_DrawSetValign(Graphic_Int(args, 0));
}

void F_StringWidth(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The -1 is the width limit, the value string_width_ext passes from its third argument.
    WithText(args, 0, [&](const char* text) { Function_SetReal(result, GR_Text_Width(text, -1)); });
}

void F_StringHeight(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Here both the separation and the width limit are left at -1.
    WithText(args, 0, [&](const char* text) { Function_SetReal(result, GR_Text_Height(text, -1, -1)); });
}

void F_StringWidthExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    WithText(args, 0, [&](const char* text) {
        Graphic_Int(args, 1);  // the separation changes no width; read for its type check
        Function_SetReal(result, GR_Text_Width(text, Graphic_Int(args, 2)));
    });
}

void F_StringHeightExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    WithText(args, 0, [&](const char* text) {
        // Read into a local first so that argument 1 is converted before argument 2; within one
        // call C++ leaves the order of the reads open.
        const int32_t separation = Graphic_Int(args, 1);
        Function_SetReal(result, GR_Text_Height(text, separation, Graphic_Int(args, 2)));
    });
}

void F_DrawText(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The text is the third argument, yet it is converted first: x and y are read inside the
    // callback, after ValueToDrawText has run.
    WithText(args, 2,
             [&](const char* text) { Graphic_DrawText(Graphic_Float(args, 0), Graphic_Float(args, 1), text); });
}

void F_DrawTextExt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Arguments 3 and 4 are the separation and the width, which the plain form sets to -1.
    WithText(args, 2, [&](const char* text) {
        GR_Text_Draw(Graphic_Float(args, 0), Graphic_Float(args, 1), text, Graphic_Int(args, 3), Graphic_Int(args, 4));
    });
}

void F_DrawTextTransformed(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Without a separation and width the scales and the angle start at argument 3.
    WithText(args, 2, [&](const char* text) {
        Graphic_DrawTextTransformed(Graphic_Float(args, 0), Graphic_Float(args, 1), text, Graphic_Float(args, 3),
                                    Graphic_Float(args, 4), Graphic_Float(args, 5));
    });
}

void F_DrawTextExtTransformed(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Separation and width take 3 and 4, which moves the scales and the angle to 5, 6 and 7.
    WithText(args, 2, [&](const char* text) {
        GR_Text_DrawTransformed(Graphic_Float(args, 0), Graphic_Float(args, 1), text, Graphic_Int(args, 3),
                                Graphic_Int(args, 4), Graphic_Float(args, 5), Graphic_Float(args, 6),
                                Graphic_Float(args, 7));
    });
}

void F_DrawTextColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    WithText(args, 2, [&](const char* text) {
        // Corners in 3 to 6, alpha in 7.
        const TextCorners k = CornerColours(args, 3);
        Graphic_DrawTextColour(Graphic_Float(args, 0), Graphic_Float(args, 1), text, k.c[0], k.c[1], k.c[2], k.c[3],
                               Graphic_Float(args, 7));
    });
}

void F_DrawTextTransformedColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    WithText(args, 2, [&](const char* text) {
        // The scales and the angle fill 3 to 5, so the corners are 6 to 9 and the alpha is 10.
        const TextCorners k = CornerColours(args, 6);
        Graphic_DrawTextTransformedColour(Graphic_Float(args, 0), Graphic_Float(args, 1), text, Graphic_Float(args, 3),
                                          Graphic_Float(args, 4), Graphic_Float(args, 5), k.c[0], k.c[1], k.c[2],
                                          k.c[3], Graphic_Float(args, 10));
    });
}

void F_DrawTextExtColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    WithText(args, 2, [&](const char* text) {
        // Separation and width fill 3 and 4, so the corners are 5 to 8 and the alpha is 9.
        const TextCorners k = CornerColours(args, 5);
        Graphic_DrawTextExtColour(Graphic_Float(args, 0), Graphic_Float(args, 1), text, Graphic_Int(args, 3),
                                  Graphic_Int(args, 4), k.c[0], k.c[1], k.c[2], k.c[3], Graphic_Float(args, 9));
    });
}

void F_DrawTextExtTransformedColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    WithText(args, 2, [&](const char* text) {
        // The longest form: layout in 3 and 4, scales and angle in 5 to 7, corners in 8 to 11,
        // alpha in 12.
        const TextCorners k = CornerColours(args, 8);
        Graphic_DrawTextExtTransformedColour(Graphic_Float(args, 0), Graphic_Float(args, 1), text, Graphic_Int(args, 3),
                                             Graphic_Int(args, 4), Graphic_Float(args, 5), Graphic_Float(args, 6),
                                             Graphic_Float(args, 7), k.c[0], k.c[1], k.c[2], k.c[3],
                                             Graphic_Float(args, 12));
    });
}

void Graphic_DrawSetFont(int32_t font)
{
    GR_Text_SetFont(font);
}

void Graphic_DrawSetHalign(int32_t align)
{
    GR_Text_SetHAlign(align);
}

void Graphic_DrawSetValign(int32_t align)
{
    GR_Text_SetVAlign(align);
}

void Graphic_DrawText(float x, float y, const char* text)
{
    // The same -1 pair as in F_StringWidth and F_StringHeight, so drawn and measured text are laid
    // out with equal settings.
    GR_Text_Draw(x, y, text, -1, -1);
}

void Graphic_DrawTextTransformed(float x, float y, const char* text, float xscale, float yscale, float angle)
{
    GR_Text_DrawTransformed(x, y, text, -1, -1, xscale, yscale, angle);
}

void Graphic_DrawTextColour(float x, float y, const char* text, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                            float alpha)
{
    // Goes through the extended form so that the colour casts stand in one place.
    Graphic_DrawTextExtColour(x, y, text, -1, -1, c1, c2, c3, c4, alpha);
}

void Graphic_DrawTextTransformedColour(float x, float y, const char* text, float xscale, float yscale, float angle,
                                       int32_t c1, int32_t c2, int32_t c3, int32_t c4, float alpha)
{
    Graphic_DrawTextExtTransformedColour(x, y, text, -1, -1, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

void Graphic_DrawTextExtColour(float x, float y, const char* text, int32_t sep, int32_t width, int32_t c1, int32_t c2,
                               int32_t c3, int32_t c4, float alpha)
{
    // The casts keep the bits: a script's -1 arrives as 0xFFFFFFFF.
    GR_Text_DrawColour(x, y, text, sep, width, static_cast<uint32_t>(c1), static_cast<uint32_t>(c2),
                       static_cast<uint32_t>(c3), static_cast<uint32_t>(c4), alpha);
}

void Graphic_DrawTextExtTransformedColour(float x, float y, const char* text, int32_t sep, int32_t width, float xscale,
                                          float yscale, float angle, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                                          float alpha)
{
    // The order differs from the plain colour call: the scales and the angle stand between the
    // width and the corners.
    GR_Text_DrawTransformedColour(x, y, text, sep, width, xscale, yscale, angle, static_cast<uint32_t>(c1),
                                  static_cast<uint32_t>(c2), static_cast<uint32_t>(c3), static_cast<uint32_t>(c4),
                                  alpha);
}
