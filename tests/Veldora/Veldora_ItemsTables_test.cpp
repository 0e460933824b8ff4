// veldora's item and spell tables, the drop lists they fill and the gear the player wears: built
// at the run's start, rebuilt (the old ones freed) on a new run, and read by equipping.
#include <string>
#include <vector>

#include "Veldora/VeldoraItemsBench.h"

namespace {

// Checks the static item and spell data of a run and what equipping makes of it. The helpers turn
// drop lists, grid cells and the player's gear into short text, so one comparison covers a whole
// table or a chain of steps. The tests read the tables the bench's run has already built, build
// them again while counting live grids and lists, then equip ids one after another on one player.
// Those equips build on each other: each result depends on the gear, hit points and mana left by
// the step before, so their order is part of the expected text.
class VeldoraItemsTables : public VeldoraItemsBench {
protected:
    static std::string ListText(VGlobal::Id list)
    {
        const CValue id(Global(list));
        std::vector<std::string> entries;
        const double size = Call(VFunc::ds_list_size, nullptr, nullptr, {id}).Real();
        for (double i = 0; i < size; ++i)
            entries.push_back(Num(Call(VFunc::ds_list_find_value, nullptr, nullptr, {id, CValue(i)}).Real()));
        return Join(entries, ",");
    }
    static std::string DropLists()
    {
        return Join({ListText(VGlobal::normaldrops), ListText(VGlobal::uncommondrops), ListText(VGlobal::raredrops),
                     ListText(VGlobal::uberdrops)},
                    "|");
    }
    // The first index is the item or spell id and the second the field, so one entry is a column
    // of the grid.
    static CValue Cell(VGlobal::Id grid, double x, double y)
    {
        return Builtin("ds_grid_get", {CValue(Global(grid)), CValue(x), CValue(y)});
    }
    // A number comes back as a fixed marker, so a cell of the wrong kind fails a text comparison
    // visibly.
    static std::string Text(const CValue& value) { return value.IsText() ? value.Text() : "<number>"; }

    // The id is only a label in front of the fields; the values are always the player's present
    // ones. Order: maximum hit points and mana, current hit points and mana, ranged, melee and
    // magic damage, then the basic attack in spell slot 0.
    std::string GearText(double id)
    {
        std::vector<std::string> fields;
        for (VSlot::Id slot : {VSlot::maxhp, VSlot::maxmana, VSlot::hp, VSlot::mana, VSlot::rangedmg,
                               VSlot::meleedmg, VSlot::magicdmg})
            fields.push_back(Num(Real(m_player, slot)));
        fields.push_back(Num(Element(m_player, VSlot::spell, 0)));
        return Num(id) + ":" + Join(fields, ",");
    }
};

// Four lists parted by bars: normal, uncommon, rare, uber. Entries above 1000 are spells, 1000
// plus the column in the spell table: 1007 is spell 7, whose quality 2 puts it in the second list.
// Ids 19 and 20 are in no list.
const std::string kDropLists =
    "1,2,7,8,13,14,21,23,25,1001,1002,1005,1006,1009,1010|"
    "3,4,9,10,15,16,22,24,26,1003,1004,1007,1008,1011,1012|"
    "5,6,11,12,17,18,27,28,29,30,31,32,33,34,35,36,37,38|39";

TEST_F(VeldoraItemsTables, TheRunBuildsTheTablesAndTheDropLists)
{
    EXPECT_EQ(DropLists(), kDropLists);
    RecordProperty("drop_lists", DropLists());

    std::vector<std::string> lookups;
    // Searches the whole 50 by 10 grid for an object and gives the column it is found in. The
    // empty spell's -4 is in column 0, lightning in 12 and shield toss in 3; strike has no column,
    // so its search gives -1.
    for (double value : {-4.0, double(VObject::spell_lightning), double(VObject::spell_strike),
                         double(VObject::spell_shield_toss)})
        lookups.push_back(Num(Call(VFunc::ds_grid_value_x, nullptr, nullptr,
                                   {CValue(Global(VGlobal::spellIndex)), CValue(0.0), CValue(0.0), CValue(49.0),
                                    CValue(9.0), CValue(value)})
                                  .Real()));
    EXPECT_EQ(Join(lookups, ","), "0,12,-1,3");
    RecordProperty("spell_lookup", Join(lookups, ","));

    // Spell rows: name, object, kind, quality; what no row writes reads 0.
    EXPECT_EQ(Text(Cell(VGlobal::spellIndex, 3, 0)), "Shield Throw");
    EXPECT_EQ(Cell(VGlobal::spellIndex, 3, 1).Real(), VObject::spell_shield_toss);
    EXPECT_EQ(Text(Cell(VGlobal::spellIndex, 3, 2)), "Melee");
    EXPECT_EQ(Text(Cell(VGlobal::spellIndex, 0, 2)), "Nada");
    EXPECT_EQ(Cell(VGlobal::spellIndex, 0, 1).Real(), -4);
    EXPECT_EQ(Cell(VGlobal::spellIndex, 7, 3).Real(), 2);
    // The cells just past the data and at the far edges: the column after spell 12, the last
    // column, the field after quality, and the last field.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{13, 0}, {49, 3}, {12, 4}, {5, 9}}) {
        EXPECT_FALSE(Cell(VGlobal::spellIndex, x, y).IsText());
        EXPECT_EQ(Cell(VGlobal::spellIndex, x, y).Real(), 0) << x << "," << y;
    }

    // Item rows, texts exactly as listed; ids without an item read 0.
    struct ItemCase {
        double id, row;
        const char* text;
        double number;
    };
    const ItemCase kItemCases[] = {
        {30, 0, "Janus bow", 0},
        {28, 10, "Explosive Arrow bursts into fragments", 0},
        {36, 10, "Magic Missile bursts into smaller missiles on impact", 0},
        {39, 0, "BRAXOTEL", 0},
        {0, 0, "Nada", 0},
        {2, 10, "", 0},
        {0, 1, nullptr, -1},
        {39, 1, nullptr, 1},
        {39, 7, nullptr, double(VSprite::spr_candy_cane)},
        {12, 8, nullptr, double(VSprite::spr_warrior_armor_idle)},
        {18, 3, nullptr, 10},
        {19, 1, nullptr, 0},
        {45, 9, nullptr, 0},
    };
    // A case with a text compares the text and ignores its number; a null text selects the number
    // instead.
    for (const ItemCase& item : kItemCases) {
        const CValue cell = Cell(VGlobal::itemIndex, item.id, item.row);
        if (item.text != nullptr)
            EXPECT_EQ(Text(cell), item.text) << item.id << "," << item.row;
        else
            EXPECT_EQ(cell.Real(), item.number) << item.id << "," << item.row;
    }
}

// A new run frees the old grids and lists before it builds new ones, which hold each entry once:
// as many grids and lists are alive after it as before.
TEST_F(VeldoraItemsTables, ANewRunReplacesTheOldTables)
{
    // Counts the ids below 256 that name a live structure of the kind; 5 is a grid and 2 a list.
    const auto alive = [](double kind) {
        int32_t count = 0;
        for (double id = 0; id < 256; ++id)
            count += V_True(Builtin("ds_exists", {CValue(id), CValue(kind)}).Value()) ? 1 : 0;
        return count;
    };
    const int32_t grids = alive(5);
    const int32_t lists = alive(2);
    // Two rebuilds, so that the second also has to free what the first one made. Entries appended
    // to a kept list would show up as repeats in the drop lists.
    for (int32_t run = 0; run < 2; ++run) {
        CallScript(cvl_Script_itemIndexData, nullptr, nullptr);
        CallScript(cvl_Script_spellIndexData, nullptr, nullptr);
    }
    EXPECT_EQ(DropLists(), kDropLists);
    EXPECT_EQ(alive(5), grids);
    EXPECT_EQ(alive(2), lists);
    EXPECT_TRUE(IsGrid(Global(VGlobal::itemIndex), 50, 11));
    EXPECT_TRUE(IsGrid(Global(VGlobal::spellIndex), 50, 10));
    // A global that names no table of its size frees nothing: a grid of another size survives.
    const CValue other = Builtin("ds_grid_create", {CValue(100.0), CValue(100.0)});
    // The old grid's id is kept before the global is overwritten: afterwards nothing else names
    // that grid, and the test has to destroy it itself below.
    const CValue items(Global(VGlobal::itemIndex));
    SetGlobal(VGlobal::itemIndex, other);
    CallScript(cvl_Script_itemIndexData, nullptr, nullptr);
    EXPECT_TRUE(IsGrid(other.Value(), 100, 100));
    Builtin("ds_grid_destroy", {other});
    Builtin("ds_grid_destroy", {items});
}

TEST_F(VeldoraItemsTables, EquippingSetsTheGear)
{
    const std::string strike = Num(VObject::spell_strike);
    const std::string arrow = Num(VObject::spell_arrow);
    const std::string magic = Num(VObject::spell_magic);
    // Far above any maximum here, so the first equip shows both values cut: to 17 and 10.
    SetSlot(m_player, VSlot::hp, 100.0);
    SetSlot(m_player, VSlot::mana, 100.0);
    std::vector<std::string> steps;
    // Weapons 23, 25, 39 and 22, armours 12 and 14, helm 11. Going from 23 to 25 lowers the
    // maximum from 17 to 15 and the hit points with it; they stay 15 when 12 raises it to 25. Mana
    // stays 10 throughout, as no later maximum falls below it.
    for (double id : {23, 25, 12, 11, 39, 22, 14}) {
        CallScript(cvl_Script_itemEquip, m_player, m_player, {CValue(id), CValue(0.0)});
        steps.push_back(GearText(id));
    }
    const std::string gear = Join(steps, ";");
    EXPECT_EQ(gear, "23:17,10,17,10,0,1,0," + strike + ";25:15,12,15,10,0,0,1," + magic +
                        ";12:25,14,15,10,0,1,1," + magic + ";11:32,16,15,10,0,2,1," + magic +
                        ";39:36,18,15,10,4,6,4," + strike + ";22:34,16,15,10,2,2,0," + arrow +
                        ";14:25,17,15,10,2,1,0," + arrow);
    RecordProperty("gear", gear);
    EXPECT_EQ(Real(m_player, VSlot::weapon), 22);
    EXPECT_EQ(Real(m_player, VSlot::armor), 14);
    EXPECT_EQ(Real(m_player, VSlot::helm), 11);

    // A spell goes to the chooser and changes no gear.
    CallScript(cvl_Script_itemEquip, m_player, m_player, {CValue(double(VObject::spell_volley)), CValue(1.0)});
    const std::vector<CGameInstance*> choosers = Live(VObject::SPELLSET);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(Get(choosers[0], VName::x), kPx);
    EXPECT_EQ(Get(choosers[0], VName::y), kPy);
    // Dropping three characters removes the label "14:", leaving the fields to compare with the
    // last gear step.
    const std::string spell = Num(static_cast<double>(choosers.size())) + ":" + Num(Real(choosers[0], VSlot::ID)) +
                              ":" + GearText(14).substr(3);
    EXPECT_EQ(spell, std::to_string(1) + ":" + Num(VObject::spell_volley) + ":25,17,15,10,2,1,0," + arrow);
    RecordProperty("gear_spell", spell);

    // Better armour raises the maximum, never the hit points; a weaker one cuts them down.
    SetSlot(m_player, VSlot::hp, CValue(Slot(m_player, VSlot::maxhp)));
    CallScript(cvl_Script_itemEquip, m_player, m_player, {CValue(12.0), CValue(0.0)});
    EXPECT_EQ(Real(m_player, VSlot::maxhp), 34);
    EXPECT_EQ(Real(m_player, VSlot::hp), 25);
    CallScript(cvl_Script_itemEquip, m_player, m_player, {CValue(2.0), CValue(0.0)});
    EXPECT_EQ(Real(m_player, VSlot::maxhp), 27);
    EXPECT_EQ(Real(m_player, VSlot::hp), 25);
    CallScript(cvl_Script_itemEquip, m_player, m_player, {CValue(14.0), CValue(0.0)});
    EXPECT_EQ(Real(m_player, VSlot::hp), 25);
    // An id of no weapon family leaves the basic attack as it was.
    CallScript(cvl_Script_itemEquip, m_player, m_player, {CValue(0.0), CValue(0.0)});
    EXPECT_EQ(Real(m_player, VSlot::weapon), 0);
    EXPECT_EQ(Element(m_player, VSlot::spell, 0), VObject::spell_arrow);
}

}  // namespace
