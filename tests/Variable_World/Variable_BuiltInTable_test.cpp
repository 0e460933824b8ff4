#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

// Every row in registration order; "*" marks a read-only row, as the names dump writes them.
const char* const kInstanceRows[] = {
    "x",
    "y",
    "xprevious",
    "yprevious",
    "xstart",
    "ystart",
    "hspeed",
    "vspeed",
    "direction",
    "speed",
    "friction",
    "gravity",
    "gravity_direction",
    "object_index*",
    "id*",
    "alarm",
    "solid",
    "visible",
    "persistent",
    "depth",
    "bbox_left*",
    "bbox_right*",
    "bbox_top*",
    "bbox_bottom*",
    "sprite_index",
    "image_index",
    "image_single",
    "image_number*",
    "sprite_width*",
    "sprite_height*",
    "sprite_xoffset*",
    "sprite_yoffset*",
    "image_xscale",
    "image_yscale",
    "image_angle",
    "image_alpha",
    "image_blend",
    "image_speed",
    "mask_index",
    "path_index*",
    "path_position",
    "path_positionprevious",
    "path_speed",
    "path_scale",
    "path_orientation",
    "path_endaction",
    "timeline_index",
    "timeline_position",
    "timeline_speed",
    "timeline_running",
    "timeline_loop",
    "async_load*",
    "iap_data*",
    "phy_rotation",
    "phy_position_x",
    "phy_position_y",
    "phy_angular_velocity",
    "phy_linear_velocity_x",
    "phy_linear_velocity_y",
    "phy_speed_x",
    "phy_speed_y",
    "phy_angular_damping",
    "phy_linear_damping",
    "phy_bullet",
    "phy_fixed_rotation",
    "phy_active",
    "phy_mass*",
    "phy_inertia*",
    "phy_com_x*",
    "phy_com_y*",
    "phy_speed*",
    "phy_dynamic*",
    "phy_kinematic*",
    "phy_sleeping*",
    "phy_position_xprevious*",
    "phy_position_yprevious*",
    "phy_collision_points*",
    "phy_collision_x*",
    "phy_collision_y*",
    "phy_col_normal_x*",
    "phy_col_normal_y*",
    "display_aa*",
    "delta_time*",
    "webgl_enabled*",
};

const char* const kGameRows[] = {
    "argument_relative*",
    "argument",
    "argument0",
    "argument1",
    "argument2",
    "argument3",
    "argument4",
    "argument5",
    "argument6",
    "argument7",
    "argument8",
    "argument9",
    "argument10",
    "argument11",
    "argument12",
    "argument13",
    "argument14",
    "argument15",
    "argument_count*",
    "debug_mode*",
    "room",
    "room_first*",
    "room_last*",
    "transition_kind",
    "transition_steps",
    "score",
    "lives",
    "health",
    "game_id*",
    "game_guid*",
    "working_directory*",
    "temp_directory*",
    "program_directory*",
    "instance_count*",
    "instance_id*",
    "room_width*",
    "room_height*",
    "room_caption",
    "room_speed",
    "room_persistent",
    "background_color",
    "background_showcolor",
    "background_colour",
    "background_showcolour",
    "background_visible",
    "background_foreground",
    "background_index",
    "background_x",
    "background_y",
    "background_width*",
    "background_height*",
    "background_htiled",
    "background_vtiled",
    "background_xscale",
    "background_yscale",
    "background_hspeed",
    "background_vspeed",
    "background_blend",
    "background_alpha",
    "view_enabled",
    "view_current*",
    "view_visible",
    "view_xview",
    "view_yview",
    "view_wview",
    "view_hview",
    "view_xport",
    "view_yport",
    "view_wport",
    "view_hport",
    "view_angle",
    "view_hborder",
    "view_vborder",
    "view_hspeed",
    "view_vspeed",
    "view_object",
    "view_surface_id",
    "mouse_x*",
    "mouse_y*",
    "mouse_button",
    "mouse_lastbutton",
    "keyboard_key",
    "keyboard_lastkey",
    "keyboard_lastchar",
    "keyboard_string",
    "cursor_sprite",
    "show_score",
    "show_lives",
    "show_health",
    "caption_score",
    "caption_lives",
    "caption_health",
    "fps*",
    "fps_real*",
    "current_time*",
    "current_year*",
    "current_month*",
    "current_day*",
    "current_weekday*",
    "current_hour*",
    "current_minute*",
    "current_second*",
    "event_type*",
    "event_number*",
    "event_object*",
    "event_action*",
    "secure_mode*",
    "error_occurred",
    "error_last",
    "application_surface*",
    "os_type*",
    "os_device*",
    "os_version*",
    "os_browser*",
    "browser_width*",
    "browser_height*",
};

TEST(BuiltinVariableTable, HoldsEveryRowInRegistrationOrderWithItsReadOnlyFlag)
{
    CBuiltinTable table;
    ASSERT_EQ(std::size(kInstanceRows), 84u);
    std::string expected;
    for (const char* row : kInstanceRows)
        expected += std::string(row) + "\n";
    for (const char* row : kGameRows)
        expected += std::string(row) + "\n";
    EXPECT_EQ(Variable_BuiltInCount(), static_cast<int32_t>(std::size(kInstanceRows) + std::size(kGameRows)));

    const std::string path = "/tmp/cx_vnames_" + std::to_string(getpid()) + ".txt";
    ASSERT_TRUE(Variable_DumpNames(path.c_str()));
    std::ifstream file(path);
    std::stringstream dumped;
    dumped << file.rdbuf();
    unlink(path.c_str());
    EXPECT_EQ(dumped.str(), expected);

    // Every row reads; the two spellings of the background colour share getter and setter.
    for (int32_t id = 0; id < Variable_BuiltInCount(); ++id)
        EXPECT_NE(Variable_GetBuiltIn(id)->getter, nullptr) << Variable_GetBuiltInName(id);
    const BuiltinVariable* color = Variable_GetBuiltIn(Variable_FindBuiltIn("background_color"));
    const BuiltinVariable* colour = Variable_GetBuiltIn(Variable_FindBuiltIn("background_colour"));
    EXPECT_EQ(color->getter, colour->getter);
    EXPECT_EQ(color->setter, colour->setter);
    EXPECT_EQ(Variable_FindBuiltIn("x"), 0);
    EXPECT_EQ(Variable_FindBuiltIn("X"), -1);
}

// The ids of the rows that `has` picks, in id order.
template <typename Has> std::vector<int32_t> RowsWhere(Has has)
{
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < Variable_BuiltInCount(); ++id) {
        if (has(*Variable_GetBuiltIn(id)))
            ids.push_back(id);
    }
    return ids;
}

// A row that names a float field is read by the machine from that field without its getter: the
// field at the offset must be the one the getter reads, for every such row.
TEST(BuiltinVariableTable, FieldRowsNameTheFieldTheirGetterReads)
{
    CBuiltinTable table;
    CGameInstance self(10, 20, INSTANCE_ID_FIRST + 7, -9, false);
    const std::vector<int32_t> fieldRows = RowsWhere([](const BuiltinVariable& row) { return row.floatOffset >= 0; });
    for (int32_t id : fieldRows) {
        const BuiltinVariable* row = Variable_GetBuiltIn(id);
        ASSERT_LE(static_cast<size_t>(row->floatOffset) + sizeof(float), sizeof(CGameInstance));
        const float marker = 1000.25f + static_cast<float>(id);
        std::memcpy(reinterpret_cast<unsigned char*>(&self) + row->floatOffset, &marker, sizeof marker);
        ScriptValue out = ScriptValue::Real(0.0);
        EXPECT_TRUE(row->getter(&self, -1, &out)) << Variable_GetBuiltInName(id);
        EXPECT_EQ(out.real, static_cast<double>(marker)) << Variable_GetBuiltInName(id);
    }
    // The position and motion rows are among them; a row whose getter works something out is not.
    EXPECT_GE(fieldRows.size(), 20u);
    for (const char* name : {"x", "y", "speed", "image_index"})
        EXPECT_GE(Variable_GetBuiltIn(Variable_FindBuiltIn(name))->floatOffset, 0) << name;
    for (const char* name : {"bbox_left", "object_index", "image_number"})
        EXPECT_LT(Variable_GetBuiltIn(Variable_FindBuiltIn(name))->floatOffset, 0) << name;
}

// The machine reads a row with a reader through it instead of its getter, and stores a real into
// a row with a writer through it instead of its setter: the reader must answer what the getter
// reads (a room field reads the same without a room and without self), and the writer leave self
// as the setter leaves it: the same position, and the box marked stale only when it moved.
TEST(BuiltinVariableTable, ReadersAndWritersDoWhatTheGetterAndSetterDo)
{
    CBuiltinTable table;
    CGameInstance self(10, 20, INSTANCE_ID_FIRST + 7, -9, false);
    const std::vector<int32_t> readers = RowsWhere([](const BuiltinVariable& row) { return row.reader != nullptr; });
    for (int32_t id : readers) {
        const BuiltinVariable* row = Variable_GetBuiltIn(id);
        ScriptValue out = ScriptValue::Real(-1);
        EXPECT_TRUE(row->getter(&self, -1, &out)) << Variable_GetBuiltInName(id);
        ASSERT_EQ(out.Kind(), VALUE_REAL) << Variable_GetBuiltInName(id);
        EXPECT_EQ(row->reader(&self), out.real) << Variable_GetBuiltInName(id);
        EXPECT_EQ(row->reader(nullptr), out.real) << Variable_GetBuiltInName(id);
    }
    EXPECT_GE(readers.size(), 2u);  // room_width and room_height among them

    const float nan = std::nanf("");
    const struct {
        float x, y;    // self before the store
        double value;  // the real stored
    } cases[] = {
        {10, 20, 10},             // the same position: the box stays up to date
        {10, 20, 10.0000000001},  // the same once in single precision
        {10, 20, -3.5},
        {10, 20, 1e40},  // beyond single precision
        {10, 20, std::nan("")},
        {nan, nan, 10},  // a position that is not a number never equals itself
        {0, 0, -0.0},
    };
    const std::vector<int32_t> writers = RowsWhere([](const BuiltinVariable& row) { return row.writer != nullptr; });
    for (int32_t id : writers) {
        const BuiltinVariable* row = Variable_GetBuiltIn(id);
        for (const auto& c : cases) {
            CGameInstance bySetter(c.x, c.y, INSTANCE_ID_FIRST + 1, -9, false);
            CGameInstance byWriter(c.x, c.y, INSTANCE_ID_FIRST + 2, -9, false);
            bySetter.BoundingBox();
            byWriter.BoundingBox();
            const ScriptValue value = ScriptValue::Real(c.value);
            EXPECT_TRUE(row->setter(&bySetter, -1, &value));
            row->writer(&byWriter, c.value);
            const std::string what = std::string(Variable_GetBuiltInName(id)) + " = " + std::to_string(c.value);
            for (const auto& [field, name] : {std::pair{&CGameInstance::i_x, "x"}, std::pair{&CGameInstance::i_y, "y"}})
                EXPECT_EQ(std::memcmp(&(bySetter.*field), &(byWriter.*field), sizeof(float)), 0)
                    << what << ": " << name;
            EXPECT_EQ(bySetter.bboxDirty, byWriter.bboxDirty) << what;
        }
    }
    EXPECT_EQ(writers.size(), 2u);  // x and y
}

TEST(BuiltinVariableTable, InitAgainStartsFromAnEmptyTable)
{
    CBuiltinTable table;
    const int32_t count = Variable_BuiltInCount();
    Variable_Init();
    EXPECT_EQ(Variable_BuiltInCount(), count);
    EXPECT_EQ(Variable_FindBuiltIn("webgl_enabled"), 83);
}

}  // namespace
