// veldora's monster drops, the loot on the floor and the health and mana pick-ups: the roll of a
// quality and an entry by the run-time's seeded generator, the loot's hop, angle, glow and pick-up
// with E, and the pick-ups restoring 4 points up to the maximum.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Function/Function_Type.h"
#include "Veldora/VeldoraItemsBench.h"
#include "Veldora/VeldoraProbe.h"

namespace {

class VeldoraItemsLoot : public VeldoraItemsBench {
protected:
    void TearDown() override
    {
        Latch({}, {kKeyE}, false);
        VeldoraItemsBench::TearDown();
    }

    static CGameInstance* Newest(int32_t object)
    {
        CGameInstance* newest = nullptr;
        for (CGameInstance* instance : Live(object))
            if (newest == nullptr || Get(instance, VName::id) > Get(newest, VName::id))
                newest = instance;
        return newest;
    }
    static double ListEntry(VGlobal::Id list, double index)
    {
        return Call(VFunc::ds_list_find_value, nullptr, nullptr, {CValue(Global(list)), CValue(index)}).Real();
    }
    static double ListSize(VGlobal::Id list)
    {
        return Call(VFunc::ds_list_size, nullptr, nullptr, {CValue(Global(list))}).Real();
    }
    static CValue Cell(VGlobal::Id grid, double x, double y)
    {
        return Builtin("ds_grid_get", {CValue(Global(grid)), CValue(x), CValue(y)});
    }

    struct Drop {
        double entry, quality, dx, dy;
        std::string Text() const { return Num(entry) + ":" + Num(quality) + ":" + Num(dx) + ":" + Num(dy); }
    };
    // What the roll must give for a seed: the quality passes, the entry, then the two offsets.
    static Drop Expected(double seed, double bonus)
    {
        SeedRandom(seed);
        VGlobal::Id list = VGlobal::normaldrops;
        if (bonus > -100) {
            const double factor = 1 + bonus / 100;
            const std::pair<double, VGlobal::Id> kPasses[] = {{2, VGlobal::uberdrops},
                                                              {90, VGlobal::raredrops},
                                                              {200, VGlobal::uncommondrops},
                                                              {520, VGlobal::normaldrops}};
            bool chosen = false;
            while (!chosen) {
                for (const auto& [limit, candidate] : kPasses) {
                    if (static_cast<double>(Math_Irandom(999)) < limit * factor) {
                        list = candidate;
                        chosen = true;
                        break;
                    }
                }
            }
        }
        Drop drop{};
        drop.entry = ListEntry(list, static_cast<double>(Math_Irandom(static_cast<int32_t>(ListSize(list) - 1))));
        drop.quality = list == VGlobal::normaldrops ? 1 : list == VGlobal::uncommondrops ? 2 : list == VGlobal::raredrops ? 3 : 4;
        drop.dx = static_cast<double>(Math_Irandom(7));
        drop.dy = static_cast<double>(Math_Irandom(7));
        return drop;
    }
    // itemDrop(bonus) by `monster` after seeding; the loot it made.
    static CGameInstance* DropBy(CGameInstance* monster, double seed, double bonus)
    {
        SeedRandom(seed);
        const int32_t before = Count(VObject::LOOT);
        CallScript(cvl_Script_itemDrop, monster, monster, {CValue(bonus)});
        EXPECT_EQ(Count(VObject::LOOT), before + 1);
        return Newest(VObject::LOOT);
    }
    static Drop Measured(CGameInstance* loot, double x, double y)
    {
        const bool spell = V_True(Slot(loot, VSlot::spell));
        return {Real(loot, VSlot::ID) + (spell ? 1000 : 0), Real(loot, VSlot::quality), Get(loot, VName::x) - x,
                Get(loot, VName::y) - y};
    }

    std::string DropRun(CGameInstance* monster, double bonus, int32_t seeds)
    {
        std::vector<std::string> texts;
        for (int32_t seed = 1; seed <= seeds; ++seed) {
            CGameInstance* loot = DropBy(monster, seed, bonus);
            if (loot == nullptr)
                return "";
            const Drop drop = Measured(loot, 1000, 1000);
            const Drop expected = Expected(seed, bonus);
            EXPECT_EQ(drop.Text(), expected.Text()) << "seed " << seed << " bonus " << bonus;
            CheckFields(loot);
            texts.push_back(drop.Text());
            Game_InstanceDestroy(loot);
        }
        return Join(texts, ";");
    }
    // The fields a loot holds agree with its table column.
    static void CheckFields(CGameInstance* loot)
    {
        const double id = Real(loot, VSlot::ID);
        EXPECT_EQ(Get(loot, VName::image_speed), 0);
        if (V_True(Slot(loot, VSlot::spell))) {
            EXPECT_GE(id, 1);
            EXPECT_LE(id, 12);
            EXPECT_EQ(Real(loot, VSlot::spellID), Cell(VGlobal::spellIndex, id, 1).Real());
            EXPECT_STREQ(CValue(Slot(loot, VSlot::type)).Text(), Cell(VGlobal::spellIndex, id, 2).Text());
            EXPECT_EQ(Get(loot, VName::sprite_index), VSprite::spr_spell_icon);
            return;
        }
        const double type = Real(loot, VSlot::type);
        EXPECT_EQ(type, Cell(VGlobal::itemIndex, id, 1).Real());
        EXPECT_STREQ(CValue(Slot(loot, VSlot::name)).Text(), Cell(VGlobal::itemIndex, id, 0).Text());
        double sprite = Cell(VGlobal::itemIndex, id, 7).Real();
        if (type == 2)
            sprite = VSprite::spr_icon_armor;
        else if (type == 3)
            sprite = VSprite::spr_icon_helm;
        EXPECT_EQ(Get(loot, VName::sprite_index), sprite) << "item " << id;
        EXPECT_EQ(Get(loot, VName::image_index), type >= 2 ? Real(loot, VSlot::quality) : 0) << "item " << id;
        if (Real(loot, VSlot::quality) == 4) {
            EXPECT_EQ(id, 39);
        }
    }

    // A landed loot of an item or spell at (x, y), as the drop fills it but without the hop.
    CGameInstance* PlaceLoot(double x, double y, double item, bool spell = false)
    {
        CGameInstance* loot = Instance_FindById(
            Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), VObject::LOOT));
        SetSlot(loot, VSlot::spell, spell ? 1.0 : 0.0);
        SetSlot(loot, spell ? VSlot::spellID : VSlot::ID, item);
        SetSlot(loot, VSlot::type, spell ? CValue("Range") : Cell(VGlobal::itemIndex, item, 1));
        SetSlot(loot, VSlot::quality, spell ? 2.0 : Cell(VGlobal::itemIndex, item, 9).Real());
        // A sprite, as every dropped loot has one: the Draw event reports a missing sprite.
        BuiltinSet(loot, VName::sprite_index, -1,
                   spell ? CValue(static_cast<double>(VSprite::spr_spell_icon)) : Cell(VGlobal::itemIndex, item, 7));
        return loot;
    }
    void PressE()
    {
        Latch({kKeyE}, {}, false);
        CallScript(cvl_Script_isPlayerNearItem, m_player, m_player);
    }
    void ReleaseE() { Latch({}, {kKeyE}, false); }
    static bool Alive(CGameInstance* instance)
    {
        return Game_InstanceExists(nullptr, nullptr, static_cast<int32_t>(Get(instance, VName::id)));
    }
};

TEST_F(VeldoraItemsLoot, DropsFollowTheSeededRoll)
{
    CGameInstance* monster = BenchMonster(1000, 1000);
    ASSERT_NE(monster, nullptr);
    const std::string drops0 = DropRun(monster, 0, 300);
    RecordProperty("drops0", drops0);
    const std::string drops30 = DropRun(monster, 30, 300);
    RecordProperty("drops30", drops30);
    EXPECT_NE(drops0, drops30);
    // At -100 no chance is left: the normal list at once, no quality number drawn.
    const std::string dropsLow = DropRun(monster, -100, 10);
    RecordProperty("drops_m100", dropsLow);
    for (int32_t seed = 1; seed <= 10; ++seed) {
        SeedRandom(seed);
        const double index = static_cast<double>(Math_Irandom(14));
        const double dx = static_cast<double>(Math_Irandom(7));
        const double dy = static_cast<double>(Math_Irandom(7));
        const std::string expected = Num(ListEntry(VGlobal::normaldrops, index)) + ":1:" + Num(dx) + ":" + Num(dy);
        EXPECT_NE(dropsLow.find(expected), std::string::npos) << expected;
    }
    CGameInstance* far = DropBy(monster, 1, -1000);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(Real(far, VSlot::quality), 1);
    // Without its argument the bonus reads as 0.
    SeedRandom(1);
    CallScript(cvl_Script_itemDrop, monster, monster);
    CGameInstance* plain = Newest(VObject::LOOT);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Measured(plain, 1000, 1000).Text(), drops0.substr(0, drops0.find(';')));
}

// Many rolls share out over the qualities as the table of chances says.
TEST_F(VeldoraItemsLoot, QualitySharesFollowTheChances)
{
    CGameInstance* monster = BenchMonster(1000, 1000);
    ASSERT_NE(monster, nullptr);
    constexpr int32_t kRolls = 3000;
    double counts[5] = {};
    for (int32_t roll = 0; roll < kRolls; ++roll) {
        CallScript(cvl_Script_itemDrop, monster, monster, {CValue(0.0)});
        CGameInstance* loot = Newest(VObject::LOOT);
        ASSERT_NE(loot, nullptr);
        const double quality = Real(loot, VSlot::quality);
        ASSERT_TRUE(quality >= 1 && quality <= 4);
        counts[static_cast<int32_t>(quality)] += 1;
        Game_InstanceDestroy(loot);
    }
    const double kShares[] = {0, 0.5801, 0.2789, 0.1379, 0.0031};
    for (int32_t quality = 1; quality <= 4; ++quality)
        EXPECT_NEAR(counts[quality] / kRolls, kShares[quality], 0.03) << "quality " << quality;
}

// The loot's Draw event draws its sprite by draw_sprite_ext: a sprite index that names no sprite
// draws nothing and is reported as the builtin reports it.
TEST_F(VeldoraItemsLoot, LootOfAMissingSpriteIsReportedWhenDrawn)
{
    CGameInstance* monster = BenchMonster(1000, 1000);
    ASSERT_NE(monster, nullptr);
    CGameInstance* loot = DropBy(monster, 1, 0);
    ASSERT_NE(loot, nullptr);
    Error_ResetState();
    cvl_Object_LOOT_Draw_0(loot, loot);
    EXPECT_FALSE(Error_Occurred());
    for (int32_t missing : {100000, -1}) {
        loot->i_spriteindex = missing;
        cvl_Object_LOOT_Draw_0(loot, loot);
        ASSERT_TRUE(Error_Occurred()) << missing;
        EXPECT_NE(std::string(Error_GetLastShown()).find("Trying to draw non-existing sprite."), std::string::npos);
        Error_ResetState();
    }
}

TEST_F(VeldoraItemsLoot, LootHopsLandsAndIsTakenWithE)
{
    CGameInstance* monster = BenchMonster(kPx + 10, kPy);
    ASSERT_NE(monster, nullptr);
    std::vector<std::string> texts;
    for (int32_t seed = 1; seed <= 20; ++seed) {
        m_player = BenchPlayer(kSword);
        CGameInstance* loot = DropBy(monster, seed, 0);
        ASSERT_NE(loot, nullptr);
        const double dropX = Get(loot, VName::x);
        const double dropY = Get(loot, VName::y);
        const bool spell = V_True(Slot(loot, VSlot::spell));
        const double entry = Real(loot, VSlot::ID) + (spell ? 1000 : 0);
        const double type = spell ? -1 : Real(loot, VSlot::type);
        const double wanted = spell ? Real(loot, VSlot::spellID) : Real(loot, VSlot::ID);
        int32_t frames = 0;
        while (V_True(Slot(loot, VSlot::flip)) && frames < 100) {
            BenchStep();
            ++frames;
            if (V_True(Slot(loot, VSlot::flip))) {
                EXPECT_EQ(std::fmod(Get(loot, VName::image_angle), 360.0), std::fmod(20.0 * frames, 360.0));
            }
        }
        const double distance = std::hypot(Get(loot, VName::x) - dropX, Get(loot, VName::y) - dropY);
        BenchStep();
        const double angle = Get(loot, VName::image_angle);
        // E held for one whole frame: the player's own Step takes the loot, which is gone (and
        // freed) by the frame's end.
        const int32_t lootId = static_cast<int32_t>(Get(loot, VName::id));
        VeldoraInput pressE;
        pressE.keysDown = {kKeyE};
        BenchStep(pressE);
        ReleaseE();
        EXPECT_FALSE(Game_InstanceExists(nullptr, nullptr, lootId)) << "seed " << seed;
        double taken = -1;
        if (spell) {
            CGameInstance* chooser = Newest(VObject::SPELLSET);
            taken = chooser != nullptr ? Real(chooser, VSlot::ID) : -1;
        } else {
            taken = Real(m_player, type == 2 ? VSlot::armor : type == 3 ? VSlot::helm : VSlot::weapon);
        }
        EXPECT_EQ(frames, 29) << "seed " << seed;
        EXPECT_LT(distance, 1e-3) << "seed " << seed;
        EXPECT_EQ(angle, spell || type > 1 ? 0 : 90) << "seed " << seed;
        EXPECT_EQ(taken, wanted) << "seed " << seed;
        texts.push_back(Num(entry) + ":" + Num(frames) + ":" + Num(distance) + ":" + Num(angle) + ":" + Num(taken));
    }
    RecordProperty("loot", Join(texts, ";"));
    RecordProperty("loot_left", Num(Count(VObject::LOOT)));
    EXPECT_EQ(Count(VObject::LOOT), 0);
}

TEST_F(VeldoraItemsLoot, ThePickUpTakesTheNearestWithinReach)
{
    // Exactly 32 pixels is within reach; 32.5 is not, even alone.
    CGameInstance* outside = PlaceLoot(kPx + 32.5, kPy, 21);
    PressE();
    ReleaseE();
    EXPECT_TRUE(Alive(outside));
    EXPECT_EQ(Real(outside, VSlot::draw), 0);
    EXPECT_EQ(Real(m_player, VSlot::weapon), kSword);
    Game_InstanceDestroy(outside);
    CGameInstance* edge = PlaceLoot(kPx, kPy + 32, 21);
    PressE();
    ReleaseE();
    EXPECT_FALSE(Alive(edge));
    EXPECT_EQ(Real(m_player, VSlot::weapon), 21);
    EXPECT_EQ(Element(m_player, VSlot::spell, 0), VObject::spell_arrow);

    // Two at one distance: the first visited is marked and taken; E held takes one only.
    PlaceLoot(kPx + 20, kPy, 25);
    PlaceLoot(kPx - 20, kPy, 23);
    const std::vector<CGameInstance*> order = Live(VObject::LOOT);
    ASSERT_EQ(order.size(), 2u);
    const double first = Real(order[0], VSlot::ID);
    CallScript(cvl_Script_isPlayerNearItem, m_player, m_player);
    EXPECT_EQ(Real(order[0], VSlot::draw), 1);
    EXPECT_EQ(Real(order[1], VSlot::draw), 0);
    PressE();
    EXPECT_EQ(Real(m_player, VSlot::weapon), first);
    EXPECT_EQ(Count(VObject::LOOT), 1);
    Latch({}, {}, false);  // E still held: no new press
    CallScript(cvl_Script_isPlayerNearItem, m_player, m_player);
    EXPECT_EQ(Count(VObject::LOOT), 1);
    ReleaseE();
    DestroyAll(VObject::LOOT);

    // Armour raises the maximum, not the hit points; a spell changes no gear.
    CGameInstance* armour = PlaceLoot(kPx + 5, kPy, 12);
    const double hp = Real(m_player, VSlot::hp);
    PressE();
    ReleaseE();
    EXPECT_FALSE(Alive(armour));
    EXPECT_EQ(Real(m_player, VSlot::armor), 12);
    EXPECT_EQ(Real(m_player, VSlot::hp), hp);
    EXPECT_GT(Real(m_player, VSlot::maxhp), hp);
    const double maxhp = Real(m_player, VSlot::maxhp);
    PlaceLoot(kPx + 5, kPy, VObject::spell_volley, true);
    PressE();
    ReleaseE();
    EXPECT_EQ(Count(VObject::LOOT), 0);
    EXPECT_EQ(Real(m_player, VSlot::armor), 12);
    EXPECT_EQ(Real(m_player, VSlot::maxhp), maxhp);
    ASSERT_NE(Newest(VObject::SPELLSET), nullptr);
    EXPECT_EQ(Real(Newest(VObject::SPELLSET), VSlot::ID), VObject::spell_volley);
}

// Loot of quality 3 and 4 glows once it lies and sounds on landing; quality 1 and 2 never do.
// Every loot sounds when it is made.
TEST_F(VeldoraItemsLoot, OnlyTheBetterQualitiesGlow)
{
    CGameInstance* monster = BenchMonster(kPx + 200, kPy);
    ASSERT_NE(monster, nullptr);
    const auto particles = [] {
        return Builtin("part_particles_count", {CValue(Global(VGlobal::ps_spell))}).Real();
    };
    struct GlowCase {
        double quality;
        bool glows;
    };
    // Whether a sound started since the last look: read from the voices handed out, not from
    // whether it still plays, which a slow step can outlast.
    VeldoraSoundLog sounds;
    const auto started = [&sounds](int32_t sound) {
        const std::vector<int32_t> now = sounds.Started();
        return std::find(now.begin(), now.end(), sound) != now.end();
    };
    for (const GlowCase& glow : {GlowCase{1, false}, GlowCase{2, false}, GlowCase{3, true}, GlowCase{4, true}}) {
        Builtin("part_particles_clear", {CValue(Global(VGlobal::ps_spell))});
        Builtin("audio_stop_all", {});
        // Find a seed whose roll gives the quality.
        CGameInstance* loot = nullptr;
        for (int32_t seed = 1; seed < 5000 && loot == nullptr; ++seed) {
            if (Expected(seed, 0).quality == glow.quality)
                loot = DropBy(monster, seed, 0);
        }
        ASSERT_NE(loot, nullptr) << glow.quality;
        EXPECT_TRUE(started(VSound::snd_loot));
        for (int32_t frame = 0; frame < 28; ++frame)
            BenchStep();
        EXPECT_EQ(particles(), 0) << "hopping, quality " << glow.quality;
        EXPECT_FALSE(started(VSound::snd_good_drop));
        BenchStep();
        EXPECT_EQ(started(VSound::snd_good_drop), glow.glows) << "landing, quality " << glow.quality;
        BenchStep();
        BenchStep();
        EXPECT_EQ(particles() > 0, glow.glows) << "quality " << glow.quality;
        Game_InstanceDestroy(loot);
    }
}

// The tooltip of the marked, landed loot at the bottom left of the screen: an item's name in its
// quality's colour, its legendary line in white, the compare icons; a spell's "Spell: " line in
// fuchsia and its kind in white. A hopping or unmarked loot shows none.
TEST_F(VeldoraItemsLoot, TheMarkedLandedLootShowsItsTooltip)
{
    // The colours (0xRRGGBB) a band of the screen shows where it differs from the screen without
    // any tooltip, which the heads-up display may share.
    std::vector<uint32_t> baseline;
    int32_t width = 0;
    int32_t height = 0;
    const auto colours = [&](int32_t top, int32_t bottom, int32_t left, int32_t right) {
        const std::vector<uint32_t> screen = BackBuffer(&width, &height);
        std::vector<uint32_t> found;
        for (int32_t y = top; y < bottom && y < height; ++y)
            for (int32_t x = left; x < right && x < width; ++x) {
                const size_t at = static_cast<size_t>(y) * width + x;
                const uint32_t colour = screen[at] & 0xFFFFFFu;
                if (at < baseline.size() && colour != (baseline[at] & 0xFFFFFFu) &&
                    std::find(found.begin(), found.end(), colour) == found.end())
                    found.push_back(colour);
            }
        return found;
    };
    const auto has = [](const std::vector<uint32_t>& found, uint32_t colour) {
        return std::find(found.begin(), found.end(), colour) != found.end();
    };
    // Out of reach first, for the screen without a tooltip.
    CGameInstance* loot = PlaceLoot(kPx + 100, kPy, 27);
    SetSlot(loot, VSlot::name, CValue("The Hurricane"));
    SetSlot(loot, VSlot::txt, CValue("Volley arrows now pass through enemies"));
    BenchStep();
    baseline = BackBuffer(&width, &height);
    ASSERT_FALSE(baseline.empty());
    BuiltinSet(loot, VName::x, -1, CValue(kPx + 5));
    SetSlot(loot, VSlot::draw, 1.0);
    SetSlot(loot, VSlot::flip, 1.0);
    BenchStep();
    EXPECT_TRUE(colours(270, 345, 0, 260).empty()) << "hopping";
    SetSlot(loot, VSlot::flip, 0.0);
    BenchStep();
    // The heads-up display leaves the vertical alignment centred, and the drawing state outlives
    // events: the lines hang around their y rather than from it, so the legendary line reaches
    // into the name's band.
    const std::vector<uint32_t> name = colours(275, 290, 16, 260);
    EXPECT_TRUE(has(name, 0xFF0000u)) << "quality 3 in red";
    EXPECT_TRUE(has(colours(290, 300, 16, 260), 0xFFFFFFu)) << "the legendary line";
    EXPECT_TRUE(colours(270, 345, 0, 15).empty()) << "nothing left of x 15";
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{16, 310}, {66, 310}, {16, 330}, {46, 330},
                                                                        {76, 330}})
        EXPECT_FALSE(colours(y - 3, y + 9, x, x + 12).empty()) << "icon at " << x << "," << y;

    Game_InstanceDestroy(loot);
    CGameInstance* spell = PlaceLoot(kPx + 5, kPy, VObject::spell_volley, true);
    SetSlot(spell, VSlot::name, CValue("Volley"));
    SetSlot(spell, VSlot::draw, 1.0);
    BenchStep();
    EXPECT_TRUE(has(colours(280, 290, 16, 260), 0xFF00FFu)) << "Spell: in fuchsia";
    EXPECT_TRUE(has(colours(300, 310, 16, 260), 0xFFFFFFu)) << "the kind in white";
    EXPECT_TRUE(colours(312, 345, 0, 260).empty()) << "no icons or numbers";
}

TEST_F(VeldoraItemsLoot, PickUpsRestoreFourPointsUpToTheMaximum)
{
    struct PickupCase {
        double hp, mana;
        int32_t object;
        int32_t count;
    };
    const PickupCase kCases[] = {
        {17, 3, VObject::o_manadrop, 1},   {17, 8, VObject::o_manadrop, 1}, {17, 10, VObject::o_healthdrop, 1},
        {17, 1, VObject::o_manadrop, 2},   {10, 5, VObject::o_healthdrop, 1},
    };
    std::vector<std::string> texts;
    for (const PickupCase& pickup : kCases) {
        SetSlot(m_player, VSlot::hp, pickup.hp);
        SetSlot(m_player, VSlot::mana, pickup.mana);
        for (int32_t i = 0; i < pickup.count; ++i)
            Game_InstanceCreate(static_cast<float>(kPx), static_cast<float>(kPy), pickup.object);
        BenchStep();
        texts.push_back(Num(Real(m_player, VSlot::hp)) + "," + Num(Real(m_player, VSlot::mana)));
    }
    const std::string pickups = Join(texts, ";");
    EXPECT_EQ(pickups, "17,7;17,10;17,10;17,9;14,5");
    RecordProperty("pickups", pickups);
    RecordProperty("pickups_left", Num(Count(VObject::PICKUP)));
    EXPECT_EQ(Count(VObject::PICKUP), 0);

    // One that nobody touches stays and trickles; the level's end takes it with its emitter.
    Game_InstanceCreate(static_cast<float>(kPx + 300), static_cast<float>(kPy), VObject::o_healthdrop);
    for (int32_t frame = 0; frame < 60; ++frame)
        BenchStep();
    EXPECT_EQ(Count(VObject::PICKUP), 1);
    EXPECT_GT(Builtin("part_particles_count", {CValue(Global(VGlobal::ps_spell))}).Real(), 0);
    DestroyAll(VObject::PICKUP);
    BenchStep();
    EXPECT_EQ(Count(VObject::PICKUP), 0);
}

}  // namespace
