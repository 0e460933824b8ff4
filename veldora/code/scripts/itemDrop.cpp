// itemDrop(bonus), run by a dying monster: rolls a quality (the bonus in per cent raises the
// chances of the better ones), draws an entry of that quality's drop list and makes one LOOT 0 to
// 7 pixels right of and below the monster holding that item or spell, then starts its hop.
// A bonus of -100 or less leaves every chance at 0: it takes the normal list at once instead of
// rolling for ever.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Constants.h"
#include "Veldora_Tables.h"

namespace {

constexpr int32_t kRollRange = 999;
constexpr int32_t kScatter = 7;

struct QualityStep {
    double limit;  // hits of 1000 at bonus 0
    VGlobal::Id list;
};
constexpr QualityStep kSteps[] = {
    {2, VGlobal::uberdrops},
    {90, VGlobal::raredrops},
    {200, VGlobal::uncommondrops},
    {520, VGlobal::normaldrops},
};

VGlobal::Id RollList(double bonus)
{
    if (!V_Less(-100.0, bonus))
        return VGlobal::normaldrops;
    const double factor = 1 + bonus / 100;
    while (Going()) {
        for (const QualityStep& step : kSteps)
            if (V_Less(static_cast<double>(Math_Irandom(kRollRange)), step.limit * factor))
                return step.list;
    }
    return VGlobal::normaldrops;
}

void SetItemFields(CGameInstance* loot, double entry)
{
    SetSlot(loot, VSlot::ID, entry);
    SetSlot(loot, VSlot::spell, 0.0);
    SetSlot(loot, VSlot::name, CValue(ItemCell(entry, VItemRow::Name)));
    SetSlot(loot, VSlot::txt, CValue(ItemCell(entry, VItemRow::Legend)));
    SetSlot(loot, VSlot::type, CValue(ItemCell(entry, VItemRow::Kind)));
    SetSlot(loot, VSlot::quality, CValue(ItemCell(entry, VItemRow::Quality)));
    const ScriptValue& type = Slot(loot, VSlot::type);
    CValue sprite(ItemCell(entry, VItemRow::Sprite));
    if (V_Equal(type, CValue(kKindArmor).Value()))
        sprite = static_cast<double>(VSprite::spr_icon_armor);
    else if (V_Equal(type, CValue(kKindHelm).Value()))
        sprite = static_cast<double>(VSprite::spr_icon_helm);
    BuiltinSet(loot, VName::sprite_index, -1, sprite);
    if (V_Compare(VM_OP_SGE, Slot(loot, VSlot::type), CValue(kKindArmor).Value()))
        BuiltinSet(loot, VName::image_index, -1, CValue(Slot(loot, VSlot::quality)));
    BuiltinSet(loot, VName::image_speed, -1, CValue(0.0));
}

void SetSpellFields(CGameInstance* loot, double entry)
{
    const double id = entry - kSpellEntry;
    SetSlot(loot, VSlot::ID, id);
    SetSlot(loot, VSlot::name, CValue(SpellCell(id, VSpellRow::Name)));
    SetSlot(loot, VSlot::spellID, CValue(SpellCell(id, VSpellRow::Object)));
    SetSlot(loot, VSlot::type, CValue(SpellCell(id, VSpellRow::Kind)));
    SetSlot(loot, VSlot::quality, CValue(SpellCell(id, VSpellRow::Quality)));
    BuiltinSet(loot, VName::sprite_index, -1, CValue(static_cast<double>(VSprite::spr_spell_icon)));
    BuiltinSet(loot, VName::image_speed, -1, CValue(0.0));
    SetSlot(loot, VSlot::spell, 1.0);
}

}  // namespace

ScriptValue* cvl_Script_itemDrop(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                                 ScriptValue** args)
{
    const CValue list(Global(RollList(ArgReal(argc, args, 0))));
    const double size = Call(VFunc::ds_list_size, self, other, {list}).Real();
    const double index = static_cast<double>(Math_Irandom(Game_Trunc(size - 1)));
    const double entry = Call(VFunc::ds_list_find_value, self, other, {list, CValue(index)}).Real();

    const double x = BuiltinGet(self, VName::x).Real() + static_cast<double>(Math_Irandom(kScatter));
    const double y = BuiltinGet(self, VName::y).Real() + static_cast<double>(Math_Irandom(kScatter));
    const int32_t id = Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), VObject::LOOT);
    CGameInstance* loot = Instance_FindById(id);
    if (loot == nullptr || !Game_InstanceExists(self, other, id))
        return result;
    if (V_Less(entry, kSpellEntry))
        SetItemFields(loot, entry);
    else
        SetSpellFields(loot, entry);
    Call(VFunc::event_perform, loot, self, {CValue(kOtherEvent), CValue(kUserEvent0)});
    return result;
}
