// veldora's gameroom emptied for actor tests: entered as the game enters it, then every instance
// but the particle controller removed (with the level's kill rewards off) and the floor tiles
// deleted, so a test places exactly the player, monsters and walls it needs on a black floor.
#pragma once

#include <cmath>
#include <vector>

#include "Code/Code_Function.h"
#include "Function/Function_Game.h"
#include "Object/Instance_Room.h"
#include "Veldora/VeldoraGame.h"
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

class VeldoraActorsTest : public VeldoraGameTest {
protected:
    static constexpr double kFloorDepth = 1000;

    void SetUp() override
    {
        VeldoraGameTest::SetUp();
        if (HasFatalFailure())
            return;
        GotoGameroom();
        ASSERT_EQ(Run_CurrentRoomIndex(), VRoom::gameroom);
        SetGlobal(VGlobal::clear, 1.0);
        std::vector<CGameInstance*> doomed;
        for (CGameInstance* at = Run_CurrentRoom()->instances.active.first; at != nullptr; at = at->next)
            if (at->i_objindex != VObject::particle_control)
                doomed.push_back(at);
        for (CGameInstance* instance : doomed)
            Game_InstanceDestroy(instance);
        Call(VFunc::tile_layer_delete, nullptr, nullptr, {CValue(kFloorDepth)});
        Step();
        SetGlobal(VGlobal::clear, 0.0);
        // The potential-field settings the world set-up gives the game.
        Call(VFunc::mp_potential_settings, nullptr, nullptr, {CValue(120.0), CValue(5.0), CValue(48.0), CValue(1.0)});
    }

    // Whatever a test did, no run-time error may have ended the game.
    void TearDown() override
    {
        EXPECT_EQ(m_output.find("ERROR in"), std::string::npos) << m_output;
        VeldoraGameTest::TearDown();
    }

    // A new instance of the object at (x, y), its Create event run.
    static CGameInstance* Make(int32_t object, double x, double y)
    {
        return Instance_FindById(Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), object));
    }
    static double Real(CGameInstance* instance, VSlot::Id slot) { return V_Real(Slot(instance, slot)); }
    static double Builtin(CGameInstance* instance, const NameRef& ref, int32_t index = -1)
    {
        return BuiltinGet(instance, ref, index).Real();
    }
    static void SetBuiltin(CGameInstance* instance, const NameRef& ref, double value, int32_t index = -1)
    {
        BuiltinSet(instance, ref, index, CValue(value));
    }
    static double Id(CGameInstance* instance) { return Builtin(instance, VName::id); }
    // A builtin the game's code does not call, by its name; real 0 when there is none.
    static CValue CallBuiltin(const char* name, std::initializer_list<CValue> args)
    {
        CValue result;
        int32_t id = -1;
        if (!Code_Function_Find(name, &id) || Code_Function_Get(id) == nullptr)
            return result;
        std::vector<ScriptValue> values;
        for (const CValue& arg : args)
            values.push_back(arg.Value());
        Code_Function_Get(id)->handler(result.Ptr(), nullptr, nullptr, static_cast<int32_t>(values.size()),
                                       values.data());
        return result;
    }
    static size_t CountOf(int32_t object) { return InstancesOf(object).size(); }
};
