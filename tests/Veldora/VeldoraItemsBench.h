// veldora in gameroom as the item, spell and loot tests need it: the run's tables and particle
// system (built here when the room's set-up did not), the level emptied as a level change empties
// it, the player at rest at P = (1600, 1600) wearing only the weapon a case names, full hit points
// and mana, no regeneration, and the generator seeded with 1. Bench monsters are skeletons that
// take 1000 hit points and are put back at their place before every frame. Input for the player's
// own scripts is latched by the input layer and the script then called on the player.
#pragma once

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "Code/Code_Function.h"
#include "Function/Function_Game.h"
#include "IO/IO_Main.h"
#include "Object/Instance_Room.h"
#include "Veldora/VeldoraGame.h"
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

class VeldoraItemsBench : public VeldoraGameTest {
protected:
    static constexpr double kPx = 1600;
    static constexpr double kPy = 1600;
    static constexpr double kSword = 23;
    static constexpr int32_t kKeyE = 69;
    static constexpr int32_t kFloorDepth = 1000;

    void SetUp() override
    {
        VeldoraGameTest::SetUp();
        if (HasFatalFailure())
            return;
        GotoGameroom();
        ASSERT_EQ(Run_CurrentRoomIndex(), VRoom::gameroom);
        if (!IsGrid(Global(VGlobal::itemIndex), 50, 11)) {
            CallScript(cvl_Script_itemIndexData, nullptr, nullptr);
            CallScript(cvl_Script_spellIndexData, nullptr, nullptr);
        }
        EnsureParticles();
        EmptyLevel();
        m_player = BenchPlayer(kSword);
        ASSERT_NE(m_player, nullptr);
        SeedRandom(1);
    }

    // A builtin by name, for what the game's code does not call itself.
    static CValue Builtin(const char* name, std::initializer_list<CValue> args, CGameInstance* self = nullptr)
    {
        int32_t id = -1;
        if (!Code_Function_Find(name, &id))
            ADD_FAILURE() << "no builtin " << name;
        const NameRef ref{name, id};
        return Call(ref, self, self, args);
    }
    static void SeedRandom(double seed) { Builtin("random_set_seed", {CValue(seed)}); }
    static bool IsGrid(const ScriptValue& id, double width, double height)
    {
        const CValue grid(id);
        return V_True(Builtin("ds_exists", {grid, CValue(5.0)}).Value()) &&
               Builtin("ds_grid_width", {grid}).Real() == width && Builtin("ds_grid_height", {grid}).Real() == height;
    }

    // Destroys every live instance of an object and its children.
    static void DestroyAll(int32_t object, int32_t keep = -1)
    {
        CGameInstance* self = nullptr;
        CGameInstance* other = nullptr;
        for (With each(self, other, object); each.Next();)
            if (self->i_objindex != keep)
                Game_InstanceDestroy(self);
    }
    static int32_t Count(int32_t object) { return Game_InstanceNumber(nullptr, nullptr, object); }
    // The live instances of an object (children included), in with-visit order.
    static std::vector<CGameInstance*> Live(int32_t object)
    {
        std::vector<CGameInstance*> out;
        CGameInstance* self = nullptr;
        CGameInstance* other = nullptr;
        for (With each(self, other, object); each.Next();)
            out.push_back(self);
        return out;
    }

    // The level emptied as a level change empties it.
    void EmptyLevel()
    {
        const CValue clear(Global(VGlobal::clear));
        SetGlobal(VGlobal::clear, 1.0);
        for (int32_t object : {VObject::WALL, VObject::LOOT, VObject::PICKUP, VObject::obj_portal, VObject::DUNANNOUNCE,
                               VObject::floatNum})
            DestroyAll(object);
        DestroyAll(VObject::actor, VObject::obj_player);
        Call(VFunc::tile_layer_delete, nullptr, nullptr, {CValue(static_cast<double>(kFloorDepth))});
        SetGlobal(VGlobal::clear, clear);
        Step();
    }

    void EnsureParticles()
    {
        if (V_True(Builtin("part_system_exists", {CValue(Global(VGlobal::ps_spell))}).Value()))
            return;
        SetGlobal(VGlobal::ps_spell, Builtin("part_system_create", {}));
        for (VGlobal::Id type : {VGlobal::p_quality, VGlobal::p_quality2, VGlobal::p_manadrop, VGlobal::p_healthdrop})
            SetGlobal(type, Builtin("part_type_create", {}));
    }

    // The player at rest at P wearing only `weapon`, at full hit points and mana, without
    // regeneration; slot 0 holds the weapon's basic attack, slots 1 to 3 nothing.
    CGameInstance* BenchPlayer(double weapon)
    {
        DestroyAll(VObject::SPELLSET);
        std::vector<CGameInstance*> players = Live(VObject::obj_player);
        CGameInstance* player = players.empty() ? nullptr : players.front();
        if (player == nullptr) {
            const int32_t id = Game_InstanceCreate(static_cast<float>(kPx), static_cast<float>(kPy), VObject::obj_player);
            player = Instance_FindById(id);
            if (player == nullptr)
                return nullptr;
        }
        BuiltinSet(player, VName::x, -1, CValue(kPx));
        BuiltinSet(player, VName::y, -1, CValue(kPy));
        BuiltinSet(player, VName::speed, -1, CValue(0.0));
        SetSlot(player, VSlot::spell, 0.0);
        SetSlot(player, VSlot::cooldown, 0.0);
        for (int32_t slot = 0; slot < 4; ++slot) {
            SetElement(player, VSlot::spell, slot, slot == 0 ? VObject::spell_strike : -4);
            SetElement(player, VSlot::cooldown, slot, 0);
        }
        SetSlot(player, VSlot::armor, 0.0);
        SetSlot(player, VSlot::helm, 0.0);
        SetSlot(player, VSlot::death, 0.0);
        CallScript(cvl_Script_itemEquip, player, player, {CValue(weapon), CValue(0.0)});
        SetSlot(player, VSlot::hp, CValue(Slot(player, VSlot::maxhp)));
        SetSlot(player, VSlot::mana, CValue(Slot(player, VSlot::maxmana)));
        BuiltinSet(player, VName::alarm, 9, CValue(1000000.0));
        return player;
    }
    static void SetElement(CGameInstance* instance, VSlot::Id slot, int32_t index, double value)
    {
        const CValue element(value);
        ScriptValue::SetElement(&Slot(instance, slot), &element.Value(), index);
    }
    static double Element(CGameInstance* instance, VSlot::Id slot, int32_t index)
    {
        return V_Real(ArrayRead(Slot(instance, slot), index));
    }
    static double Real(CGameInstance* instance, VSlot::Id slot) { return V_Real(Slot(instance, slot)); }
    // The player's casting state: "mana:cooldown[0],[1],[2],[3]".
    std::string CastingState() const
    {
        std::vector<std::string> cooldowns;
        for (int32_t slot = 0; slot < 4; ++slot)
            cooldowns.push_back(Num(Element(m_player, VSlot::cooldown, slot)));
        return Num(Real(m_player, VSlot::mana)) + ":" + Join(cooldowns, ",");
    }
    static double Get(CGameInstance* instance, const NameRef& name) { return BuiltinGet(instance, name).Real(); }

    // A skeleton at (x, y) that stays there and survives what it is dealt.
    CGameInstance* BenchMonster(double x, double y)
    {
        CGameInstance* monster =
            Instance_FindById(Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), VObject::obj_skeleton));
        if (monster == nullptr)
            return nullptr;
        SetSlot(monster, VSlot::hp, 1000.0);
        for (VSlot::Id slot : {VSlot::moveSpeed, VSlot::moveAcc, VSlot::prefdist})
            SetSlot(monster, slot, 0.0);
        m_monsters.push_back({Get(monster, VName::id), x, y});
        return monster;
    }
    // One frame with the bench monsters put back at their place first.
    void BenchStep(const VeldoraInput& input = {})
    {
        for (const Placed& placed : m_monsters) {
            CGameInstance* monster = Instance_FindById(static_cast<int32_t>(placed.id));
            if (monster != nullptr && Game_InstanceExists(nullptr, nullptr, static_cast<int32_t>(placed.id))) {
                BuiltinSet(monster, VName::x, -1, CValue(placed.x));
                BuiltinSet(monster, VName::y, -1, CValue(placed.y));
                BuiltinSet(monster, VName::speed, -1, CValue(0.0));
            }
        }
        Step(input);
    }

    // Keys and the left button as the input layer latches them at a frame's start: what went down
    // since the last latch counts as pressed until the next.
    static void Latch(const std::vector<int32_t>& down, const std::vector<int32_t>& up, bool button)
    {
        for (int32_t key : up)
            IO_OnKeyUp(key);
        for (int32_t key : down)
            IO_OnKeyDown(key, false);
        IO_OnMouseButton(1, button);
        IO_Update();
    }

    // A number as a plain decimal: the shortest text that reads back the same.
    static std::string Num(double value)
    {
        char text[40];
        if (value == std::floor(value) && std::fabs(value) < 1e15) {
            std::snprintf(text, sizeof(text), "%.0f", value);
            return text;
        }
        for (int32_t digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof(text), "%.*g", digits, value);
            if (std::strtod(text, nullptr) == value)
                break;
        }
        return text;
    }
    static std::string Join(const std::vector<std::string>& parts, const char* separator)
    {
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i)
            out += (i > 0 ? separator : "") + parts[i];
        return out;
    }

    CGameInstance* m_player = nullptr;

private:
    struct Placed {
        double id, x, y;
    };
    std::vector<Placed> m_monsters;
};
