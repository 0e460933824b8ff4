#include <gtest/gtest.h>

#include <string>

#include "Function/FunctionTestSupport.h"

namespace {

// Scripts are compiled against these names and argument counts (-1: any), registered in this
// order one after the other.
TEST_F(FunctionTest, TheMathFamilyRegistersEveryNameInOrder)
{
    struct Row {
        const char* name;
        int32_t argCount;
    };
    const Row rows[] = {
        {"abs", 1},
        {"round", 1},
        {"floor", 1},
        {"ceil", 1},
        {"sign", 1},
        {"frac", 1},
        {"sqrt", 1},
        {"sqr", 1},
        {"exp", 1},
        {"ln", 1},
        {"log2", 1},
        {"log10", 1},
        {"power", 2},
        {"logn", 2},
        {"sin", 1},
        {"cos", 1},
        {"tan", 1},
        {"arcsin", 1},
        {"arccos", 1},
        {"arctan", 1},
        {"arctan2", 2},
        {"dsin", 1},
        {"dcos", 1},
        {"dtan", 1},
        {"darcsin", 1},
        {"darccos", 1},
        {"darctan", 1},
        {"darctan2", 2},
        {"degtorad", 1},
        {"radtodeg", 1},
        {"min", -1},
        {"max", -1},
        {"min3", 3},
        {"max3", 3},
        {"mean", -1},
        {"median", -1},
        {"clamp", 3},
        {"lerp", 3},
        {"point_distance", 4},
        {"point_distance_3d", 6},
        {"point_direction", 4},
        {"lengthdir_x", 2},
        {"lengthdir_y", 2},
        {"dot_product", 4},
        {"dot_product_3d", 6},
        {"dot_product_normalised", 4},
        {"dot_product_3d_normalised", 6},
        {"angle_difference", 2},
        {"math_set_epsilon", 1},
        {"string_length", 1},
        {"string_byte_length", 1},
        {"string_pos", 2},
        {"string_copy", 3},
        {"string_char_at", 2},
        {"string_byte_at", 2},
        {"string_set_byte_at", 3},
        {"string_delete", 3},
        {"string_insert", 3},
        {"string_lower", 1},
        {"string_upper", 1},
        {"string_repeat", 2},
        {"string_letters", 1},
        {"string_digits", 1},
        {"string_lettersdigits", 1},
        {"string_replace", 3},
        {"string_replace_all", 3},
        {"string_count", 2},
        {"real", 1},
        {"string", 1},
        {"string_format", 3},
        {"chr", 1},
        {"ansi_char", 1},
        {"ord", 1},
        {"is_real", 1},
        {"is_string", 1},
        {"is_array", 1},
        {"is_int64", 1},
        {"is_int32", 1},
        {"is_undefined", 1},
        {"is_ptr", 1},
        {"is_vec3", 1},
        {"is_vec4", 1},
        {"is_matrix", 1},
        {"array_length_1d", 1},
        {"array_length_2d", 2},
        {"array_height_2d", 1},
        {"array_get", 2},
        {"array_set", 3},
        {"array_set_pre", 3},
        {"array_set_post", 3},
        {"array_get_2D", 3},
        {"array_set_2D", 4},
        {"array_set_2D_pre", 4},
        {"array_set_2D_post", 4},
        {"random", 1},
        {"random_range", 2},
        {"irandom", 1},
        {"irandom_range", 2},
        {"random_set_seed", 1},
        {"random_get_seed", 0},
        {"randomize", 0},
        {"choose", -1},
    };
    static_assert(sizeof rows / sizeof rows[0] == 102);
    int32_t first = -1;
    ASSERT_TRUE(Code_Function_Find("abs", &first));
    for (int32_t i = 0; i < 102; ++i) {
        const BuiltinEntry* entry = Code_Function_Get(first + i);
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(std::string(entry->name), rows[i].name);
        EXPECT_EQ(entry->argCount, rows[i].argCount);
        EXPECT_NE(entry->handler, nullptr);
    }
}

}  // namespace
