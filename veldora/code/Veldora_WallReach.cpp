// The reach to the nearest wall along a ray. collision_line answers whichever wall comes first in
// the object's instance list, not the nearest one, so it only says whether any wall lies across
// the segment; the point of entry is found by walking the ray a pixel at a time.
#include "Veldora_WallReach.h"

#include "Veldora_Binding.h"

#include "Veldora_SpellHit.h"

namespace {
constexpr double kNone = -4;

bool WallAt(CGameInstance* self, CGameInstance* other, double x, double y)
{
    return !V_Equal(Call(VFunc::instance_position, self, other,
                         {CValue(x), CValue(y), CValue(static_cast<double>(VObject::WALL))})
                        .Real(),
                    kNone);
}
}  // namespace

double WallReach(CGameInstance* self, CGameInstance* other, double x, double y, double direction, double length)
{
    const auto d = static_cast<float>(direction);
    const auto far = static_cast<float>(length);
    if (!Spell_WallOnLine(self, x, y, x + Math_LengthdirX(far, d), y + Math_LengthdirY(far, d)))
        return length;
    const double dx = std::cos(direction * M_PI / 180.0);
    const double dy = -std::sin(direction * M_PI / 180.0);
    for (double along = 0; Going() && along < length; along += 1)
        if (WallAt(self, other, x + dx * along, y + dy * along))
            return along;
    return length;
}
