// Argument conventions of the "Graphic.." family. Numbers are read as reals (an int32 or int64 is
// converted; any other kind is the argument getters' fatal type report, then 0); integer
// parameters (indices, colours, modes, alignments) are rounded to the nearest integer with halves
// to even; coordinates, sizes, scales, angles and alphas reach the drawing layer as floats; flags
// are true at 0.5 and above, or strictly above 0.5 where a builtin says so.
#pragma once

#include "Function/Function_Args.h"

#include <algorithm>
#include <cmath>

inline int32_t Graphic_Int(const ScriptValue* args, int32_t i)
{
    return Function_RoundInt32(Function_Real(args, i));
}
// Arguments first .. first + count - 1 as whole pixels (the positions and sizes of a rectangle to
// copy or read), rounded as Graphic_Int but held at the ends of the int32 range; false when one is
// NaN or infinite, which names no rectangle.
inline bool Graphic_Pixels(const ScriptValue* args, int32_t first, int32_t count, int32_t* out)
{
    bool finite = true;
    for (int32_t i = 0; i < count; ++i) {
        const double x = std::nearbyint(Function_Real(args, first + i));
        finite = finite && std::isfinite(x);
        out[i] = std::isfinite(x) ? static_cast<int32_t>(std::clamp(x, -2147483648.0, 2147483647.0)) : 0;
    }
    return finite;
}
inline float Graphic_Float(const ScriptValue* args, int32_t i)
{
    return Function_Float(args, i);
}
// A colour argument (rounded) as the drawing layer's 0x00BBGGRR word; bits above the low 24 are
// the drawing layer's to ignore.
inline uint32_t Graphic_Colour(const ScriptValue* args, int32_t i)
{
    return static_cast<uint32_t>(Graphic_Int(args, i));
}
inline bool Graphic_Flag(const ScriptValue* args, int32_t i)
{
    return Function_Real(args, i) >= 0.5;
}
inline bool Graphic_FlagAbove(const ScriptValue* args, int32_t i)
{
    return Function_Real(args, i) > 0.5;
}
