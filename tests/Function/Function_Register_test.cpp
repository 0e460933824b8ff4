/*
 * Pins the names, argument counts and order of two builtin families in the function registry. The
 * first family, from maths and text to arrays and random numbers, goes as one table to a shared
 * support check. The game family is walked here instead, because some of its names may be absent.
 * That walk turns each name into an id, fetches the entry for the id and carries the id to the
 * next row, so a name that is moved, inserted or dropped shows up where the numbering breaks. The
 * game family is registered first if its opening name cannot be found.
 */
#include <gtest/gtest.h>

#include <string>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_DataInterface.h"

namespace {

// Scripts are compiled against these names and argument counts (-1: any), registered in this
// order one after the other.
TEST_F(FunctionTest, TheMathFamilyRegistersEveryNameInOrder)
{
    // The position of a row matters as much as its content, so a new builtin has to be entered
    // where it is registered and not at the end. Similar names can differ in their counts: min
    // takes any number of arguments, min3 exactly three.
    const RegisteredBuiltin rows[] = {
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
    // The table size is checked when compiling, so a row lost or added by accident is caught
    // before any test runs. A deliberate change to the family needs this number changed as well.
    static_assert(sizeof rows / sizeof rows[0] == 102);
    ExpectRegisteredInOrder(rows);
}

// The "Game.." family in its order. The saved-game rows are built apart and may not be registered
// yet (optional); every other name must be there, each after the one before it.
TEST_F(FunctionTest, TheGameFamilyRegistersEveryNameInOrder)
{
    // The support row type has no place for a name that may be absent, so this test has one of its
    // own with that flag.
    struct Row {
        const char* name;
        int32_t argCount;
        bool optional;
    };
    // Every row here has a fixed argument count; the -1 for any number does not occur in this
    // family.
    const Row rows[] = {
        {"move_random", 2, false},
        {"place_free", 2, false},
        {"place_empty", 2, false},
        {"place_meeting", 3, false},
        {"place_snapped", 2, false},
        {"move_snap", 2, false},
        {"move_towards_point", 3, false},
        {"move_contact", 1, false},
        {"move_contact_solid", 2, false},
        {"move_contact_all", 2, false},
        {"move_outside_solid", 2, false},
        {"move_outside_all", 2, false},
        {"move_bounce", 1, false},
        {"move_bounce_solid", 1, false},
        {"move_bounce_all", 1, false},
        {"move_wrap", 3, false},
        {"motion_set", 2, false},
        {"motion_add", 2, false},
        {"distance_to_point", 2, false},
        {"distance_to_object", 1, false},
        {"path_start", 4, false},
        {"path_end", 0, false},
        {"mp_linear_step", 4, false},
        {"mp_linear_path", 5, false},
        {"mp_linear_step_object", 4, false},
        {"mp_linear_path_object", 5, false},
        {"mp_potential_settings", 4, false},
        {"mp_potential_step", 4, false},
        {"mp_potential_path", 6, false},
        {"mp_potential_step_object", 4, false},
        {"mp_potential_path_object", 6, false},
        {"mp_grid_create", 6, false},
        {"mp_grid_destroy", 1, false},
        {"mp_grid_clear_all", 1, false},
        {"mp_grid_clear_cell", 3, false},
        {"mp_grid_clear_rectangle", 5, false},
        {"mp_grid_add_cell", 3, false},
        {"mp_grid_get_cell", 3, false},
        {"mp_grid_add_rectangle", 5, false},
        {"mp_grid_add_instances", 3, false},
        {"mp_grid_path", 7, false},
        {"mp_grid_draw", 1, false},
        {"mp_grid_to_ds_grid", 2, false},
        {"collision_point", 5, false},
        {"collision_rectangle", 7, false},
        {"collision_circle", 6, false},
        {"collision_ellipse", 7, false},
        {"collision_line", 7, false},
        {"instance_find", 2, false},
        {"instance_exists", 1, false},
        {"instance_number", 1, false},
        {"instance_position", 3, false},
        {"instance_nearest", 3, false},
        {"instance_furthest", 3, false},
        {"instance_place", 3, false},
        {"instance_create", 3, false},
        {"instance_copy", 1, false},
        {"instance_change", 2, false},
        {"instance_destroy", 0, false},
        {"instance_sprite", 1, false},
        {"position_empty", 2, false},
        {"position_meeting", 3, false},
        {"position_destroy", 2, false},
        {"position_change", 4, false},
        {"instance_deactivate_all", 1, false},
        {"instance_deactivate_object", 1, false},
        {"instance_deactivate_region", 6, false},
        {"instance_activate_all", 0, false},
        {"instance_activate_object", 1, false},
        {"instance_activate_region", 5, false},
        {"room_goto", 1, false},
        {"room_goto_previous", 0, false},
        {"room_goto_next", 0, false},
        {"room_previous", 1, false},
        {"room_next", 1, false},
        {"room_restart", 0, false},
        {"game_end", 0, false},
        {"game_restart", 0, false},
        {"game_load", 1, true},
        {"game_save", 1, true},
        {"game_save_buffer", 1, true},
        {"game_load_buffer", 1, true},
        {"transition_define", 2, false},
        {"transition_exists", 1, false},
        {"sleep", 1, false},
        {"point_in_rectangle", 6, false},
        {"point_in_triangle", 8, false},
        {"point_in_circle", 5, false},
        {"rectangle_in_rectangle", 8, false},
        {"rectangle_in_triangle", 10, false},
        {"rectangle_in_circle", 7, false},
    };
    // The 91 rows include the four optional ones, so 87 names have to be found in every case.
    static_assert(sizeof rows / sizeof rows[0] == 91);
    int32_t id = -1;
    // Registering only when the first name is unknown keeps the family from being added a second
    // time if something else has already registered it.
    if (!Code_Function_Find("move_random", &id))
        InitGameFunctions();
    // Holds the id of the last row that was found, not of the last row looked at. It stays at -1
    // until the first hit, as the family may start at any id.
    int32_t previous = -1;
    for (const Row& row : rows) {
        // Adds the builtin's name to each failure in this pass, since the checks below compare
        // bare numbers.
        SCOPED_TRACE(row.name);
        int32_t at = -1;
        if (!Code_Function_Find(row.name, &at)) {
            // A missing required name fails here, but the walk goes on, so one run reports all the
            // missing names.
            EXPECT_TRUE(row.optional);
            // Skipping leaves the previous id alone, so the next name found must follow the last
            // one present. If move_random had id 100, game_restart would have 177, and
            // transition_define would need 178 without the four saved-game rows or 182 with them.
            continue;
        }
        const BuiltinEntry* entry = Code_Function_Get(at);
        // Fatal, because the checks below read through the pointer.
        ASSERT_NE(entry, nullptr);
        // Registered right after the row before it.
        if (previous >= 0) {
            // Stricter than a rising order: a builtin registered in the middle of the family
            // without a row in this table leaves a gap and fails here.
            EXPECT_EQ(at, previous + 1);
        }
        EXPECT_EQ(entry->argCount, row.argCount);
        // The handlers are only checked for presence, so a name bound to the wrong function
        // passes, apart from the pair compared after the loop.
        EXPECT_NE(entry->handler, nullptr);
        previous = at;
    }
    // move_bounce and move_bounce_solid share one handler.
    int32_t bounce = -1, bounceSolid = -1;
    // Both lookups are fatal on failure, so the entries below are never fetched with the id -1.
    ASSERT_TRUE(Code_Function_Find("move_bounce", &bounce));
    ASSERT_TRUE(Code_Function_Find("move_bounce_solid", &bounceSolid));
    EXPECT_EQ(Code_Function_Get(bounce)->handler, Code_Function_Get(bounceSolid)->handler);
}

}  // namespace
