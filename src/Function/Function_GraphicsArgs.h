// Argument conventions of the "Graphic.." family. Numbers are read as reals (an int32 or int64 is
// converted; any other kind is the argument getters' fatal type report, then 0); integer
// parameters (indices, colours, modes, alignments) are rounded to the nearest integer with halves
// to even; coordinates, sizes, scales, angles and alphas reach the drawing layer as floats; flags
// are true at 0.5 and above, or strictly above 0.5 where a builtin says so.
#pragma once

#include "Function/Function_Args.h"

inline int32_t Graphic_Int(const ScriptValue* args, int32_t i)
{
    return Function_RoundInt32(Function_Real(args, i));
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
