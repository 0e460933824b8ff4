/*
 * Grows a chain of lightning bolts from enemy to enemy, then deals the damage in a second pass.
 * The bolts' `target` slots are the shared state: Lightning_Take fills one before the next bolt
 * searches, and Struck reads them to keep a bolt off an enemy that another has. Damage waits until
 * the searches are over, so no enemy is hurt or removed while the chain is still choosing.
 */
#include "Veldora_Lightning.h"

#include "Veldora_Binding.h"

#include "Veldora_SpellHit.h"

namespace {
constexpr double kFarthest = 9999;

// Whether a bolt other than `searcher` has `enemy` as its target.
bool Struck(CGameInstance* searcher, double enemy)
{
    // The walk changes self and other, so it works on copies and `searcher` stays fixed for the
    // comparison.
    CGameInstance* self = searcher;
    CGameInstance* other = searcher;
    for (With each(self, other, VObject::o_spell_lightning); each.Next();)
        if (self != searcher && V_Equal(SlotReal(self, VSlot::target), enemy))
            return true;
    return false;
}
}  // namespace

double Lightning_Search(CGameInstance* searcher, double x, double y)
{
    double nearest = kFarthest;
    double found = kNoone;
    CGameInstance* self = searcher;
    CGameInstance* other = searcher;
    for (With each(self, other, VObject::enemy); each.Next();) {
        const CValue ex = BuiltinGet(self, VName::x);
        const CValue ey = BuiltinGet(self, VName::y);
        const double d = Call(VFunc::point_distance, self, other, {ex, ey, CValue(x), CValue(y)}).Real();
        // The cheap distance test comes first, so the wall line and the walk over bolts run only
        // for an enemy that would become the nearest. An enemy at 9999 or farther is not found.
        if (!V_Less(d, nearest))
            continue;
        const CValue wall = Call(VFunc::collision_line, self, other,
                                 {ex, ey, CValue(x), CValue(y), CValue(static_cast<double>(VObject::WALL)), CValue(1.0),
                                  CValue(0.0)});
        if (V_True(wall.Value()))
            continue;
        const double id = BuiltinReal(self, VName::id);
        if (Struck(searcher, id))
            continue;
        nearest = d;
        found = id;
    }
    return found;
}

void Lightning_Take(CGameInstance* instance, double found, double* tarx, double* tary)
{
    const auto target = static_cast<int32_t>(found);
    *tarx = BuiltinGetOn(target, VName::x).Real();
    *tary = BuiltinGetOn(target, VName::y).Real();
    SetSlot(instance, VSlot::target, found);
    SetSlot(instance, VSlot::tarx, *tarx);
    SetSlot(instance, VSlot::tary, *tary);
}

CGameInstance* Lightning_NewBolt(CGameInstance* from, double x, double y, double base, double basex, double basey)
{
    CGameInstance* bolt =
        Instance_FindById(Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), VObject::o_spell_lightning));
    if (bolt == nullptr)
        return nullptr;
    SetSlot(bolt, VSlot::papi, CValue(Slot(from, VSlot::papi)));
    SetSlot(bolt, VSlot::base, base);
    SetSlot(bolt, VSlot::basey, basey);
    SetSlot(bolt, VSlot::basex, basex);
    SetSlot(bolt, VSlot::tarx, BuiltinReal(bolt, VName::x));
    SetSlot(bolt, VSlot::tary, BuiltinReal(bolt, VName::y));
    // With jumps 3, dmg 10 and dmgdrop 2 in `from`, the new bolt has jumps 2 and dmg 8.
    SetSlot(bolt, VSlot::jumps, SlotReal(from, VSlot::jumps) - 1);
    SetSlot(bolt, VSlot::dmg, SlotReal(from, VSlot::dmg) - SlotReal(from, VSlot::dmgdrop));
    SetSlot(bolt, VSlot::dmgdrop, CValue(Slot(from, VSlot::dmgdrop)));
    SetSlot(bolt, VSlot::target, kNoone);
    return bolt;
}

void Lightning_Chain(CGameInstance* bolt)
{
    std::vector<int32_t> chain;
    while (Going() && bolt != nullptr) {
        const double x = BuiltinReal(bolt, VName::x);
        const double y = BuiltinReal(bolt, VName::y);
        const double found = Lightning_Search(bolt, x, y);
        // A bolt without an enemy goes before it is added to `chain`, so it strikes nothing.
        if (V_Equal(found, kNoone)) {
            Game_InstanceDestroy(bolt);
            break;
        }
        double tarx = 0;
        double tary = 0;
        Lightning_Take(bolt, found, &tarx, &tary);
        SetSlot(bolt, VSlot::len, Call(VFunc::point_distance, bolt, bolt, {CValue(x), CValue(y), CValue(tarx), CValue(tary)}));
        // Ids are kept, not pointers: an earlier strike's damage script may remove a bolt, and the
        // lookup below then skips it.
        chain.push_back(static_cast<int32_t>(BuiltinReal(bolt, VName::id)));
        CGameInstance* next = nullptr;
        // A bolt with jumps 0 still strikes but starts no other, so a first bolt with jumps 2
        // gives at most three strikes.
        if (V_Less(0.0, SlotReal(bolt, VSlot::jumps)))
            next = Lightning_NewBolt(bolt, tarx, tary, found, tarx, tary);
        bolt = next;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        CGameInstance* striker = Instance_FindById(*it);
        if (striker == nullptr)
            continue;
        const auto target = static_cast<int32_t>(SlotReal(striker, VSlot::target));
        // Fractions round up: 2.5 deals 3.
        const double damage = std::ceil(SlotReal(striker, VSlot::dmg));
        CGameInstance* self = striker;
        CGameInstance* other = striker;
        for (With on(self, other, target); on.Next();)
            CallScript(cvl_Script_actorDamage, self, other, {CValue(damage)});
    }
}
