// The geometry builtins of the "Game.." family: single-precision point and rectangle tests against
// rectangles, triangles and circles, with their edge rules, and the argument checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Function/Function_Game.h"
#include "Graphics/Graphics_Transition.h"
#include "Function/FunctionTestSupport.h"

namespace {

class GameGeometryTest : public FunctionTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("point_in_rectangle", &id))
            InitGameFunctions();
        FunctionTest::SetUp();
    }
};

struct GeometryCase {
    const char* name;
    std::vector<double> args;
    double answer;
};

TEST_F(GameGeometryTest, PointsAndRectanglesAgainstShapes)
{
    const GeometryCase cases[] = {
        {"point_in_rectangle", {0, 0, 0, 0, 10, 10}, 1},   // a corner
        {"point_in_rectangle", {10, 5, 0, 0, 10, 10}, 1},  // an edge
        {"point_in_rectangle", {10.001, 5, 0, 0, 10, 10}, 0},
        {"point_in_rectangle", {5, 5, 10, 0, 0, 10}, 0},       // x1 > x2: nothing is inside
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},  // the first vertex counts
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0},  // the edge opposite it does not
        {"point_in_triangle", {5, 0, 0, 0, 10, 0, 0, 10}, 1},  // an edge from the first vertex
        {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {-1, 2, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {1, 1, 0, 0, 5, 5, 10, 10}, 0},  // degenerate: no point is inside
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"point_in_circle", {3, 4.01, 0, 0, 5}, 0},
        {"rectangle_in_rectangle", {10, 10, 20, 20, 0, 0, 100, 100}, 1},
        {"rectangle_in_rectangle", {-5, 10, 20, 20, 0, 0, 100, 100}, 2},
        {"rectangle_in_rectangle", {0, 0, 100, 100, 10, 10, 20, 20}, 0},  // overlapping, no corner inside
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {1, 1, 6, 6, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {20, 20, 30, 30, 0, 0, 10, 0, 0, 10}, 0},
        {"rectangle_in_circle", {0, 0, 10, 10, 5, 5, 8}, 1},
        {"rectangle_in_circle", {0, 0, 10, 10, 5, 5, 3}, 2},
        {"rectangle_in_circle", {0, 0, 10, 10, 50, 50, 3}, 0},
        {"rectangle_in_circle", {0, 0, 10, 10, 13, 5, 3}, 2},  // touching the right edge
    };
    for (const GeometryCase& c : cases) {
        std::vector<ScriptValue> args;
        for (double x : c.args)
            args.push_back(R(x));
        EXPECT_EQ(Real(c.name, std::move(args)), c.answer) << c.name << " " << c.args[0] << "," << c.args[1];
        EXPECT_EQ(TakeError(), "");
    }
}

TEST_F(GameGeometryTest, EntryPointsOfCompiledScripts)
{
    EXPECT_TRUE(Game_PointInTriangle(0, 0, 0, 0, 10, 0, 0, 10));
    EXPECT_FALSE(Game_PointInTriangle(5, 5, 0, 0, 10, 0, 0, 10));
    EXPECT_TRUE(Game_PointInCircle(3, 4, 0, 0, 5));  // the radius, as point_in_circle
    EXPECT_FALSE(Game_PointInCircle(3, 4, 0, 0, 4.9f));
    const auto circleInRectangle = [](std::vector<double> a) {
        std::vector<ScriptValue> args;
        for (double x : a)
            args.push_back(R(x));
        ScriptValue result = ScriptValue::Real(-1);
        Game_CircleInRectangle(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        return result.real;
    };
    EXPECT_EQ(circleInRectangle({0, 0, 100, 100, 50, 50, 10}), 1);
    EXPECT_EQ(circleInRectangle({0, 0, 100, 100, 95, 50, 10}), 2);
    EXPECT_EQ(circleInRectangle({0, 0, 100, 100, 200, 50, 10}), 0);
}

TEST_F(GameGeometryTest, ArgumentsAreCountedAndMustBeNumbers)
{
    EXPECT_EQ(Real("point_in_circle", {R(1), R(2), R(3), R(4)}), 0);
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    EXPECT_EQ(Real("rectangle_in_circle", {R(0), R(0), R(10), R(10), S("5"), R(5), R(8)}), 0);
    EXPECT_TRUE(TakeFatal());
    TakeError();
    EXPECT_EQ(TakeError(), "");
}

// Transitions are drawn elsewhere: defining one keeps the function bound to the kind, and only the
// built-in kinds exist.
TEST_F(GameGeometryTest, TransitionsKeepTheirFunctionAndOnlyBuiltInKindsExist)
{
    int32_t sleepId = -1;
    ASSERT_TRUE(Code_Function_Find("sleep", &sleepId));
    EXPECT_EQ(Real("transition_define", {R(22.4), S("sleep")}), 1);
    EXPECT_EQ(GR_Transition_GetUser(22), sleepId);
    EXPECT_EQ(Real("transition_define", {R(23), S("no_such_script")}), 0);
    EXPECT_EQ(GR_Transition_GetUser(23), -1);
    EXPECT_EQ(Real("transition_exists", {R(1)}), 1);
    EXPECT_EQ(Real("transition_exists", {R(21)}), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real("transition_exists", {R(22)}), 0);  // defined, yet not built in
    EXPECT_EQ(Real("transition_exists", {R(0)}), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Real("transition_define", {R(5), R(1)}), 0);
    EXPECT_TRUE(TakeFatal());
    TakeError();
    GR_Transition_Reset();
    EXPECT_EQ(GR_Transition_GetUser(22), -1);
}

}  // namespace
