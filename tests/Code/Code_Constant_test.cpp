/*
 * Checks the constant table: the builtin and platform entries, lookup by name, game constants
 * defined from value texts, and which names are valid. The table is shared by the whole process,
 * so the fixture refills it before each of its tests and empties it afterwards. Lookup goes two
 * ways: Code_Constant_Find ignores case and looks at constants alone, while Code_Constant_Resolve
 * respects case and lets a script name win. The tests at the end run without the fixture and set
 * up what they need themselves.
 */
#include "Code/Code_Constant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Code/Code_Compiler.h"
#include "Code/Code_ConstantTable.h"
#include "Code/Code_DataFile.h"
#include "Code/Code_Error.h"
#include "Value/ValueTestSupport.h"
#include "Script/ScriptTestSupport.h"
#include "Script/Script_Main.h"
#include "Option/Option_Main.h"
#include "Function/Function_MediaInterface.h"

namespace {

class ConstantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Freed first so that nothing an earlier test left in the table can change the counts or
        // the lookups.
        Code_Constant_Free();
        Code_Constant_Init();
    }
    void TearDown() override
    {
        Code_Constant_Free();
        // A script left loaded would win over a constant of the same name when a later test
        // resolves it.
        Script_FreeAll();
        Code_ResetDataFile();
    }

    // Looks up through Code_Constant_Find, so case is ignored. A missing name fails the test but
    // lets it go on, with -12345, a number no case here expects, in place of a read through null.
    static double Value(const char* name)
    {
        const ScriptValue* value = Code_Constant_Find(name);
        EXPECT_NE(value, nullptr) << name;
        return value != nullptr ? value->real : -12345.0;
    }
};

TEST_F(ConstantTest, TheBuiltinConstantsComeFirstThenThePlatformFamily)
{
    // The platform constants are registered alone to learn their number, so the total below holds
    // however many there are. The second free keeps them from being counted on top of the full
    // set.
    Code_Constant_Free();
    Zuka_RegisterOsConstants();
    const int32_t platform = Code_Constant_Count();
    Code_Constant_Free();
    Code_Constant_Init();
    EXPECT_EQ(Code_Constant_Count(), 363 + platform);

    // Every builtin name is unique and valid.
    const BuiltinConstant* table = Code_Constant_BuiltinTable();
    for (int32_t i = 0; i < CODE_BUILTIN_CONSTANT_COUNT; ++i) {
        EXPECT_TRUE(Code_Constant_IsValidName(table[i].name)) << table[i].name;
        // Each name is compared with those before it, so a pair is checked once. The comparison
        // respects case, though Code_Constant_Find does not.
        for (int32_t j = 0; j < i; ++j)
            EXPECT_NE(std::strcmp(table[i].name, table[j].name), 0) << table[i].name;
    }
}

TEST_F(ConstantTest, SampleValues)
{
    struct Case {
        const char* name;
        double value;
    };
    // Colours keep red in the lowest byte: c_orange, 4235519, is 0x40A0FF, so blue 64, green 160,
    // red 255. Pairs such as vk_enter and vk_return are two names for one value.
    const Case cases[] = {
        {"self", -1},
        {"local", -7},
        {"true", 1},
        {"pi", static_cast<double>(3.14159265358979323846f)},
        {"pr_trianglefan", 6},
        {"c_aqua", 16776960},
        {"c_ltgray", 12632256},
        {"c_silver", 12632256},
        {"c_orange", 4235519},
        {"bm_src_colour", 3},
        {"bm_inv_dest_colour", 10},
        {"bm_src_alpha_sat", 11},
        {"se_equalizer", 64},
        {"fa_center", 1},
        {"fa_bottom", 2},
        {"fa_archive", 32},
        {"mb_any", -1},
        {"vk_enter", 13},
        {"vk_return", 13},
        {"vk_printscreen", 44},
        {"vk_ralt", 165},
        {"gp_face1", 32769},
        {"gp_axisrv", 32788},
        {"ev_step", 3},
        {"ev_collision", 4},
        {"ev_joystick2_button8", 43},
        {"ev_mouse_wheel_down", 61},
        {"ev_close_button", 30},
        {"ev_gui", 64},
        {"dll_stdcall", 1},
        {"cr_none", -1},
        {"cr_size_nesw", -6},
        {"cr_size_all", -22},
        {"pt_shape_snow", 13},
        {"ps_change_motion", 2},
        {"ef_snow", 11},
        {"display_portrait_flipped", 3},
        {"phy_joint_angle", 8},
        {"phy_joint_motor_speed", 7},
        {"phy_debug_render_collision_pairs", 64},
        {"audio_falloff_exponent_distance_clamped", 6},
        {"ov_achievements", 5},
        {"lb_disp_time_ms", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.name), c.value) << c.name;
    // The value is pi rounded to a float and widened again, so it differs from the double pi from
    // the eighth significant digit on.
    EXPECT_EQ(Value("pi"), 3.1415927410125732);
    EXPECT_EQ(Code_Constant_Find("not_a_constant"), nullptr);
    EXPECT_EQ(Code_Constant_Find(nullptr), nullptr);
}

TEST_F(ConstantTest, FindIgnoresCaseResolveDoesNot)
{
    EXPECT_EQ(Value("C_RED"), 255.0);
    // Starts as a text to show that a failed resolve still overwrites the result, leaving a real
    // in it.
    CValueHolder out(ScriptValue::String("previous"));
    EXPECT_FALSE(Code_Constant_Resolve("C_RED", out.get()));
    EXPECT_EQ(out->Kind(), VALUE_REAL);
    EXPECT_TRUE(Code_Constant_Resolve("c_red", out.get()));
    EXPECT_EQ(out->real, 255.0);
    EXPECT_FALSE(Code_Constant_Resolve(nullptr, out.get()));
}

TEST_F(ConstantTest, AGameConstantShadowsTheBuiltinOne)
{
    // The value text is evaluated as an expression.
    ASSERT_TRUE(Code_Constant_Define("c_red", "12"));
    // The builtin value is 255, so 12 shows that the game's definition wins, here and in the
    // resolve below.
    EXPECT_EQ(Value("c_red"), 12.0);
    CValueHolder out;
    ASSERT_TRUE(Code_Constant_Resolve("c_red", out.get()));
    EXPECT_EQ(out->real, 12.0);
}

TEST_F(ConstantTest, AGameConstantHoldsItsValueTextAsAConstantExpression)
{
    // Expected values are texts so that reals and strings fit one table. The order of the rows
    // matters: g_earlier is 17 * 2 + 12 = 46 from g_hex and g_plain, and g_compare needs g_text.
    // In g_builtin, 255 | 65280 gives 65535.
    struct Case {
        const char* name;
        const char* valueText;
        const char* value;  // the text form of the value defined
    };
    // Later value texts may use the constants defined before them; anything that is no constant
    // expression (a variable, a call, a compile error, a folding error) holds 0.
    const Case cases[] = {
        {"g_plain", "12", "12"},
        {"g_hex", "$10 + 1", "17"},
        {"g_builtin", "c_red | $FF00", "65535"},
        {"g_nested", "-(2 * (3 + .5))", "-7"},
        {"g_text", "'ab' + \"cd\"", "abcd"},
        {"g_earlier", "g_hex * 2 + g_plain", "46"},
        {"g_compare", "g_plain > 3 && g_text == 'abcd'", "1"},
        {"g_empty", "", "0"},
        {"g_null", nullptr, "0"},
        {"g_variable", "not_a_constant + 1", "0"},
        {"g_call", "tfn_undefined(1)", "0"},
        {"g_broken", "(1 +", "0"},
        {"g_division", "1 / 0", "0"},
    };
    for (const Case& c : cases) {
        // Defining succeeds even when the text cannot be evaluated: the name then exists with the
        // value 0.
        ASSERT_TRUE(Code_Constant_Define(c.name, c.valueText)) << c.name;
        const ScriptValue* value = Code_Constant_Find(c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(TextOf(value), c.value) << c.name;
        // A text that fails to compile or fold must not leave the error flag set behind it.
        EXPECT_FALSE(Error_FlagIsSet()) << c.name;
    }
}

TEST_F(ConstantTest, AScriptNameResolvesToItsIndexBeforeAnyConstant)
{
    CImageBuilder image;
    // The second script borrows the name of a builtin constant, so both could answer; its index 1
    // must win over the colour 16711680.
    const uint32_t chunk = AddScriptChunk(image, {{true, "scr_first", "a = 1;"}, {true, "c_blue", "b = 2;"}}, false);
    ASSERT_TRUE(Script_LoadChunk(image.Data() + chunk, ScriptChunkSize(2), image.Data(), image.Size()));
    CValueHolder out;
    ASSERT_TRUE(Code_Constant_Resolve("scr_first", out.get()));
    EXPECT_EQ(out->real, 0.0);
    ASSERT_TRUE(Code_Constant_Resolve("c_blue", out.get()));
    EXPECT_EQ(out->real, 1.0);
    EXPECT_EQ(Value("c_blue"), 16711680.0);  // the name-only lookup knows no resources
}

TEST_F(ConstantTest, GameConstantsAreDefinedInOrderUntilAnInvalidName)
{
    // Blanks around a name are trimmed before it is checked. "2bad" starts with a digit and stops
    // the run, so "late" is not defined though it is valid, while the two names before it stay:
    // before + 2.
    const char* names[] = {"  spaced_name \t", "_ok2", "2bad", "late"};
    const char* values[] = {"1", "2", "3", "4"};
    const int32_t before = Code_Constant_Count();
    EXPECT_FALSE(Code_Constant_Prepare(names, values, 4));
    EXPECT_EQ(Code_Constant_Count(), before + 2);
    EXPECT_NE(Code_Constant_Find("spaced_name"), nullptr);
    EXPECT_NE(Code_Constant_Find("_ok2"), nullptr);
    EXPECT_EQ(Code_Constant_Find("late"), nullptr);
    Option_ClearConstantTables();
    EXPECT_TRUE(Code_Constant_Prepare());  // a game without constants
}

TEST(ConstantNames, Validity)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // A digit is accepted after the first character but not as the first. Letters outside ASCII,
    // here as UTF-8 bytes, are refused at either end of a name.
    const Case cases[] = {
        {"a", true},
        {"_", true},
        {"Z9_x", true},
        {"", false},
        {nullptr, false},
        {"9lives", false},
        {"has-hyphen", false},
        {"with space", false},
        {"caf\xc3\xa9", false},
        {"\xc3\xa9t\xc3\xa9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Code_Constant_IsValidName(c.text), c.valid) << (c.text != nullptr ? c.text : "(null)");
}

TEST(ConstantTable, AddsCopiesAndFreesEverything)
{
    Code_Constant_Free();
    std::string name = "my_text";
    Code_Constant_AddString(name.c_str(), "hello");
    // An entry with neither name nor value is accepted and counted, and must not disturb the
    // lookup of other names.
    Code_Constant_Add(nullptr, nullptr);
    // Changing the caller's buffer shows that the table holds its own copy of the name.
    name[0] = 'X';
    const ScriptValue* value = Code_Constant_Find("my_text");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value->text, "hello");
    EXPECT_EQ(Code_Constant_Count(), 2);
    Code_Constant_Free();
    EXPECT_EQ(Code_Constant_Count(), 0);
    EXPECT_EQ(Code_Constant_Find("my_text"), nullptr);
}

}  // namespace
