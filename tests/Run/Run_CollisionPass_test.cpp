// The collision pass: pairs are tested with the instances' own collision test (precise masks
// count), and an object colliding with itself meets each unordered pair of its instances once.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Run/RunCommandsSupport.h"
#include "Run/Run_State.h"

namespace {

using RunCollisionPassTest = CommandsWorldTest;

std::string Tags()
{
    return std::regex_replace(WorldLog(), std::regex("@[-0-9]+:[0-9]+:[0-9]+"), "");
}

TEST_F(RunCollisionPassTest, SelfPairsMeetOncePerUnorderedPair)
{
    // Filled in below, once the object's index is known: its collision event is with itself.
    const int32_t a = MakeShaped("a", false);
    m_sources.emplace_back("world_log(n * 10 + other.n);");
    CEvent** slot = Object_FindByIndex(a)->EventSlot(EVENT_COLLISION, a);
    *slot = new CEvent();
    (*slot)->Load(false, -1, m_sources.back().c_str());
    Prepare();
    const float xs[3] = {0, 4, 18};  // the third meets only the second
    for (int32_t n = 0; n < 3; ++n)
        ASSERT_TRUE(Run(("n = " + std::to_string(n) + ";").c_str(), Create(a, xs[n], 0)));
    Run_CollisionEvents();
    EXPECT_EQ(Tags(), "1;10;12;21;");  // self * 10 + other
}

TEST_F(RunCollisionPassTest, PreciseMasksDecideWhenTheBoxesOverlap)
{
    // Only the top-left 4 x 4 pixels of the 16 x 16 frame are solid.
    std::vector<uint8_t> mask(16 * 16, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            mask[static_cast<size_t>(y * 16 + x)] = 1;
    }
    std::vector<std::vector<uint8_t>> masks{mask};
    ASSERT_TRUE(m_sprite->SetMasks(std::move(masks)));
    m_sprite->precise = 1;
    const int32_t b = MakeShaped("b", false);
    const int32_t a = MakeShaped("a", false, {{EVENT_COLLISION, 0, "world_log('hit');"}});
    ASSERT_EQ(b, 0);
    Prepare();
    CGameInstance* first = Create(a, 0, 0);
    CGameInstance* second = Create(b, 8, 8);  // the boxes overlap, the solid corners do not
    first->i_precise = 1;
    second->i_precise = 1;
    Run_CollisionEvents();
    EXPECT_EQ(Tags(), "");
    second->SetPosition(2, 2);
    Run_CollisionEvents();
    EXPECT_EQ(Tags(), "hit;");
}

// An instance that its own collision event removes meets nothing more in the pass: not the other
// side's event of the same pair, not the next instance it overlaps.
TEST_F(RunCollisionPassTest, AnInstanceRemovedByItsEventMeetsNothingMore)
{
    const int32_t shot = MakeShaped("shot", false);
    const int32_t enemy = MakeShaped("enemy", false);
    const auto addEvent = [this](int32_t object, int32_t with, const char* source) {
        m_sources.emplace_back(source);
        CEvent** slot = Object_FindByIndex(object)->EventSlot(EVENT_COLLISION, with);
        *slot = new CEvent();
        (*slot)->Load(false, -1, m_sources.back().c_str());
    };
    addEvent(shot, enemy, "world_log(100 + other.n); cmd_destroy();");
    addEvent(enemy, shot, "world_log(200 + n);");
    Prepare();
    CGameInstance* projectile = Create(shot, 4, 0);
    for (int32_t n = 1; n <= 2; ++n)
        ASSERT_TRUE(Run(("n = " + std::to_string(n) + ";").c_str(), Create(enemy, static_cast<float>(n * 2), 0)));
    Run_CollisionEvents();
    EXPECT_EQ(Tags(), "101;");  // the shot hit the first enemy and nothing struck back
    EXPECT_EQ(projectile->i_marked, 1);
}

// Meeting a solid instance puts the mover back where it was; after its event it moves on by its
// speed and, still meeting it, is put back again. A non-solid pair stays where it met.
TEST_F(RunCollisionPassTest, ASolidInstanceMovesTheMoverBackAroundItsEvent)
{
    const int32_t wall = MakeShaped("wall", true);
    const int32_t ghost = MakeShaped("ghost", false);
    const int32_t mover = MakeShaped("mover", false,
                                     {{EVENT_COLLISION, wall, "world_log('hit');"}, {EVENT_COLLISION, ghost, "world_log('hit');"}});
    Prepare();
    const struct {
        const char* what;
        int32_t other;
        float y;  // each pair on a row of its own
        float after;
    } cases[] = {
        {"solid", wall, 0, 0},  // back at its previous place, then moved on and back again
        {"not solid", ghost, 100, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGameInstance* m = Create(mover, 0, c.y);
        CGameInstance* o = Create(c.other, 20, c.y);
        m->i_xprevious = 0;
        m->i_yprevious = c.y;
        m->SetHSpeed(10);
        m->SetPosition(10, c.y);  // its 16-pixel box now overlaps the other's
        WorldLog().clear();
        Run_CollisionEvents();
        EXPECT_EQ(Tags(), "hit;");
        EXPECT_FLOAT_EQ(m->i_x, c.after);
        EXPECT_FLOAT_EQ(m->i_y, c.y);
        EXPECT_FLOAT_EQ(o->i_x, 20);
        // Out of the next case's pass.
        m->SetMarked(1);
        o->SetMarked(1);
    }
}

}  // namespace
