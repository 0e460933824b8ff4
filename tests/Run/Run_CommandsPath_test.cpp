// Instances following straight and smooth paths with each end action.
#include <cmath>

#include "Path/Path_Main.h"
#include "Run/RunCommandsSupport.h"

namespace {

class RunCommandsPathTest : public CommandsWorldTest {
protected:
    void TearDown() override
    {
        Path_FreeAll();
        CommandsWorldTest::TearDown();
    }

    // (0, 0), (100, 0), (100, 100): length 200 when straight and open.
    int32_t MakePath(int32_t kind)
    {
        const int32_t index = Path_Add();
        CPathData* path = Path_Get(index);
        path->SetClosed(false);
        path->SetKind(kind);
        path->AddPoint(0, 0, 100);
        path->AddPoint(100, 0, 100);
        path->AddPoint(100, 100, 100);
        return index;
    }

    CGameInstance* Walker()
    {
        if (m_object < 0) {
            m_object = MakeObject("walker", -1);
            Prepare();
        }
        return Create(m_object, 50, 50);
    }

    // Advances `steps` times; answers how often an end was reached.
    static int32_t Advance(CGameInstance* instance, int32_t steps)
    {
        int32_t ends = 0;
        for (int32_t i = 0; i < steps; ++i)
            ends += instance->AdvancePath() ? 1 : 0;
        return ends;
    }

    int32_t m_object = -1;
};

TEST_F(RunCommandsPathTest, AStraightPathEndsByItsEndAction)
{
    const int32_t path = MakePath(0);
    ASSERT_FLOAT_EQ(Path_Get(path)->GetLength(), 200);
    // Speed 25 at scale 1 advances the position by exactly 0.125 a step.
    struct Case {
        const char* name;
        int32_t endAction;
        int32_t steps;
        int32_t ends;
        int32_t pathIndex;  // -1: stopped
        float position, speed, x, y;
    };
    const Case cases[] = {
        {"stop", 0, 12, 1, path, 1, 25, 100, 100},
        {"restart", 1, 10, 1, path, 0.25f, 25, 50, 0},
        {"continue", 2, 10, 1, path, 0.25f, 25, 150, 100},
        {"reverse", 3, 10, 1, path, 0.75f, -25, 100, 50},
        {"reverse twice", 3, 17, 2, path, 0.125f, 25, 25, 0},
        {"unknown action stops", 7, 9, 1, path, 1, 25, 100, 100},
    };
    for (const Case& c : cases) {
        CGameInstance* instance = Walker();
        instance->StartPath(path, 25, 1, 0, false, c.endAction);
        EXPECT_EQ(instance->i_x, 0) << c.name;
        EXPECT_EQ(instance->i_pathxstart, 0) << c.name;
        EXPECT_EQ(Advance(instance, c.steps), c.ends) << c.name;
        EXPECT_EQ(instance->i_pathindex, c.endAction == 0 || c.endAction == 7 ? -1 : c.pathIndex) << c.name;
        EXPECT_FLOAT_EQ(instance->i_pathposition, c.position) << c.name;
        EXPECT_FLOAT_EQ(instance->i_pathspeed, c.speed) << c.name;
        EXPECT_FLOAT_EQ(instance->i_x, c.x) << c.name;
        EXPECT_FLOAT_EQ(instance->i_y, c.y) << c.name;
        // The direction follows the path while the instance's own speed stays 0.
        EXPECT_EQ(instance->i_speed, 0) << c.name;
        EXPECT_EQ(instance->i_hspeed, 0) << c.name;
    }
}

TEST_F(RunCommandsPathTest, StartingRelativeRotatedReversedOrOnNoPath)
{
    const int32_t path = MakePath(0);
    CGameInstance* instance = Walker();
    // Speed 4: 0.02 a step.
    instance->StartPath(path, 4, 1, 0, false, 0);
    Advance(instance, 1);
    EXPECT_FLOAT_EQ(instance->i_pathposition, 0.02f);
    EXPECT_FLOAT_EQ(instance->i_x, 4);
    EXPECT_NEAR(instance->i_direction, 0, 0.001);
    // Negative speed starts at the end.
    instance->StartPath(path, -4, 1, 0, false, 0);
    EXPECT_EQ(instance->i_pathposition, 1);
    EXPECT_EQ(instance->i_x, 100);
    EXPECT_EQ(instance->i_y, 100);
    // Relative, turned by 90 degrees and twice the size: 0.125 a step at speed 50.
    instance->SetPosition(10, 10);
    instance->StartPath(path, 50, 2, 90, true, 0);
    EXPECT_EQ(instance->i_x, 10);
    Advance(instance, 4);
    EXPECT_NEAR(instance->i_x, 10, 0.001);
    EXPECT_NEAR(instance->i_y, -190, 0.001);
    // Reverse from just past the end.
    instance->StartPath(path, 4, 1, 0, false, 3);
    instance->i_pathposition = 0.98f;
    Advance(instance, 2);
    EXPECT_NEAR(instance->i_pathposition, 0.98f, 0.0001);
    EXPECT_LT(instance->i_pathspeed, 0);
    // Paused (speed 0) at the start with reverse: it stays there rather than jumping to the end
    // and back every step.
    instance->StartPath(path, 0, 1, 0, false, 3);
    EXPECT_EQ(Advance(instance, 3), 0);
    EXPECT_EQ(instance->i_pathposition, 0);
    EXPECT_EQ(instance->i_x, 0);
    // A missing path or index -1 ends following; scale 0 stays at the origin
    // without a division by zero.
    instance->StartPath(99, 4, 1, 0, false, 0);
    EXPECT_EQ(instance->i_pathindex, -1);
    EXPECT_FALSE(instance->AdvancePath());
    Path_Get(path)->ChangePoint(0, 0, 0, 0);  // speed factor 0 at the start
    instance->StartPath(path, 4, 0, 0, false, 1);
    Advance(instance, 3);
    EXPECT_TRUE(std::isfinite(instance->i_pathposition));
    EXPECT_EQ(instance->i_x, 0);
    EXPECT_EQ(instance->i_y, 0);
    instance->StartPath(-1, 4, 1, 0, false, 0);
    EXPECT_EQ(instance->i_pathindex, -1);
}

TEST_F(RunCommandsPathTest, ASmoothPathIsFollowedToItsEndAndRestarted)
{
    const int32_t path = MakePath(1);
    const float length = Path_Get(path)->GetLength();
    ASSERT_GT(length, 0);
    ASSERT_LT(length, 200);  // the corner is cut
    for (const int32_t action : {0, 1}) {
        CGameInstance* instance = Walker();
        instance->StartPath(path, 5, 1, 0, false, action);
        const int32_t steps = static_cast<int32_t>(std::ceil(length / 5)) + 2;
        EXPECT_EQ(Advance(instance, steps), 1) << action;
        if (action == 0) {
            EXPECT_EQ(instance->i_pathindex, -1);
            EXPECT_FLOAT_EQ(instance->i_x, 100);
            EXPECT_FLOAT_EQ(instance->i_y, 100);
            EXPECT_NEAR(instance->i_direction, 270, 1);
        } else {
            EXPECT_EQ(instance->i_pathindex, path);
            EXPECT_LT(instance->i_pathposition, 0.1f);
            EXPECT_LT(instance->i_x, 20);
        }
    }
}

}  // namespace
