// Registration of the "Math.." family: maths, strings, type tests, arrays and random numbers, in
// this order, each with its argument count (-1: any number).
#include "Code/Code_Function.h"
#include "Function/Function_Math.h"
#include "Function/Function_String.h"
#include "Function/Function_Type.h"
#include "Function/Function_DataInterface.h"

namespace {

// One row of the table below, filled by position: name, handler, count. A row without its last
// value would still compile and register a count of 0, which is not the same as the -1 for any
// number.
struct MathBuiltin {
    const char* name;
    BuiltinHandler handler;
    // Has to agree with what the handler accepts, since handlers check the count themselves:
    // point_distance is listed with 4 because F_PointDistance reads into an array of four floats,
    // and F_Lerp returns without a result unless it gets three arguments.
    int32_t argCount;
};

// The -1 rows are min, max, mean, median and choose. The first four loop over however many
// arguments arrive and return early when there are none; min3 and max3 share the core of min and
// max but insist on three. The rows are registered from top to bottom, so a row put in the middle
// shifts the place of all later ones. Names are matched to handlers only by standing in the same
// row, and nothing here detects a name listed twice.
constexpr MathBuiltin kMathBuiltins[] = {
    // Rounding and simple functions.
    {"abs", F_Abs, 1},
    {"round", F_Round, 1},
    {"floor", F_Floor, 1},
    {"ceil", F_Ceil, 1},
    {"sign", F_Sign, 1},
    {"frac", F_Frac, 1},
    {"sqrt", F_Sqrt, 1},
    {"sqr", F_Sqr, 1},
    {"exp", F_Exp, 1},
    {"ln", F_Ln, 1},
    {"log2", F_Log2, 1},
    {"log10", F_Log10, 1},
    {"power", F_Power, 2},
    {"logn", F_Logn, 2},
    // Trigonometry.
    {"sin", F_Sin, 1},
    {"cos", F_Cos, 1},
    {"tan", F_Tan, 1},
    {"arcsin", F_Arcsin, 1},
    {"arccos", F_Arccos, 1},
    {"arctan", F_Arctan, 1},
    {"arctan2", F_Arctan2, 2},
    {"dsin", F_Dsin, 1},
    {"dcos", F_Dcos, 1},
    {"dtan", F_Dtan, 1},
    {"darcsin", F_Darcsin, 1},
    {"darccos", F_Darccos, 1},
    {"darctan", F_Darctan, 1},
    {"darctan2", F_Darctan2, 2},
    {"degtorad", F_Degtorad, 1},
    {"radtodeg", F_Radtodeg, 1},
    // Aggregates and interpolation.
    {"min", F_Min, -1},
    {"max", F_Max, -1},
    {"min3", F_Min3, 3},
    {"max3", F_Max3, 3},
    {"mean", F_Mean, -1},
    {"median", F_Median, -1},
    {"clamp", F_Clamp, 3},
    {"lerp", F_Lerp, 3},
    // Geometry and the comparison epsilon.
    {"point_distance", F_PointDistance, 4},
    {"point_distance_3d", F_PointDistance3d, 6},
    {"point_direction", F_PointDirection, 4},
    {"lengthdir_x", F_LengthdirX, 2},
    {"lengthdir_y", F_LengthdirY, 2},
    {"dot_product", F_DotProduct, 4},
    {"dot_product_3d", F_DotProduct3d, 6},
    {"dot_product_normalised", F_DotProductNormalised, 4},
    {"dot_product_3d_normalised", F_DotProduct3dNormalised, 6},
    {"angle_difference", F_AngleDifference, 2},
    {"math_set_epsilon", F_MathSetEpsilon, 1},
    // Strings.
    {"string_length", F_StringLength, 1},
    {"string_byte_length", F_StringByteLength, 1},
    {"string_pos", F_StringPos, 2},
    {"string_copy", F_StringCopy, 3},
    {"string_char_at", F_StringCharAt, 2},
    {"string_byte_at", F_StringByteAt, 2},
    {"string_set_byte_at", F_StringSetByteAt, 3},
    {"string_delete", F_StringDelete, 3},
    {"string_insert", F_StringInsert, 3},
    {"string_lower", F_StringLower, 1},
    {"string_upper", F_StringUpper, 1},
    {"string_repeat", F_StringRepeat, 2},
    {"string_letters", F_StringLetters, 1},
    {"string_digits", F_StringDigits, 1},
    {"string_lettersdigits", F_StringLettersdigits, 1},
    {"string_replace", F_StringReplace, 3},
    {"string_replace_all", F_StringReplaceAll, 3},
    {"string_count", F_StringCount, 2},
    {"real", F_Real, 1},
    {"string", F_String, 1},
    {"string_format", F_StringFormat, 3},
    {"chr", F_Chr, 1},
    {"ansi_char", F_AnsiChar, 1},
    {"ord", F_Ord, 1},
    // Type tests.
    {"is_real", F_IsReal, 1},
    {"is_string", F_IsString, 1},
    {"is_array", F_IsArray, 1},
    {"is_int64", F_IsInt64, 1},
    {"is_int32", F_IsInt32, 1},
    {"is_undefined", F_IsUndefined, 1},
    {"is_ptr", F_IsPtr, 1},
    {"is_vec3", F_IsVec3, 1},
    {"is_vec4", F_IsVec4, 1},
    {"is_matrix", F_IsMatrix, 1},
    // Arrays.
    {"array_length_1d", F_ArrayLength1d, 1},
    {"array_length_2d", F_ArrayLength2d, 2},
    {"array_height_2d", F_ArrayHeight2d, 1},
    {"array_get", F_ArrayGet, 2},
    {"array_set", F_ArraySet, 3},
    {"array_set_pre", F_ArraySetPre, 3},
    {"array_set_post", F_ArraySetPost, 3},
    {"array_get_2D", F_array_get_2D, 3},
    {"array_set_2D", F_array_set_2D, 4},
    {"array_set_2D_pre", F_array_set_2D_pre, 4},
    {"array_set_2D_post", F_array_set_2D_post, 4},
    // Random numbers.
    {"random", F_Random, 1},
    {"random_range", F_RandomRange, 2},
    {"irandom", F_Irandom, 1},
    {"irandom_range", F_IrandomRange, 2},
    {"random_set_seed", F_RandomSetSeed, 1},
    {"random_get_seed", F_RandomGetSeed, 0},
    {"randomize", F_Randomize, 0},
    {"choose", F_Choose, -1},
};

}  // namespace

// Needs no game data, unlike the registration of the interaction builtins, because the table is a
// compile-time constant. It keeps no record of having run, so a second call would pass all the
// rows on again.
void InitMathFunctions()
{
    // The loop takes its length from the array, so a new builtin needs only its row and a declared
    // handler, with no count to update.
    for (const MathBuiltin& builtin : kMathBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}
