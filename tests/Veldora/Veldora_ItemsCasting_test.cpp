// veldora's spell casting: the keys 1 to 3 and the left button cast the player's four slots, one
// slot a step, in the order key 1, 2, 3, button; the spell's cost is taken when the mana covers it
// and its cooldown starts; a spell the mana does not cover is destroyed unseen. The spells here
// are stand-ins with known costs and cooldowns, bound in place of the game's own events.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Veldora/VeldoraItemsBench.h"
#include "Veldora_CodeTable.h"
#include "Veldora_Program.h"

namespace {

struct StandIn {
    double cost, cooldown;
    bool endsItself;  // destroys itself in its cast event
};
const std::map<int32_t, StandIn> kStandIns = {
    {VObject::spell_strike, {0, 45, false}},     {VObject::spell_rainbow, {3, 5, false}},
    {VObject::spell_magic_missile, {2, 3, false}}, {VObject::spell_frost_blitz, {8, 90, false}},
    {VObject::spell_lightning, {1, 50, true}},
};

struct Record {
    int32_t creates = 0;
    int32_t casts = 0;
    int32_t destroys = 0;
    double papi = 0;
    double x = 0, y = 0;
    double papiAtCreate = -1;
};
std::map<int32_t, Record> s_records;

int32_t ObjectOf(CGameInstance* self)
{
    return static_cast<int32_t>(BuiltinGet(self, VName::object_index).Real());
}

void StandInCreate(CGameInstance* self, CGameInstance*)
{
    const StandIn& standIn = kStandIns.at(ObjectOf(self));
    Record& record = s_records[ObjectOf(self)];
    ++record.creates;
    record.papiAtCreate = V_Real(Slot(self, VSlot::papi));
    SetSlot(self, VSlot::cost, standIn.cost);
    SetSlot(self, VSlot::cooldown, standIn.cooldown);
}
void StandInCast(CGameInstance* self, CGameInstance*)
{
    Record& record = s_records[ObjectOf(self)];
    ++record.casts;
    record.papi = V_Real(Slot(self, VSlot::papi));
    record.x = BuiltinGet(self, VName::x).Real();
    record.y = BuiltinGet(self, VName::y).Real();
    if (kStandIns.at(ObjectOf(self)).endsItself)
        Game_InstanceDestroy(self);
}
void StandInDestroy(CGameInstance* self, CGameInstance*)
{
    ++s_records[ObjectOf(self)].destroys;
}

// veldora's program with the stand-ins bound to the spells' Create, cast and Destroy events.
const CompiledProgram& StandInProgram()
{
    static CompiledCodeEntry table[VELDORA_CODE_COUNT];
    static CompiledProgram program;
    static bool made = false;
    if (!made) {
        for (int32_t i = 0; i < VELDORA_CODE_COUNT; ++i)
            table[i] = g_VeldoraCodeTable[i];
        for (int32_t code : {VCode::cvl_Object_spell_strike_Create_0, VCode::cvl_Object_spell_rainbow_Create_0,
                             VCode::cvl_Object_spell_magic_missile_Create_0, VCode::cvl_Object_spell_frost_blitz_Create_0,
                             VCode::cvl_Object_spell_lightning_Create_0})
            table[code].function = StandInCreate;
        for (int32_t code : {VCode::cvl_Object_spell_strike_Other_10, VCode::cvl_Object_spell_rainbow_Other_10,
                             VCode::cvl_Object_spell_magic_missile_Other_10, VCode::cvl_Object_spell_frost_blitz_Other_10,
                             VCode::cvl_Object_spell_lightning_Other_10})
            table[code].function = StandInCast;
        for (int32_t code : {VCode::cvl_Object_spell_rainbow_Destroy_0, VCode::cvl_Object_spell_magic_missile_Destroy_0})
            table[code].function = StandInDestroy;
        program = Veldora_Program();
        program.table = table;
        made = true;
    }
    return program;
}

class VeldoraItemsCasting : public VeldoraItemsBench {
protected:
    void InstallProgram() override
    {
        s_records.clear();
        Code_SetCompiledProgram(&StandInProgram());
    }
    void TearDown() override
    {
        Latch({}, {49, 50, 51}, false);
        VeldoraItemsBench::TearDown();
        s_records.clear();
    }

    // One step of the player's casting with these keys and the button held.
    void Cast(const std::vector<int32_t>& held, bool button)
    {
        std::vector<int32_t> up;
        for (int32_t key : {49, 50, 51})
            if (std::find(held.begin(), held.end(), key) == held.end())
                up.push_back(key);
        Latch(held, up, button);
        CallScript(cvl_Script_spellCast, m_player, m_player);
    }
};

TEST_F(VeldoraItemsCasting, KeysAndButtonCastTheSlotsForMana)
{
    SetElement(m_player, VSlot::spell, 1, VObject::spell_rainbow);
    SetElement(m_player, VSlot::spell, 2, VObject::spell_magic_missile);
    SetSlot(m_player, VSlot::mana, 10.0);
    std::vector<std::string> states;
    for (int32_t frame = 0; frame < 3; ++frame) {
        Cast({49, 50, 51}, true);
        states.push_back(CastingState());
    }
    Cast({49, 50}, true);
    states.push_back(CastingState());
    SetElement(m_player, VSlot::spell, 3, VObject::spell_frost_blitz);
    Cast({51}, false);
    states.push_back(CastingState());
    SetSlot(m_player, VSlot::mana, 8.0);
    Cast({51}, false);
    states.push_back(CastingState());
    const std::string casting = Join(states, ";");
    // Slot 1, then 2 (1 cools down), then 3 is empty and stops the button too; then the button;
    // frost blitz refused at 5 mana, cast at exactly its cost.
    EXPECT_EQ(casting, "7:0,5,0,0;5:0,4,3,0;5:0,3,2,0;5:45,2,1,0;5:44,1,0,0;0:43,0,0,90");
    RecordProperty("casting_standins", casting);

    EXPECT_EQ(s_records[VObject::spell_rainbow].casts, 1);
    EXPECT_EQ(s_records[VObject::spell_magic_missile].casts, 1);
    EXPECT_EQ(s_records[VObject::spell_strike].casts, 1);
    // The refused frost blitz ran its Create and was destroyed; only the second one was cast.
    EXPECT_EQ(s_records[VObject::spell_frost_blitz].creates, 2);
    EXPECT_EQ(s_records[VObject::spell_frost_blitz].casts, 1);
    // The cast event knows its caster and starts 8 pixels above the player; Create does not.
    const Record& rainbow = s_records[VObject::spell_rainbow];
    EXPECT_EQ(rainbow.papi, Get(m_player, VName::id));
    EXPECT_EQ(rainbow.papiAtCreate, 0);
    EXPECT_EQ(rainbow.x, kPx);
    EXPECT_EQ(rainbow.y, kPy - 8);
    EXPECT_EQ(Count(VObject::spell_frost_blitz), 1);
}

TEST_F(VeldoraItemsCasting, CooldownsPaceTheCastsAndRefusalsLeaveNoTrace)
{
    // The button held: the strike casts once every 45 steps, whatever the mana.
    SetSlot(m_player, VSlot::mana, 0.0);
    int32_t steps = 0;
    for (; steps < 91; ++steps)
        Cast({}, true);
    EXPECT_EQ(s_records[VObject::spell_strike].casts, 3);  // steps 1, 46 and 91
    EXPECT_EQ(Element(m_player, VSlot::cooldown, 0), 45);

    // Too little mana: every step makes and destroys the spell, takes nothing, starts nothing.
    SetElement(m_player, VSlot::spell, 1, VObject::spell_rainbow);
    SetSlot(m_player, VSlot::mana, 2.0);
    for (int32_t step = 0; step < 3; ++step)
        Cast({49}, false);
    EXPECT_EQ(s_records[VObject::spell_rainbow].creates, 3);
    EXPECT_EQ(s_records[VObject::spell_rainbow].destroys, 3);
    EXPECT_EQ(s_records[VObject::spell_rainbow].casts, 0);
    EXPECT_EQ(Real(m_player, VSlot::mana), 2);
    EXPECT_EQ(Element(m_player, VSlot::cooldown, 1), 0);
    EXPECT_EQ(Count(VObject::spell_rainbow), 0);

    // A spell that ends itself in its cast leaves its slot ready; the mana is still spent.
    SetElement(m_player, VSlot::spell, 2, VObject::spell_lightning);
    Cast({50}, false);
    EXPECT_EQ(s_records[VObject::spell_lightning].casts, 1);
    EXPECT_EQ(Real(m_player, VSlot::mana), 1);
    EXPECT_EQ(Element(m_player, VSlot::cooldown, 2), 0);

    // Holding nothing counts down to 0 and no further.
    for (int32_t step = 0; step < 50; ++step)
        Cast({}, false);
    for (int32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(Element(m_player, VSlot::cooldown, slot), 0) << slot;
}

}  // namespace
