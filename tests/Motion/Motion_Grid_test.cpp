// The motion-planning grids: the table, the cell and rectangle operations, and the search with its
// neighbour order, corner rule and the path it writes; and the direction helpers of the planners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/Code_Stop.h"
#include "Motion/Motion_Grid.h"
#include "Motion/Motion_Planner.h"
#include "Path/Path_Main.h"

namespace {

class MotionGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MotionGrid_DestroyAll();
        Path_FreeAll();
        Path_Init();
        m_path = Path_Add();
    }
    void TearDown() override
    {
        MotionGrid_DestroyAll();
        Path_FreeAll();
        Motion_ResetPotentialSettings();
    }

    // The path's points as "x,y x,y ...".
    std::string Points() const
    {
        const CPathData* path = Path_Get(m_path);
        std::string out;
        for (int32_t i = 0; i < path->GetNumber(); ++i) {
            const PathPoint p = path->GetPoint(i);
            out += (i > 0 ? " " : "") + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y));
        }
        return out;
    }
    // The grid's cells row by row: '.' free, '#' forbidden, '?' anything else.
    static std::string Cells(int32_t id)
    {
        const CGrid* grid = MotionGrid_Get(id);
        std::string out;
        for (int32_t v = 0; v < grid->VCells(); ++v) {
            for (int32_t h = 0; h < grid->HCells(); ++h) {
                const int32_t cell = grid->Cell(h, v);
                out += cell == 0 ? '.' : (cell == -1 ? '#' : '?');
            }
            out += '/';
        }
        return out;
    }
    // Forbids the cells marked '#' in rows separated by '/'.
    static void Block(int32_t id, const char* rows)
    {
        int32_t h = 0, v = 0;
        for (const char* c = rows; *c != 0; ++c) {
            if (*c == '/') {
                ++v;
                h = 0;
                continue;
            }
            if (*c == '#')
                MotionGrid_AddCell(id, h, v);
            ++h;
        }
    }

    int32_t m_path = -1;
};

TEST_F(MotionGridTest, TableRefusesBadSizesAndReusesEmptySlots)
{
    EXPECT_EQ(MotionGrid_Create(0, 0, 0, 4, 16, 16), -1);
    EXPECT_EQ(MotionGrid_Create(0, 0, 4, 4, 0, 16), -1);  // a cell of no width would divide by zero
    EXPECT_EQ(MotionGrid_Create(0, 0, 4, -1, 16, 16), -1);
    EXPECT_EQ(MotionGrid_Create(0, 0, 65536, 65536, 1, 1), -1);  // the cell count would overflow
    EXPECT_EQ(MotionGrid_Create(0, 0, 2, 2, 8, 8), 0);
    EXPECT_EQ(MotionGrid_Create(0, 0, 2, 2, 8, 8), 1);
    MotionGrid_Destroy(0);
    EXPECT_EQ(MotionGrid_Get(0), nullptr);
    EXPECT_EQ(MotionGrid_GetCell(0, 0, 0), -1);
    EXPECT_EQ(MotionGrid_Create(0, 0, 3, 1, 8, 8), 0);
    EXPECT_EQ(MotionGrid_Get(0)->HCells(), 3);
    // Missing grids and cells outside do nothing.
    MotionGrid_AddCell(7, 0, 0);
    MotionGrid_AddCell(0, 3, 0);
    MotionGrid_AddCell(0, -1, 0);
    EXPECT_EQ(Cells(0), ".../");
    EXPECT_EQ(MotionGrid_GetCell(0, 3, 0), -1);
    EXPECT_FALSE(MotionGrid_Path(7, m_path, 0, 0, 4, 4, false));
}

TEST_F(MotionGridTest, RectanglesCoverTheCellsTheyTouch)
{
    const int32_t id = MotionGrid_Create(100, 100, 4, 3, 10, 10);
    struct Case {
        int32_t x1, y1, x2, y2;
        const char* cells;
    };
    const Case cases[] = {
        {115, 105, 125, 105, ".##./..../..../"}, {125, 125, 115, 105, ".##./.##./.##./"},  // corners in either order
        {90, 95, 95, 99, "#.../..../..../"},      // left of and above: truncation reaches column and row 0
        {0, 0, 99999, 99999, "####/####/####/"},  // clamped to the grid
        {200, 100, 300, 120, "..../..../..../"},  // wholly to the right
    };
    for (const Case& c : cases) {
        MotionGrid_ClearAll(id);
        MotionGrid_AddRectangle(id, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Cells(id), c.cells) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    MotionGrid_AddRectangle(id, 0, 0, 999, 999);
    MotionGrid_ClearRectangle(id, 100, 100, 119, 129);
    EXPECT_EQ(Cells(id), "..##/..##/..##/");
    MotionGrid_ClearCell(id, 3, 0);
    EXPECT_EQ(MotionGrid_GetCell(id, 3, 0), 0);
    EXPECT_EQ(MotionGrid_GetCell(id, 3, 1), -1);
}

TEST_F(MotionGridTest, SearchFindsShortestRoutesAndWritesThePath)
{
    // 5 x 4 cells of 10 pixels; centres at 5, 15, 25, ...
    struct Case {
        const char* blocked;
        int32_t xs, ys, xg, yg;
        bool diagonal;
        bool found;
        const char* points;  // nullptr: the path is left as it was
    };
    const Case cases[] = {
        // A route from a cell to itself: start, goal.
        {"", 3, 4, 7, 8, false, true, "3,4 7,8"},
        // Straight along a row.
        {"", 5, 5, 45, 5, false, true, "5,5 15,5 25,5 35,5 45,5"},
        // Of the shortest routes, walking back prefers left, then right, then up, then down: back
        // from the goal it goes left along row 2, then up along column 0.
        {"", 2, 2, 25, 25, false, true, "2,2 5,15 5,25 15,25 25,25"},
        // Diagonal steps.
        {"", 5, 5, 35, 35, true, true, "5,5 15,15 25,25 35,35"},
        // Around a wall.
        {"..#../..#../..#../.....", 5, 5, 45, 5, false, true,
         "5,5 5,15 5,25 5,35 15,35 25,35 35,35 35,25 35,15 35,5 45,5"},
        // Two blocked cells touching at a corner cannot be passed between diagonally: the start
        // is closed in, and so is a goal in its place.
        {".#/#.", 5, 5, 15, 15, true, false, nullptr},
        {".#/#.", 45, 35, 5, 5, true, false, nullptr},
        // Walking back never crosses the corner of a blocked cell, though the cell down-left of
        // the goal, past such a corner, is as near the start: the route goes round the right.
        {"...../...#./.##../.....", 35, 25, 15, 15, true, true, "35,25 45,25 45,15 45,5 35,5 25,5 15,15"},
        // A blocked start or goal, a start or goal outside the area.
        {"#", 5, 5, 45, 35, false, false, nullptr},
        {"#", 45, 35, 5, 5, false, false, nullptr},
        {"", 5, 5, 50, 35, false, false, nullptr},
        {"", -1, 5, 45, 35, false, false, nullptr},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(k);
        MotionGrid_DestroyAll();
        const int32_t id = MotionGrid_Create(0, 0, 5, 4, 10, 10);
        Block(id, c.blocked);
        const std::string before = Cells(id);
        Path_Get(m_path)->SetPoints({{1, 1, 100}});
        const bool found = MotionGrid_Path(id, m_path, c.xs, c.ys, c.xg, c.yg, c.diagonal);
        EXPECT_EQ(found, c.found);
        if (c.points == nullptr) {
            EXPECT_EQ(Points(), "1,1");
        } else {
            EXPECT_EQ(Points(), c.points);
            EXPECT_FALSE(Path_Get(m_path)->GetClosed());
            EXPECT_EQ(Path_Get(m_path)->GetKind(), PATH_KIND_STRAIGHT);
        }
        // The distance marks are gone.
        EXPECT_EQ(Cells(id), before);
    }
}

TEST_F(MotionGridTest, ClosedInGoalIsNotFound)
{
    const int32_t id = MotionGrid_Create(0, 0, 5, 4, 10, 10);
    Block(id, "...#./...#./...##/.....");
    Path_Get(m_path)->SetPoints({{1, 1, 100}});
    EXPECT_FALSE(MotionGrid_Path(id, m_path, 5, 5, 45, 5, true));
    EXPECT_EQ(Points(), "1,1");
    EXPECT_EQ(Cells(id), "...#./...#./...##/...../");
}

// A stop request ends a long search unfound, with the path untouched and the grid's cells clear
// of the search's marks; the same search then finds its path.
TEST_F(MotionGridTest, AStopRequestEndsALongSearch)
{
    const int32_t id = MotionGrid_Create(0, 0, 200, 200, 1, 1);
    const std::string before = Cells(id);
    Path_Get(m_path)->SetPoints({{1, 1, 100}});
    Code_RequestStop(CODE_STOP_SIGNAL);
    const bool foundWhileStopped = MotionGrid_Path(id, m_path, 0, 0, 199, 199, false);
    Code_ClearStop();
    EXPECT_FALSE(foundWhileStopped);
    EXPECT_EQ(Points(), "1,1");
    EXPECT_EQ(Cells(id), before);
    EXPECT_TRUE(MotionGrid_Path(id, m_path, 0, 0, 199, 199, false));
}

TEST_F(MotionGridTest, DirectionsAndSettings)
{
    EXPECT_EQ(Motion_PointDirection(0, 0, 10, 0), 0);
    EXPECT_EQ(Motion_PointDirection(0, 0, 0, -10), 90);
    EXPECT_EQ(Motion_PointDirection(0, 0, 0, 10), 270);
    EXPECT_EQ(Motion_PointDirection(0, 0, 0, 0), 0);
    EXPECT_FLOAT_EQ(Motion_PointDirection(0, 0, -10, 0), 180);
    EXPECT_FLOAT_EQ(Motion_PointDirection(0, 0, 10, 10), 315);
    EXPECT_FLOAT_EQ(Motion_AngleDifference(350, 10), 20);
    EXPECT_FLOAT_EQ(Motion_AngleDifference(-90, 90), 180);
    EXPECT_FLOAT_EQ(Motion_AngleDifference(720, 30), 30);
    Motion_PotentialSettings(0.5f, 0, -3, false);
    const MotionPotentialSettings& s = Motion_GetPotentialSettings();
    EXPECT_EQ(s.maxRotation, 1);
    EXPECT_EQ(s.rotationStep, 1);
    EXPECT_EQ(s.ahead, 1);
    EXPECT_FALSE(s.onSpot);
}

}  // namespace
