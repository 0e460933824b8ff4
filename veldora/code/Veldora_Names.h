// The names veldora's compiled code reaches by id: the builtin variables and builtin functions it
// uses, plus its own variable names (held in slots, resolved only for completeness). Each record's
// id is filled when the game data is loaded; code reads it at every use (VName::x, VFunc::round).
#pragma once

#include "Veldora_Binding.h"

// The builtin variables the game's code reads and writes.
#define VELDORA_BUILTIN_VARIABLES(X)                                                                                   \
    X(alarm)                                                                                                           \
    X(depth)                                                                                                           \
    X(direction)                                                                                                       \
    X(friction)                                                                                                        \
    X(id)                                                                                                              \
    X(image_alpha)                                                                                                     \
    X(image_angle)                                                                                                     \
    X(image_index)                                                                                                     \
    X(image_number)                                                                                                    \
    X(image_speed)                                                                                                     \
    X(image_xscale)                                                                                                    \
    X(image_yscale)                                                                                                    \
    X(mask_index)                                                                                                      \
    X(mouse_x)                                                                                                         \
    X(mouse_y)                                                                                                         \
    X(object_index)                                                                                                    \
    X(room)                                                                                                            \
    X(room_speed)                                                                                                      \
    X(speed)                                                                                                           \
    X(sprite_index)                                                                                                    \
    X(view_hview)                                                                                                      \
    X(view_wview)                                                                                                      \
    X(visible)                                                                                                         \
    X(x)                                                                                                               \
    X(xprevious)                                                                                                       \
    X(y)                                                                                                               \
    X(yprevious)

// The builtin functions the game's code calls through the builtin table, in list order.
#define VELDORA_BUILTIN_FUNCTIONS(X)                                                                                   \
    X(point_distance)                                                                                                  \
    X(collision_line)                                                                                                  \
    X(round)                                                                                                           \
    X(irandom_range)                                                                                                   \
    X(mp_potential_step_object)                                                                                        \
    X(event_perform)                                                                                                   \
    X(audio_play_sound)                                                                                                \
    X(ds_map_find_value)                                                                                               \
    X(part_emitter_create)                                                                                             \
    X(part_emitter_region)                                                                                             \
    X(part_emitter_burst)                                                                                              \
    X(part_emitter_destroy)                                                                                            \
    X(mouse_check_button)                                                                                              \
    X(ds_list_create)                                                                                                  \
    X(ds_grid_add)                                                                                                     \
    X(ds_list_add)                                                                                                     \
    X(ds_list_find_value)                                                                                              \
    X(ds_list_size)                                                                                                    \
    X(keyboard_check_pressed)                                                                                          \
    X(draw_text)                                                                                                       \
    X(draw_text_ext)                                                                                                   \
    X(ds_grid_clear)                                                                                                   \
    X(randomize)                                                                                                       \
    X(mp_potential_settings)                                                                                           \
    X(part_system_create)                                                                                              \
    X(part_system_depth)                                                                                               \
    X(part_type_create)                                                                                                \
    X(part_type_sprite)                                                                                                \
    X(part_type_direction)                                                                                             \
    X(part_type_speed)                                                                                                 \
    X(part_type_orientation)                                                                                           \
    X(part_type_life)                                                                                                  \
    X(part_type_blend)                                                                                                 \
    X(part_type_alpha2)                                                                                                \
    X(part_type_alpha3)                                                                                                \
    X(part_type_scale)                                                                                                 \
    X(part_type_alpha1)                                                                                                \
    X(part_type_color3)                                                                                                \
    X(part_type_color1)                                                                                                \
    X(part_type_color2)                                                                                                \
    X(part_type_size)                                                                                                  \
    X(ds_map_create)                                                                                                   \
    X(ds_map_add)                                                                                                      \
    X(get_timer)                                                                                                       \
    X(ds_grid_set_region)                                                                                              \
    X(ds_grid_value_exists)                                                                                            \
    X(ds_grid_get_sum)                                                                                                 \
    X(string)                                                                                                          \
    X(instance_position)                                                                                               \
    X(ds_grid_width)                                                                                                   \
    X(ds_grid_height)                                                                                                  \
    X(surface_create)                                                                                                  \
    X(surface_set_target)                                                                                              \
    X(draw_clear_alpha)                                                                                                \
    X(draw_point)                                                                                                      \
    X(surface_reset_target)                                                                                            \
    X(surface_save)                                                                                                    \
    X(surface_free)                                                                                                    \
    X(tile_add)                                                                                                        \
    X(place_meeting)                                                                                                   \
    X(ds_list_shuffle)                                                                                                 \
    X(ds_list_delete)                                                                                                  \
    X(tile_layer_delete)                                                                                               \
    X(draw_rectangle)                                                                                                  \
    X(draw_sprite)                                                                                                     \
    X(ds_grid_value_x)                                                                                                 \
    X(room_goto)                                                                                                       \
    X(clamp)                                                                                                           \
    X(event_inherited)                                                                                                 \
    X(move_contact_solid)                                                                                              \
    X(object_is_ancestor)                                                                                              \
    X(ceil)                                                                                                            \
    X(ds_list_destroy)                                                                                                 \
    X(ds_list_find_index)                                                                                              \
    X(part_emitter_stream)                                                                                             \
    X(path_start)                                                                                                      \
    X(string_length)                                                                                                   \
    X(string_copy)                                                                                                     \
    X(mouse_check_button_pressed)

// Turns a list entry into a declaration only, so including this header creates no storage:
// X(round) becomes `extern NameRef round;`. Veldora_Names.cpp expands the same lists with its own
// macros, first into definitions such as `NameRef round{"round", 0};` and then into the pointer
// tables, so a record, its text and its table entry come from one spelling. The semicolon belongs
// to the macro because the list entries have nothing between them. The macro is undefined again
// after its two uses below, so files that include this header cannot use it.
#define VELDORA_NAME_DECLARE(name) extern NameRef name;
// Builtin variables, and `spr`, a local of a script that the name list holds as well.
namespace VName {
// The records run from VName::alarm to VName::yprevious. The namespace lets names as short as x, y
// and id stand beside locals and parameters: Lightning_Search has its own x and y and reads an
// enemy's position through VName::x and VName::y. The records are not const, because each id
// starts at 0 and is written later; a copy of an id taken before loading would keep that 0, so
// hand over the record itself. `spr` is outside the list, which is why it has a declaration of its
// own here, and a definition and a table entry of its own in Veldora_Names.cpp.
VELDORA_BUILTIN_VARIABLES(VELDORA_NAME_DECLARE)
extern NameRef spr;
}  // namespace VName
namespace VFunc {
// Here the namespace is needed for more than tidiness: round and ceil are also functions of the C
// math library, and a global variable of either name would clash with them. Lightning_Chain's
// std::ceil works on a plain double, while VFunc::ceil is a record to pass to Call, which takes
// its arguments as CValue. A builtin outside the list can still be reached with CallNamed, at the
// price of a lookup by text on each call. Moving one into the list means one new entry there and a
// higher VELDORA_FUNCTION_NAME_COUNT; the declaration, definition and table entry follow by
// themselves.
VELDORA_BUILTIN_FUNCTIONS(VELDORA_NAME_DECLARE)
}  // namespace VFunc
#undef VELDORA_NAME_DECLARE

// The two null-terminated lists the program installs: every variable name (the builtin ones,
// `spr`, then the instance and global slot names) and the builtin functions in list order.
extern NameRef* const kVeldoraVariableNames[];
// In both tables the pointers are const but the records they point to are not, so ids can be
// written through them. The extern declarations matter to the definitions too: a const array at
// namespace scope is otherwise local to its source file. The bounds are not known here, so sizeof
// and std::size do not work on the tables outside Veldora_Names.cpp; walk to the nullptr or use
// the counts below, which leave it out. In this table point_distance is at index 0,
// mouse_check_button_pressed at 78 and the nullptr at 79. A null entry placed earlier would end
// such a walk too soon.
extern NameRef* const kVeldoraFunctionNames[];
// The length of VELDORA_BUILTIN_VARIABLES, without `spr`. In kVeldoraVariableNames the builtin
// variables therefore take indexes 0-26, `spr` is at 27 and the game's own names begin at 28. The
// number is written by hand, so change it together with the list. The total below includes these
// entries: one more builtin variable makes this 28 and the total 186, and moves `spr` and each own
// name up by one index.
constexpr int32_t VELDORA_BUILTIN_VARIABLE_COUNT = 27;
// 27 builtin variables, `spr`, and 157 instance and global slot names together; the nullptr is not
// counted, so the static_assert in Veldora_Names.cpp expects 186 elements. Adding or removing a
// slot in either slot list changes this total as well, and the build stops until the number here
// agrees. The two slot lists are defined in one namespace, so a name may not stand in both: the
// second definition would not compile. A slot name equal to a builtin's would compile, as the
// builtin records live in VName.
constexpr int32_t VELDORA_VARIABLE_NAME_COUNT = 185;
// The length of VELDORA_BUILTIN_FUNCTIONS, again without the nullptr: the static_assert expects 80
// elements, and one more function makes this 80 and the table 81. The check divides the table's
// size by that of one pointer, so it holds for 32-bit and 64-bit builds alike. It compares lengths
// only. Swapping two entries, or replacing one with another, still compiles but changes which
// function an index means: with round and irandom_range swapped, index 2 would be irandom_range.
// Code that goes through VFunc by name is not affected by such a move, while code that relies on
// list order is.
constexpr int32_t VELDORA_FUNCTION_NAME_COUNT = 79;
