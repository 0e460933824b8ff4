// The emptied gameroom for spell tests: spells cast as their casters cast them, and monsters that
// stand still, see nothing and can take many hits.
#pragma once

#include "Function/Function_Math.h"
#include "Veldora/VeldoraActors.h"
#include "Veldora_Actor.h"

class VeldoraSpellsTest : public VeldoraActorsTest {
protected:
    // The spell object made at (x, y) as a caster makes it: `papi` (and a monster's `dmg`) set,
    // then its user event 0 run.
    static CGameInstance* Cast(int32_t object, double x, double y, CGameInstance* caster)
    {
        CGameInstance* made = Make(object, x, y);
        CGameInstance* self = made;
        CGameInstance* other = caster;
        for (With w(self, other, static_cast<int32_t>(Id(made))); w.Next();) {
            SetSlot(self, VSlot::papi, Id(caster));
            if (!IsPlayer(caster))
                SetSlot(self, VSlot::dmg, Slot(caster, VSlot::dmg));
            Call(VFunc::event_perform, self, other, {CValue(kOtherEvent), CValue(kUserEvent0)});
        }
        return made;
    }
    static CGameInstance* Dummy(double x, double y, int32_t object = VObject::obj_zombie)
    {
        CGameInstance* monster = Make(object, x, y);
        SetSlot(monster, VSlot::LOS, 0.0);
        SetSlot(monster, VSlot::hp, 100.0);
        return monster;
    }
    // The direction from (x, y) to the mouse.
    static float Aim(CGameInstance* any, double x, double y)
    {
        return Math_PointDirection(static_cast<float>(x), static_cast<float>(y),
                                   static_cast<float>(Builtin(any, VName::mouse_x)),
                                   static_cast<float>(Builtin(any, VName::mouse_y)));
    }
};
