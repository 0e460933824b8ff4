// The shared arrow's launch.
#include "Veldora_VolleyArrow.h"

#include "Veldora_Binding.h"
#include "Veldora_Actor.h"

namespace {
constexpr double kVolleyArrowLifetime = 60;
constexpr double kSpeed = 10;
}  // namespace

void VolleyArrow_Fire(CGameInstance* self, CGameInstance* other, double x, double y, double direction, bool passes)
{
    const int32_t made = Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), VObject::o_volley_arrow);
    // Inside the loop self is the new arrow and other is the instance that fired it.
    for (With w(self, other, made); w.Next();) {
        SetSlot(self, VSlot::dmg, Slot(other, VSlot::dmg));
        // When passes is false the arrow keeps its own passthrough and the caster's is not read.
        if (passes)
            SetSlot(self, VSlot::passthrough, Slot(other, VSlot::passthrough));
        // Alarm 0 is due after 60 steps, by which time an unhindered arrow has flown 600 pixels.
        BuiltinSetReal(self, VName::alarm, kVolleyArrowLifetime, 0);
        BuiltinSetReal(self, VName::direction, direction);
        BuiltinSetReal(self, VName::image_angle, direction);
        BuiltinSetReal(self, VName::speed, kSpeed);
        SetSlot(self, VSlot::papi, Slot(other, VSlot::papi));
    }
}
