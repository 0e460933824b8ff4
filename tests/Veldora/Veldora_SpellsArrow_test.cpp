// veldora's basic projectiles. The bench player's left button shoots the weapon's projectile
// towards the mouse: the Bow's arrow and the Staff's bolt deal the weapon's bonus + 1 to every
// enemy they overlap when they touch one, and end there. A monster's arrow passes through
// monsters, stops at the player and still names a killer once its caster has died.
#include "Veldora/VeldoraProbe.h"
#include "Veldora/VeldoraSpellsBench.h"

using VeldoraSpellsArrow = VeldoraSpellsBench;

TEST_F(VeldoraSpellsArrow, ABasicShotHitsEveryEnemyItTouchesOnce)
{
    struct Case {
        double weapon;
        int32_t object;
        double hit;  // the weapon's bonus + 1: the Bow's ranged and the Staff's magic bonus are 1
        int32_t sound;
        const char* prefix;
        bool pair;  // a second monster on the first one's place
    };
    for (const Case& c : {Case{kBow, VObject::spell_arrow, 2, VSound::snd_arrow, "arrow_", true},
                          Case{kStaff, VObject::spell_magic, 2, VSound::snd_magic, "bolt_", false}}) {
        SCOPED_TRACE(c.prefix);
        m_player = BenchPlayer(c.weapon);
        EXPECT_EQ(Element(m_player, VSlot::spell, 0), c.object);
        CGameInstance* a = BenchMonster(kPx + 100, kPy - 8);
        CGameInstance* a2 = c.pair ? BenchMonster(kPx + 100, kPy - 8) : nullptr;
        ASSERT_NE(a, nullptr);
        MouseAt(kPx + 200, kPy - 8);
        const double mana = Real(m_player, VSlot::mana);
        VeldoraSoundLog sounds;
        const double cooldown = CastBasicAttack();
        int32_t shots = 0;
        for (int32_t sound : sounds.Started())
            shots += sound == c.sound ? 1 : 0;
        ASSERT_EQ(Count(c.object), 1);
        int32_t hitFrame = 0;
        for (int32_t frame = 1; frame <= 130 && Count(c.object) > 0; ++frame) {
            BenchStep();
            if (hitFrame == 0 && Taken(a) > 0)
                hitFrame = frame;
        }
        EXPECT_EQ(Count(c.object), 0);
        EXPECT_EQ(shots, 1);
        EXPECT_EQ(Real(m_player, VSlot::mana), mana);  // a basic attack costs nothing
        // 10 pixels a frame from the cast frame on: the shaft's tip, 11 pixels ahead of the
        // arrow's origin, reaches A's box (5 pixels short of A) once it has come 90 pixels.
        EXPECT_EQ(hitFrame, 8);
        const std::string p = c.prefix;
        Record(p + "A", Taken(a));
        EXPECT_EQ(Taken(a), c.hit);
        if (a2 != nullptr) {
            Record(p + "cooldown", cooldown);
            Record(p + "A2", Taken(a2));
            EXPECT_EQ(cooldown, 15);
            EXPECT_EQ(Taken(a2), c.hit);  // both overlapped, once each
        }
        DestroyAll(VObject::enemy);
    }
}

TEST_F(VeldoraSpellsArrow, AMonstersArrowPassesMonstersAndKillsAfterItsCasterDied)
{
    // An elf 100 pixels left of the player, chasing it and ready to shoot; a monster between them.
    CGameInstance* elf = Instance_FindById(
        Game_InstanceCreate(static_cast<float>(kPx - 100), static_cast<float>(kPy), VObject::obj_elf));
    ASSERT_NE(elf, nullptr);
    CGameInstance* between = BenchMonster(kPx - 50, kPy);
    ASSERT_NE(between, nullptr);
    const double elfId = Get(elf, VName::id);
    SetSlot(elf, VSlot::chase, 1.0);
    SetSlot(elf, VSlot::target, Get(m_player, VName::id));
    SetSlot(elf, VSlot::canAttack, 1.0);
    CallScript(cvl_Script_actorMove, elf, elf);
    ASSERT_EQ(Count(VObject::spell_arrow), 1);
    CGameInstance* arrow = Live(VObject::spell_arrow).front();
    EXPECT_EQ(Real(arrow, VSlot::papi), elfId);
    EXPECT_EQ(Real(arrow, VSlot::dmg), Real(elf, VSlot::dmg));
    EXPECT_EQ(Get(arrow, VName::speed), 5);
    // The aim's spread is drawn at random: straighten it onto the player.
    BuiltinSet(arrow, VName::direction, -1, CValue(0.0));
    Game_InstanceDestroy(elf);
    SetSlot(m_player, VSlot::hp, CValue(Slot(arrow, VSlot::dmg)));
    StepUntilGone({VObject::spell_arrow}, 60);
    EXPECT_EQ(Count(VObject::spell_arrow), 0);
    EXPECT_EQ(Taken(between), 0);
    EXPECT_EQ(Real(m_player, VSlot::death), 1);
    ASSERT_EQ(Global(VGlobal::killer).Kind(), VALUE_STRING);
    EXPECT_STREQ(Global(VGlobal::killer).text, "Projectile from some dude you already killed");
}
