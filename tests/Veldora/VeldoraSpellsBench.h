// The items bench for spell cases: a spell cast from slot 1 by key 1 held for one frame, the mouse
// put on a room position, and the figures a case records.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "IO/IO_Main.h"
#include "Veldora/VeldoraItemsBench.h"

class VeldoraSpellsBench : public VeldoraItemsBench {
protected:
    static constexpr double kStaff = 25;
    static constexpr double kBow = 21;
    static constexpr double kWindbreaker = 34;
    static constexpr double kFirework = 36;
    static constexpr double kCandyCane = 37;
    static constexpr int32_t kKeyOne = 49;

    void TearDown() override
    {
        Latch({}, {kKeyOne}, false);
        VeldoraItemsBench::TearDown();
    }
    // Key 1 held for one frame with `spell` in slot 1; the mana it took, the slot's cooldown at
    // the end of that frame.
    void CastSlotOne(int32_t spell, double* mana, double* cooldown)
    {
        SetElement(m_player, VSlot::spell, 1, spell);
        const double before = Real(m_player, VSlot::mana);
        VeldoraInput input;
        input.keysDown = {kKeyOne};
        BenchStep(input);
        *mana = before - Real(m_player, VSlot::mana);
        *cooldown = Element(m_player, VSlot::cooldown, 1);
        Latch({}, {kKeyOne}, false);
    }
    // The mouse on the room position (x, y), through the view's offset once it has settled on
    // the player.
    void MouseAt(double x, double y)
    {
        for (int32_t frame = 0; frame < 3; ++frame)
            BenchStep();
        IO_OnMouseMove(0, 0);
        IO_Update();
        const double left = Get(m_player, VName::mouse_x);
        const double top = Get(m_player, VName::mouse_y);
        IO_OnMouseMove(static_cast<int32_t>(x - left), static_cast<int32_t>(y - top));
        IO_Update();
        EXPECT_EQ(Get(m_player, VName::mouse_x), x);
        EXPECT_EQ(Get(m_player, VName::mouse_y), y);
    }
    // The left button held for one frame: the basic attack of slot 0. Returns the slot's cooldown
    // at the end of that frame.
    double CastBasicAttack()
    {
        VeldoraInput input;
        input.leftButton = true;
        BenchStep(input);
        const double cooldown = Element(m_player, VSlot::cooldown, 0);
        Latch({}, {}, false);
        return cooldown;
    }
    // While it lives, the spells' particle system is a fresh one that never updates, so that every
    // particle made stays to be counted; the run's own system is put back after.
    class StillParticles {
    public:
        StillParticles() : m_saved(Global(VGlobal::ps_spell)), m_system(Builtin("part_system_create", {}))
        {
            Builtin("part_system_automatic_update", {m_system, CValue(0.0)});
            SetGlobal(VGlobal::ps_spell, m_system);
        }
        ~StillParticles()
        {
            SetGlobal(VGlobal::ps_spell, m_saved);
            Builtin("part_system_destroy", {m_system});
        }
        StillParticles(const StillParticles&) = delete;
        StillParticles& operator=(const StillParticles&) = delete;
        double Count() const { return Builtin("part_particles_count", {m_system}).Real(); }

    private:
        CValue m_saved;
        CValue m_system;
    };
    // Bench frames until no instance of any of `objects` is left, at most `limit`; the frames
    // stepped.
    int32_t StepUntilGone(std::initializer_list<int32_t> objects, int32_t limit)
    {
        const auto any = [&] {
            return std::any_of(objects.begin(), objects.end(), [](int32_t object) { return Count(object) > 0; });
        };
        int32_t frames = 0;
        for (; frames < limit && any(); ++frames)
            BenchStep();
        return frames;
    }
    // The instances of `object` whose ids are not yet in `seen`, oldest first; their ids are added.
    static std::vector<CGameInstance*> Born(int32_t object, std::set<double>* seen)
    {
        std::vector<CGameInstance*> out;
        for (CGameInstance* instance : Live(object))
            if (seen->insert(Get(instance, VName::id)).second)
                out.push_back(instance);
        std::sort(out.begin(), out.end(),
                  [](CGameInstance* a, CGameInstance* b) { return Get(a, VName::id) < Get(b, VName::id); });
        return out;
    }
    static double Taken(CGameInstance* monster) { return 1000 - Real(monster, VSlot::hp); }
    void Record(const std::string& name, double value) { RecordProperty(name, Num(value)); }
};
