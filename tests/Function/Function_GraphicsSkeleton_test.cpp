// The skeleton builtins from scripts: their place in the "Graphic.." family, their answers for an
// instance without a skeleton and for bad arguments, and what they do to an instance whose sprite
// is the arm skeleton of tests/fixtures/skeleton (added from the game folder).
#include <cmath>
#include <vector>
#include <memory>
#include <string>

#include "Function/Function_DataInterface.h"
#include "Function/ResourceScriptTestSupport.h"
#include "Graphics/PixelColours.h"
#include "Object/Instance_Main.h"
#include "Sprite/Skeleton/SkeletonFixture.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"

namespace {

// A name that is not found fails the test without stopping it, and the -1 goes back to the caller,
// so a misspelt builtin shows up by name in the failure output.
int32_t SkeletonIndexOf(const char* name)
{
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
    return id;
}

// Every test shares what SetUp leaves on the instance: the script variables arm (the skeleton
// sprite), page (the same texture page as a one-frame bitmap sprite) and m (the index of an empty
// map). The C++ side reads the same map through m_map, so a script can fill it and a test can look
// inside, or the other way round.
class SkeletonBuiltins : public ResourceScriptTest {
protected:
    void SetUp() override
    {
        ResourceScriptTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so this one
        // has to notice it by itself. TearDown still runs afterwards, with m_map at -1.
        if (m_self == nullptr)
            return;
        // One map builtin stands for the whole group: the initialiser runs only when the lookup
        // fails, so builtins already present are not set up again. The bone tests need ds_map_add
        // and its relatives in their scripts.
        int32_t id = -1;
        if (!Code_Function_Find("ds_map_create", &id))
            InitDataStructureFunctions();
        // The files must be in the game folder before the next Draw, because its sprite_add calls
        // load them by bare name.
        for (const char* file : {"arm.json", "arm.atlas", "arm.png"})
            CLoadSaveTestAreas::Put(m_areas.Game() + "/" + file, SkeletonFixtureText(file));
        Draw("arm = sprite_add('arm.json', 0, false, false, 0, 0); page = sprite_add('arm.png', 1, false, false, 0, 0);");
        ASSERT_GE(WorldReal(m_self, "arm"), 0);
        ASSERT_GE(WorldReal(m_self, "page"), 0);
        // The index comes first and the map is stored under it afterwards. The map is allocated
        // here and deleted in TearDown, which gets the pointer back from the table.
        m_map = Ds_MapNewIndex();
        ASSERT_TRUE(Ds_MapStore(m_map, new CDS_Map()));
        SetVariable("m", ScriptValue::Real(m_map));
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the map goes while the base fixture is still up.
        delete Ds_MapRelease(m_map);
        ResourceScriptTest::TearDown();
    }

    // The map's real under a key; -999 when absent or not a real.
    double MapReal(const char* key) const
    {
        // The lookup needs the key as a script value, whose string has to be freed again. The
        // entry found belongs to the map, not to this key, so it can still be read after the free.
        ScriptValue name = ScriptValue::String(key);
        const CDS_MapEntry* entry = Ds_MapGet(m_map)->Find(&name);
        ScriptValue::Free(&name);
        return entry != nullptr && entry->value.Kind() == VALUE_REAL ? entry->value.real : -999;
    }

    // The pixel 20 along the arm from its foot at (32, 50) for an arm at `degrees` on screen.
    static uint32_t AlongArm(float degrees)
    {
        // Script angles run counter-clockwise while screen y grows downwards, hence the minus
        // before the sine. For 120 degrees, x is 32 - 10 = 22 and y is 50 - 17.3, rounded to 33;
        // for 90 degrees the pixel is (32, 30).
        const float r = degrees * 3.14159265f / 180;
        return Pixel(static_cast<int32_t>(std::lround(32 + 20 * std::cos(r))),
                     static_cast<int32_t>(std::lround(50 - 20 * std::sin(r))));
    }

    // The instance shows the sprite the script variable `which` holds, at (32, 50), frame `frame`.
    void Show(const char* which, float frame = 0)
    {
        // The fields are written directly, so no builtin runs and nothing else is reset: an image
        // scale, or a choice of animation made earlier in the test, stays as it was.
        m_self->i_spriteindex = static_cast<int32_t>(WorldReal(m_self, which));
        m_self->i_x = 32;
        m_self->i_y = 50;
        m_self->i_imageindex = frame;
    }

    int32_t m_map = -1;
};

TEST_F(SkeletonBuiltins, CloseTheGraphicFamilyInOrderWithTheirCounts)
{
    // The order of the rows is part of the test, since each one must have the index right after
    // the row before. A count of -1 marks a builtin that takes a varying number of arguments,
    // which the handler has to check when it runs.
    const struct {
        const char* name;
        int32_t count;
    } rows[] = {
        {"skeleton_animation_set", 1},      {"skeleton_animation_get", 0},     {"skeleton_animation_mix", 3},
        {"skeleton_animation_set_ext", 2},  {"skeleton_animation_get_ext", 1}, {"skeleton_skin_set", 1},
        {"skeleton_skin_get", -1},          {"skeleton_attachment_set", 2},    {"skeleton_attachment_get", -1},
        {"skeleton_attachment_create", 8},  {"skeleton_collision_draw_set", 1}, {"skeleton_bone_data_get", 2},
        {"skeleton_bone_data_set", 2},      {"skeleton_bone_state_get", 2},    {"skeleton_bone_state_set", 2},
        {"draw_skeleton", 11},              {"draw_skeleton_collision", 9},
    };
    // Counting starts from the last builtin before the family, not from a fixed number, so
    // additions earlier in the table do not disturb the test. One placed between these rows does.
    int32_t expected = SkeletonIndexOf("surface_copy_part") + 1;
    for (const auto& row : rows) {
        EXPECT_EQ(SkeletonIndexOf(row.name), expected) << row.name;
        EXPECT_EQ(Code_Function_ArgCount(expected), row.count) << row.name;
        ++expected;
    }
    // Both names lead to one handler, so a change made for the form with a track also changes the
    // form without one.
    EXPECT_EQ(Code_Function_Get(SkeletonIndexOf("skeleton_animation_get"))->handler,
              Code_Function_Get(SkeletonIndexOf("skeleton_animation_get_ext"))->handler);
}

TEST_F(SkeletonBuiltins, AnInstanceWithoutASkeletonAnswersMinusOneOrNothingAndBadArgumentsAreReported)
{
    // The bitmap sprite: no skeleton state, no error.
    Show("page");
    // Several answers are packed into one number by giving each its own decimal place, so a wrong
    // digit tells which call failed. Two answers of -1 give -1 + -1 * 10 = -11, and four true
    // comparisons give 1111. In the last case -1 is the normal answer of the drawing builtins, for
    // the skeleton and the bitmap sprite alike, and no error is expected.
    CheckCases({
        {"r = skeleton_animation_set('swing');", -1, ""},
        {"r = skeleton_skin_set('default') + skeleton_animation_mix('a', 'b', 1) * 10;", -11, ""},
        {"r = skeleton_bone_state_get('arm', m) + skeleton_collision_draw_set(1) * 10;", -11, ""},
        {"r = (skeleton_animation_get() == '') + (skeleton_skin_get() == '') * 10"
         " + (skeleton_attachment_get('arm') == '') * 100 + (skeleton_animation_get_ext(1) == '') * 1000;",
         1111, ""},
        {"r = skeleton_animation_set(5);", -1, "skeleton_animation_set: Illegal argument type"},
        {"r = skeleton_skin_set(5);", -1, "skeleton_skin_set: Illegal argument type"},
        {"r = skeleton_attachment_set(1, 'arm');", -1, "skeleton_attachment_set: Illegal argument type"},
        {"r = skeleton_collision_draw_set('on');", -1, "skeleton_collision_draw_set: Illegal argument type"},
        {"r = skeleton_animation_set_ext(1, 0);", -1, "skeleton_animation_set_ext: Illegal argument type"},
        {"r = skeleton_animation_set_ext('left', '0');", -1, "skeleton_animation_set_ext: Illegal argument type"},
        {"r = skeleton_skin_get(1, 2, 3);", -1, "skeleton_skin_get: Illegal argument count"},
        {"r = skeleton_attachment_get();", -1, "skeleton_attachment_get: Illegal argument count"},
        {"r = draw_skeleton(arm, '', '', 0, 0, 0, 1, 1, 0, c_white, 1) + draw_skeleton(page, '', '', 0, 0, 0, 1, 1,"
         " 0, c_white, 1) * 10 + draw_skeleton_collision(arm, '', 0, 0, 0, 1, 1, 0, c_red) * 100;",
         -111, ""},
    });
}

// Counts the compiler cannot see: handlers called as the virtual machine calls them.
TEST_F(SkeletonBuiltins, WrongArgumentCountsAreReportedByTheBuiltinsName)
{
    Show("arm");
    const struct {
        const char* name;
        int32_t argc;
        const char* error;
    } cases[] = {
        {"skeleton_animation_set", 0, "skeleton_animation_set: Illegal argument count"},
        {"skeleton_animation_mix", 2, "skeleton_animation_mix: Illegal argument count"},
        {"skeleton_animation_set_ext", 1, "Illegal argument count"},
        {"skeleton_attachment_create", 7, "skeleton_attachment_create: Illegal argument count"},
        {"skeleton_bone_data_get", 1, "skeleton_bone_data_get: Illegal argument count"},
        {"skeleton_bone_state_set", 3, "Illegal argument count"},
        {"draw_skeleton", 10, "draw_skeleton: Illegal argument count"},
        {"draw_skeleton_collision", 8, "draw_skeleton_collision: Illegal argument count"},
    };
    // The handlers are called directly here, so the test itself must set the current builtin
    // before each call and put the old one back at the end.
    BuiltinEntry* const before = g_CurrentBuiltin;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Eleven values cover the longest argument list, that of draw_skeleton, so every row can
        // pass the same array and vary only the count.
        ScriptValue args[11];
        for (ScriptValue& arg : args)
            arg = ScriptValue::Real(0);
        // Starting from 0 shows that the -1 checked below was written by the handler.
        ScriptValue result = ScriptValue::Real(0);
        g_CurrentBuiltin = Code_Function_Get(SkeletonIndexOf(c.name));
        g_CurrentBuiltin->handler(&result, m_self, m_self, c.argc, args);
        EXPECT_EQ(result.Kind(), VALUE_REAL);
        EXPECT_EQ(result.real, -1);
        const std::string error = TakeError();
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    g_CurrentBuiltin = before;
}

TEST_F(SkeletonBuiltins, ChooseAnimationsTracksSkinsAndAttachmentsByName)
{
    // Frame 7 is there to be lost: choosing an animation has to put the image index back to 0,
    // which is checked right after the call.
    Show("arm", 7);
    CheckCases({
        {"r = skeleton_animation_set('left');", 1, ""},
    });
    EXPECT_EQ(m_self->i_imageindex, 0);
    // These cases run in order on one instance, and each builds on the state left by those before.
    // An unknown animation or skin answers 1 but keeps the current choice, while an empty
    // animation name goes back to 'swing'. The slot emptied with sprite 999 reads 'arm' again only
    // because the empty skin name restores it.
    CheckCases({
        {"r = (skeleton_animation_get() == 'left') + (skeleton_animation_get_ext(0) == 'left') * 10;", 11, ""},
        {"r = skeleton_animation_set('nothing') + (skeleton_animation_get() == 'left') * 10;", 11, ""},
        {"r = skeleton_animation_set('') + (skeleton_animation_get() == 'swing') * 10;", 11, ""},
        {"r = skeleton_animation_set_ext('up', 1) + (skeleton_animation_get_ext(1) == 'up') * 10"
         " + (skeleton_animation_get_ext(2) == '') * 100;",
         111, ""},
        // Tracks outside 0 to 15 are refused and read as empty.
        {"r = skeleton_animation_set_ext('up', -1) + skeleton_animation_set_ext('up', 1000000000) * 10"
         " + skeleton_animation_set_ext('up', 16) * 100;",
         -111, ""},
        {"r = (skeleton_animation_get_ext(-1) == '') + (skeleton_animation_get_ext(1000000000) == '') * 10;", 11, ""},
        {"r = skeleton_skin_set('nothing') + (skeleton_skin_get() == 'default') * 10;", 11, ""},
        {"r = skeleton_attachment_set('arm', 'arm_blue') + (skeleton_attachment_get('arm') == 'arm_blue') * 10"
         " + (skeleton_attachment_get('arm', 0) == 'arm_blue') * 100;",
         111, ""},
        // A sprite index that names no sprite empties the slot; unknown slots read as empty.
        {"r = skeleton_attachment_set('arm', 999) + (skeleton_attachment_get('arm') == '') * 10"
         " + (skeleton_attachment_get('leg') == '') * 100 + (skeleton_attachment_get(3) == '') * 1000;",
         1111, ""},
        {"r = skeleton_skin_set('') + (skeleton_attachment_get('arm') == 'arm') * 10;", 11, ""},
        {"r = skeleton_animation_mix('up', 'left', 1);", 1, ""},
    });
    CSkeletonInstance* state = m_self->GetSkeleton();
    ASSERT_NE(state, nullptr);
    // Mixes are stored by the ordered pair of names, from first, so 'left' to 'up' would be
    // another entry. The extra parentheses keep the macro from splitting its arguments at the
    // comma inside the braces.
    EXPECT_FLOAT_EQ((state->state.mixes[{"up", "left"}]), 1);
    // The builtin answers 1 whether it turns the flag on or off, so the flag itself is read. The
    // two calls fix the limit: 0.5 still counts as false, 0.51 as true.
    CheckCases({
        {"r = skeleton_collision_draw_set(0.5);", 1, ""},
    });
    EXPECT_FALSE(state->drawCollision);
    CheckCases({{"r = skeleton_collision_draw_set(0.51);", 1, ""}});
    EXPECT_TRUE(state->drawCollision);
}

TEST_F(SkeletonBuiltins, ReadAndChangeBonesThroughMaps)
{
    Show("arm");
    CheckCases({
        {"r = skeleton_bone_data_get('arm', m);", 1, ""},
    });
    // The setup pose has the arm upright at 90 degrees; the animation angles expected below are
    // added to this value.
    EXPECT_EQ(MapReal("angle"), 90);
    EXPECT_EQ(MapReal("xscale"), 1);
    CheckCases({
        {"r = (ds_map_find_value(m, 'parent') == 'root');", 1, ""},
        {"r = skeleton_bone_data_get('leg', m) + skeleton_bone_data_get('arm', 12345) * 10"
         " + skeleton_bone_state_set('leg', m) * 100 + skeleton_bone_data_set('arm', -1) * 1000;",
         0, ""},
        {"r = skeleton_bone_state_get('root', m) + (ds_map_find_value(m, 'parent') == '') * 10;", 11, ""},
    });
    // Posed at frame 10 of "swing" (30 frames a second without a room): 30 degrees on the way.
    Show("arm", 10);
    // draw_self comes first because drawing poses the skeleton for frame 10. That is a third of a
    // second into the animation, so the bone stands at 90 + 30 = 120 degrees, with its foot at the
    // instance's position.
    Draw("draw_self(); r = skeleton_bone_state_get('arm', m);");
    EXPECT_NEAR(MapReal("angle"), 120, 1e-3);
    EXPECT_NEAR(MapReal("worldAngle"), 120, 1e-3);
    EXPECT_NEAR(MapReal("worldX"), 32, 1e-3);
    EXPECT_NEAR(MapReal("worldY"), 50, 1e-3);
    EXPECT_EQ(AlongArm(120), kRed);
    // The current angle set through the map holds until the next pose; a string value is not taken.
    Draw("ds_map_clear(m); ds_map_add(m, 'angle', 0); ds_map_add(m, 'x', 'far');"
         "r = skeleton_bone_state_set('arm', m); draw_clear(c_black); draw_self();");
    EXPECT_EQ(WorldReal(m_self, "r"), 1);
    EXPECT_EQ(AlongArm(0), kRed);
    EXPECT_EQ(AlongArm(120), kBlack);
    // Setup values belong to the sprite: the drawing of another instance follows them.
    Draw("ds_map_clear(m); ds_map_add(m, 'angle', 180); r = skeleton_bone_data_set('arm', m); draw_clear(c_black);"
         "draw_skeleton(arm, 'up', '', 0, 32, 50, 1, 1, 0, c_white, 1);"
         "ds_map_replace(m, 'angle', 90); skeleton_bone_data_set('arm', m);");
    // r holds the answer of the first call, the one that set 180. The script then puts the angle
    // back to 90, since the setup values are shared by everything that uses this sprite.
    EXPECT_EQ(WorldReal(m_self, "r"), 1);
    EXPECT_EQ(AlongArm(180), kRed);
    EXPECT_EQ(AlongArm(90), kBlack);
}

TEST_F(SkeletonBuiltins, DrawSkeletonsInAGivenPoseAndTheInstancesOwnAttachments)
{
    // "swing" at frames 10 and 20 (30 frames a second): 30 and 60 degrees from upright; a negative
    // xscale leans the other way.
    const struct {
        const char* source;
        // Both are screen angles for AlongArm: where the arm must be seen and where it must not.
        // Frame 20 gives 90 + 60 = 150 degrees, and a scale of -1 mirrors that to 180 - 150 = 30.
        // Unknown animation and skin names still draw, at the same 150 degrees as 'swing'.
        float lit, dark;
    } cases[] = {
        {"r = draw_skeleton(arm, 'swing', '', 10, 32, 50, 1, 1, 0, c_white, 1);", 120, 150},
        {"r = draw_skeleton(arm, 'swing', '', 20, 32, 50, 1, 1, 0, c_white, 1);", 150, 120},
        {"r = draw_skeleton(arm, 'swing', '', 20, 32, 50, -1, 1, 0, c_white, 1);", 30, 150},
        {"r = draw_skeleton(arm, 'nothing', 'nothing', 20, 32, 50, 1, 1, 0, c_white, 1);", 150, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // Without a fresh screen, the arm of the previous case would light the pixel that the next
        // one expects to be dark.
        RestartScene();
        Draw(c.source);
        EXPECT_EQ(WorldReal(m_self, "r"), -1);
        EXPECT_EQ(AlongArm(c.lit), kRed);
        EXPECT_EQ(AlongArm(c.dark), kBlack);
    }
    // The instance's own attachment shows when it draws itself, not in draw_skeleton.
    RestartScene();
    Show("arm");
    // Both arms are drawn on one screen at different angles, so a single picture shows the blue
    // attachment on the instance's arm at 90 degrees and the sprite's own red one at 180.
    Draw("skeleton_animation_set('up'); skeleton_attachment_set('arm', 'arm_blue');"
         "draw_self(); draw_skeleton(arm, 'left', '', 0, 32, 50, 1, 1, 0, c_white, 1);");
    EXPECT_EQ(AlongArm(90), kBlue);
    EXPECT_EQ(AlongArm(180), kRed);
    // The collision outline: the box (28, 10)-(36, 50) of the upright arm's bounding box.
    RestartScene();
    Draw("r = draw_skeleton_collision(arm, 'up', 0, 32, 50, 1, 1, 0, c_lime);");
    // The first pixel lies on the left edge of the box and the second on its middle line, so the
    // pair shows that only the outline is drawn.
    EXPECT_EQ(Pixel(28, 30), kGreen);
    EXPECT_EQ(Pixel(32, 30), kBlack);
}

TEST_F(SkeletonBuiltins, AttachmentsMadeFromASpriteFrameDrawItsImage)
{
    // The 64 x 64 page as a bitmap sprite: its red strip (0..8, 0..40) shows where the attachment
    // stands; a frame beyond the sprite's frames or a sprite that does not exist makes nothing.
    Show("arm");
    // An answer of 1 does not mean that an attachment was made. The first four calls all answer 1,
    // yet setting 'sheet' afterwards leaves the slot at 'arm'; only after the call with frame 0
    // does the slot take the name. The turn of -90 cancels the bone's 90 degrees, so the page
    // stands upright on screen.
    CheckCases({
        {"r = skeleton_attachment_create('sheet', page, 1, 0, 0, 1, 1, 0)"
         " + skeleton_attachment_create('sheet', 999, 0, 0, 0, 1, 1, 0) * 10"
         " + skeleton_attachment_create('sheet', page, -1, 0, 0, 1, 1, 0) * 100"
         " + skeleton_attachment_create('sheet', arm, 0, 0, 0, 1, 1, 0) * 1000;",
         1111, ""},
        {"r = skeleton_attachment_set('arm', 'sheet') + (skeleton_attachment_get('arm') == 'arm') * 10;", 11, ""},
        {"r = skeleton_attachment_create('sheet', page, 0, 32, 0, 1, 1, -90);", 1, ""},
        {"r = skeleton_attachment_set('arm', 'sheet') + (skeleton_attachment_get('arm') == 'sheet') * 10;", 11, ""},
    });
    RestartScene();
    // Upright, the sheet's centre 32 up the bone at (32, 18): the page's red and blue strips stand
    // at its top-left, over x 0..8 and 8..16 and y -14..26 on screen.
    Draw("skeleton_animation_set('up'); draw_self();");
    // The 64-pixel page centred on (32, 18) covers y from -14 to 50. Its red strip is 40 high and
    // ends at 26, so y 10 hits the strip and y 40 falls below it.
    EXPECT_EQ(Pixel(4, 10), kRed);
    EXPECT_EQ(Pixel(12, 10), kBlue);
    EXPECT_EQ(Pixel(4, 40), kBlack);
}

// Numbers no script means: NaN, infinities and huge values as tracks, frames, durations, scales and
// bone values give the default answers and draw without a fault.
TEST_F(SkeletonBuiltins, HostileNumbersGiveDefaultsAndDrawWithoutAFault)
{
    Show("arm");
    const double nan = std::nan(""), inf = HUGE_VAL;
    const auto name = [](const char* text) { return ScriptValue::String(text); };
    const auto real = [](double x) { return ScriptValue::Real(x); };
    const struct {
        const char* builtin;
        // The arguments are built in C++ and handed straight to the handlers, which lets a row
        // hold a NaN or an infinity without writing it in script source.
        std::vector<ScriptValue> args;
        double result;  // -999: a string result, ""
    } cases[] = {
        {"skeleton_animation_set_ext", {name("left"), real(nan)}, -1},
        {"skeleton_animation_set_ext", {name("left"), real(-inf)}, -1},
        {"skeleton_animation_set_ext", {name("left"), real(1e300)}, -1},
        {"skeleton_animation_get_ext", {real(nan)}, -999},
        {"skeleton_animation_get_ext", {real(inf)}, -999},
        {"skeleton_animation_mix", {name("swing"), name("up"), real(nan)}, 1},
        {"skeleton_animation_mix", {name("up"), name("swing"), real(inf)}, 1},
        {"skeleton_animation_mix", {name("swing"), name("left"), real(-5)}, 1},
        {"skeleton_attachment_set", {name("arm"), real(nan)}, 1},
        {"skeleton_attachment_create", {name("n"), real(nan), real(0), real(0), real(0), real(1), real(1), real(0)}, 1},
        {"skeleton_attachment_create",
         {name("h"), real(1), real(1e300), real(0), real(0), real(1), real(1), real(0)}, 1},
        {"skeleton_bone_state_get", {name("arm"), real(nan)}, 0},
        {"skeleton_bone_data_set", {name("arm"), real(1e300)}, 0},
    };
    BuiltinEntry* const before = g_CurrentBuiltin;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.builtin);
        std::vector<ScriptValue> args = c.args;
        ScriptValue result = ScriptValue::Real(0);
        g_CurrentBuiltin = Code_Function_Get(SkeletonIndexOf(c.builtin));
        g_CurrentBuiltin->handler(&result, m_self, m_self, static_cast<int32_t>(args.size()), args.data());
        if (c.result == -999) {
            ASSERT_EQ(result.Kind(), VALUE_STRING);
            ASSERT_NE(result.text, nullptr);
            EXPECT_STREQ(result.text, "");
        } else {
            EXPECT_EQ(result.real, c.result);
        }
        // Such numbers have the right type, so they must give the listed answer without any
        // report, unlike the wrong types tested earlier.
        EXPECT_EQ(TakeError(), "");
        ScriptValue::Free(&result);
        for (ScriptValue& arg : args)
            ScriptValue::Free(&arg);
    }
    g_CurrentBuiltin = before;
    // Every animation after every other, posed at hostile frames and drawn with hostile scales.
    for (const char* animation : {"swing", "up", "left", "swing"}) {
        Draw((std::string("skeleton_animation_set('") + animation + "');").c_str());
        for (double frame : {nan, inf, -inf, 1e300, -2147483648.0, 2147483647.0, 5.0, 6.0}) {
            // Frame 5 doubles as the marker for the one round with a NaN scale. Frame 6 follows
            // with a scale of 1, so an ordinary drawing comes after the bad one on the same
            // skeleton state.
            const double scale = frame == 5.0 ? nan : 1.0;
            // A float cannot hold 2147483647 and rounds it to 2147483648, one more than the
            // largest int32_t, so the instance's frame is out of integer range even where the
            // script variable f is not.
            m_self->i_imageindex = static_cast<float>(frame);
            m_self->i_imagescalex = static_cast<float>(scale);
            SetVariable("f", ScriptValue::Real(frame));
            SetVariable("sx", ScriptValue::Real(scale));
            SetVariable("huge", ScriptValue::Real(1e30));
            // No pixels are checked for these drawings; the test asks only that they all return
            // and that no error is waiting at the end.
            Draw("draw_self(); draw_skeleton(arm, 'swing', 'x', f, 32, 50, sx, huge, 0, c_white, 1);"
                 "draw_skeleton_collision(arm, 'up', f, 32, 50, 1, sx, 0, c_red);");
        }
    }
    m_self->i_imagescalex = 1;
    m_self->i_imageindex = 0;
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
