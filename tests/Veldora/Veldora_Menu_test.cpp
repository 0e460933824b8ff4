// veldora's main menu, run in-process: the title and entries coming in with their sounds, the
// keys and the mouse moving the highlight and choosing, and the controls screen.
#include "Veldora/VeldoraProbe.h"

namespace {

constexpr int32_t kDown = 40;
constexpr int32_t kUp = 38;
constexpr int32_t kSpace = 32;
constexpr int32_t kEnter = 13;

class VeldoraMenuTest : public VeldoraScreenTest {
protected:
    // Enters the menu room; the next step is the menu's first frame.
    void EnterMenu()
    {
        Call(VFunc::room_goto, nullptr, nullptr, {CValue(static_cast<double>(VRoom::menuroom))});
        Step();
        ASSERT_EQ(Run_CurrentRoomIndex(), VRoom::menuroom);
        m_sounds.Started();
    }
    // Enters the menu and lets the entries come in (59 frames).
    void EnterSettledMenu()
    {
        EnterMenu();
        Steps(59);
        m_sounds.Started();
    }
    CGameInstance* Menu()
    {
        const std::vector<CGameInstance*> menus = InstancesOf(VObject::obj_menu);
        return menus.size() == 1 ? menus[0] : nullptr;
    }
    double MenuSlot(VSlot::Id slot) { return V_Real(Slot(Menu(), slot)); }
    // A step pressing the key and one releasing it; the sounds of the first.
    std::vector<int32_t> Tap(int32_t key)
    {
        VeldoraInput press;
        press.keysDown = {key};
        Step(press);
        std::vector<int32_t> sounds = m_sounds.Started();
        VeldoraInput release;
        release.keysUp = {key};
        Step(release);
        return sounds;
    }
    std::vector<int32_t> MoveMouse(int32_t x, int32_t y, bool click = false)
    {
        VeldoraInput move;
        move.mouse = std::make_pair(x, y);
        if (click)
            move.leftButton = true;
        Step(move);
        std::vector<int32_t> sounds = m_sounds.Started();
        if (click) {
            VeldoraInput release;
            release.leftButton = false;
            Step(release);
        }
        return sounds;
    }

    VeldoraSoundLog m_sounds;
};

TEST_F(VeldoraMenuTest, TitleAndEntriesComeInWithTheirSounds)
{
    EnterMenu();
    std::vector<std::pair<int32_t, int32_t>> heard;  // frame, sound
    for (int32_t frame = 1; frame <= 59; ++frame) {
        Step();
        for (int32_t sound : m_sounds.Started())
            heard.emplace_back(frame, sound);
        if (frame == 27) {
            EXPECT_EQ(MenuSlot(VSlot::ypos), -5);
            const VeldoraBox title = ColourBox(VColour::purple);
            ASSERT_TRUE(title.Found());
            EXPECT_NEAR(title.CentreX(), 320, 2);
            // Hung from y 25 (the vertical alignment is still the program's first, top).
            EXPECT_GE(title.top, 25);
            EXPECT_LT(title.top, 25 + 10);
        }
    }
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, VSound::snd_menublam}, {28, VSound::snd_titleblam}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(MenuSlot(VSlot::xpos), 0);

    // "Remember" highlighted at y 140, the other two in white at 180 and 220, all centred on 320.
    const VeldoraBox remember = ColourBox(VColour::yellow);
    ASSERT_TRUE(remember.Found());
    EXPECT_NEAR(remember.CentreX(), 320, 2);
    EXPECT_GE(remember.top, 140);
    EXPECT_LT(remember.bottom, 180);
    for (int32_t y : {180, 220}) {
        const VeldoraBox entry = ColourBox(VColour::white, 0, y, 640, y + 30);
        ASSERT_TRUE(entry.Found()) << y;
        EXPECT_NEAR(entry.CentreX(), 320, 2) << y;
        EXPECT_GE(entry.top, y);
    }
}

// Halfway in, "Remember" and "Forget" come from the left and "Controls" from the right.
TEST_F(VeldoraMenuTest, EntriesSlideInFromTheirSides)
{
    EnterMenu();
    Steps(49);  // xpos -200
    ASSERT_EQ(MenuSlot(VSlot::xpos), -200);
    EXPECT_NEAR(ColourBox(VColour::yellow).CentreX(), 120, 2);
    EXPECT_NEAR(ColourBox(VColour::white, 0, 180, 640, 210).CentreX(), 520, 2);
    EXPECT_NEAR(ColourBox(VColour::white, 0, 220, 640, 250).CentreX(), 120, 2);
}

// Up and Down wrap round the three entries, one blip for each change.
TEST_F(VeldoraMenuTest, ArrowKeysWrapWithOneBlipPerChange)
{
    EnterSettledMenu();
    struct Case {
        int32_t key;
        double position;
    } const kCases[] = {{kDown, 1}, {kDown, 2}, {kDown, 0}, {kUp, 2}, {kUp, 1}, {kUp, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(Tap(c.key), std::vector<int32_t>{VSound::snd_menublip});
        EXPECT_EQ(MenuSlot(VSlot::menuPos), c.position);
    }
    // The highlight follows: "Forget" yellow at y 220.
    Tap(kUp);
    const VeldoraBox forget = ColourBox(VColour::yellow);
    EXPECT_GE(forget.top, 220);
}

// The hover rounds halves to even; outside the band the mouse changes nothing; a mouse at rest
// leaves the keys' choice alone.
TEST_F(VeldoraMenuTest, HoverPicksTheEntryUnderTheMouse)
{
    EnterSettledMenu();
    struct Case {
        int32_t x, y;
        double position;
        bool blip;
    } const kCases[] = {
        {320, 199, 1, true}, {320, 200, 2, true},  {320, 160, 0, true},  {320, 161, 1, true},
        {320, 250, 2, true}, {320, 100, 0, true},  {320, 251, 0, false}, {50, 220, 2, true},
        {590, 140, 0, true}, {591, 220, 0, false}, {49, 220, 0, false},  {320, 99, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const std::vector<int32_t> sounds = MoveMouse(c.x, c.y);
        EXPECT_EQ(MenuSlot(VSlot::menuPos), c.position);
        EXPECT_EQ(sounds, c.blip ? std::vector<int32_t>{VSound::snd_menublip} : std::vector<int32_t>{});
    }
    MoveMouse(320, 180);
    ASSERT_EQ(MenuSlot(VSlot::menuPos), 1);
    Tap(kDown);
    Steps(3);
    EXPECT_EQ(MenuSlot(VSlot::menuPos), 2);
    MoveMouse(320, 140);
    EXPECT_EQ(MenuSlot(VSlot::menuPos), 0);
}

TEST_F(VeldoraMenuTest, ClicksOutsideTheBandChooseNothing)
{
    EnterSettledMenu();
    MoveMouse(320, 180);  // "Controls" highlighted
    for (const auto& [x, y] : {std::pair{320, 99}, {320, 251}, {49, 180}, {591, 180}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        MoveMouse(x, y, true);
        EXPECT_EQ(MenuSlot(VSlot::drawControls), 0);
        EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::menuroom);
    }
}

// The controls screen: five labels in white at x 50, their values in red at x 270, the way back
// at (50, 260); it stays until a key goes down after the step that opened it.
TEST_F(VeldoraMenuTest, ControlsScreenOpensByKeyAndByMouseAndClosesOnALaterKey)
{
    EnterSettledMenu();
    for (const bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse);
        if (byMouse) {
            MoveMouse(320, 180, true);
        } else {
            Tap(kDown);
            Tap(kSpace);
        }
        ASSERT_EQ(MenuSlot(VSlot::drawControls), 1);
        Steps(2);
        EXPECT_EQ(MenuSlot(VSlot::drawControls), 1);
        const VeldoraBox values = ColourBox(VColour::red);
        ASSERT_TRUE(values.Found());
        EXPECT_NEAR(values.left, 270, 2);
        EXPECT_GE(values.top, 50);
        EXPECT_LT(values.bottom, 210 + 30);
        const VeldoraBox labels = ColourBox(VColour::white);
        EXPECT_NEAR(labels.left, 50, 2);
        EXPECT_GE(labels.top, 50);
        EXPECT_GE(labels.bottom, 260);
        EXPECT_LT(labels.bottom, 260 + 30);
        EXPECT_FALSE(ColourBox(VColour::purple).Found());
        Tap('A');
        EXPECT_EQ(MenuSlot(VSlot::drawControls), 0);
        EXPECT_TRUE(ColourBox(VColour::purple).Found());
        // The key that closed it chose nothing.
        EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::menuroom);
        if (!byMouse)
            Tap(kUp);
    }
}

// Choosing: "Remember" enters the gameroom (also from the very first frame); "Forget" ends the
// program at the end of the step.
TEST_F(VeldoraMenuTest, RememberStartsARunAndForgetEndsTheGame)
{
    struct Case {
        int32_t settleFrames;
        int32_t key;
    } const kCases[] = {{0, kSpace}, {59, kEnter}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.settleFrames);
        EnterMenu();
        Steps(c.settleFrames);
        VeldoraInput press;
        press.keysDown = {c.key};
        Step(press);
        EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::gameroom);
        VeldoraInput release;
        release.keysUp = {c.key};
        Step(release);
    }
    EnterSettledMenu();
    MoveMouse(320, 220);
    VeldoraInput click;
    click.leftButton = true;
    ASSERT_EQ(g_Run.runFlag, 1);
    Step(click);
    // The frame loop stops at the end of the step, as at a normal end of the program.
    EXPECT_EQ(g_Run.pendingRoom, ROOM_END_GAME);
    EXPECT_EQ(g_Run.runFlag, 0);
}

}  // namespace
