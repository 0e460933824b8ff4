// veldora's monsters in an emptied gameroom: every kind's start values and champions, sight,
// reach and attack, the ranged kinds' tumble, damage and death, knockback, and the helpers of
// angles and colours.
#include <set>

#include "Veldora/VeldoraActors.h"

namespace {

// Each case puts instances at fixed room positions, writes their variable slots to force a state,
// then calls one script directly or steps the whole game, and reads slots, built-in variables and
// globals back. A direct call pins down a single rule without letting anything else move, while
// stepped cases show movement, alarms and animation working together. floatNum serves both as an
// attack object that does nothing by itself and as the hit whose papi names the attacker. Cases
// that swap particle globals or the name map put the old values back before destroying their own.
constexpr double kWhite = 16777215;

// One row of expected start values. The rows below are filled by position, so a field added or
// moved here has to be added or moved in each row too. The figures are doubles because the slots
// are read as reals; cooldown is in game steps, and prefdist + 1 is the reach tested further down.
struct SKindCase {
    VObject::Id kind;
    VSprite::Id idle, move, attack;
    double hp, dmg, cooldown, moveSpeed, moveAcc, los, prefdist, ranged;
    VObject::Id myspell;
    double knocks, knockstr;
};

// The table part reads each fresh monster before any step has run, so the figures are those of its
// creation alone. The champion part then compares a promoted orc with the orc row: 14 hit points
// become 28, damage 5 becomes 10, speed 1 becomes 2 and acceleration 0.1 becomes 0.6, while
// cooldown and knock strength stay.
TEST_F(VeldoraActorsTest, EveryKindStartsWithItsValuesAndChampionsGrow)
{
    const SKindCase cases[] = {
        {VObject::obj_skeleton, VSprite::spr_skeleton_idle, VSprite::spr_skeleton_run, VSprite::spr_skeleton_attack, 6,
         2, 70, 2, 0.2, 200, 16, 0, VObject::spell_strike, 0, 0},
        {VObject::obj_zombie, VSprite::spr_zombie_idle, VSprite::spr_zombie_run, VSprite::spr_zombie_attack, 8, 3, 90,
         1, 0.1, 200, 16, 0, VObject::spell_strike, 0, 0},
        {VObject::obj_orc, VSprite::spr_orc_idle, VSprite::spr_orc_run, VSprite::spr_orc_attack, 14, 5, 180, 1, 0.1,
         200, 16, 0, VObject::spell_strike, 1, 6},
        {VObject::obj_ghost, VSprite::spr_ghost_idle, VSprite::spr_ghost_run, VSprite::spr_ghost_attack, 6, 2, 60, 3,
         0.1, 180, 16, 0, VObject::spell_strike, 0, 0},
        {VObject::obj_elf, VSprite::spr_elf_idle, VSprite::spr_elf_run, VSprite::spr_elf_attack, 7, 1, 120, 2, 0.3, 256,
         128, 1, VObject::spell_arrow, 0, 0},
        {VObject::obj_wraith, VSprite::spr_wraith_idle, VSprite::spr_wraith_run, VSprite::spr_wraith_attack, 3, 2, 140,
         2.5, 0.3, 256, 128, 1, VObject::spell_magic, 0, 0},
    };
    for (const SKindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        CGameInstance* monster = Make(c.kind, 400, 400);
        ASSERT_NE(monster, nullptr);
        EXPECT_EQ(Real(monster, VSlot::sprite_idle), c.idle);
        EXPECT_EQ(Real(monster, VSlot::sprite_move), c.move);
        EXPECT_EQ(Real(monster, VSlot::sprite_attack), c.attack);
        EXPECT_EQ(Real(monster, VSlot::hp), c.hp);
        EXPECT_EQ(Real(monster, VSlot::dmg), c.dmg);
        EXPECT_EQ(Real(monster, VSlot::attackCooldown), c.cooldown);
        EXPECT_EQ(Real(monster, VSlot::moveSpeed), c.moveSpeed);
        EXPECT_EQ(Real(monster, VSlot::moveAcc), c.moveAcc);
        EXPECT_EQ(Real(monster, VSlot::LOS), c.los);
        EXPECT_EQ(Real(monster, VSlot::prefdist), c.prefdist);
        EXPECT_EQ(Real(monster, VSlot::ranged), c.ranged);
        EXPECT_EQ(Real(monster, VSlot::myspell), c.myspell);
        EXPECT_EQ(Real(monster, VSlot::knocks), c.knocks);
        EXPECT_EQ(Real(monster, VSlot::knockstr), c.knockstr);
        // The actor defaults underneath.
        EXPECT_EQ(Real(monster, VSlot::scale), 1);
        EXPECT_EQ(Real(monster, VSlot::champcol), kWhite);
        EXPECT_EQ(Real(monster, VSlot::ischampion), 0);
        EXPECT_EQ(Real(monster, VSlot::canAttack), 1);
        // -4 is GameMaker's noone: a new monster has no target.
        EXPECT_EQ(Real(monster, VSlot::target), -4);
        // The walk goal starts at the monster's own position, so nothing pulls it away before its
        // first idle walk.
        EXPECT_EQ(Real(monster, VSlot::walkx), 400);
        EXPECT_EQ(Real(monster, VSlot::walky), 400);
        // Only the type is checked: SPEED has to exist as a number, and its value is left open.
        EXPECT_EQ(Slot(monster, VSlot::SPEED).Kind(), VALUE_REAL);
    }

    // White is among the champion colours as well as being the default, so champcol alone cannot
    // tell a champion; ischampion does that.
    const std::set<double> colours = {65535, 16711935, 4235519, 16777215};
    std::set<double> seen;
    // If the four colours are equally likely, 40 draws miss one of them about 4 times in 100000,
    // so the full set can be demanded at the end.
    for (int32_t i = 0; i < 40; ++i) {
        CGameInstance* orc = Make(VObject::obj_orc, 500, 500);
        CallScript(cvl_Script_monsterSetChampion, orc, orc);
        EXPECT_EQ(Real(orc, VSlot::ischampion), 1);
        EXPECT_EQ(Real(orc, VSlot::hp), 28);
        EXPECT_EQ(Real(orc, VSlot::dmg), 10);
        EXPECT_EQ(Real(orc, VSlot::moveSpeed), 2);
        EXPECT_EQ(Real(orc, VSlot::moveAcc), 0.6);
        EXPECT_EQ(Real(orc, VSlot::scale), 2);
        EXPECT_EQ(Builtin(orc, VName::image_yscale), 2);
        // The orc is the one kind in the table with a knock strength, so it can show that
        // promotion leaves the 6 alone.
        EXPECT_EQ(Real(orc, VSlot::knockstr), 6);
        EXPECT_EQ(Real(orc, VSlot::attackCooldown), 180);
        EXPECT_TRUE(colours.count(Real(orc, VSlot::champcol))) << Real(orc, VSlot::champcol);
        seen.insert(Real(orc, VSlot::champcol));
    }
    // Equality works both ways: no colour outside the four turned up, and none of the four was
    // missed.
    EXPECT_EQ(seen, colours);
}

// A monster sees a living player strictly inside its sight range with no wall between them.
TEST_F(VeldoraActorsTest, SightNeedsRangeAClearLineAndALivingPlayer)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    CGameInstance* skeleton = Make(VObject::obj_skeleton, 400, 400);
    // A sight range of 128 puts the limit between the first two cases: at exactly 128 the player
    // is not seen, at 127 it is.
    SetSlot(skeleton, VSlot::LOS, 128.0);
    // The wall case and the dead case both stand at 100, well inside the range, so a refusal there
    // can only come from the wall or the death.
    struct {
        double dx;
        bool wall;
        bool dead;
        bool chases;
    } const cases[] = {
        {128, false, false, false}, {127, false, false, true}, {-127, false, false, true},
        {100, true, false, false},  {100, false, true, false},
    };
    CGameInstance* wall = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << (c.wall ? " wall" : "") << (c.dead ? " dead" : ""));
        // Chase and target are cleared for each case, or a chase begun in an earlier one could
        // pass for a new one.
        SetSlot(skeleton, VSlot::chase, 0.0);
        SetSlot(skeleton, VSlot::target, -4.0);
        SetSlot(player, VSlot::death, c.dead ? 1.0 : 0.0);
        SetBuiltin(skeleton, VName::x, 400 + c.dx);
        // The wall stands at x 440, between the player at 400 and the skeleton at 500.
        if (c.wall && wall == nullptr)
            wall = Make(VObject::obj_wall1, 440, 384);
        CallScript(cvl_Script_actorChaseCheck, skeleton, skeleton);
        EXPECT_EQ(Real(skeleton, VSlot::chase), c.chases ? 1 : 0);
        EXPECT_EQ(Real(skeleton, VSlot::target), c.chases ? Id(player) : -4);
        if (wall != nullptr) {
            // The step lets the runner finish removing the wall before the next line of sight is
            // checked. It also runs the skeleton's own events, one more reason why x, chase and
            // target are set afresh in each case.
            Game_InstanceDestroy(wall);
            Step();
            wall = nullptr;
        }
    }
    // The player never starts a chase of its own, nor an idle walk.
    SetSlot(player, VSlot::death, 0.0);
    // The last case left the player dead. It is brought back to life first, so that its refusal to
    // chase comes from being the player and not from being dead.
    CallScript(cvl_Script_actorChaseCheck, player, player);
    CallScript(cvl_Script_actorIdleCheck, player, player);
    EXPECT_EQ(Real(player, VSlot::chase), 0);
    EXPECT_EQ(Real(player, VSlot::idling), 0);
}

// A monster that is not chasing starts an idle period: standing 30 to 60 steps, or walking 30 to
// 120 steps toward a point 64 pixels away.
TEST_F(VeldoraActorsTest, IdleMonstersStandOrWalkForAWhile)
{
    CGameInstance* zombie = Make(VObject::obj_zombie, 600, 600);
    int32_t walks = 0;
    for (int32_t i = 0; i < 60; ++i) {
        // Clearing idling makes the script draw a new period each time round. No step runs in this
        // loop, so the zombie stays at (600, 600) and every walk goal can be measured from there.
        SetSlot(zombie, VSlot::idling, 0.0);
        CallScript(cvl_Script_actorIdleCheck, zombie, zombie);
        EXPECT_EQ(Real(zombie, VSlot::idling), 1);
        const double alarm = Builtin(zombie, VName::alarm, 0);
        EXPECT_GE(alarm, 30);
        if (Real(zombie, VSlot::walk) == 1) {
            ++walks;
            EXPECT_LE(alarm, 120);
            const double direction = Builtin(zombie, VName::direction);
            // The walking direction is drawn in whole degrees.
            EXPECT_EQ(direction, std::floor(direction));
            EXPECT_NEAR(std::hypot(Real(zombie, VSlot::walkx) - 600, Real(zombie, VSlot::walky) - 600), 64, 1);
        } else {
            EXPECT_LE(alarm, 60);
        }
        // An idle period in progress is not restarted.
        SetSlot(zombie, VSlot::walk, 7.0);
        // 7 is a mark that the script does not write itself, since it sets walk to 0 or 1; finding
        // it intact shows that nothing was drawn again.
        CallScript(cvl_Script_actorIdleCheck, zombie, zombie);
        EXPECT_EQ(Real(zombie, VSlot::walk), 7);
    }
    // If standing and walking are equally likely, 60 draws give 30 walks with a standard deviation
    // of about 3.9, so the accepted 16 to 44 leaves wide room for chance.
    EXPECT_GT(walks, 15);
    EXPECT_LT(walks, 45);
}

// Within reach (prefdist + 1) a chasing monster stops and attacks: its attack object is made at it,
// told who made it and how hard it hits; the cooldown starts.
TEST_F(VeldoraActorsTest, AChaserWithinReachStopsAndAttacks)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    // A skeleton's prefdist is 16, so its reach is 17: at exactly 17 it attacks, at 17.5 it keeps
    // coming.
    struct {
        double distance;
        bool attacks;
    } const cases[] = {{17, true}, {16.5, true}, {17.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        CGameInstance* skeleton = Make(VObject::obj_skeleton, 400 + c.distance, 400);
        // An attack object without events of its own: what the attack sets on it stays to be read.
        SetSlot(skeleton, VSlot::myspell, static_cast<double>(VObject::floatNum));
        SetSlot(skeleton, VSlot::chase, 1.0);
        SetSlot(skeleton, VSlot::target, Id(player));
        // A running speed of 1.5 tells the outcomes apart. An attack drops it to 0, after which
        // the step's acceleration of 0.2 may be added; out of reach it grows beyond 1.5.
        SetSlot(skeleton, VSlot::SPEED, 1.5);
        // Attack objects of earlier cases are still in the room, so the new one is found by
        // comparing counts.
        const size_t before = CountOf(VObject::floatNum);
        CallScript(cvl_Script_actorMove, skeleton, skeleton);
        const std::vector<CGameInstance*> made = InstancesOf(VObject::floatNum);
        ASSERT_EQ(made.size(), before + (c.attacks ? 1 : 0));
        if (!c.attacks) {
            EXPECT_EQ(Real(skeleton, VSlot::canAttack), 1);
            EXPECT_GT(Real(skeleton, VSlot::SPEED), 1.5);
            continue;
        }
        CGameInstance* attack = made.back();
        EXPECT_EQ(Real(attack, VSlot::papi), Id(skeleton));
        // 2 is the skeleton's own dmg from the table, handed on to the attack.
        EXPECT_EQ(Real(attack, VSlot::dmg), 2);
        EXPECT_EQ(Builtin(attack, VName::x), Builtin(skeleton, VName::x));
        EXPECT_EQ(Builtin(attack, VName::y), Builtin(skeleton, VName::y));
        EXPECT_EQ(Real(skeleton, VSlot::canAttack), 0);
        EXPECT_EQ(Real(skeleton, VSlot::attacking), 1);
        // Alarm 2 counts the cooldown down, starting from the skeleton's attackCooldown of 70.
        EXPECT_EQ(Builtin(skeleton, VName::alarm, 2), 70);
        EXPECT_EQ(Builtin(skeleton, VName::sprite_index), VSprite::spr_skeleton_attack);
        EXPECT_EQ(Builtin(skeleton, VName::image_speed), 0.5);
        // Between prefdist and its reach the stop is followed by the step's acceleration.
        EXPECT_DOUBLE_EQ(Real(skeleton, VSlot::SPEED), c.distance >= 16 ? 0.2 : 0);
        // Cooling down, it does not attack again.
        CallScript(cvl_Script_actorMove, skeleton, skeleton);
        EXPECT_EQ(CountOf(VObject::floatNum), made.size());
        Game_InstanceDestroy(skeleton);
    }

    // A dead target ends the chase on the spot: no step, no change of sprite.
    CGameInstance* orc = Make(VObject::obj_orc, 430, 400);
    SetSlot(orc, VSlot::chase, 1.0);
    SetSlot(orc, VSlot::target, Id(player));
    SetSlot(player, VSlot::death, 1.0);
    // 99 is a mark: had the move gone past its check for a dead target, it would have chosen a
    // sprite and overwritten it.
    SetBuiltin(orc, VName::sprite_index, 99);
    CallScript(cvl_Script_actorMove, orc, orc);
    EXPECT_EQ(Real(orc, VSlot::chase), 0);
    EXPECT_EQ(Builtin(orc, VName::x), 430);
    EXPECT_EQ(Builtin(orc, VName::sprite_index), 99);
}

// A chasing monster closes in over the steps of the game and stops at its reach.
TEST_F(VeldoraActorsTest, AChaserWalksUpToItsReach)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    CGameInstance* ghost = Make(VObject::obj_ghost, 520, 400);
    SetSlot(ghost, VSlot::myspell, static_cast<double>(VObject::floatNum));
    // Chase and target are not set by hand here. At 120 pixels the player is inside the ghost's
    // sight range of 180, and one step is enough for the ghost to find it.
    Step();
    EXPECT_EQ(Real(ghost, VSlot::chase), 1);
    EXPECT_EQ(Real(ghost, VSlot::target), Id(player));
    // The ghost has 103 pixels to cover before its reach of 17. Gaining 0.1 a step up to a speed
    // of 3 takes 30 steps and about 45 pixels, and the other 58 take about 20 steps more, so 80
    // leave time to spare.
    Steps(80);
    const double distance = Builtin(ghost, VName::x) - 400;
    EXPECT_LE(distance, 17);
    EXPECT_GE(distance, 15);
    EXPECT_NEAR(Builtin(ghost, VName::y), 400, 1);
    // It has struck and is cooling down.
    EXPECT_EQ(Real(ghost, VSlot::canAttack), 0);
}

// The attack cycle over the game's steps: the attack animation ends in the standing sprite, and
// the next attack comes when the cooldown is over.
TEST_F(VeldoraActorsTest, AttacksComeOnceACooldown)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    // 417 is exactly at the ghost's reach, so no walking delays the first attack.
    CGameInstance* ghost = Make(VObject::obj_ghost, 417, 400);
    SetSlot(ghost, VSlot::myspell, static_cast<double>(VObject::floatNum));
    SetSlot(ghost, VSlot::chase, 1.0);
    SetSlot(ghost, VSlot::target, Id(player));
    std::vector<int32_t> attackSteps;
    // -1 is the value of an alarm that is not running, so the first attack already shows as a
    // rise.
    double alarm = -1;
    for (int32_t step = 1; step <= 200; ++step) {
        Step();
        const double now = Builtin(ghost, VName::alarm, 2);
        // A running alarm only falls from step to step; a rise therefore means that an attack has
        // just set it again.
        if (now > alarm)
            attackSteps.push_back(step);
        alarm = now;
        if (!attackSteps.empty() && step == attackSteps.back() + 30) {
            EXPECT_EQ(Real(ghost, VSlot::attacking), 0);
            EXPECT_EQ(Builtin(ghost, VName::sprite_index), VSprite::spr_ghost_idle);
        }
    }
    // With a cooldown of 60, a first attack in any of steps 1 to 20 gives four within 200 steps,
    // for instance at 1, 61, 121 and 181.
    ASSERT_EQ(attackSteps.size(), 4u);
    for (size_t i = 1; i < attackSteps.size(); ++i)
        EXPECT_EQ(attackSteps[i] - attackSteps[i - 1], 60);
}

// A chaser whose straight way is walled off steps around the wall.
TEST_F(VeldoraActorsTest, AChaserStepsAroundAWall)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    CGameInstance* skeleton = Make(VObject::obj_skeleton, 520, 400);
    SetSlot(skeleton, VSlot::myspell, static_cast<double>(VObject::floatNum));
    // The two walls, one above the other, close the straight line at y 400 between the skeleton at
    // 520 and the player at 400.
    Make(VObject::obj_wall1, 448, 368);
    Make(VObject::obj_wall1, 448, 400);
    // The chase has to be set by hand: with the walls between them the skeleton cannot see the
    // player and would not start one.
    SetSlot(skeleton, VSlot::chase, 1.0);
    SetSlot(skeleton, VSlot::target, Id(player));
    Steps(200);
    // The distance is taken in both axes because the way around the wall may end on any side of
    // the player.
    EXPECT_LE(std::hypot(Builtin(skeleton, VName::x) - 400, Builtin(skeleton, VName::y) - 400), 17);
    EXPECT_EQ(Real(skeleton, VSlot::canAttack), 0);
}

// A ranged monster closer than half its preferred distance jumps 32 pixels away from its target,
// one step in twenty on average; the tumble ends on arrival.
TEST_F(VeldoraActorsTest, ARangedMonsterTooCloseTumblesAway)
{
    CGameInstance* player = Make(VObject::obj_player, 400, 400);
    CGameInstance* elf = Make(VObject::obj_elf, 440, 400);
    SetSlot(elf, VSlot::chase, 1.0);
    SetSlot(elf, VSlot::target, Id(player));
    // At 40 pixels the elf could also shoot. Keeping it on cooldown leaves the tumble as the thing
    // under test.
    SetSlot(elf, VSlot::canAttack, 0.0);
    int32_t tumbles = 0;
    constexpr int32_t kTrials = 1000;
    for (int32_t i = 0; i < kTrials; ++i) {
        // Each call may move the elf, so every trial starts again from the same place, 40 pixels
        // out and inside the limit of 64, half of its prefdist of 128.
        SetBuiltin(elf, VName::x, 440);
        SetBuiltin(elf, VName::y, 400);
        SetSlot(elf, VSlot::tumble, 0.0);
        CallScript(cvl_Script_actorMove, elf, elf);
        if (Real(elf, VSlot::tumble) == 1) {
            ++tumbles;
            // The goal lies straight away from the player: 440 + 32 = 472, with y unchanged.
            EXPECT_EQ(Real(elf, VSlot::xtar), 472);
            EXPECT_EQ(Real(elf, VSlot::ytar), 400);
        }
    }
    // One in twenty of 1000 trials is 50, and anything from 26 to 99 passes. The standard
    // deviation is about 7, so chance alone hardly ever leaves that range.
    EXPECT_GT(tumbles, kTrials / 20 / 2);
    EXPECT_LT(tumbles, kTrials / 20 * 2);

    // Out of half its distance it never tumbles.
    SetBuiltin(elf, VName::x, 466);
    // 466 is 66 pixels out, just past the limit of 64. If tumbles still came one step in twenty,
    // 200 tries without one would happen less than once in 10000 runs.
    for (int32_t i = 0; i < 200; ++i) {
        SetSlot(elf, VSlot::tumble, 0.0);
        SetBuiltin(elf, VName::x, 466);
        CallScript(cvl_Script_actorMove, elf, elf);
        EXPECT_EQ(Real(elf, VSlot::tumble), 0);
    }

    // A tumble runs to its point and ends there.
    SetBuiltin(elf, VName::x, 440);
    SetSlot(elf, VSlot::SPEED, 0.0);
    // The position is not reset while waiting, so ending at 472 also requires the elf to hold its
    // place at 440 until the tumble starts.
    for (int32_t i = 0; i < 1000 && Real(elf, VSlot::tumble) != 1; ++i)
        CallScript(cvl_Script_actorMove, elf, elf);
    ASSERT_EQ(Real(elf, VSlot::tumble), 1);
    // The cap of 40 calls makes a tumble that never ends fail the check below instead of hanging
    // the run.
    for (int32_t i = 0; i < 40 && Real(elf, VSlot::tumble) == 1; ++i)
        CallScript(cvl_Script_actorMove, elf, elf);
    EXPECT_EQ(Real(elf, VSlot::tumble), 0);
    EXPECT_EQ(Real(elf, VSlot::SPEED), 0);
    EXPECT_EQ(std::round(Builtin(elf, VName::x)), 472);
}

// Damage: the hit sound, hit points lost, the amount floating in red, the hit monster turning on
// the attacker; at zero the monster dies where it stands. Knockback pushes for three steps.
TEST_F(VeldoraActorsTest, DamageHurtsTurnsAndKillsAndKnockbackPushes)
{
    const auto isPlaying = [](VSound::Id sound) {
        return V_True(CallBuiltin("audio_is_playing", {CValue(static_cast<double>(sound))}).Value());
    };
    CGameInstance* player = Make(VObject::obj_player, 300, 300);
    CGameInstance* skeleton = Make(VObject::obj_skeleton, 500, 500);
    // The hit plays the attacking object, passed as the script's other; its papi tells the script
    // who is behind the blow.
    CGameInstance* hit = Make(VObject::floatNum, 500, 500);
    SetSlot(hit, VSlot::papi, Id(player));
    // The count already includes the hit itself, which is a floatNum too.
    const size_t numbers = CountOf(VObject::floatNum);

    CallScript(cvl_Script_actorDamage, skeleton, hit, {CValue(2.5)});
    EXPECT_EQ(Real(skeleton, VSlot::hp), 3.5);
    EXPECT_TRUE(isPlaying(VSound::snd_enemy_hit));
    EXPECT_FALSE(isPlaying(VSound::snd_hurt));
    EXPECT_EQ(Real(skeleton, VSlot::chase), 1);
    EXPECT_EQ(Real(skeleton, VSlot::target), Id(player));
    const std::vector<CGameInstance*> shown = InstancesOf(VObject::floatNum);
    ASSERT_EQ(shown.size(), numbers + 1);
    EXPECT_EQ(Real(shown.back(), VSlot::val), 2.5);
    EXPECT_EQ(Real(shown.back(), VSlot::col), 255);
    EXPECT_EQ(Builtin(shown.back(), VName::x), 500);

    // A chasing monster keeps its target.
    SetSlot(hit, VSlot::papi, 12345.0);
    // The blow now carries another attacker's id, which a monster already in a chase ignores. The
    // skeleton's 6 hit points go 3.5, 0.5 and then exactly 0, which is enough to kill it.
    CallScript(cvl_Script_actorDamage, skeleton, hit, {CValue(3.0)});
    EXPECT_EQ(Real(skeleton, VSlot::target), Id(player));
    EXPECT_EQ(Real(skeleton, VSlot::hp), 0.5);
    // The id is taken while the skeleton is alive, because its pointer must not be read once it
    // has been destroyed.
    const auto skeletonId = static_cast<int32_t>(Id(skeleton));
    EXPECT_TRUE(Game_InstanceExists(nullptr, nullptr, skeletonId));
    CallScript(cvl_Script_actorDamage, skeleton, hit, {CValue(0.5)});
    EXPECT_FALSE(Game_InstanceExists(nullptr, nullptr, skeletonId));
    EXPECT_TRUE(isPlaying(VSound::snd_enemy_death));
    EXPECT_EQ(V_Real(Global(VGlobal::lastkillx)), 500);
    EXPECT_EQ(V_Real(Global(VGlobal::lastkilly)), 500);

    CGameInstance* zombie = Make(VObject::obj_zombie, 340, 300);
    CallScript(cvl_Script_actorKnockback, zombie, zombie, {CValue(4.0)});
    EXPECT_EQ(Real(zombie, VSlot::knockback), 1);
    // The push is a negative speed: the zombie moves backwards, away from the player at (300,
    // 300).
    EXPECT_EQ(Real(zombie, VSlot::SPEED), -4);
    EXPECT_EQ(Builtin(zombie, VName::alarm, 3), 3);
    const auto fromPlayer = [&] {
        return std::hypot(Builtin(zombie, VName::x) - 300, Builtin(zombie, VName::y) - 300);
    };
    double distance = fromPlayer();
    for (int32_t step = 1; step <= 3; ++step) {
        Step();
        EXPECT_GT(fromPlayer(), distance) << step;
        distance = fromPlayer();
        // Alarm 3 was set to 3, so the flag still stands after steps 1 and 2 and is clear after
        // step 3.
        EXPECT_EQ(Real(zombie, VSlot::knockback), step < 3 ? 1 : 0) << step;
    }
}

// Every hit bursts 15 to 20 particles: bone splinters from skeletons and wraiths, blood from the
// others.
TEST_F(VeldoraActorsTest, HitsBleedBonesOrBlood)
{
    // A particle system of the test's own holds nothing but the bursts made here. No step runs in
    // this case, so particles do not age away and the count can only grow.
    const CValue system = Call(VFunc::part_system_create, nullptr, nullptr);
    const CValue bone = Call(VFunc::part_type_create, nullptr, nullptr);
    const CValue saved[] = {CValue(Global(VGlobal::ps_spell)), CValue(Global(VGlobal::p_bone)),
                            CValue(Global(VGlobal::p_blood))};
    SetGlobal(VGlobal::ps_spell, system);
    SetGlobal(VGlobal::p_bone, bone);
    // Blood is no type here: only bones can show.
    SetGlobal(VGlobal::p_blood, -1.0);
    // The hit has no attacker behind it: its papi is noone.
    CGameInstance* hit = Make(VObject::floatNum, 0, 0);
    SetSlot(hit, VSlot::papi, -4.0);
    const struct {
        VObject::Id kind;
        bool bones;
    } cases[] = {{VObject::obj_skeleton, true},
                 {VObject::obj_wraith, true},
                 {VObject::obj_orc, false},
                 {VObject::obj_elf, false}};
    double before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CGameInstance* monster = Make(c.kind, 700, 700);
        // The weakest kind here, the wraith, has 3 hit points, so a damage of 1 kills none of the
        // four and each burst comes from a hit alone.
        CallScript(cvl_Script_actorDamage, monster, hit, {CValue(1.0)});
        const double count = CallBuiltin("part_particles_count", {system}).Real();
        if (c.bones) {
            EXPECT_GE(count - before, 15);
            EXPECT_LE(count - before, 20);
        } else {
            // With blood set to no valid type, an unchanged count shows that these kinds do not
            // use the bone type.
            EXPECT_EQ(count, before);
        }
        before = count;
    }
    // The globals get their old values back before the type and the system are destroyed, so they
    // never name a destroyed resource.
    SetGlobal(VGlobal::ps_spell, saved[0]);
    SetGlobal(VGlobal::p_bone, saved[1]);
    SetGlobal(VGlobal::p_blood, saved[2]);
    CallBuiltin("part_type_destroy", {bone});
    CallBuiltin("part_system_destroy", {system});
}

// A kill may leave a health pick-up while the player is low on hit points, never while a level is
// torn down.
TEST_F(VeldoraActorsTest, KillsRewardOnlyOutsideALevelChange)
{
    CGameInstance* player = Make(VObject::obj_player, 100, 100);
    // 8 of 15 hit points make the player low enough for health pick-ups, while full mana, 10 of
    // 10, keeps mana pick-ups at 0 in both passes.
    SetSlot(player, VSlot::maxhp, 15.0);
    SetSlot(player, VSlot::hp, 8.0);
    SetSlot(player, VSlot::maxmana, 10.0);
    SetSlot(player, VSlot::mana, 10.0);
    // The pass with clear at 1 has to come first: pick-ups are counted in total and not removed
    // between passes, so those of the other pass would spoil its expected 0.
    for (double clear : {1.0, 0.0}) {
        SCOPED_TRACE(clear);
        SetGlobal(VGlobal::clear, clear);
        for (int32_t i = 0; i < 30; ++i)
            Game_InstanceDestroy(Make(VObject::obj_zombie, 2000, 2000));
        EXPECT_EQ(CountOf(VObject::o_manadrop), 0u);
        EXPECT_EQ(CountOf(VObject::o_healthdrop), clear == 1 ? 0u : 3u);
    }
    SetGlobal(VGlobal::clear, 0.0);
}

// The player's death: not destroyed but dead, silent from then on, and the killer named.
TEST_F(VeldoraActorsTest, ThePlayersDeathNamesItsKiller)
{
    // The map goes from a monster's object index to its name, and holds only the kind this test
    // needs.
    const CValue names = Call(VFunc::ds_map_create, nullptr, nullptr);
    Call(VFunc::ds_map_add, nullptr, nullptr,
         {names, CValue(static_cast<double>(VObject::obj_skeleton)), CValue("Skeleton")});
    const CValue oldNames(Global(VGlobal::monstername));
    SetGlobal(VGlobal::monstername, names);

    CGameInstance* skeleton = Make(VObject::obj_skeleton, 900, 900);
    CGameInstance* gone = Make(VObject::obj_zombie, 900, 900);
    // The id is kept from before the zombie is destroyed, to act as an attacker that no longer
    // exists. Its kind can then not be looked up, so the script falls back to a fixed text.
    const double goneId = Id(gone);
    Game_InstanceDestroy(gone);
    CGameInstance* hit = Make(VObject::floatNum, 0, 0);
    struct {
        double papi;
        const char* killer;
    } const cases[] = {{Id(skeleton), "Skeleton"}, {goneId, "Projectile from some dude you already killed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killer);
        CGameInstance* player = Make(VObject::obj_player, 200, 200);
        // With 2 hit points the first blow of 1 leaves the player alive and the second brings it
        // to exactly 0.
        SetSlot(player, VSlot::hp, 2.0);
        SetSlot(hit, VSlot::papi, c.papi);
        CallScript(cvl_Script_actorDamage, player, hit, {CValue(1.0)});
        EXPECT_EQ(Real(player, VSlot::death), 0);
        CallScript(cvl_Script_actorDamage, player, hit, {CValue(1.0)});
        EXPECT_EQ(Real(player, VSlot::death), 1);
        EXPECT_EQ(Real(player, VSlot::hp), 0);
        // The kind is asserted first because text may only be read as a string if the value holds
        // one.
        ASSERT_EQ(Global(VGlobal::killer).Kind(), VALUE_STRING);
        EXPECT_STREQ(Global(VGlobal::killer).text, c.killer);
        // Dead, it takes no more damage.
        const size_t numbers = CountOf(VObject::floatNum);
        CallScript(cvl_Script_actorDamage, player, hit, {CValue(1.0)});
        EXPECT_EQ(Real(player, VSlot::hp), 0);
        EXPECT_EQ(CountOf(VObject::floatNum), numbers);
        // The player is removed and a step run, so that the next case starts with a single, living
        // player.
        Game_InstanceDestroy(player);
        Step();
    }
    SetGlobal(VGlobal::monstername, oldNames);
    CallBuiltin("ds_map_destroy", {names});
}

// Both scripts work on their arguments alone, so they are called without an instance and need no
// room.
TEST(VeldoraHelpers, AngleDifferenceAndColourBySign)
{
    // The result is a - b brought into the range from -180 up to but not including 180. 0 - 270 =
    // -270 becomes 90, 1000 - 0 becomes 280 and then -80, and a half turn gives -180 whichever way
    // round it is taken.
    const struct {
        double a, b, difference;
    } angles[] = {{0, 270, 90},   {180, 270, -90}, {270, 270, 0},   {350, 10, -20}, {10, 350, 20},
                  {0, 180, -180}, {180, 0, -180},  {-720, 45, -45}, {1000, 0, -80}};
    for (const auto& c : angles) {
        const CValue result = CallScript(cvl_Script_angleDifference, nullptr, nullptr, {CValue(c.a), CValue(c.b)});
        EXPECT_EQ(result.Real(), c.difference) << c.a << " " << c.b;
    }
    // A text operand: a is used as it is, a text a as 0.
    EXPECT_EQ(CallScript(cvl_Script_angleDifference, nullptr, nullptr, {CValue(30.0), CValue("x")}).Real(), 30);
    EXPECT_EQ(CallScript(cvl_Script_angleDifference, nullptr, nullptr, {CValue("x"), CValue(30.0)}).Real(), 0);

    // The sign is judged with the runner's comparison tolerance: 0.000001 either way still counts
    // as zero, while 0.0001 already counts as positive or negative.
    const struct {
        double value, colour;
    } colours[] = {{0, 16777215}, {0.000001, 16777215}, {-0.000001, 16777215}, {0.5, 65280}, {0.0001, 65280},
                   {-3, 255},     {-0.0001, 255}};
    for (const auto& c : colours)
        EXPECT_EQ(CallScript(cvl_Script_getColVal, nullptr, nullptr, {CValue(c.value)}).Real(), c.colour) << c.value;
}

}  // namespace
