// veldora's heads-up display and spell-slot chooser, run in-process in a gameroom without the
// world: a player made by the test, the display drawn by the controller's Draw GUI.
#include "Veldora/VeldoraProbe.h"

namespace {

class VeldoraDisplayTest : public VeldoraQuietRoomTest {
protected:
    void SetUp() override
    {
        VeldoraQuietRoomTest::SetUp();
        EnterGameroom();
        ASSERT_EQ(Run_CurrentRoomIndex(), VRoom::gameroom);
        SetGlobal(VGlobal::monsterspawns, 300.0);
        SetGlobal(VGlobal::championrate, 5.0);
        SetGlobal(VGlobal::level, 1.0);
    }
    // The box of the white of the run's figures (the top-left corner).
    VeldoraBox FiguresBox() { return ColourBox(VColour::white, 0, 0, 320, 70); }
};

// Without a player only the run's figures show: three lines from (5, 5).
TEST_F(VeldoraDisplayTest, RunFiguresFromTheTopLeftAndNothingElseWithoutAPlayer)
{
    Step();
    const VeldoraBox figures = FiguresBox();
    ASSERT_TRUE(figures.Found());
    EXPECT_GE(figures.left, 5);
    EXPECT_LE(figures.left, 7);
    EXPECT_GE(figures.top, 5);
    EXPECT_LE(figures.top, 9);
    EXPECT_GT(figures.bottom - figures.top, 30);  // three lines of font_medium
    EXPECT_FALSE(ColourBox(VColour::red).Found());
    EXPECT_FALSE(ColourBox(VColour::white, 0, 70, 640, 360).Found());

    // The monster value is rounded: 518.4 shows as "518", as wide as 300.
    const int32_t width300 = figures.right - figures.left;
    SetGlobal(VGlobal::monsterspawns, 518.4);
    Step();
    EXPECT_EQ(FiguresBox().right - FiguresBox().left, width300);
}

// The bars: the health fill to x 105 at full health, 55 at half, none below 0; mana in blue
// from (5, 95); the numbers centred on (55, 85).
TEST_F(VeldoraDisplayTest, BarsFillForTheirShareAndStayInside)
{
    CGameInstance* player = MakePlayer(320, 180);
    struct Case {
        double hp;
        int32_t healthRight;  // -1: no fill
    } const kCases[] = {{17, 105}, {8.5, 55}, {30, 105}, {-3, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hp);
        SetSlot(player, VSlot::hp, c.hp);
        Step();
        const VeldoraBox health = ColourBox(VColour::red, 0, 78, 200, 92);
        if (c.healthRight < 0) {
            EXPECT_FALSE(health.Found() && health.right > 5);
            EXPECT_FALSE(ColourBox(VColour::red, 0, 70, 5, 100).Found());
            continue;
        }
        ASSERT_TRUE(health.Found());
        EXPECT_EQ(health.left, 5);
        EXPECT_NEAR(health.right, c.healthRight, 1);
        EXPECT_EQ(health.top, 80);
    }
    SetSlot(player, VSlot::hp, 17.0);
    Step();
    const VeldoraBox mana = ColourBox(VColour::blue);
    ASSERT_TRUE(mana.Found());
    EXPECT_EQ(mana.left, 5);
    EXPECT_EQ(mana.top, 95);
    EXPECT_NEAR(mana.right, 105, 1);
    // "17/17" in white over the health bar, centred on (55, 85).
    const VeldoraBox numbers = ColourBox(VColour::white, 5, 78, 106, 92);
    ASSERT_TRUE(numbers.Found());
    EXPECT_NEAR(numbers.CentreX(), 55, 4);
    EXPECT_NEAR(numbers.CentreY(), 85, 2);
}

// A maximum of 0 draws an empty bar and no division's leftovers.
TEST_F(VeldoraDisplayTest, AZeroMaximumDrawsAnEmptyBar)
{
    MakePlayer(320, 180, 0, 0, 0, 0);
    Step();
    const VeldoraBox health = ColourBox(VColour::red, 0, 78, 200, 92);
    EXPECT_FALSE(health.Found() && health.right > 5);
}

// The slot bar: frames at (288, 344), (320, 344), (352, 344) with their spell's icon (frame 0
// when empty) and the yellow digits 10 pixels right of and below each centre.
TEST_F(VeldoraDisplayTest, SlotBarShowsTheSlotsWithTheirDigits)
{
    CGameInstance* player = MakePlayer(320, 180);
    const CValue whirlwind(static_cast<double>(VObject::spell_whirlwind));
    ScriptValue::SetElement(&Slot(player, VSlot::spell), &whirlwind.Value(), 2);
    Step();
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const int32_t x = 288 + 32 * (n - 1);
        const VeldoraBox digit = ColourBox(VColour::yellow, x, 344, x + 16, 360);
        ASSERT_TRUE(digit.Found());
        EXPECT_GE(digit.left, x + 10);
        EXPECT_LE(digit.left, x + 13);
        // Centred on y 354, the digit runs into the window's bottom edge.
        EXPECT_GE(digit.top, 344);
        EXPECT_GE(digit.bottom, 352);
        // The frame is drawn over the slot's 32 pixels.
        EXPECT_NE(Pixel(x, 344 - 10), 0u);
    }
    // The middle slot shows a different icon from its empty neighbours.
    int32_t differ = 0;
    for (int32_t dy = -8; dy <= 8; ++dy)
        for (int32_t dx = -8; dx <= 8; ++dx)
            differ += Pixel(320 + dx, 344 + dy) != Pixel(288 + dx, 344 + dy) ? 1 : 0;
    EXPECT_GT(differ, 0);
}

// Dead: the view dimmed, the texts centred on the view, the killer in red at the centre.
TEST_F(VeldoraDisplayTest, DeathOverlayNamesTheKiller)
{
    CGameInstance* player = MakePlayer(320, 180);
    SetGlobal(VGlobal::killer, "Orc");
    Step();
    EXPECT_FALSE(ColourBox(VColour::red, 0, 150, 640, 250).Found());
    SetSlot(player, VSlot::death, 1.0);
    SetSlot(player, VSlot::hp, -3.0);
    Step();
    const VeldoraBox killer = ColourBox(VColour::red, 0, 150, 640, 250);
    ASSERT_TRUE(killer.Found());
    EXPECT_NEAR(killer.CentreX(), 320, 4);
    EXPECT_NEAR(killer.CentreY(), 180, 3);
    const VeldoraBox slain = ColourBox(VColour::white, 0, 140, 640, 170);
    ASSERT_TRUE(slain.Found());
    EXPECT_NEAR(slain.CentreX(), 320, 8);
    EXPECT_NEAR(slain.CentreY(), 150, 3);
    const VeldoraBox remembered = ColourBox(VColour::white, 0, 195, 640, 240);
    ASSERT_TRUE(remembered.Found());
    EXPECT_NEAR(remembered.CentreY(), 215, 4);
    // The panel's white numbers are dimmed with everything else.
    EXPECT_FALSE(ColourBox(VColour::white, 0, 0, 320, 70).Found());
}

// While alive R and Escape mean nothing to the display; dead, Escape enters the menu.
TEST_F(VeldoraDisplayTest, EscapeWhileDeadEntersTheMenu)
{
    CGameInstance* player = MakePlayer(320, 180);
    VeldoraInput keys;
    keys.keysDown = {kKeyR, kKeyEscape};
    Step(keys);
    EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::gameroom);
    EXPECT_EQ(InstancesOf(VObject::obj_player).size(), 1u);
    VeldoraInput release;
    release.keysUp = {kKeyR, kKeyEscape};
    Step(release);
    SetSlot(player, VSlot::death, 1.0);
    VeldoraInput escape;
    escape.keysDown = {kKeyEscape};
    Step(escape);
    EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::menuroom);
}

// The chooser: its prompts at the screen's centre, the slots 60 pixels below; 1, 2 or 3 puts
// the spell into that slot with a second's cooldown; Q discards; other keys leave it open.
class VeldoraChooserTest : public VeldoraDisplayTest {
protected:
    CGameInstance* OpenChooser(double spell)
    {
        Game_InstanceCreate(320, 180, VObject::SPELLSET);
        CGameInstance* chooser = InstancesOf(VObject::SPELLSET).back();
        SetSlot(chooser, VSlot::ID, spell);
        return chooser;
    }
    double PlayerArray(CGameInstance* player, VSlot::Id slot, int32_t n)
    {
        return V_Real(ArrayRead(Slot(player, slot), n));
    }
};

TEST_F(VeldoraChooserTest, DigitsPlaceTheSpellAndQDiscardsIt)
{
    CGameInstance* player = MakePlayer(320, 180);
    const double spell = VObject::spell_whirlwind;
    struct Case {
        std::vector<int32_t> keys;
        int32_t slot;  // 0: none written
        bool closes;
    } const kCases[] = {
        {{'E'}, 0, false}, {{'2'}, 2, true}, {{'1', '3'}, 1, true}, {{'3'}, 3, true}, {{'Q'}, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.slot);
        for (int32_t n = 1; n <= 3; ++n) {
            const CValue empty(-4.0);
            const CValue ready(0.0);
            ScriptValue::SetElement(&Slot(player, VSlot::spell), &empty.Value(), n);
            ScriptValue::SetElement(&Slot(player, VSlot::cooldown), &ready.Value(), n);
        }
        if (InstancesOf(VObject::SPELLSET).empty())
            OpenChooser(spell);
        VeldoraInput press;
        press.keysDown = c.keys;
        Step(press);
        EXPECT_EQ(InstancesOf(VObject::SPELLSET).empty(), c.closes);
        for (int32_t n = 1; n <= 3; ++n) {
            EXPECT_EQ(PlayerArray(player, VSlot::spell, n), n == c.slot ? spell : -4) << n;
            EXPECT_EQ(PlayerArray(player, VSlot::cooldown, n), n == c.slot ? 60 : 0) << n;
        }
        VeldoraInput release;
        release.keysUp = c.keys;
        Step(release);
    }
}

// Two open choosers both close on one digit, and the slot holds the spell of one of them.
TEST_F(VeldoraChooserTest, TwoChoosersCloseOnOneDigit)
{
    CGameInstance* player = MakePlayer(320, 180);
    OpenChooser(VObject::spell_whirlwind);
    OpenChooser(VObject::spell_slam);
    VeldoraInput press;
    press.keysDown = {'2'};
    Step(press);
    EXPECT_TRUE(InstancesOf(VObject::SPELLSET).empty());
    const double placed = PlayerArray(player, VSlot::spell, 2);
    EXPECT_TRUE(placed == static_cast<double>(VObject::spell_whirlwind) ||
                placed == static_cast<double>(VObject::spell_slam))
        << placed;
}

TEST_F(VeldoraChooserTest, PromptsAndSlotsAtTheScreensCentre)
{
    MakePlayer(100, 100);
    OpenChooser(VObject::spell_frost_blitz);
    // From the display's first frame on, texts are centred vertically on their y.
    Steps(2);
    const VeldoraBox select = ColourBox(VColour::yellow, 0, 160, 640, 192);
    ASSERT_TRUE(select.Found());
    EXPECT_NEAR(select.CentreX(), 320, 8);
    EXPECT_NEAR(select.CentreY(), 180, 3);
    const VeldoraBox discard = ColourBox(VColour::red, 0, 192, 640, 215);
    ASSERT_TRUE(discard.Found());
    EXPECT_NEAR(discard.CentreX(), 320, 8);
    EXPECT_NEAR(discard.CentreY(), 200, 3);
    // The three slot frames, centred on (288, 240), (320, 240), (352, 240).
    for (int32_t x : {288, 320, 352}) {
        EXPECT_NE(Pixel(x, 240 - 13), 0u) << x;
        EXPECT_EQ(Pixel(x, 240 - 22), 0u) << x;
    }
    EXPECT_NE(Pixel(288 - 13, 240), 0u);
    EXPECT_EQ(Pixel(288 - 20, 240), 0u);
    EXPECT_NE(Pixel(352 + 13, 240), 0u);
    EXPECT_EQ(Pixel(352 + 20, 240), 0u);
}

}  // namespace
