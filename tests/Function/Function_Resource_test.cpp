// The resource builtins from scripts: sprites and backgrounds from image files of each format,
// queries on resources that do not exist, script_execute, and parent cycles.
#include "Function/ResourceScriptTestSupport.h"

#include <gmock/gmock.h>

#include "Code/Code_Arguments.h"
#include "Function/Function_Resource.h"
#include "Graphics/TextureTestSupport.h"
#include "Font/Font_Table.h"
#include "Object/Object_Main.h"

namespace {

using ::testing::HasSubstr;

// An opaque grey w x h image in each format the loaders read.
std::string ImageFile(const char* format, int w, int h)
{
    Bytes bytes;
    // Any format other than png and jpg ends up in the GIF branch.
    if (std::string(format) == "png") {
        bytes = SolidPng(w, h);
    } else if (std::string(format) == "jpg") {
        // One byte for each pixel, so a 12 x 4 image needs 48 of them.
        bytes = MakeJpeg(w, h, 1, Bytes(static_cast<size_t>(w * h), 128));
    } else {
        GifImage gif;
        // The frame is as large as the logical screen, so no part of the picture stays uncovered.
        gif.screenWidth = gif.width = w;
        gif.screenHeight = gif.height = h;
        // Two colours of three bytes each, as a GIF colour table cannot hold fewer than two. Every
        // pixel uses index 0, the grey one.
        gif.globalMap = {128, 128, 128, 0, 0, 0};
        gif.indices = Bytes(static_cast<size_t>(w * h), 0);
        bytes = MakeGif(gif);
    }
    // Built from the byte range, so zero bytes inside the image do not end the string.
    return std::string(bytes.begin(), bytes.end());
}

class ResourceBuiltins : public ResourceScriptTest {};

// Reads the global argument slots and ignores its own parameters, so a script calling it learns
// which arguments the script itself was given. One argument of 7 gives 1 * 100 + 7 = 107; with no
// arguments no slot is read, as the index would be -1.
void ArgumentSlots(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    const int32_t count = g_ArgumentCount;
    *result = ScriptValue::Real(count * 100 + (count > 0 ? g_ArgumentSlots[count - 1].real : 0));
}

// Each format from the game folder, then the same name in the save folder, which wins.
TEST_F(ResourceBuiltins, SpritesAndBackgroundsFromEachImageFormatAndFolder)
{
    // Each format has a file name of its own, so a save folder file from an earlier pass cannot
    // hide the next game folder file.
    for (const char* format : {"png", "jpg", "gif"}) {
        SCOPED_TRACE(format);
        const std::string name = std::string("img.") + format;
        CLoadSaveTestAreas::Put(m_areas.Game() + "/" + name, ImageFile(format, 12, 4));
        const std::string add = "s = sprite_add('" + name + "', 3, false, false, 0, 0); b = background_add('" + name +
                                "', false, false); r = sprite_get_width(s) * 1000 + sprite_get_height(s) * 100 + "
                                "sprite_get_number(s) * 10 + (background_get_width(b) == 12);";
        // The 12 pixel width is split into 3 frames of 4, which gives 4431; the last digit says
        // that the background kept the full width of 12.
        EXPECT_EQ(Result(add.c_str()), 4000 + 400 + 30 + 1);
        CLoadSaveTestAreas::Put(m_areas.Save() + "/" + name, ImageFile(format, 6, 5));
        // The same script now gives 2530: 6 / 3 = 2 wide, 5 high, 3 frames, and a background that
        // is no longer 12 wide.
        EXPECT_EQ(Result(add.c_str()), 2000 + 500 + 30 + 0);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST_F(ResourceBuiltins, MissingAndDamagedFilesGiveMinusOne)
{
    // The PNG signature and header chunk take 33 bytes, so a cut at 40 leaves them whole and
    // breaks off inside the next chunk. The loader has to notice damage after a good start.
    CLoadSaveTestAreas::Put(m_areas.Game() + "/bad.png", ImageFile("png", 8, 8).substr(0, 40));
    CLoadSaveTestAreas::Put(m_areas.Game() + "/bad.gif", "GIF89a garbage");
    // The space after the last FF ends the hex escape; a hex digit directly behind it would be
    // read as part of the number.
    CLoadSaveTestAreas::Put(m_areas.Game() + "/bad.jpg", "\xFF\xD8\xFF garbage");
    const int32_t sprites = Sprite_Count();
    for (const char* file : {"missing.png", "bad.png", "bad.gif", "bad.jpg", "../outside.png"}) {
        SCOPED_TRACE(file);
        const std::string add = std::string("r = sprite_add('") + file + "', 1, false, false, 0, 0) + background_add('" +
                                file + "', false, false) * 10;";
        // Both calls must fail: -1 + -1 * 10 = -11. If the sprite had loaded as index 0, the sum
        // would be -10.
        EXPECT_EQ(Result(add.c_str()), -11);
    }
    // Failed loads must not leave entries behind in the sprite table.
    EXPECT_EQ(Sprite_Count(), sprites);
    EXPECT_EQ(Result("r = sprite_add(12, 1, false, false, 0, 0);"), -1);  // not a text: no name
    TakeError();
}

TEST_F(ResourceBuiltins, QueriesOfResourcesThatDoNotExist)
{
    Draw("s = background_create_colour(32, 16, 255);");
    TakeError();
    const int32_t made = static_cast<int32_t>(WorldReal(m_self, "s"));
    EXPECT_EQ(std::string(Background_GetName(made)), "__newbackground" + std::to_string(made));
    // The rows run in order and share the background s, so they cannot be rearranged: its size is
    // read first (32 * 100 + 16 = 3216), then it is deleted, and the rows after that expect it to
    // be gone. Delete plus exists gives 1 + 0. The gradient width of 1000000 * 1000000 is beyond
    // 32 bits and must be refused, not cut down to a size that looks valid.
    CheckCases({
        {"r = sprite_exists(-1) + sprite_exists(0);", 0, ""},
        {"r = sprite_get_width(5);", -1, ""},
        {"r = (sprite_get_name(5) == '<undefined>');", 1, ""},
        {"r = sprite_delete(5);", 0, "Trying to delete non-existing sprite."},
        {"r = sprite_duplicate(5);", 0, "Trying to duplicate non-existing sprite."},
        {"r = sprite_replace(5, 'a.png', 1, 0, 0, 0, 0);", 0, "Trying to replace non-existing sprite."},
            {"r = background_get_width(s) * 100 + background_get_height(s);", 3216, ""},
        {"r = background_delete(s) + background_exists(s);", 1, ""},
        {"r = background_get_width(s);", -1, ""},
        {"r = background_delete(s);", 0, "Trying to delete non-existing background."},
        {"r = background_create_colour(0, 16, 255);", -1, "Invalid background dimensions"},
        {"r = background_create_colour(8193, 16, 255);", -1, "Invalid background dimensions"},
        {"r = background_create_gradient(1000000 * 1000000, 2, 0, 255, 0);", -1, "Invalid background dimensions"},
        {"r = font_get_size(-1);", -1, ""},
        {"r = (font_get_fontname(-1) == '');", 1, ""},
        {"r = object_get_depth(99) + object_exists(99);", -1, ""},
        {"r = path_get_length(99);", -1, ""},
        {"r = timeline_size(99) + timeline_max_moment(99);", 0, ""},
        {"r = sprite_add_sprite(0);", -1, ""},
    });
}

// At most 15 arguments reach the script; the index must be a number naming a script.
TEST_F(ResourceBuiltins, ScriptExecutePassesAtMostFifteenArgumentsAndChecksItsIndex)
{
    // The script answers what its argument slots hold: count * 100 + the last slot given.
    int32_t id = -1;
    // The registry may still hold the name when the test is repeated in one process, so it is
    // added only once.
    if (!Code_Function_Find("test_argument_slots", &id))
        Code_Function_Add("test_argument_slots", ArgumentSlots, 0);
    InstallScripts({{"scr_count", "return test_argument_slots();"}});
    std::vector<ScriptValue> args;
    args.push_back(ScriptValue::Real(0));
    // Each argument equals its position, so the last slot tells where the list was cut: 19 are
    // offered, 15 arrive, and the answer is 1515 where an uncut list would give 1919.
    for (int i = 1; i < 20; ++i)
        args.push_back(ScriptValue::Real(i));
    ScriptValue result = ScriptValue::Real(0);
    F_ScriptExecute(&result, m_self, m_self, static_cast<int32_t>(args.size()), args.data());
    EXPECT_EQ(result.Kind(), VALUE_REAL);
    EXPECT_EQ(result.real, 1515);
    ScriptValue::Free(&result);
    EXPECT_EQ(TakeError(), "");

    EXPECT_EQ(Result("r = script_execute(scr_count, 7);"), 107);
    Draw("script_execute(5);");
    EXPECT_THAT(TakeError(), HasSubstr("Trying to execute non-existing script."));
    // The name of an existing script is not looked up; a text fails just like an unknown index.
    Draw("script_execute('scr_count');");
    EXPECT_THAT(TakeError(), HasSubstr("Trying to execute non-existing script."));
}

TEST_F(ResourceBuiltins, ParentCyclesAreRefused)
{
    const int32_t a = MakeObject("obj_a", -1);
    const int32_t b = MakeObject("obj_b", a);
    const int32_t c = MakeObject("obj_c", b);
    Prepare();
    const std::string ids = "a = " + std::to_string(a) + "; b = " + std::to_string(b) + "; c = " + std::to_string(c) + ";";
    Draw(ids.c_str());
    // The chain is c under b under a, so c has a as a distant ancestor but not the reverse: 1 * 10
    // + 0.
    EXPECT_EQ(Result("r = object_is_ancestor(c, a) * 10 + object_is_ancestor(a, c);"), 10);
    Draw("object_set_parent(a, c);");
    EXPECT_THAT(TakeError(), HasSubstr("Creating a cycle in the parent relation."));
    Draw("object_set_parent(a, a);");
    EXPECT_THAT(TakeError(), HasSubstr("Creating a cycle in the parent relation."));
    Draw("object_set_parent(a, 999);");
    EXPECT_THAT(TakeError(), HasSubstr("Setting a non-existing parent."));
    // The three refused calls must have left a without a parent.
    EXPECT_EQ(Result("r = object_get_parent(a);"), -1);
    // Any negative index detaches the object, and the parent is then reported as -1, not as the -5
    // passed in: -1 * 10 + 0 = -10.
    EXPECT_EQ(Result("object_set_parent(c, -5); r = object_get_parent(c) * 10 + object_is_ancestor(c, a);"), -10);
    EXPECT_EQ(Result("object_set_parent(a, c); r = object_get_parent(a);"), c);  // c is free now
    // The chain is now b under a under c. An object does not count as its own ancestor, hence the
    // 0 in the last digit.
    EXPECT_EQ(Result("r = object_is_ancestor(b, c) * 10 + object_is_ancestor(b, b);"), 10);
    Draw("object_set_parent(c, b);");  // c -> b -> a -> c
    EXPECT_THAT(TakeError(), HasSubstr("Creating a cycle in the parent relation."));
}

}  // namespace

namespace {

// font_add reads a TrueType file of the game folder; the font draws text.
TEST_F(ResourceBuiltins, FontAddOfATrueTypeFileDrawsText)
{
    const auto font = CLoadSaveTestAreas::Get("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!font)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    CLoadSaveTestAreas::Put(m_areas.Game() + "/sans.ttf", *font);
    Draw("f = font_add('sans.ttf', 20, false, false, 32, 127); draw_set_font(f); draw_set_colour(c_white);"
         "draw_text(4, 4, 'HH');");
    EXPECT_EQ(TakeError(), "");
    // The new font takes the last index of the table.
    EXPECT_EQ(WorldReal(m_self, "f"), Font_Count() - 1);
    int32_t lit = 0;
    // The mask drops the top byte, so a black pixel does not count as lit whatever its alpha is.
    for (uint32_t pixel : Screen())
        lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, 20);
    // Deselects the font before the next script deletes it.
    Draw("draw_set_font(-1);");
    // The size has to be read before the delete in the same expression: 20 * 10 + 1 + 0 = 201.
    EXPECT_EQ(Result("r = font_get_size(f) * 10 + font_delete(f) + font_exists(f);"), 201);
}

}  // namespace
