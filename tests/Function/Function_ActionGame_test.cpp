// The sound actions on each engine, the message, question, information and video actions (what
// they hand to the dialogs, and the input dropped afterwards), the comparison, dice and value
// questions, and action_sleep.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "Function/DialogAnswersTestSupport.h"
#include "Function/FunctionTestSupport.h"
#include "Function/Function_Action.h"
#include "IO/IO_Main.h"
#include "IO/IO_Shadow.h"
#include "Run/Run_Splash.h"
#include "Sound/Audio_Voice.h"
#include "Sound/Sound_List.h"
#include "Sound/SoundTestSupport.h"
#include "Support/Support_Random.h"

namespace {

using ::testing::HasSubstr;

// Calls actions through the function table and checks what reaches the sound engine, the dialogs,
// the splash settings and the input state. Dialog answers are queued in m_dialogs before a call,
// and what was shown is taken out after it. Tests that need sound start the driver themselves
// through StartSound. Input and splash settings are global, so the fixture resets or restores them
// on both sides of a test, and tests drain reports with TakeError.
class ActionGameTest : public FunctionTest {
protected:
    void SetUp() override
    {
        FunctionTest::SetUp();
        int32_t id = -1;
        if (!Code_Function_Find("action_sound", &id))
            InitActionFunctions();
        m_splash = g_SplashSettings;
        ResetInput();
    }
    void TearDown() override
    {
        // Runs after every test, including those that never started a driver, and before the base
        // fixture is taken down.
        m_sound.Stop();
        ResetInput();
        g_SplashSettings = m_splash;
        FunctionTest::TearDown();
    }

    CDialogAnswers m_dialogs;

    // Input is kept in two places, the live state and its shadow; both are cleared so that nothing
    // held in one test is seen in the next.
    static void ResetInput()
    {
        g_IOLive = IO_LiveState{};
        IO_ClearShadow();
    }
    // A key and the left button held, which the dialog actions must drop.
    static void HoldInput()
    {
        g_IOLive.keyDown[65] = 1;
        g_IOLive.buttonDown[0][0] = 1;
    }
    // Mouse buttons are asked for from 1 but stored from 0, so button 1 here is the index 0 that
    // HoldInput presses. Both the key and the button must be up.
    static bool InputDropped() { return !IO_KeyDown(65) && !IO_MouseButtonDown(1, 0); }

    // The sound driver with one legacy sound or audio asset (index 0).
    void StartSound(bool newAudio, bool audioOff = false)
    {
        // The driver is started before the sound is loaded into it. Each call gives a single
        // sound, so scripts address it as 0.
        m_sound.StartDriver(newAudio, audioOff);
        m_sound.LoadSounds({{"snd_hit.wav", 0, 1.0f, MakeWav(1, 22050, 2205)}});
    }

    SoundEngineRig m_sound;
    SplashSettings m_splash;
};

// Playing or stopping a missing sound is reported, but asking whether it plays just answers 0. The
// sound that exists is looped, so it cannot run out before the question is asked.
TEST_F(ActionGameTest, LegacySoundsPlayStopAndReportMissingOnes)
{
    StartSound(false);
    Call("action_sound", {R(999), R(0)});
    EXPECT_THAT(TakeError(), HasSubstr("Trying to play non-existing sound."));
    Call("action_end_sound", {R(999)});
    EXPECT_THAT(TakeError(), HasSubstr("Trying to stop non-existing sound."));
    EXPECT_EQ(Real("action_if_sound", {R(999)}), 0);
    EXPECT_EQ(TakeError(), "");

    EXPECT_EQ(Real("action_if_sound", {R(0)}), 0);
    Call("action_sound", {R(0.4), R(1)});  // rounded to sound 0, looping
    EXPECT_EQ(Real("action_if_sound", {R(0)}), 1);
    Call("action_end_sound", {R(0)});
    EXPECT_EQ(Real("action_if_sound", {R(0)}), 0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionGameTest, NewEngineSoundsPlayOnVoicesAndIgnoreMissingAssets)
{
    StartSound(true);
    Call("action_sound", {R(0), R(1)});
    EXPECT_EQ(Real("action_if_sound", {R(0)}), 1);
    EXPECT_TRUE(Audio_IsPlaying(0));
    Call("action_sound", {R(0), R(0)});  // a second voice of the asset
    Call("action_end_sound", {R(0)});    // stops every voice of it
    EXPECT_EQ(Real("action_if_sound", {R(0)}), 0);
    // Covers an unused index, a negative one and one that does not fit an int32. Unlike the legacy
    // sounds, none of them leaves a report.
    for (double missing : {999.0, -1.0, 1e12}) {
        Call("action_sound", {R(missing), R(0)});
        Call("action_end_sound", {R(missing)});
        EXPECT_EQ(Real("action_if_sound", {R(missing)}), 0);
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionGameTest, WithAudioOffSoundActionsAnswerNotPlaying)
{
    for (bool newAudio : {true, false}) {
        StartSound(newAudio, true);
        Call("action_sound", {R(0), R(1)});
        EXPECT_EQ(Real("action_if_sound", {R(0)}), 0) << newAudio;
        Call("action_end_sound", {R(0)});
        EXPECT_EQ(TakeError(), "") << newAudio;
        // The driver is stopped inside the loop so that the second pass starts it afresh for the
        // other engine.
        m_sound.Stop();
    }
}

TEST_F(ActionGameTest, MessagesShowTextWithLineBreaksAndNumbersInExponentForm)
{
    struct Case {
        ScriptValue value;
        const char* shown;  // nullptr: nothing shown
    };
    // A # becomes a carriage return unless a backslash stands before it, in which case the
    // backslash goes and the # stays. Numbers have six decimals and an exponent, so 0.5 is shown
    // as 5.000000e-01. Empty text shows no box, yet the action still answers 1.
    std::vector<Case> cases;
    cases.push_back({S("one#two"), "one\rtwo"});
    cases.push_back({S("a\\#b"), "a#b"});
    cases.push_back({R(2), "2.000000e+00"});
    cases.push_back({R(-1e300), "-1.000000e+300"});
    cases.push_back({R(0.5), "5.000000e-01"});
    cases.push_back({S(""), nullptr});
    for (Case& c : cases) {
        m_dialogs.Answer({"ok"});
        HoldInput();
        EXPECT_EQ(Real("action_message", {c.value}), 1);
        const std::vector<DialogSeen> seen = m_dialogs.Take();
        if (c.shown == nullptr) {
            EXPECT_TRUE(seen.empty());
            continue;
        }
        ASSERT_EQ(seen.size(), 1u) << c.shown;
        EXPECT_EQ(seen[0].kind, "message");
        EXPECT_EQ(seen[0].text, c.shown);
        EXPECT_TRUE(InputDropped()) << c.shown;
    }
    EXPECT_EQ(TakeError(), "");
    // A value of another kind is the fatal type report, and no box.
    Call("action_message", {ScriptValue::Undefined()});
    // The fatal flag and the report text are taken separately; the last call in the test clears
    // the text.
    EXPECT_TRUE(TakeFatal());
    EXPECT_TRUE(m_dialogs.Take().empty());
    TakeError();
}

TEST_F(ActionGameTest, QuestionsAskWithoutCaptionAndDropTheInput)
{
    // Both answers are queued at once and used in order, so the first pass gets yes, which is 1,
    // and the second no, which is 0.
    m_dialogs.Answer({"yes", "no"});
    for (const double answer : {1.0, 0.0}) {
        HoldInput();
        EXPECT_EQ(Real("action_if_question", {S("Quit?#Really")}), answer);
        const std::vector<DialogSeen> seen = m_dialogs.Take();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].kind, "question");
        EXPECT_EQ(seen[0].caption, "");
        EXPECT_EQ(seen[0].text, "Quit?\rReally");
        EXPECT_TRUE(InputDropped());
    }

    HoldInput();
    Call("action_show_info");
    EXPECT_TRUE(InputDropped());
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionGameTest, VideosSetFullScreenOrTheMainWindow)
{
    struct Case {
        double fullscreen;
        uint8_t expectFullscreen, expectMain;
    };
    // The argument is rounded before it is judged: 0.4 counts as 0 and 0.6 as 1, while -3 counts
    // as not full screen. The two settings are opposites, so exactly one of them is set in every
    // case.
    for (const Case& c : {Case{1, 1, 0}, Case{0, 0, 1}, Case{0.4, 0, 1}, Case{0.6, 1, 0}, Case{-3, 0, 1}}) {
        HoldInput();
        Call("action_show_video", {S("intro.avi"), R(c.fullscreen), R(1)});
        EXPECT_EQ(g_SplashSettings.fullscreen, c.expectFullscreen) << c.fullscreen;
        EXPECT_EQ(g_SplashSettings.mainWindow, c.expectMain) << c.fullscreen;
        EXPECT_TRUE(InputDropped());
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionGameTest, VariablesCompareByKindAndOperation)
{
    struct Case {
        ScriptValue a, b;
        double operation;
        double answer;
        const char* error;
    };
    std::vector<Case> cases;
    // Values of different kinds are not converted: the number 1 against the text "1" is reported
    // and answers 0. Two undefined values cannot be compared either, even for equality.
    cases.push_back({R(1), S("1"), 0, 0, "Cannot compare arguments."});
    cases.push_back({S("abc"), R(1), 2, 0, "Cannot compare arguments."});
    cases.push_back({ScriptValue::Undefined(), ScriptValue::Undefined(), 0, 0, "Cannot compare arguments."});
    cases.push_back({S("abc"), S("abd"), 1, 1, ""});
    cases.push_back({S("abc"), S("abd"), 2, 0, ""});
    cases.push_back({S("abd"), S("abc"), 2, 1, ""});
    cases.push_back({S("abc"), S("abc"), 0, 1, ""});
    cases.push_back({S("abc"), S("abc"), 3, 1, ""});
    cases.push_back({S("abc"), S("abc"), 4, 1, ""});
    // A string that is the beginning of a longer one is the smaller of the two, and so the empty
    // string is below any other.
    cases.push_back({S("ab"), S("abc"), 1, 1, ""});
    cases.push_back({S(""), S("a"), 1, 1, ""});
    cases.push_back({S(""), S(""), 0, 1, ""});
    cases.push_back({S("\xC3\xA9"), S("z"), 2, 1, ""});  // bytes as unsigned: 0xC3 above 'z'
    cases.push_back({R(2), R(3), 1, 1, ""});
    cases.push_back({R(2), R(3), 2, 0, ""});
    // Here 3 means at most and 4 at least: 3 against 2 answers 0 under operation 3 and 1 under
    // operation 4.
    cases.push_back({R(3), R(3), 3, 1, ""});
    cases.push_back({R(3), R(2), 3, 0, ""});
    cases.push_back({R(3), R(2), 4, 1, ""});
    cases.push_back({R(2), R(3), 4, 0, ""});
    cases.push_back({R(2), R(3), 9, 0, ""});  // any other operation: equal
    cases.push_back({R(2), R(2), -1, 1, ""});
    cases.push_back({R(2), R(2), 0.6, 0, ""});  // rounded to 1
    // There is no tolerance for equality: as doubles, 0.1 + 0.2 comes out slightly above 0.3, so
    // the answer is 0.
    cases.push_back({R(0.1 + 0.2), R(0.3), 0, 0, ""});
    for (size_t k = 0; k < cases.size(); ++k) {
        Case& c = cases[k];
        EXPECT_EQ(Real("action_if_variable", {c.a, c.b, R(c.operation)}), c.answer) << "case " << k;
        const std::string error = TakeError();
        if (c.error[0] == '\0')
            EXPECT_EQ(error, "") << "case " << k;
        else
            EXPECT_THAT(error, HasSubstr(c.error)) << "case " << k;
    }
}

TEST_F(ActionGameTest, DiceWithOneSideOrFewerAlwaysAnswerYes)
{
    for (double sides : {1.0, 0.5, 0.0, -3.0}) {
        // Repeated because the answer could be drawn at random: a single yes would prove little,
        // while 200 in a row for each count leave hardly any room for chance.
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(Real("action_if_dice", {R(sides)}), 1) << sides;
    }
    // Two sides: about one in two; huge and NaN counts draw without failing.
    Random_Seed(1234);
    int yes = 0;
    for (int i = 0; i < 2000; ++i)
        yes += static_cast<int>(Real("action_if_dice", {R(2)}));
    // About 1000 yes answers are expected from 2000 draws, with a standard deviation near 22.
    // Limits 200 away on either side catch a skewed draw without depending on the exact random
    // sequence.
    EXPECT_GT(yes, 800);
    EXPECT_LT(yes, 1200);
    for (double sides : {1e12, std::nan("")}) {
        const double answer = Real("action_if_dice", {R(sides)});
        EXPECT_TRUE(answer == 0 || answer == 1) << sides;
    }
    EXPECT_EQ(TakeError(), "");
}

// The value comes back as it is, not as a yes or no: 0.25 stays 0.25, and a string stays a string.
TEST_F(ActionGameTest, IfAnswersACopyOfItsValue)
{
    EXPECT_EQ(Real("action_if", {R(0.25)}), 0.25);
    EXPECT_EQ(Text("action_if", {S("yes")}), "yes");
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ActionGameTest, SleepWaitsTheMillisecondsGiven)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Call("action_sleep", {R(20), R(0)});
    // One millisecond less than asked for, to allow for the precision of the timer. Only the lower
    // limit is checked, since a busy machine may sleep longer.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(19));
    // Nothing to wait for, and a redraw without a room or device: back at once.
    const auto again = Clock::now();
    Call("action_sleep", {R(-5), R(1)});
    Call("action_sleep", {R(std::nan("")), R(0)});
    // Negative and NaN times must not turn into a long wait. The limit is generous, so that only a
    // real wait fails and not a slow machine.
    EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(500));
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
