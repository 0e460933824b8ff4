// veldora's casting with the game's own spells in whole frames: the player's Step reads the held
// keys and the left button and casts the slots, each spell's Create giving its cost and cooldown.
#include <string>
#include <vector>

#include "Veldora/VeldoraSpellsBench.h"

namespace {

constexpr int32_t kKeyTwo = 50;
constexpr int32_t kKeyThree = 51;

class VeldoraItemsCastingFrames : public VeldoraSpellsBench {
protected:
    void TearDown() override
    {
        Latch({}, {kKeyOne, kKeyTwo, kKeyThree}, false);
        VeldoraSpellsBench::TearDown();
    }
};

TEST_F(VeldoraItemsCastingFrames, TheRealSpellsTakeTheirCostAndStartTheirCooldowns)
{
    SetElement(m_player, VSlot::spell, 1, VObject::spell_rainbow);
    SetElement(m_player, VSlot::spell, 2, VObject::spell_magic_missile);
    SetElement(m_player, VSlot::spell, 3, -4);
    MouseAt(kPx + 200, kPy - 8);
    SetSlot(m_player, VSlot::mana, 10.0);

    std::vector<std::string> states;
    const auto frame = [&](const VeldoraInput& input) {
        BenchStep(input);
        states.push_back(CastingState());
    };
    VeldoraInput all;
    all.keysDown = {kKeyOne, kKeyTwo, kKeyThree};
    all.leftButton = true;
    frame(all);
    frame({});
    frame({});
    VeldoraInput noThree;
    noThree.keysUp = {kKeyThree};
    frame(noThree);
    SetElement(m_player, VSlot::spell, 3, VObject::spell_frost_blitz);
    VeldoraInput onlyThree;
    onlyThree.keysDown = {kKeyThree};
    onlyThree.keysUp = {kKeyOne, kKeyTwo};
    onlyThree.leftButton = false;
    frame(onlyThree);
    SetSlot(m_player, VSlot::mana, 8.0);
    frame({});

    const std::string casting = Join(states, ";");
    // Costs and cooldowns: Rainbow Beam 2 and one second (60), Magic Missile 5 and three seconds
    // (180), the Sword's swing 0 and 45, Frost Blitz 8 and seven seconds (420).
    // 1: slot 1 casts the beam. 2: slot 1 cools, slot 2 casts the missile. 3: slot 3 is ready but
    // empty, which ends the choice before the button. 4: the button swings. 5: Frost Blitz wants 8
    // of 3 and is refused. 6: 8 of 8 is enough and leaves 0. Every counter falls one a frame.
    EXPECT_EQ(casting, "8:0,60,0,0;3:0,59,180,0;3:0,58,179,0;3:45,57,178,0;3:44,56,177,0;0:43,55,176,420");
    RecordProperty("casting", casting);
    EXPECT_EQ(Count(VObject::spell_frost_blitz), 1);
}

}  // namespace
