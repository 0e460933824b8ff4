// The actions that replace a sprite, a sound or a background from a file (keeping the resource's
// own settings), run a script with five arguments, and save the game, from scripts in the drawing
// world with scratch game and save folders.
#include "Function/ResourceScriptTestSupport.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include "Code/Code_Arguments.h"
#include "Function/Function_Action.h"
#include "Graphics/TextureTestSupport.h"
#include "LoadSave/LoadSave.h"
#include "Sound/SoundTestSupport.h"

namespace {

using ::testing::HasSubstr;

std::string SolidPngText(int w, int h)
{
    const Bytes bytes = SolidPng(w, h);
    return std::string(bytes.begin(), bytes.end());
}

// Answers count * 100 + the last argument slot given, so that a script shows what it received.
void ActionArgumentSlots(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    const int32_t count = g_ArgumentCount;
    *result = ScriptValue::Real(count * 100 + (count > 0 ? g_ArgumentSlots[count - 1].real : 0));
}

class ActionResourceTest : public ResourceScriptTest {
protected:
    void SetUp() override
    {
        ResourceScriptTest::SetUp();
        if (!m_started)
            return;
        int32_t id = -1;
        if (!Code_Function_Find("action_sound", &id))
            InitActionFunctions();
    }
    void TearDown() override
    {
        m_sound.Stop();
        ResourceScriptTest::TearDown();
    }

    SoundEngineRig m_sound;
};

TEST_F(ActionResourceTest, SpritesAndBackgroundsAreReloadedKeepingTheirSettings)
{
    CLoadSaveTestAreas::Put(m_areas.Game() + "/small.png", SolidPngText(8, 4));
    CLoadSaveTestAreas::Put(m_areas.Save() + "/wide.png", SolidPngText(24, 6));
    Draw("s = sprite_add('small.png', 1, false, true, 3, 2); b = background_add('small.png', true, true);");
    EXPECT_EQ(TakeError(), "");
    // Two images from the wide file, with the sprite's origin and flags; the background's flags.
    EXPECT_EQ(Result("action_replace_sprite(s, 'wide.png', 2.4); r = sprite_get_width(s) * 10000 + "
                     "sprite_get_number(s) * 1000 + sprite_get_xoffset(s) * 100 + sprite_get_yoffset(s) * 10 + "
                     "sprite_get_smooth(s);"),
              12 * 10000 + 2 * 1000 + 3 * 100 + 2 * 10 + 1);
    EXPECT_EQ(Result("action_replace_background(b, 'wide.png'); r = background_get_width(b) * 100 + "
                     "background_get_transparent(b) * 10 + background_get_smooth(b);"),
              24 * 100 + 10 + 1);
    EXPECT_EQ(TakeError(), "");

    // A resource that is not there, or a file that is not: reported, and nothing changes.
    CheckCases({
        {"action_replace_sprite(99, 'wide.png', 1); r = 0;", 0, "Trying to replace non-existing resource."},
        {"action_replace_sprite(-1, 'wide.png', 1); r = 0;", 0, "Trying to replace non-existing resource."},
        {"action_replace_background(99, 'wide.png'); r = 0;", 0, "Trying to replace non-existing resource."},
        {"action_replace_sound(99, 'wide.png'); r = 0;", 0, "Trying to replace non-existing resource."},
        {"action_replace_sprite(s, 'missing.png', 1); r = sprite_get_width(s);", 12, "File does not exist."},
        {"action_replace_sprite(s, 5, 1); r = sprite_get_width(s);", 12, "File does not exist."},
        {"action_replace_background(b, '../outside.png'); r = background_get_width(b);", 24, "File does not exist."},
    });
}

TEST_F(ActionResourceTest, LegacySoundsAreReloadedKeepingTheirKind)
{
    m_sound.StartDriver(false);
    m_sound.LoadSounds({{"snd_hit.wav", 1, 1.0f, MakeWav(1, 22050, 2205)}});
    // A sound file is read by its path as given: here from the current folder.
    const std::vector<uint8_t> wav = MakeWav(2, 11025, 100);
    CLoadSaveTestAreas::Put(m_areas.Game() + "/new.wav", std::string(wav.begin(), wav.end()));
    ASSERT_EQ(chdir(m_areas.Game().c_str()), 0);  // the areas go back to the old folder
    CheckCases({
        {"action_replace_sound(0, 'missing.wav'); r = sound_get_kind(0);", 1, "File does not exist."},
        {"action_replace_sound(0, 'new.wav'); r = sound_get_kind(0) * 10 + sound_exists(0);", 11, ""},
    });
}

TEST_F(ActionResourceTest, ScriptsRunWithFiveArgumentsAndReportTheirErrors)
{
    int32_t id = -1;
    if (!Code_Function_Find("test_action_argument_slots", &id))
        Code_Function_Add("test_action_argument_slots", ActionArgumentSlots, 0);
    InstallScripts({{"scr_slots", "return test_action_argument_slots();"},
                    {"scr_bad", "return test_action_argument_slots() + 'a';"}});
    CheckCases({
        {"r = action_execute_script(scr_slots, 1, 2, 3, 4, 9);", 509, ""},
        {"r = action_execute_script(scr_slots, 'a', 2, 3, 4, 0.5);", 500.5, ""},
        {"r = action_execute_script(scr_slots + 0.4, 1, 2, 3, 4, 7);", 507, ""},  // the index rounded
        // No script of that number: nothing runs and the answer is 0.
        {"r = action_execute_script(99, 1, 2, 3, 4, 5);", 0, ""},
        {"r = action_execute_script(-1, 1, 2, 3, 4, 5);", 0, ""},
    });
    // A failed run of the tree interpreter leaves its error text: reported, not fatal. (A machine
    // run reports its own errors.)
    g_Options.useBytecode = 0;  // put back by the world's end
    InstallScripts({{"scr_slots", "return test_action_argument_slots();"},
                    {"scr_bad", "return test_action_argument_slots() + 'a';"}});
    g_WatchEvaluating = false;  // the error takes its ordinary path, not the debugger's
    std::vector<ScriptValue> args(6, ScriptValue::Real(0));
    args[0] = ScriptValue::Real(1);  // scr_bad
    ScriptValue result = ScriptValue::Real(7);
    testing::internal::CaptureStdout();
    F_ActionExecuteScript(&result, m_self, m_self, 6, args.data());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_THAT(std::string(Error_GetLastShown()), HasSubstr("In script scr_bad")) << output;
    EXPECT_FALSE(Error_IsQuitting());
    // As script_execute: a failed run answers what the run left, the text "ERROR".
    ASSERT_EQ(result.Kind(), VALUE_STRING);
    EXPECT_STREQ(Function_TextOf(&result), "ERROR");
    ScriptValue::Free(&result);
    TakeError();
}

TEST_F(ActionResourceTest, SavesGoToTheSaveFolderUnderTheNameGiven)
{
    Draw("action_save_game('slot.sav'); action_save_game(5);");
    EXPECT_TRUE(LoadSave_SaveFileExists("slot.sav"));
    EXPECT_FALSE(LoadSave_SaveFileExists("5"));
    TakeError();
}

}  // namespace
