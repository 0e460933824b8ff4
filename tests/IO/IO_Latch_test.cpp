// The once-a-step latch of window input into the live state that scripts read.
#include <string>

#include "IO/IOTestSupport.h"
#include "Object/Instance_World.h"

namespace {

using IOLatchTest = IOTest;

// Pressed and released are marks of one step, while down lasts from the key-down message to the
// key-up message.
TEST_F(IOLatchTest, HeldKeyIsPressedInItsFirstStepOnlyAndRepeatsDoNotPressAgain)
{
    IO_OnKeyDown('A', false);
    Step();
    EXPECT_TRUE(IO_KeyPressed('A'));
    EXPECT_TRUE(IO_KeyDown('A'));
    EXPECT_EQ(IO_GetLastKey(), 'A');
    EXPECT_EQ(IO_GetCurrentKey(), 'A');

    for (int step = 0; step < 3; ++step) {
        IO_OnKeyDown('A', true);  // the system repeats the held key
        Step();
        EXPECT_FALSE(IO_KeyPressed('A')) << step;
        EXPECT_TRUE(IO_KeyDown('A')) << step;
    }
    // A key-down message without the repeat flag for a key already down does not press it either.
    IO_OnKeyDown('A', false);
    Step();
    EXPECT_FALSE(IO_KeyPressed('A'));

    // Letting go clears the current key but not the last key, which keeps naming the key most
    // recently pressed.
    IO_OnKeyUp('A');
    Step();
    EXPECT_TRUE(IO_KeyReleased('A'));
    EXPECT_FALSE(IO_KeyDown('A'));
    EXPECT_EQ(IO_GetCurrentKey(), 0);
    EXPECT_EQ(IO_GetLastKey(), 'A');
    Step();
    EXPECT_FALSE(IO_KeyReleased('A'));
}

// The up message wipes the press waiting in the shadow state, so the latch finds only the release.
// A script that looks for presses alone misses so short a tap.
TEST_F(IOLatchTest, KeyDownAndUpBetweenTwoStepsIsSeenOnlyAsReleased)
{
    IO_OnKeyDown(32, false);
    IO_OnKeyUp(32);
    Step();
    EXPECT_FALSE(IO_KeyPressed(32));
    EXPECT_FALSE(IO_KeyDown(32));
    EXPECT_TRUE(IO_KeyReleased(32));
}

// Messages write to the shadow state alone, and the live state changes only in the latch. All
// reads within one step therefore agree with each other.
TEST_F(IOLatchTest, InputBetweenStepsIsNotSeenUntilTheNextLatch)
{
    Step();
    IO_OnKeyDown('Q', false);
    IO_OnMouseButton(1, true);
    EXPECT_FALSE(IO_KeyDown('Q'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    Step();
    EXPECT_TRUE(IO_KeyDown('Q'));
    EXPECT_TRUE(IO_MouseButtonPressed(1, 0));
}

// The map is applied as the message arrives, so key 65 is recorded only as 66, in the marks as
// well as in the last key.
TEST_F(IOLatchTest, KeyMapReplacesWindowKeysUntilUnset)
{
    IO_SetKeyMap(65, 66);
    EXPECT_EQ(IO_GetKeyMap(65), 66);
    IO_OnKeyDown(65, false);
    Step();
    EXPECT_TRUE(IO_KeyPressed(66));
    EXPECT_TRUE(IO_KeyDown(66));
    EXPECT_FALSE(IO_KeyDown(65));
    EXPECT_EQ(IO_GetLastKey(), 66);
    IO_OnKeyUp(65);
    Step();
    EXPECT_TRUE(IO_KeyReleased(66));

    IO_ResetKeyMap();
    EXPECT_EQ(IO_GetKeyMap(65), 65);
    IO_OnKeyDown(65, false);
    Step();
    EXPECT_TRUE(IO_KeyDown(65));
}

// Keys run from 0 to 255, mouse buttons from 1 to 3 and devices from 0 to 9. Calls outside these
// ranges must neither write past the arrays nor change a valid entry.
TEST_F(IOLatchTest, OutOfRangeKeysButtonsAndDevicesAreIgnored)
{
    for (int key : {-1, 256, 1000}) {
        IO_OnKeyDown(key, false);
        IO_SetKeyMap(key, 5);
        // An unmapped key in range gives itself, but one out of range gives 0.
        EXPECT_EQ(IO_GetKeyMap(key), 0) << key;
        EXPECT_FALSE(IO_KeyDown(key)) << key;
        IO_ClearKey(key);
    }
    // A key mapped outside the range goes nowhere.
    IO_SetKeyMap(70, 300);
    IO_OnKeyDown(70, false);
    IO_OnMouseButton(0, true);
    IO_OnMouseButton(4, true);
    Step();
    EXPECT_EQ(IO_GetLastKey(), 0);
    // The whole table is searched, since a dropped key must not turn up under its own number or
    // under another.
    for (int key = 0; key < IO_KEY_COUNT; ++key)
        ASSERT_FALSE(IO_KeyDown(key)) << key;
    EXPECT_EQ(IO_GetLastMouseButton(0), 0);
    for (int device : {-1, 10}) {
        EXPECT_FALSE(IO_MouseButtonDown(1, device));
        EXPECT_FALSE(IO_MouseWheelUp(device));
        EXPECT_EQ(IO_GetMouseButton(device), 0);
        IO_SetLastMouseButton(1, device);
        IO_ClearMouseButton(1, device);
    }
    // Refused rather than cut to the range: the current key stays at 0.
    IO_SetCurrentKey(300);
    EXPECT_EQ(IO_GetCurrentKey(), 0);
}

// The mouse follows the rule of the keys: a click that begins and ends between two latches shows
// only as released.
TEST_F(IOLatchTest, MouseClickBetweenStepsIsReleasedAndAHeldButtonIsPressedOnce)
{
    IO_OnMouseMove(40, 50);
    IO_OnMouseButton(1, true);
    IO_OnMouseButton(1, false);
    IO_OnWheelUp();
    Step();
    EXPECT_FALSE(IO_MouseButtonPressed(1, 0));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_TRUE(IO_MouseButtonReleased(1, 0));
    EXPECT_TRUE(IO_MouseWheelUp(0));
    EXPECT_FALSE(IO_MouseWheelDown(0));
    EXPECT_EQ(IO_GetMouseX(0), 40);
    EXPECT_EQ(IO_GetMouseY(0), 50);
    EXPECT_EQ(g_IOLive.windowMouseX, 40);

    IO_OnMouseButton(2, true);
    Step();
    EXPECT_TRUE(IO_MouseButtonPressed(2, 0));
    EXPECT_FALSE(IO_MouseWheelUp(0));  // the wheel counts for one step
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_EQ(IO_GetLastMouseButton(0), 2);
    // The held button names the latest one pressed, so it becomes 3 although 2 is still down.
    IO_OnMouseButton(3, true);
    Step();
    EXPECT_FALSE(IO_MouseButtonPressed(2, 0));
    EXPECT_TRUE(IO_MouseButtonDown(2, 0));
    EXPECT_EQ(IO_GetMouseButton(0), 3);
    // Releasing the held button leaves another one still down held.
    IO_OnMouseButton(3, false);
    // With 3 up, the held button falls back to 2, which is still down. The last button goes to 0
    // on a release, unlike the last key, which outlives its key-up.
    Step();
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_EQ(IO_GetLastMouseButton(0), 0);
}

TEST_F(IOLatchTest, ClearEmptiesTextKeysAndTheSystemMouseOnly)
{
    IO_OnChar('h');
    IO_OnKeyDown('H', false);
    IO_OnMouseButton(1, true);
    Step();
    // The device comes first and buttons count from 0, so this is button 1 of device 3, read below
    // as IO_MouseButtonDown(1, 3).
    g_IOLive.buttonDown[3][0] = 1;  // another device
    IO_OnKeyDown('J', false);       // waiting in the shadow state

    IO_Clear();
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    EXPECT_EQ(IO_GetLastChar(), 0);
    EXPECT_EQ(IO_GetLastKey(), 0);
    EXPECT_FALSE(IO_KeyDown('H'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_EQ(IO_GetLastMouseButton(0), 0);
    EXPECT_TRUE(IO_MouseButtonDown(1, 3));
    // The latch would bring back H, J and the button if the clear had emptied only the live state.
    Step();
    EXPECT_FALSE(IO_KeyDown('J'));
    EXPECT_FALSE(IO_KeyDown('H'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
}

// The window sends no key-up for a cleared key. Were only the live state changed, the next latch
// would show the key as down again. L is not cleared and shows that its neighbours are left alone.
TEST_F(IOLatchTest, ClearingKeysAndButtonsReachesTheShadowState)
{
    IO_OnKeyDown('K', false);
    IO_OnKeyDown('L', false);
    IO_OnMouseButton(1, true);
    Step();
    IO_ClearKey('K');
    IO_ClearMouseButton(1, 0);
    EXPECT_FALSE(IO_KeyDown('K'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    Step();  // still up: the window never said so, but the clear reached the shadow state
    EXPECT_FALSE(IO_KeyDown('K'));
    EXPECT_TRUE(IO_KeyDown('L'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));

    // Clearing all keys also resets the last and current key, and the step after it proves that
    // for the shadow state.
    IO_ClearKeys();
    EXPECT_EQ(IO_GetLastKey(), 0);
    EXPECT_EQ(IO_GetCurrentKey(), 0);
    Step();
    EXPECT_FALSE(IO_KeyDown('L'));
    EXPECT_EQ(IO_GetLastKey(), 0);
}

// A latch replaces the live values with the shadow's, so a script's write has to go into both
// states to outlast the step.
TEST_F(IOLatchTest, ScriptWritesOfKeysAndButtonsLastUntilTheNextMessage)
{
    IO_SetLastKey(77);
    IO_SetCurrentKey(78);
    IO_SetLastMouseButton(3, 0);
    IO_SetMouseButton(2, 0);
    IO_SetLastChar(0x20AC);
    Step();
    EXPECT_EQ(IO_GetLastKey(), 77);
    EXPECT_EQ(IO_GetCurrentKey(), 78);
    EXPECT_EQ(IO_GetLastMouseButton(0), 3);
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_EQ(IO_GetLastChar(), 0x20AC);
    // A real message overrules the script: the last key changes from 77 to Z.
    IO_OnKeyDown('Z', false);
    Step();
    EXPECT_EQ(IO_GetLastKey(), 'Z');
}

TEST_F(IOLatchTest, FirstLatchStartsTheShadowFromTheLiveState)
{
    // The fixture has already made the first latch, so a new init is needed to get back to the
    // moment before it.
    IO_Init();
    IO_OnKeyDown('F', false);  // before the first latch: dropped
    IO_SetKeyboardString("ab");
    g_IOLive.keyDown[90] = 1;  // as a played-back or restored state might leave it
    g_IOLive.windowMouseX = 9;
    Step();
    EXPECT_TRUE(IO_KeyDown(90));
    EXPECT_FALSE(IO_KeyDown('F'));
    EXPECT_EQ(g_IOLive.windowMouseX, 9);
    EXPECT_STREQ(IO_GetKeyboardString(), "ab");
    // The release is seen only because the first latch copied key 90 into the shadow state, where
    // no message had put it.
    IO_OnKeyUp(90);
    Step();
    EXPECT_FALSE(IO_KeyDown(90));
    EXPECT_TRUE(IO_KeyReleased(90));
}

// --- Typed text

TEST_F(IOLatchTest, TypedTextFollowsCharactersAndBackspace)
{
    IO_OnChar(8);  // backspace on an empty text
    Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    EXPECT_EQ(IO_GetLastChar(), 8);
    // The codes 1 and 13 add nothing to the text, 0xE9 is added and taken off again by the
    // backspace (8), and the exclamation mark follows, which leaves "hi!".
    for (int unit : {int{'h'}, int{'i'}, 1, 13, 0xE9, 8, int{'!'}})
        IO_OnChar(unit);
    Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "hi!");
    EXPECT_EQ(IO_GetLastChar(), '!');
    IO_OnChar(0x20AC);
    Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "hi!\xE2\x82\xAC");
}

TEST_F(IOLatchTest, TypingIntoAFullTextRestartsItWithItsLastCharacter)
{
    // One character short of the limit already counts as full for typing. The next character
    // starts a new text made of the old last character and itself, here z and N.
    std::string full(IO_TEXT_MAX - 1, 'a');
    full.back() = 'z';
    IO_SetKeyboardString(full.c_str());
    IO_OnChar('N');
    Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "zN");

    // A text of the whole 1024 characters set by a script restarts the same way.
    std::string longest(IO_TEXT_MAX, 'b');
    longest.back() = 'y';
    IO_SetKeyboardString(longest.c_str());
    Step();
    EXPECT_EQ(std::string(IO_GetKeyboardString()), longest);
    IO_OnChar('M');
    Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "yM");
}

TEST_F(IOLatchTest, KeyboardStringKeepsTheFirst1024Characters)
{
    const std::string text(2000, 'x');
    IO_SetKeyboardString(text.c_str());
    EXPECT_EQ(std::string(IO_GetKeyboardString()), std::string(IO_TEXT_MAX, 'x'));
    // Both states are cut to the same length, or the next latch would change the text.
    EXPECT_EQ(g_IOLive.textCount, IO_TEXT_MAX);
    EXPECT_EQ(g_IOShadow.textCount, IO_TEXT_MAX);
    Step();  // the shadow state holds the same text
    EXPECT_EQ(std::string(IO_GetKeyboardString()), std::string(IO_TEXT_MAX, 'x'));

    IO_SetKeyboardString("\xC3\xA9t\xC3\xA9");  // UTF-8 in, UTF-8 out
    EXPECT_STREQ(IO_GetKeyboardString(), "\xC3\xA9t\xC3\xA9");
    // The count is in characters and not in bytes: these three take five bytes of UTF-8.
    EXPECT_EQ(g_IOLive.textCount, 3);
    IO_SetKeyboardString(nullptr);
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    // The null text must have emptied the shadow state too, or this latch would bring the old text
    // back.
    Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "");
}

}  // namespace
