// veldora's intro, run in-process: the lines typed one character after another, each held, then
// the menu; any key goes to the menu at once; the text drawn in white hanging from the screen's
// (320, 240).
#include <algorithm>
#include <cstring>
#include <string>

#include "Veldora/VeldoraProbe.h"
#include "Graphics/Graphics_Colour.h"
#include "Sound/Audio_Voice.h"
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

namespace {

class VeldoraIntroTest : public VeldoraScreenTest {
protected:
    // font_big's glyph cell: 21 pixels of type plus the face's own ascent and descent.
    static constexpr int32_t kLineHeight = 26;

    CGameInstance* Intro()
    {
        const std::vector<CGameInstance*> intros = InstancesOf(VObject::obj_intro);
        return intros.size() == 1 ? intros[0] : nullptr;
    }
    std::string Typed()
    {
        const ScriptValue& str = Slot(Intro(), VSlot::str);
        return str.Kind() == VALUE_STRING && str.text != nullptr ? str.text : std::string();
    }
    double SlotReal(VSlot::Id slot) { return Slot(Intro(), slot).real; }

    // The box of the white pixels on the screen.
    static VeldoraBox WhiteBox() { return ColourBox(VColour::white); }
    // Whether any pixel above row `row` is not black.
    bool AnythingAbove(int32_t row)
    {
        int32_t width = 0;
        int32_t height = 0;
        const std::vector<uint32_t> screen = BackBuffer(&width, &height);
        for (size_t i = 0; i < static_cast<size_t>(row) * width && i < screen.size(); ++i)
            if ((screen[i] & 0xFFFFFFu) != 0)
                return true;
        return false;
    }
};

TEST_F(VeldoraIntroTest, CreateSetsTheLinesAndTheTypingState)
{
    ASSERT_NE(Intro(), nullptr);
    const ScriptValue& text = Slot(Intro(), VSlot::text);
    ASSERT_EQ(text.Kind(), VALUE_ARRAY);
    EXPECT_STREQ(ArrayRead(text, 0).text, "A game by Tavelorn");
    EXPECT_EQ(strlen(ArrayRead(text, 6).text), 56u);
    EXPECT_STREQ(ArrayRead(text, 9).text, "To remember.");
    EXPECT_EQ(SlotReal(VSlot::maxstep), 10);
    EXPECT_EQ(SlotReal(VSlot::step), 0);
    EXPECT_DOUBLE_EQ(SlotReal(VSlot::spd), 0.4);
    EXPECT_EQ(Slot(Intro(), VSlot::str).Kind(), VALUE_REAL);
}

// The first frame of a line shows nothing, then round(0.4 k) characters; a finished line is held
// 90 frames, and the next one starts from nothing.
TEST_F(VeldoraIntroTest, ALineIsTypedHeldAndFollowedByTheNext)
{
    const char* kTyping[] = {"", "", "A", "A", "A ", "A ", "A ", "A g"};
    for (const char* expected : kTyping) {
        Step();
        EXPECT_EQ(Typed(), expected);
    }
    // "A game by Tavelorn" (18 characters) is complete while stringpos is at most 18: 46 frames.
    Steps(46 - 8);
    EXPECT_EQ(Typed(), "A game by Tavelorn");
    EXPECT_EQ(SlotReal(VSlot::atend), 0);
    Step();
    EXPECT_EQ(SlotReal(VSlot::atend), 1);
    EXPECT_EQ(BuiltinGet(Intro(), VName::alarm, 0).Real(), 90);
    Steps(89);
    EXPECT_EQ(SlotReal(VSlot::step), 0);
    Step();
    EXPECT_EQ(SlotReal(VSlot::step), 1);
    EXPECT_EQ(Typed(), "");
    Step();
    EXPECT_EQ(Typed(), "");
    Step();
    EXPECT_EQ(Typed(), "I");
}

// Without a key the ten lines run out and the menu starts.
TEST_F(VeldoraIntroTest, AfterTheLastLineTheMenuStarts)
{
    // Straight to the last line's pause.
    SetSlot(Intro(), VSlot::step, 9.0);
    int32_t frames = 0;
    while (Run_CurrentRoomIndex() == VRoom::introroom && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::menuroom);
    // "To remember." typed in about half a second (31 frames), then held 90.
    EXPECT_GE(frames, 31 + 90);
    EXPECT_LE(frames, 31 + 90 + 2);
}

TEST_F(VeldoraIntroTest, AnyKeyGoesToTheMenu)
{
    struct Case {
        int32_t framesBefore;
    } const kCases[] = {{0}, {10}, {60}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.framesBefore);
        if (Run_CurrentRoomIndex() != VRoom::introroom)
            Call(VFunc::room_goto, nullptr, nullptr, {CValue(static_cast<double>(VRoom::introroom))}), Step();
        ASSERT_EQ(Run_CurrentRoomIndex(), VRoom::introroom);
        Steps(c.framesBefore);
        VeldoraInput key;
        key.keysDown = {' '};
        Step(key);
        EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::menuroom);
        VeldoraInput release;
        release.keysUp = {' '};
        Step(release);
    }
}

// snd_win starts with the intro only: neither skipping to the menu nor the menu starts it
// again. (How long it then plays is the audio device's business: a test would have to time it.)
TEST_F(VeldoraIntroTest, TheWinSoundIsNotStartedAgainOnTheWayToTheMenu)
{
    uint32_t newest = 0;
    for (const auto& voice : Audio_Voices())
        newest = std::max(newest, voice->voiceId == AUDIO_VOICE_ID_BASE ? 0u : voice->voiceId);
    Steps(3);
    VeldoraInput key;
    key.keysDown = {' '};
    Step(key);
    ASSERT_EQ(Run_CurrentRoomIndex(), VRoom::menuroom);
    Steps(30);
    for (const auto& voice : Audio_Voices())
        EXPECT_FALSE(voice->voiceId > newest && voice->assetIndex == VSound::snd_win);
}

TEST_F(VeldoraIntroTest, TheFirstLineHangsInWhiteFromTheScreensCentreLine)
{
    Steps(46);
    ASSERT_EQ(Typed(), "A game by Tavelorn");
    const VeldoraBox box = WhiteBox();
    ASSERT_GE(box.top, 0) << "no white text on the screen";
    EXPECT_NEAR((box.left + box.right) / 2.0, 320.0, 2.0);
    EXPECT_GE(box.top, 240);
    EXPECT_LT(box.top, 240 + 8);
    EXPECT_LT(box.bottom, 240 + kLineHeight);  // one line
    EXPECT_FALSE(AnythingAbove(240));
}

// Lines wider than 450 pixels wrap at spaces: the long seventh line onto three lines, each no
// wider than 450.
TEST_F(VeldoraIntroTest, ALongLineWrapsOntoThreeLinesNoWiderThan450)
{
    SetSlot(Intro(), VSlot::step, 7.0);
    SetSlot(Intro(), VSlot::stringpos, 102.0);
    Step();
    ASSERT_EQ(Typed().size(), 102u);
    const VeldoraBox box = WhiteBox();
    ASSERT_GE(box.top, 240);
    EXPECT_LE(box.right - box.left + 1, 450);
    EXPECT_GT(box.bottom - box.top, 2 * kLineHeight);  // three lines
    EXPECT_LT(box.bottom - box.top, 3 * kLineHeight);
}

}  // namespace

namespace {

// The shadowed-text scripts draw black one pixel right of and below, then the colour, and leave
// the colour set.
TEST_F(VeldoraIntroTest, ShadowTextLeavesItsColourSet)
{
    struct Case {
        CompiledScriptFunction script;
        int32_t argc;
    } const kCases[] = {{cvl_Script_draw_text_shadow, 4}, {cvl_Script_draw_text_shadow_ext, 5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.argc);
        const CValue result =
            c.argc == 4
                ? CallScript(c.script, Intro(), Intro(), {CValue(10.0), CValue(10.0), CValue("x"), CValue(255.0)})
                : CallScript(c.script, Intro(), Intro(),
                             {CValue(10.0), CValue(10.0), CValue("x"), CValue(255.0), CValue(450.0)});
        EXPECT_EQ(GR_GetColour() & 0xFFFFFFu, 255u);
        EXPECT_EQ(result.Real(), 0);
    }
}

}  // namespace
