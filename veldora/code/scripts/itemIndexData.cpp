// itemIndexData(): the run's item grid (50 x 11) and the four drop lists, then every item through
// itemDataAdd. A new run first frees the previous run's grid and lists.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Tables.h"

namespace {

// The fields stand in the argument order of itemDataAdd, which stores argument k + 1 in row k:
// name lands in row 0, kind in row 1, sprite in row 7 and legend in row 10. Moving a field here
// means moving its argument in the call below as well.
struct ItemLine {
    // Selects the grid column, so it must be unique and below kTableColumns. itemDataAdd adds to
    // the cells instead of overwriting them, so two lines with one id would sum their numbers in a
    // single column.
    double id;
    const char* name;
    // In the table kind is 0 or 1 for weapons, 2 for armour, 3 for helms and -1 for the empty
    // item. itemEquip puts whatever is neither armour nor helm into the weapon slot.
    double kind, maxhp, maxmana, ranged, melee, magic;
    // playerDrawArmor reads the second sprite just for a standing armour, so the other kinds leave
    // it at kNone.
    int32_t sprite, secondSprite;
    double quality;
    const char* legend;
};

// Zero is an ordinary sprite index in GameMaker and does not mean "draw nothing". Readers have to
// decide from the item whether a sprite column applies, as playerDrawArmor does by skipping ids
// that are not above 0.
constexpr int32_t kNone = 0;  // a sprite column holding the number 0

// Look items up by id, not by position: 19 and 20 have no line, so kItems[21] is the Sword with id
// 23. Id 0 is what an empty armour or helm slot holds, and playerIni names 21, 23 and 25 as
// starting weapons, so renumbering affects those scripts too.
constexpr ItemLine kItems[] = {
    {0, "Nada", -1, 0, 0, 0, 0, 0, kNone, kNone, 0, ""},
    {1, "Leather Helm", 3, 2, 1, 0, 0, 0, VSprite::spr_leather_helm, kNone, 1, ""},
    {2, "Leather Armor", 2, 3, 2, 0, 0, 0, VSprite::spr_leather_armor, VSprite::spr_leather_armor_idle, 1, ""},
    {3, "Scale Helm", 3, 3, 2, 0, 0, 0, VSprite::spr_scale_helm, kNone, 2, ""},
    {4, "Scale Armor", 2, 4, 2, 0, 0, 0, VSprite::spr_scale_armor, VSprite::spr_scale_armor_idle, 2, ""},
    {5, "Archer Hat", 3, 4, 3, 1, 0, 0, VSprite::spr_archer_helm, kNone, 3, ""},
    {6, "Archer Armor", 2, 6, 3, 1, 0, 0, VSprite::spr_archer_armor, VSprite::spr_archer_armor_idle, 3, ""},
    {7, "Chain Helmet", 3, 3, 0, 0, 0, 0, VSprite::spr_chain_helm, kNone, 1, ""},
    {8, "Chain Armor", 2, 4, 1, 0, 0, 0, VSprite::spr_chain_armor, VSprite::spr_chain_armor_idle, 1, ""},
    {9, "Plate Helmet", 3, 4, 1, 0, 0, 0, VSprite::spr_plate_helm, kNone, 2, ""},
    {10, "Plate Armor", 2, 6, 1, 0, 0, 0, VSprite::spr_plate_armor, VSprite::spr_plate_armor_idle, 2, ""},
    {11, "Warrior Helmet", 3, 7, 2, 0, 1, 0, VSprite::spr_warrior_helm, kNone, 3, ""},
    {12, "Warrior Armor", 2, 10, 2, 0, 1, 0, VSprite::spr_warrior_armor, VSprite::spr_warrior_armor_idle, 3, ""},
    {13, "Novice Hood", 3, 1, 2, 0, 0, 0, VSprite::spr_novice_hood, kNone, 1, ""},
    {14, "Novice Robes", 2, 1, 3, 0, 0, 0, VSprite::spr_novice_robe, VSprite::spr_novice_robe_idle, 1, ""},
    {15, "Enchanted Hood", 3, 2, 3, 0, 0, 0, VSprite::spr_enchanted_hood, kNone, 2, ""},
    {16, "Enchanted Robes", 2, 2, 4, 0, 0, 0, VSprite::spr_enchanted_robe, VSprite::spr_enchanted_robe_idle, 2, ""},
    {17, "Wizard Hat", 3, 3, 6, 0, 0, 1, VSprite::spr_wizard_hat, kNone, 3, ""},
    {18, "Wizard Robes", 2, 4, 10, 0, 0, 1, VSprite::spr_wizard_robe, VSprite::spr_wizard_robe_idle, 3, ""},
    {21, "Bow", 1, 1, 1, 1, 0, 0, VSprite::spr_bow, kNone, 1, ""},
    {22, "Longbow", 1, 2, 2, 2, 0, 0, VSprite::spr_longbow, kNone, 2, ""},
    {23, "Sword", 0, 2, 0, 0, 1, 0, VSprite::spr_sword, kNone, 1, ""},
    {24, "Battle Axe", 0, 3, 1, 0, 2, 0, VSprite::spr_battle_axe, kNone, 2, ""},
    {25, "Staff", 1, 0, 2, 0, 0, 1, VSprite::spr_staff, kNone, 1, ""},
    {26, "Enchanted Staff", 1, 1, 3, 0, 0, 2, VSprite::spr_enchanted_staff, kNone, 2, ""},
    {27, "The Hurricane", 1, 3, 3, 3, 0, 0, VSprite::spr_the_hurricane, kNone, 3,
     "Volley arrows now pass through enemies"},
    {28, "Explobow", 1, 2, 3, 4, 0, 0, VSprite::spr_explobow, kNone, 3, "Explosive Arrow bursts into fragments"},
    {29, "Powerbow", 1, 2, 4, 3, 0, 0, VSprite::spr_powerbow, kNone, 3, "Powershot causes knockback"},
    {30, "Janus bow", 1, 3, 3, 3, 0, 0, VSprite::spr_janus_bow, kNone, 3, "Multishot fires a mirror shot backwards"},
    {31, "Mjolnir", 0, 4, 2, 0, 3, 0, VSprite::spr_mjolnir, kNone, 3, "Thunderstrike also casts Chain Lightning"},
    {32, "The Wrecking Ball", 0, 2, 4, 0, 2, 0, VSprite::spr_the_wrecking_ball, kNone, 3,
     "Shield Throw deals damage to all nearby enemies on bounce"},
    {33, "Slammer Jammer", 0, 1, 2, 0, 4, 0, VSprite::spr_slammer_jammer, kNone, 3,
     "Slam continues to burst fire and knockback enemies for 2 seconds"},
    {34, "Windbreaker", 0, 3, 3, 0, 3, 0, VSprite::spr_windbreaker, kNone, 3, "Whirlwind strikes twice"},
    {35, "Lightning Rod", 1, 2, 4, 0, 0, 3, VSprite::spr_lightning_rod, kNone, 3,
     "Chain Lightning no longer drops damage when jumping"},
    {36, "The Firework", 1, 3, 3, 0, 0, 3, VSprite::spr_the_firework, kNone, 3,
     "Magic Missile bursts into smaller missiles on impact"},
    {37, "Candy Cane", 1, 5, 0, 0, 0, 3, VSprite::spr_candy_cane, kNone, 3, "Rainbow Beam costs half mana"},
    {38, "Icicle Rod", 1, 3, 3, 0, 0, 3, VSprite::spr_icicle_rod, kNone, 3, "Frost Blitz causes knockback"},
    {39, "BRAXOTEL", 1, 4, 4, 4, 4, 4, VSprite::spr_candy_cane, kNone, 4, "What's the matter, chicken?"},
};

// Both the freeing and the creating loop walk this array, which keeps them matched. itemDrop
// chooses among the same four globals.
constexpr VGlobal::Id kDropLists[] = {VGlobal::normaldrops, VGlobal::uncommondrops, VGlobal::raredrops,
                                      VGlobal::uberdrops};

}  // namespace

// Has to run before anything drops, equips or draws an item, since those scripts reach the grid
// and the lists through the globals set here.
ScriptValue* cvl_Script_itemIndexData(CGameInstance* self, CGameInstance* other, ScriptValue* result,
                                      int32_t /*argc*/, ScriptValue** /*args*/)
{
    // The globals name the previous run's structures only while its item grid is alive.
    if (FreeTableGrid(VGlobal::itemIndex, kTableColumns, kItemRows)) {
        // Data structure handles are small numbers that GameMaker reuses, so destroying a list
        // through a stale global could remove an unrelated one.
        for (VGlobal::Id list : kDropLists)
            Call(VFunc::ds_list_destroy, self, other, {CValue(Global(list))});
    }
    // The refill needs a new grid because itemDataAdd adds to the cells: on a grid already filled,
    // the Leather Helm's max hp of 2 would become 4.
    SetGlobal(VGlobal::itemIndex, static_cast<double>(Ds_GridCreate(kTableColumns, kItemRows)));
    // The lists start empty and must exist before the first itemDataAdd call, which appends to
    // them. Other entries that itemDrop can draw, such as spells, have to be appended after this
    // point.
    for (VGlobal::Id list : kDropLists)
        SetGlobal(list, static_cast<double>(Ds_ListCreate()));
    // For the Bow, column 21 receives "Bow" in row 0, kind 1 in row 1 and quality 1 in row 9; then
    // 21 goes to the drop list of quality 1.
    for (const ItemLine& item : kItems) {
        CallScript(cvl_Script_itemDataAdd, self, other,
                   {CValue(item.id), CValue(item.name), CValue(item.kind), CValue(item.maxhp), CValue(item.maxmana),
                    CValue(item.ranged), CValue(item.melee), CValue(item.magic),
                    CValue(static_cast<double>(item.sprite)), CValue(static_cast<double>(item.secondSprite)),
                    CValue(item.quality), CValue(item.legend)});
    }
    return result;
}
