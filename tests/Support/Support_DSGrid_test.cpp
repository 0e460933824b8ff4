/*
 * Exercises a two-dimensional container of script values, mostly through tables of inputs and
 * expected results. The tests write single cells, regions or disks, then compare the whole grid as
 * one line of text or a list of marked cells, so that a stray write shows as well as a missing
 * one. Extreme coordinates, overflowing sizes, NaN disks and grids that are their own source get
 * the closest look. The last tests follow ownership of the texts and arrays held in cells.
 */
#include "Support/Support_DSGrid.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Support/DSTestValue.h"
#include "Support/Support_Random.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every cell's description, row by row: "r:0 r:1 / s:a r:0".
std::string Picture(const CDS_Grid& grid)
{
    std::string text;
    for (int32_t y = 0; y < grid.Height(); ++y) {
        if (y > 0)
            text += " / ";
        for (int32_t x = 0; x < grid.Width(); ++x)
            text += (x > 0 ? " " : "") + DescribeValue(grid.Get(x, y));
    }
    return text;
}

// Cells marked 1 by an operation on a grid of zeros, as a list of "(x,y)".
std::string Marked(const CDS_Grid& grid)
{
    std::string text;
    // Columns form the outer loop, so the expected lists run by x first and y second: a unit disk
    // at the origin reads (0,0)(0,1)(1,0).
    for (int32_t x = 0; x < grid.Width(); ++x) {
        for (int32_t y = 0; y < grid.Height(); ++y) {
            if (grid.Get(x, y)->real != 0.0)
                text += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    return text;
}

void SetReal(CDS_Grid* grid, int32_t x, int32_t y, double real)
{
    CTestValue v(real);
    ASSERT_TRUE(grid->Set(x, y, v.Get()));
}

void SetText(CDS_Grid* grid, int32_t x, int32_t y, const char* text)
{
    // This value ends with the helper, so tests that read the text later depend on the grid
    // keeping its own hold on it.
    CTestValue v(text);
    ASSERT_TRUE(grid->Set(x, y, v.Get()));
}

// A grid whose cell (x, y) holds the real 10 * x + y.
void Number(CDS_Grid* grid)
{
    for (int32_t y = 0; y < grid->Height(); ++y) {
        for (int32_t x = 0; x < grid->Width(); ++x)
            SetReal(grid, x, y, 10 * x + y);
    }
}

TEST(DSGrid, SizesAreCheckedBeforeAnyAllocation)
{
    // The cap is 2^28 cells, and the product needs more than 32 bits: 65536 x 65536 would wrap to
    // 0 and pass as an empty grid. Signs need their own check, since -2 x -3 gives an acceptable
    // 6.
    struct {
        int32_t w, h;
        int32_t width, height;  // what the new grid reports
    } const cases[] = {
        {3, 2, 3, 2},
        {0, 5, 0, 5},  // no cells, dimensions kept
        {5, 0, 5, 0},
        {-1, 4, 0, 0},
        {4, -1, 0, 0},
        {-2, -3, 0, 0},                  // a positive product of two negatives
        {65536, 65536, 0, 0},            // 2^32 cells: wraps to 0 in 32 bits
        {INT32_MAX, INT32_MAX, 0, 0},    // beyond the cap
        {1 << 14, (1 << 14) + 1, 0, 0},  // just past 2^28 cells
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        CDS_Grid grid(c.w, c.h);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(grid.Width(), c.width) << c.w << " x " << c.h;
        EXPECT_EQ(grid.Height(), c.height) << c.w << " x " << c.h;
        CTestValue one(1.0);
        // The region reaches past each grid in the table. Sorting and shuffling only move values,
        // so the sum stays the number of cells: 6 for 3 x 2 and 0 for the rest.
        grid.OpRegion(GRID_OP_SET, 0, 0, 100, 100, one.Get());
        grid.Shuffle();
        grid.Sort(0, 1);
        EXPECT_DOUBLE_EQ(grid.GetSum(0, 0, 100, 100), c.width * c.height);
    }
    EXPECT_TRUE(CDS_Grid::SizeAllowed(1 << 14, 1 << 14));
    EXPECT_FALSE(CDS_Grid::SizeAllowed(1 << 14, (1 << 14) + 1));

    CDS_Grid grid(2, 2);
    EXPECT_FALSE(grid.SetSize(-1, 3));
    EXPECT_FALSE(grid.SetSize(65536, 65536));
    EXPECT_EQ(grid.Width(), 2);
    // A zero side is accepted here but both dimensions become 0, whereas the constructor keeps the
    // 5 of a 0 x 5 grid.
    EXPECT_TRUE(grid.SetSize(0, 3));
    EXPECT_EQ(grid.Width(), 0);
    EXPECT_EQ(grid.Height(), 0);
}

TEST(DSGrid, NewCellsAreRealZeroAndSetGetCheckBounds)
{
    CDS_Grid grid(3, 2);
    EXPECT_EQ(Picture(grid), "r:0 r:0 r:0 / r:0 r:0 r:0");
    CTestValue seven(7.0);
    struct {
        int32_t x, y;
        bool inside;
    } const cases[] = {{0, 0, true},   {2, 1, true},   {3, 0, false},         {0, 2, false},
                       {-1, 0, false}, {0, -1, false}, {INT32_MAX, 0, false}, {INT32_MIN, INT32_MIN, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(grid.Set(c.x, c.y, seven.Get()), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(grid.Get(c.x, c.y) != nullptr, c.inside) << c.x << "," << c.y;
    }
    EXPECT_EQ(Picture(grid), "r:7 r:0 r:0 / r:0 r:0 r:7");
}

TEST(DSGrid, CellOperationsOnRealsAndStrings)
{
    // Adding sums two reals and joins two strings; with mixed kinds the new value replaces the
    // cell, so "a" plus 2 gives 2. Multiplying changes the cell only when both are reals. A code
    // that matches no operation, here 7, leaves the cell alone.
    struct {
        const char* cellText;  // nullptr: the cell holds cellReal
        double cellReal;
        int32_t operation;
        const char* valueText;
        double valueReal;
        const char* expected;
    } const cases[] = {
        {nullptr, 2, GRID_OP_ADD, nullptr, 3, "r:5"},
        {"a", 0, GRID_OP_ADD, "b", 0, "s:ab"},
        {"a", 0, GRID_OP_ADD, nullptr, 2, "r:2"},
        {nullptr, 2, GRID_OP_ADD, "b", 0, "s:b"},
        {nullptr, 2, GRID_OP_MULTIPLY, nullptr, 3, "r:6"},
        {"a", 0, GRID_OP_MULTIPLY, nullptr, 3, "s:a"},
        {nullptr, 2, GRID_OP_MULTIPLY, "b", 0, "r:2"},
        {nullptr, 2, GRID_OP_SET, "b", 0, "s:b"},
        {"a", 0, GRID_OP_SET, nullptr, 4, "r:4"},
        {nullptr, 2, 7, nullptr, 3, "r:2"},
        {"", 0, GRID_OP_ADD, "", 0, "s:"},
    };
    for (const auto& c : cases) {
        CDS_Grid grid(2, 2);
        if (c.cellText != nullptr)
            SetText(&grid, 1, 1, c.cellText);
        else
            SetReal(&grid, 1, 1, c.cellReal);
        CTestValue value;
        if (c.valueText != nullptr)
            *value.Ptr() = ScriptValue::String(c.valueText);
        else
            *value.Ptr() = ScriptValue::Real(c.valueReal);
        grid.OpCell(0, c.operation, 1, 1, value.Get());
        EXPECT_EQ(DescribeValue(grid.Get(1, 1)), c.expected) << "operation " << c.operation;
    }
}

TEST(DSGrid, JoinedTextsKeepTheirFullLength)
{
    CDS_Grid grid(1, 1);
    const std::string head(1000, 'x');
    const std::string tail(1500, 'y');
    SetText(&grid, 0, 0, head.c_str());
    CTestValue value(tail);
    grid.OpCell(0, GRID_OP_ADD, 0, 0, value.Get());
    EXPECT_EQ(std::string(grid.Get(0, 0)->text), head + tail);

    // A cell added to itself.
    grid.OpGridRegion(GRID_OP_ADD, &grid, 0, 0, 0, 0, 0, 0);
    // Both operands are the same cell, so the joined text must be complete before the old one is
    // released. The 2500 characters appear twice, 5000 in all.
    EXPECT_EQ(std::string(grid.Get(0, 0)->text), head + tail + head + tail);
}

TEST(DSGrid, OutOfRangeCellOperationReportsAndChangesNothing)
{
    CDS_Grid grid(4, 3);
    CTestValue one(1.0);
    testing::internal::CaptureStdout();
    grid.OpCell(7, GRID_OP_ADD, 4, 1, one.Get());
    grid.OpCell(7, GRID_OP_MULTIPLY, -1, -2, one.Get());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Grid 7, index out of bounds writing [4,1] - size is [4,3]\n"), std::string::npos);
    EXPECT_NE(printed.find("Grid 7, index out of bounds writing [-1,-2] - size is [4,3]\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(grid.GetSum(0, 0, 3, 2), 0.0);
}

TEST(DSGrid, RegionsTakeCornersInAnyOrderAndClip)
{
    // The corners are put in order and cut to 0..3 on both axes: 5,5 to -3,1 gives columns 0..3
    // and rows 1..3, twelve cells. A region wholly outside, such as columns 4..9, must come out
    // empty and not be pulled back onto column 3.
    struct {
        int32_t x1, y1, x2, y2;
        const char* marked;
    } const cases[] = {
        {5, 5, -3, 1, "(0,1)(0,2)(0,3)(1,1)(1,2)(1,3)(2,1)(2,2)(2,3)(3,1)(3,2)(3,3)"},
        {1, 2, 1, 2, "(1,2)"},
        {2, 0, 1, 1, "(1,0)(1,1)(2,0)(2,1)"},
        {4, 0, 9, 3, ""},
        {-5, -5, -1, -1, ""},
        {INT32_MIN, INT32_MIN, INT32_MAX, 0, "(0,0)(1,0)(2,0)(3,0)"},
    };
    for (const auto& c : cases) {
        CDS_Grid grid(4, 4);
        CTestValue one(1.0);
        grid.OpRegion(GRID_OP_SET, c.x1, c.y1, c.x2, c.y2, one.Get());
        EXPECT_EQ(Marked(grid), c.marked) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

TEST(DSGrid, DisksCoverTheCellsWithinTheRadius)
{
    // A cell belongs to the disk when its distance from the centre is at most the radius, so the
    // edge counts: (0,1) is exactly 1 from the origin. Around (1.5,1.5) the four nearest cells lie
    // about 0.707 away, inside 0.75. NaN and infinite centres cannot be converted to cell indexes
    // and must select nothing.
    struct {
        double x, y, r;
        const char* marked;
    } const cases[] = {
        {0, 0, 1, "(0,0)(0,1)(1,0)"},
        {1.5, 1.5, 0.75, "(1,1)(1,2)(2,1)(2,2)"},
        {2, 2, 0, "(2,2)"},
        {2, 2, -1, ""},
        {-10, 0, 1, ""},
        {kNaN, 0, 1, ""},
        {0, 0, kNaN, ""},
        {kInf, 0, 1, ""},
        {0, -kInf, 1, ""},
        {kInf, 0, kInf, ""},  // inf - inf: no span
    };
    for (const auto& c : cases) {
        CDS_Grid grid(3, 3);
        CTestValue one(1.0);
        grid.OpDisk(GRID_OP_SET, c.x, c.y, c.r, one.Get());
        EXPECT_EQ(Marked(grid), c.marked) << c.x << "," << c.y << " r " << c.r;
    }
    // Radii beyond any grid cover every cell and still visit only the grid.
    for (double r : {1e12, 1e300, kInf}) {
        CDS_Grid grid(3, 3);
        CTestValue one(1.0);
        // Adding, unlike setting, reveals double visits: a cell met twice would hold 2 and push
        // the sum past 9.
        grid.OpDisk(GRID_OP_ADD, 1, 1, r, one.Get());
        EXPECT_DOUBLE_EQ(grid.GetDiskSum(1, 1, r), 9.0) << r;
        EXPECT_DOUBLE_EQ(grid.GetDiskMean(1, 1, r), 1.0) << r;
    }
}

TEST(DSGrid, SumsAndMeansCountOnlyReals)
{
    CDS_Grid grid(3, 3);
    Number(&grid);  // columns 0.., rows 0..: 10 * x + y
    // The text takes the 11 of its cell out of the total of 99 and one cell out of the count, so
    // the mean is 88 / 8 and not 88 / 9.
    SetText(&grid, 1, 1, "text");
    EXPECT_DOUBLE_EQ(grid.GetSum(0, 0, 2, 2), 99.0 - 11.0);
    EXPECT_DOUBLE_EQ(grid.GetMean(0, 0, 2, 2), 88.0 / 8.0);
    EXPECT_DOUBLE_EQ(grid.GetSum(2, 2, 9, 9), 22.0);
    EXPECT_DOUBLE_EQ(grid.GetMean(1, 1, 1, 1), 0.0);  // no real cell
    EXPECT_DOUBLE_EQ(grid.GetMean(5, 5, 9, 9), 0.0);  // no cell at all
    EXPECT_DOUBLE_EQ(grid.GetDiskSum(1, 1, 1), 1 + 10 + 12 + 21.0);
    EXPECT_DOUBLE_EQ(grid.GetDiskMean(1, 1, 1), 44.0 / 4.0);
}

TEST(DSGrid, ExtremesFollowTheFirstCellsKind)
{
    CDS_Grid grid(3, 2);
    SetText(&grid, 0, 0, "m");
    SetReal(&grid, 0, 1, 100);
    SetText(&grid, 1, 0, "z");
    SetText(&grid, 1, 1, "a");
    SetReal(&grid, 2, 0, -5);
    SetReal(&grid, 2, 1, 50);

    // The first cell visited, in the lowest column and then the lowest row, sets the kind, and
    // cells of the other kind are passed over. Row 1 holds 100, "a" and 50, so its maximum is 100
    // and its minimum 50.
    struct {
        int32_t x1, y1, x2, y2;
        const char* max;
        const char* min;
    } const cases[] = {
        {0, 0, 2, 1, "s:z", "s:a"},     // first cell a string: only strings compete
        {0, 1, 2, 1, "r:100", "r:50"},  // first cell (0,1) a real
        {2, 0, 2, 1, "r:50", "r:-5"},
        {-9, 1, 0, 9, "r:100", "r:100"},
        {5, 5, 9, 9, "s:untouched", "s:untouched"},  // nothing visited: result as prepared
    };
    for (const auto& c : cases) {
        CTestValue max("untouched");
        CTestValue min("untouched");
        grid.GetMax(max.Ptr(), c.x1, c.y1, c.x2, c.y2);
        grid.GetMin(min.Ptr(), c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(DescribeValue(max.Get()), c.max) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
        EXPECT_EQ(DescribeValue(min.Get()), c.min) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }

    CTestValue diskMax(0.0);
    grid.GetDiskMax(diskMax.Ptr(), 2, 1, 1);  // cells (1,1) "a", (2,0), (2,1): first is (1,1)
    EXPECT_EQ(DescribeValue(diskMax.Get()), "s:a");
    CTestValue diskMin(0.0);
    grid.GetDiskMin(diskMin.Ptr(), 2, 0.5, 0.5);  // (2,0) and (2,1)
    EXPECT_EQ(DescribeValue(diskMin.Get()), "r:-5");
}

TEST(DSGrid, SearchesFindTheLowestColumnThenRow)
{
    CDS_Grid grid(4, 4);
    CTestValue target("t");
    // Three cells match, and the column decides before the row: (2,1), then (2,3), then (3,0). A
    // search row by row would have found (3,0) first.
    grid.Set(3, 0, target.Get());
    grid.Set(2, 3, target.Get());
    grid.Set(2, 1, target.Get());
    SetReal(&grid, 1, 2, 0.5);

    EXPECT_TRUE(grid.ValueExists(0, 0, 3, 3, target.Get()));
    EXPECT_EQ(grid.ValueX(0, 0, 3, 3, target.Get()), 2);
    EXPECT_EQ(grid.ValueY(0, 0, 3, 3, target.Get()), 1);
    // The corners 3,3 and 0,2 span rows 2..3, which leaves (2,3) as the only match.
    EXPECT_EQ(grid.ValueX(3, 3, 0, 2, target.Get()), 2);
    EXPECT_EQ(grid.ValueY(3, 3, 0, 2, target.Get()), 3);
    EXPECT_FALSE(grid.ValueExists(0, 0, 1, 3, target.Get()));
    EXPECT_EQ(grid.ValueX(0, 0, 1, 3, target.Get()), -1);
    EXPECT_EQ(grid.ValueY(0, 0, 1, 3, target.Get()), -1);

    CTestValue nearHalf(0.5000000001);  // equal within the container precision
    EXPECT_EQ(grid.ValueX(0, 0, 3, 3, nearHalf.Get()), 1);
    EXPECT_TRUE(grid.ValueDiskExists(3, 0, 0, target.Get()));
    EXPECT_EQ(grid.ValueDiskX(2, 2, 1.5, target.Get()), 2);
    EXPECT_EQ(grid.ValueDiskY(2, 2, 1.5, target.Get()), 1);
    EXPECT_EQ(grid.ValueDiskX(0, 0, 1, target.Get()), -1);
    EXPECT_EQ(grid.ValueDiskY(kNaN, 0, 1, target.Get()), -1);
}

// Region copies within one grid must equal copies from an unchanged snapshot, whatever the
// direction of the shift.
TEST(DSGrid, GridRegionCopiesWithinOneGridReadBeforeWriting)
{
    // The 4 x 3 block overlaps its target at each of the 25 shifts. With a shift of 1,0, copying
    // from left to right would overwrite the 21 in (2,1) with 11 before it was read, and the 11
    // would spread along the row. Shifts of 2 also push the target over the edge, so clipping is
    // tested together with overlap.
    for (int32_t dx = -2; dx <= 2; ++dx) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            CDS_Grid grid(6, 5);
            Number(&grid);
            CDS_Grid snapshot(6, 5);
            snapshot.CopyFrom(&grid);
            CDS_Grid expected(6, 5);
            expected.CopyFrom(&grid);

            expected.OpGridRegion(GRID_OP_SET, &snapshot, 1, 1, 4, 3, 1 + dx, 1 + dy);
            grid.OpGridRegion(GRID_OP_SET, &grid, 1, 1, 4, 3, 1 + dx, 1 + dy);
            EXPECT_EQ(Picture(grid), Picture(expected)) << "shift " << dx << "," << dy;
        }
    }
}

TEST(DSGrid, GridRegionClipsToBothGrids)
{
    CDS_Grid source(3, 3);
    Number(&source);
    // Cells that fall outside either grid are dropped while the rest keep their places. With a
    // target of -1,-2 the source cell (1,2) lands on (0,0), so 12 comes first. Swapped corners are
    // ordered before the copy: for 2,2 to 0,0 it is (0,0) that goes to 2,1, with the 1 of (0,1)
    // below it.
    struct {
        int32_t x1, y1, x2, y2, x, y;
        const char* picture;
    } const cases[] = {
        {0, 0, 2, 2, 0, 0, "r:0 r:10 r:20 / r:1 r:11 r:21 / r:2 r:12 r:22"},
        {0, 0, 2, 2, -1, -2, "r:12 r:22 r:0 / r:0 r:0 r:0 / r:0 r:0 r:0"},
        {2, 2, 0, 0, 2, 1, "r:0 r:0 r:0 / r:0 r:0 r:0 / r:0 r:0 r:1"},
        {1, 0, 9, 0, 0, 2, "r:0 r:0 r:0 / r:0 r:0 r:0 / r:10 r:20 r:0"},
        {0, 0, 2, 2, 3, 0, "r:0 r:0 r:0 / r:0 r:0 r:0 / r:0 r:0 r:0"},
        {0, 0, 2, 2, INT32_MIN, INT32_MIN, "r:0 r:0 r:0 / r:0 r:0 r:0 / r:0 r:0 r:0"},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, 0, "r:0 r:0 r:0 / r:0 r:0 r:0 / r:0 r:0 r:0"},
    };
    for (const auto& c : cases) {
        CDS_Grid grid(3, 3);
        grid.OpGridRegion(GRID_OP_SET, &source, c.x1, c.y1, c.x2, c.y2, c.x, c.y);
        EXPECT_EQ(Picture(grid), c.picture)
            << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " to " << c.x << "," << c.y;
    }

    CDS_Grid sums(2, 1);
    Number(&sums);
    // The cells start as 0 and 10. Adding 11 and 21 gives 11 and 31, then the single source cell
    // (0,2), a 2, doubles the second to 62.
    sums.OpGridRegion(GRID_OP_ADD, &source, 1, 1, 2, 1, 0, 0);
    sums.OpGridRegion(GRID_OP_MULTIPLY, &source, 0, 2, 0, 2, 1, 0);
    EXPECT_EQ(Picture(sums), "r:11 r:62");
}

TEST(DSGrid, ResizeKeepsTheSharedCells)
{
    CDS_Grid grid(3, 2);
    SetText(&grid, 0, 0, "a");
    SetReal(&grid, 1, 0, 2);
    SetText(&grid, 2, 0, "dropped");
    SetReal(&grid, 0, 1, 4);
    SetText(&grid, 1, 1, "b");
    SetText(&grid, 2, 1, "dropped too");

    // Cells keep their coordinates, not their position in a flat block: after losing a column, row
    // 1 still starts with 4. The two new rows are filled with the real 0.
    ASSERT_TRUE(grid.Resize(2, 4));
    EXPECT_EQ(Picture(grid), "s:a r:2 / r:4 s:b / r:0 r:0 / r:0 r:0");
    ASSERT_TRUE(grid.Resize(1, 1));
    EXPECT_EQ(Picture(grid), "s:a");
    // Growing again brings zeros, not the 2 and 4 cut off by the shrink to a single cell.
    ASSERT_TRUE(grid.Resize(3, 2));
    EXPECT_EQ(Picture(grid), "s:a r:0 r:0 / r:0 r:0 r:0");

    // A zero side is refused here, although SetSize accepts one, and a refusal leaves size and
    // cells as they were.
    for (auto size : {std::pair{0, 2}, {2, 0}, {-1, 2}, {65536, 65536}})
        EXPECT_FALSE(grid.Resize(size.first, size.second)) << size.first << " x " << size.second;
    EXPECT_EQ(Picture(grid), "s:a r:0 r:0 / r:0 r:0 r:0");

    CDS_Grid empty(0, 4);
    ASSERT_TRUE(empty.Resize(2, 2));
    EXPECT_EQ(Picture(empty), "r:0 r:0 / r:0 r:0");
}

TEST(DSGrid, SortRowsByAColumn)
{
    // Column 0 holds the keys, column 1 names the row so that rows are seen to move whole.
    struct Row {
        const char* text;  // nullptr: the real
        double real;
        const char* name;
    };
    const std::vector<Row> rows = {
        {nullptr, 3, "r3"}, {"b", 0, "sb"}, {nullptr, -1, "r-1"}, {"a", 0, "sa"}, {nullptr, 2, "r2"}};
    // Ascending order puts strings before reals, and a direction of -1 turns the whole order
    // round. Among the names in column 1, r-1 precedes r2 because the minus sign has the lower
    // character code. A column outside the grid leaves the rows where they were.
    struct {
        int32_t column, direction;
        const char* names;
    } const cases[] = {
        {0, 1, "sa sb r-1 r2 r3"},  {0, -1, "r3 r2 r-1 sb sa"},  // descending: strings after reals
        {1, 1, "r-1 r2 r3 sa sb"},  {2, 1, "r3 sb r-1 sa r2"},   // no such column
        {-1, 1, "r3 sb r-1 sa r2"},
    };
    for (const auto& c : cases) {
        CDS_Grid grid(2, static_cast<int32_t>(rows.size()));
        for (int32_t y = 0; y < grid.Height(); ++y) {
            if (rows[y].text != nullptr)
                SetText(&grid, 0, y, rows[y].text);
            else
                SetReal(&grid, 0, y, rows[y].real);
            SetText(&grid, 1, y, rows[y].name);
        }
        grid.Sort(c.column, c.direction);
        std::string names;
        for (int32_t y = 0; y < grid.Height(); ++y)
            names += (y > 0 ? " " : "") + std::string(grid.Get(1, y)->text);
        EXPECT_EQ(names, c.names) << "column " << c.column << " direction " << c.direction;
    }
}

// Values that the specified comparison cannot order (NaN, reals equal within the precision, other
// kinds) must still sort without breaking the sort: every row survives, reals come out ordered.
TEST(DSGrid, SortIsWellDefinedForAnyCells)
{
    const int32_t height = 200;
    CDS_Grid grid(2, height);
    for (int32_t y = 0; y < height; ++y) {
        switch (y % 5) {
        case 0:
            SetReal(&grid, 0, y, kNaN);
            break;
        case 1:
            // These differ by at most 6e-10, yet the check below compares them exactly, so a
            // tolerance alone is not enough to order them.
            SetReal(&grid, 0, y, 1.0 + (y % 7) * 1e-10);
            break;
        case 2: {
            CTestValue undefined;
            grid.Set(0, y, undefined.Get());
            break;
        }
        default:
            SetReal(&grid, 0, y, (y * 37) % 11);
        }
        // Column 1 remembers the original row number, which is how the check finds a row that was
        // lost or doubled.
        SetReal(&grid, 1, y, y);
    }
    grid.Sort(0, 1);
    std::vector<bool> seen(height, false);
    double previous = -kInf;
    for (int32_t y = 0; y < height; ++y) {
        seen[static_cast<size_t>(grid.Get(1, y)->real)] = true;
        const ScriptValue* key = grid.Get(0, y);
        // NaN fails ordered comparisons, so it would fail the check itself and, once stored as
        // previous, make later rows fail too.
        if (key->kind == VALUE_REAL && !std::isnan(key->real)) {
            EXPECT_GE(key->real, previous) << "row " << y;
            previous = key->real;
        }
    }
    for (int32_t y = 0; y < height; ++y)
        EXPECT_TRUE(seen[y]) << "row " << y << " lost";
}

TEST(DSGrid, ShuffleIsReproducibleFromTheSeed)
{
    auto shuffled = [](int32_t seed) {
        CDS_Grid grid(5, 4);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 5; ++x)
                SetText(&grid, x, y, std::to_string(x + 5 * y).c_str());
        }
        // Each call builds the same grid of 0 to 19 and seeds just before the shuffle, so the seed
        // alone decides the order.
        Random_Seed(seed);
        grid.Shuffle();
        return Picture(grid);
    };
    const std::string first = shuffled(42);
    EXPECT_EQ(shuffled(42), first);
    EXPECT_NE(shuffled(43), first);

    // Every value is still there exactly once.
    std::vector<int> counts(20, 0);
    size_t start = 0;
    while (start < first.size()) {
        size_t end = first.find_first_of(" /", start);
        // Splitting at spaces and slashes yields empty pieces around " / ", which lack the s:
        // prefix and are skipped. A number above 19 would make at() throw.
        std::string token = first.substr(start, end - start);
        if (token.rfind("s:", 0) == 0)
            ++counts.at(std::stoi(token.substr(2)));
        start = end == std::string::npos ? first.size() : end + 1;
    }
    for (int count : counts)
        EXPECT_EQ(count, 1);

    // A single column can never satisfy "two different columns": nothing moves.
    CDS_Grid column(1, 3);
    Number(&column);
    column.Shuffle();
    EXPECT_EQ(Picture(column), "r:0 / r:1 / r:2");
}

TEST(DSGrid, CopyClearAndFreeOwnTheirValues)
{
    CDS_Grid grid(2, 2);
    CTestValue text("shared text");
    grid.Clear(text.Get());
    CDS_Grid copy(5, 5);
    // The copy takes over the source's size as well, shrinking from 5 x 5 to 2 x 2, and must not
    // share storage that Free gives up.
    copy.CopyFrom(&grid);
    grid.Free();
    EXPECT_EQ(grid.Width(), 0);
    EXPECT_EQ(grid.Get(0, 0), nullptr);
    EXPECT_EQ(Picture(copy), "s:shared text s:shared text / s:shared text s:shared text");

    // Clearing with one of the grid's own cells as the value.
    SetText(&copy, 1, 1, "own");
    // The argument points into the cells being overwritten, so its text has to be secured before
    // that cell is released.
    copy.Clear(copy.Get(1, 1));
    EXPECT_EQ(Picture(copy), "s:own s:own / s:own s:own");
    copy.CopyFrom(&copy);
    EXPECT_EQ(copy.Width(), 2);
}

TEST(DSGrid, ArraysInCellsAreCountedAndReleased)
{
    CTestValue array;
    CTestValue::MakeArray(&array, {1, 2});
    const ScriptArray* record = array.Get()->array;
    ASSERT_NE(record, nullptr);
    {
        CDS_Grid grid(3, 3);
        grid.OpRegion(GRID_OP_SET, 0, 0, 1, 1, array.Get());
        // One reference belongs to the test's own value and four to the cells of the 2 x 2 region.
        EXPECT_EQ(record->refCount, 5);
        EXPECT_EQ(grid.GetSum(0, 0, 2, 2), 0.0);  // arrays are not summed
        CTestValue one(1.0);
        grid.OpCell(0, GRID_OP_MULTIPLY, 0, 0, one.Get());  // unchanged
        grid.OpCell(0, GRID_OP_ADD, 0, 0, one.Get());       // replaced by the real
        EXPECT_EQ(record->refCount, 4);
        ASSERT_TRUE(grid.Resize(1, 2));  // drops (1,0) and (1,1)
        EXPECT_EQ(record->refCount, 2);
        CDS_Grid copy(1, 1);
        copy.CopyFrom(&grid);
        EXPECT_EQ(record->refCount, 3);
        // Moving cells about must not alter the count; once both grids are gone, only the test's
        // own reference is left.
        grid.Sort(0, 1);
        grid.Shuffle();
    }
    EXPECT_EQ(record->refCount, 1);
}

}  // namespace
