// The ds_grid builtins: sizes, single cells with their bounds policy in both access modes, the
// direct calls of compiled code, rectangles, disks and sorting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Function/BuiltinFamilyTestSupport.h"
#include "Function/Function_Data_Structures_Typed.h"

namespace {

// Calls the grid builtins by name and the two direct functions Ds_GridGet and Ds_GridSet, and
// compares the described values, the error text and the console output. Most tests start from a
// grid whose values reveal their own coordinates, so a sum or a moved cell can be worked out by
// hand. Bounds faults of single cells go to the console, while a missing grid or a forbidden size
// is an error. The access mode that controls the console line of ds_grid_set is global, so the
// test that changes it also sets it back.
class DsGridTest : public BuiltinFamilyTest {
protected:
    // A w x h grid whose cell (x, y) holds 10 * x + y.
    static double Numbered(int w, int h)
    {
        const double g = Real("ds_grid_create", {Num(w), Num(h)});
        // Cell (2, 1) holds 21, so in these small grids no two cells are equal and a value found
        // in the wrong place tells where it came from.
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                Result("ds_grid_set", {Num(g), Num(x), Num(y), Num(10 * x + y)});
        }
        return g;
    }
    // Takes the coordinates as doubles and gives the described value, so an untouched number reads
    // "r:11" and a text "s:t".
    static std::string Cell(double g, double x, double y) { return Result("ds_grid_get", {Num(g), Num(x), Num(y)}); }
};

TEST_F(DsGridTest, SizesAreCheckedOnCreateAndResize)
{
    // The size -0.6 is rounded to -1 and refused. The large sizes guard the product: in 32 bits
    // 70000 * 70000 would wrap to 605032704, and 2147483647 squared would wrap to 1, both of which
    // look like ordinary cell counts.
    RunSteps({
        {"ds_grid_create", {Num(-1), Num(5)}, "r:-1", "is not allowed"},
        {"ds_grid_create", {Num(5), Num(-0.6)}, "r:-1", "is not allowed"},
        {"ds_grid_create", {Num(70000), Num(70000)}, "r:-1", "is not allowed"},  // w * h beyond any grid
        {"ds_grid_create", {Num(2147483647), Num(2147483647)}, "r:-1", "is not allowed"},
    });
    // Creating a grid with a dimension of 0 is allowed, unlike resizing to 0 below. Builtins that
    // work on such a grid must cope with having no cells; a mean, for one, has nothing to divide
    // by and answers 0.
    const double empty = Real("ds_grid_create", {Num(0), Num(5)});
    const double g = Numbered(3, 2);
    // The sizes are rounded, so 4.4 gives a width of 4. Cells keep their place by x and y although
    // the row length changes, hence 20 is still at (2, 0). A refused resize leaves the old size.
    // The width 0.4 passes because it is compared with 0 before it is rounded, and the rounding
    // then leaves no cells.
    RunSteps({
        {"ds_grid_get", {Num(empty), Num(0), Num(0)}, "r:0"},
        {"ds_grid_shuffle", {Num(empty)}, "r:0"},
        {"ds_grid_get_mean", {Num(empty), Num(0), Num(0), Num(9), Num(9)}, "r:0"},
        {"ds_grid_get_disk_mean", {Num(empty), Num(0), Num(0), Num(3)}, "r:0"},
        {"ds_grid_width", {Num(g)}, "r:3"},
        {"ds_grid_resize", {Num(g), Num(4.4), Num(1)}, "r:0"},
        {"ds_grid_width", {Num(g)}, "r:4"},
        {"ds_grid_height", {Num(g)}, "r:1"},
        {"ds_grid_get", {Num(g), Num(2), Num(0)}, "r:20"},  // kept
        {"ds_grid_get", {Num(g), Num(3), Num(0)}, "r:0"},   // new
        {"ds_grid_get", {Num(g), Num(2), Num(1)}, "r:0"},   // cut off
        {"ds_grid_resize", {Num(g), Num(70000), Num(70000)}, "r:0", "is not allowed"},
        {"ds_grid_width", {Num(g)}, "r:4"},
        {"ds_grid_resize", {Num(g), Num(0.4), Num(5)}, "r:0"},  // above 0: allowed, no cells left
        {"ds_grid_get", {Num(g), Num(0), Num(0)}, "r:0"},
    });
    // A dimension not above 0 is fatal; a negative one is named as such.
    CValueHolder fatal(Call("ds_grid_resize", {Num(g), Num(0), Num(5)}));
    EXPECT_TRUE(Error_IsQuitting());
    EXPECT_NE(TakeError().find("Error: Can not resize a grid with a dimension of 0"), std::string::npos);
    CValueHolder negative(Call("ds_grid_resize", {Num(g), Num(-5), Num(3)}));
    EXPECT_TRUE(Error_IsQuitting());
    EXPECT_NE(TakeError().find("Error: ds_grid_resize: Can not resize a grid to a negative dimension (-5 x 3)"),
              std::string::npos);
}

// Outside the grid nothing is written; ds_grid_set and the other writers print the bounds line,
// ds_grid_get answers the real 0 silently. Cells are addressed by x and y, not by a wrapped index.
TEST_F(DsGridTest, SingleCellsOutsideTheGridAreNeverTouched)
{
    const double g = Numbered(3, 2);
    const std::string line = ConsoleOf([&] { Result("ds_grid_set", {Num(g), Num(3), Num(0), Str("v")}); });
    EXPECT_NE(line.find("Grid " + std::to_string(static_cast<int>(g)) +
                        ", index out of bounds writing [3,0] - size is [3,2]\n"),
              std::string::npos)
        << line;
    // On a grid 3 wide, the place (3, 0) counted as one running index, 3 + 0 * 3, would be cell
    // (0, 1). That cell must still hold its 1.
    EXPECT_EQ(Cell(g, 0, 1), "r:1");
    EXPECT_EQ(ConsoleOf([&] { EXPECT_EQ(Cell(g, -1, 0), "r:0"); }), "");
    // The positions lie past the bottom, past both edges, left of and above the grid, so each side
    // of the bounds check is used.
    const struct {
        const char* name;
        double x, y;
    } writers[] = {
        {"ds_grid_set_pre", 0, 2}, {"ds_grid_set_post", 5, 5}, {"ds_grid_add", -1, 0}, {"ds_grid_multiply", 0, -1}};
    for (const auto& w : writers) {
        std::string result;
        const std::string out = ConsoleOf([&] { result = Result(w.name, {Num(g), Num(w.x), Num(w.y), Num(7)}); });
        EXPECT_EQ(result, "r:0") << w.name;
        EXPECT_NE(out.find("index out of bounds writing"), std::string::npos) << w.name;
    }
    // The six cells 0, 1, 10, 11, 20 and 21 add up to 63, so none of the refused writers changed a
    // cell.
    EXPECT_EQ(Result("ds_grid_get_sum", {Num(g), Num(0), Num(0), Num(2), Num(1)}), "r:63");  // unchanged
    // The bounds lines went to the console only; no error was raised for them.
    EXPECT_EQ(TakeError(), "");
    // The pre form answers the new value and the post form the value it replaced, so both steps
    // give "pre". Adding a text to a text appends it, which turns "post" into "postfix", and 21
    // doubled is 42.
    RunSteps({
        {"ds_grid_set_pre", {Num(g), Num(1), Num(1), Str("pre")}, "s:pre"},
        {"ds_grid_set_post", {Num(g), Num(1), Num(1), Str("post")}, "s:pre"},
        {"ds_grid_get", {Num(g), Num(1.4), Num(0.6)}, "s:post"},  // rounded
        {"ds_grid_add", {Num(g), Num(1), Num(1), Str("fix")}, "r:0"},
        {"ds_grid_get", {Num(g), Num(1), Num(1)}, "s:postfix"},
        {"ds_grid_multiply", {Num(g), Num(2), Num(1), Num(2)}, "r:0"},
        {"ds_grid_get", {Num(g), Num(2), Num(1)}, "r:42"},
        {"ds_grid_get", {Num(1000000), Num(0), Num(0)}, "r:0", "Data structure with index does not exist."},
    });
}

// The release mode leaves out only the console line of ds_grid_set: every access stays checked.
TEST_F(DsGridTest, ReleaseModeKeepsTheBoundsChecks)
{
    const double g = Numbered(2, 2);
    // This setting is global and stays in force after the test, so it has to be switched back
    // below.
    SetGridAccessMode(false);
    const std::string out = ConsoleOf([&] {
        // With a running index in a 2 by 2 grid these writes would land in (0, 1) and (1, 0). The
        // sum below would then no longer be 0 + 1 + 10 + 11 = 22.
        Result("ds_grid_set", {Num(g), Num(2), Num(0), Num(99)});
        Result("ds_grid_set", {Num(g), Num(-1), Num(1), Num(99)});
        EXPECT_EQ(Cell(g, 2, 0), "r:0");
        EXPECT_EQ(Cell(g, 0, -5), "r:0");
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(Result("ds_grid_get_sum", {Num(g), Num(0), Num(0), Num(1), Num(1)}), "r:22");
    Result("ds_grid_set", {Num(g), Num(1), Num(0), Num(5)});
    EXPECT_EQ(Cell(g, 1, 0), "r:5");
    SetGridAccessMode(true);
    // Shows that the console line is back once the mode is restored, which the other tests rely
    // on.
    EXPECT_NE(ConsoleOf([&] {
                  Result("ds_grid_set", {Num(g), Num(2), Num(0), Num(1)});
              }).find("writing [2,0]"),
              std::string::npos);
}

// The direct calls of compiled code: a read outside the grid or of a missing grid answers a shared
// real 0 (never a cell of another place, reset on every call); outside the grid a read prints no
// line, as ds_grid_get, and a write prints the writing line, as ds_grid_set.
TEST_F(DsGridTest, DirectCallsAreCheckedToo)
{
    const double g = Numbered(2, 2);
    const auto id = static_cast<int32_t>(g);
    EXPECT_EQ(DescribeValue(Ds_GridGet(id, 1, 1)), "r:11");
    std::string out = ConsoleOf([&] {
        const ScriptValue* outside = Ds_GridGet(id, 2, 0);
        // A failed ASSERT leaves only this lambda; the test itself carries on after ConsoleOf.
        ASSERT_NE(outside, nullptr);
        EXPECT_EQ(DescribeValue(outside), "r:0");
        // Spoils the shared zero on purpose. Unless it were reset on each call, the next read
        // outside the grid would answer 5.
        const_cast<ScriptValue*>(outside)->real = 5;  // compiled code writing through it
    });
    EXPECT_EQ(out.find("index out of bounds"), std::string::npos) << out;
    EXPECT_EQ(DescribeValue(Ds_GridGet(id, 0, 2)), "r:0");
    // The 5 written through the pointer did not reach any cell: the sum is still 22.
    EXPECT_EQ(Result("ds_grid_get_sum", {Num(g), Num(0), Num(0), Num(1), Num(1)}), "r:22");
    // Even without a grid the caller gets a value it can read, not a null pointer, but here an
    // error is reported as well.
    const ScriptValue* missing = Ds_GridGet(1000000, 0, 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(DescribeValue(missing), "r:0");
    EXPECT_NE(TakeError().find("Data structure with index does not exist."), std::string::npos);

    CValueHolder text(ScriptValue::String("t"));
    out = ConsoleOf([&] {
        // The first write is inside the grid and the second is one row below it, so only the
        // second may print a line.
        Ds_GridSet(id, 0, 1, text.get());
        Ds_GridSet(id, 0, 2, text.get());
    });
    EXPECT_EQ(Cell(g, 0, 1), "s:t");
    EXPECT_NE(out.find("writing [0,2]"), std::string::npos);
    Ds_GridSet(1000000, 0, 0, text.get());
    EXPECT_NE(TakeError().find("Data structure with index does not exist."), std::string::npos);
}

TEST_F(DsGridTest, RegionsAndDisksAreClippedAndCountTheirCells)
{
    const double g = Numbered(4, 3);
    const double h = Real("ds_grid_create", {Num(4), Num(3)});
    // The whole grid adds up to 192: each column x gives 30 * x + 3. The value 22 lies at (2, 2),
    // about 1.41 from (1, 1), so radius 1 misses it and 1.5 finds it; a value that is not found
    // has position -1. In h six cells become 1, four cells gain 2 and column 1 is multiplied by
    // 10. That leaves 2 + 2 in column 0, 20 + 30 + 10 in column 1 and four ones, 68 in all.
    RunSteps({
        {"ds_grid_get_sum", {Num(g), Num(3), Num(2), Num(0), Num(0)}, "r:192"},  // corners in either order
        {"ds_grid_get_sum", {Num(g), Num(-5), Num(-5), Num(0), Num(9)}, "r:3"},  // clipped: column 0
        {"ds_grid_get_max", {Num(g), Num(0), Num(0), Num(3), Num(2)}, "r:32"},
        {"ds_grid_get_min", {Num(g), Num(1), Num(1), Num(3), Num(2)}, "r:11"},
        {"ds_grid_get_mean", {Num(g), Num(0), Num(0), Num(1), Num(0)}, "r:5"},
        {"ds_grid_value_exists", {Num(g), Num(0), Num(0), Num(3), Num(2), Num(21)}, "r:1"},
        {"ds_grid_value_x", {Num(g), Num(0), Num(0), Num(3), Num(2), Num(21)}, "r:2"},
        {"ds_grid_value_y", {Num(g), Num(0), Num(0), Num(3), Num(2), Num(21)}, "r:1"},
        {"ds_grid_value_x", {Num(g), Num(0), Num(0), Num(1), Num(2), Num(21)}, "r:-1"},
        {"ds_grid_get_disk_sum", {Num(g), Num(1), Num(1), Num(1)}, "r:55"},  // 11, 1, 21, 10, 12
        {"ds_grid_get_disk_max", {Num(g), Num(1), Num(1), Num(1)}, "r:21"},
        {"ds_grid_value_disk_exists", {Num(g), Num(1), Num(1), Num(1), Num(22)}, "r:0"},
        {"ds_grid_value_disk_x", {Num(g), Num(1), Num(1), Num(1.5), Num(22)}, "r:2"},
        {"ds_grid_set_region", {Num(h), Num(1), Num(1), Num(9), Num(9), Num(1)}, "r:0"},
        {"ds_grid_add_region", {Num(h), Num(0), Num(0), Num(1), Num(1), Num(2)}, "r:0"},
        {"ds_grid_multiply_region", {Num(h), Num(1), Num(0), Num(1), Num(2), Num(10)}, "r:0"},
        {"ds_grid_get_sum", {Num(h), Num(0), Num(0), Num(3), Num(2)}, "r:68"},
    });
    // Exactly the cells whose centres lie within 1 of (1.5, 1.5).
    const double d = Real("ds_grid_create", {Num(4), Num(4)});
    // The centre is used unrounded. Cell (1, 1) is about 0.71 away and counts, while (0, 1) is
    // about 1.58 away and does not. A centre rounded to (2, 2) would give a cross of five cells
    // instead of a square of four.
    Result("ds_grid_set_disk", {Num(d), Num(1.5), Num(1.5), Num(1), Num(1)});
    std::string marked;
    // Goes row by row, so that the text can be compared with a picture of the grid.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            marked += Cell(d, x, y) == "r:1" ? '#' : '.';
    }
    EXPECT_EQ(marked, "...."
                      ".##."
                      ".##."
                      "....");
    // A disk of radius 0 still covers the cell at its centre, which goes from 0 to 5. Radius 0.5
    // around (1, 1) reaches no neighbour, so just that cell is tripled from 1 to 3.
    Result("ds_grid_add_disk", {Num(d), Num(0), Num(0), Num(0), Num(5)});
    Result("ds_grid_multiply_disk", {Num(d), Num(1), Num(1), Num(0.5), Num(3)});
    EXPECT_EQ(Cell(d, 0, 0), "r:5");
    EXPECT_EQ(Cell(d, 1, 1), "r:3");
    EXPECT_EQ(TakeError(), "");
}

TEST_F(DsGridTest, GridRegionsCopyBetweenAndWithinGrids)
{
    const double g = Numbered(3, 3);
    const double t = Real("ds_grid_create", {Num(3), Num(3)});
    // The arguments are the target, the source, the two corners in the source and the place of the
    // first corner in the target. Source cell (1, 1) therefore lands on (2, 2) as 11, and adding
    // 22 gives 33. In the overlapping copy the row 0, 10, 20 becomes 0, 0, 10; copying cell by
    // cell from the left without keeping the old values would leave 0 at (2, 0).
    RunSteps({
        {"ds_grid_set_grid_region", {Num(t), Num(g), Num(0), Num(0), Num(1), Num(1), Num(1), Num(1)}, "r:0"},
        {"ds_grid_get", {Num(t), Num(2), Num(2)}, "r:11"},
        {"ds_grid_add_grid_region", {Num(t), Num(g), Num(2), Num(2), Num(2), Num(2), Num(2), Num(2)}, "r:0"},
        {"ds_grid_get", {Num(t), Num(2), Num(2)}, "r:33"},
        {"ds_grid_multiply_grid_region", {Num(t), Num(g), Num(1), Num(0), Num(1), Num(0), Num(2), Num(1)}, "r:0"},
        {"ds_grid_get", {Num(t), Num(2), Num(1)}, "r:100"},
        // Within one grid the source reads as it was before the copy.
        {"ds_grid_set_grid_region", {Num(g), Num(g), Num(0), Num(0), Num(1), Num(0), Num(1), Num(0)}, "r:0"},
        {"ds_grid_get", {Num(g), Num(2), Num(0)}, "r:10"},
        {"ds_grid_copy", {Num(t), Num(g)}, "r:0"},
        {"ds_grid_get", {Num(t), Num(2), Num(0)}, "r:10"},
        {"ds_grid_set_grid_region",
         {Num(t), Num(1000000), Num(0), Num(0), Num(1), Num(1), Num(0), Num(0)},
         "r:0",
         "Data structure with index does not exist."},
    });
}

TEST_F(DsGridTest, SortOrdersRowsByAColumnOnlyForThreeReals)
{
    const double g = Real("ds_grid_create", {Num(2), Num(3)});
    // Column 0 holds the original row number and column 1 the keys 0, 9 and 2. After a sort,
    // column 0 therefore shows where the whole rows went.
    for (int y = 0; y < 3; ++y) {
        Result("ds_grid_set", {Num(g), Num(0), Num(y), Num(y)});
        Result("ds_grid_set", {Num(g), Num(1), Num(y), Num(y == 1 ? 9 : y)});
    }
    auto column0 = [&] { return Cell(g, 0, 0) + " " + Cell(g, 0, 1) + " " + Cell(g, 0, 2); };
    RunSteps({
        {"ds_grid_sort", {Num(g), Str("1"), Num(1)}, "r:0"},  // nothing, silently
        {"ds_grid_sort", {Num(g), Num(1)}, "r:0"},
    });
    EXPECT_EQ(column0(), "r:0 r:1 r:2");
    // The column is cut to a whole number, so 1.9 means column 1; rounded, it would be past the
    // width and nothing would be sorted. An order of 0.5 still counts as false, while 0.6 below
    // counts as true. The keys come out as 9, 2, 0, which are the rows 1, 2, 0.
    RunSteps({{"ds_grid_sort", {Num(g), Num(1.9), Num(0.5)}, "r:0"}});  // column 1, descending
    EXPECT_EQ(column0(), "r:1 r:2 r:0");
    RunSteps({
        {"ds_grid_sort", {Num(g), Num(1), Num(0.6)}, "r:0"},
        {"ds_grid_sort", {Num(g), Num(2), Num(1)}, "r:0"},  // past the width: nothing
        {"ds_grid_sort", {Num(1000000), Num(0), Num(1)}, "r:0", "Data structure with index does not exist."},
    });
    // Ascending keys 0, 2, 9 belong to the rows 0, 2 and 1; the two later calls changed nothing.
    EXPECT_EQ(column0(), "r:0 r:2 r:1");
}

TEST_F(DsGridTest, WholeGridBuiltins)
{
    const double g = Numbered(2, 2);
    // The holder keeps the written text alive until it has been read back below; its kind is
    // checked before the text is used.
    CValueHolder text(Call("ds_grid_write", {Num(g)}));
    ASSERT_EQ(text->kind, static_cast<uint32_t>(VALUE_STRING));
    // Starts with a different size, so that reading the text has to replace the size as well as
    // the cells.
    const double copy = Real("ds_grid_create", {Num(1), Num(1)});
    // A text that is no written grid leaves the old 2 by 2 contents in place without a message.
    // Shuffling moves the values but keeps their sum of 22. Destroying a grid twice is an error,
    // unlike deleting a buffer twice.
    RunSteps({
        {"ds_grid_read", {Num(copy), Str(text->text)}, "r:0"},
        {"ds_grid_width", {Num(copy)}, "r:2"},
        {"ds_grid_get", {Num(copy), Num(1), Num(1)}, "r:11"},
        {"ds_grid_read", {Num(copy), Str("0102")}, "r:0"},
        {"ds_grid_width", {Num(copy)}, "r:2"},
        {"ds_grid_clear", {Num(copy), Str("c")}, "r:0"},
        {"ds_grid_get", {Num(copy), Num(0), Num(1)}, "s:c"},
        {"ds_grid_shuffle", {Num(g)}, "r:0"},
        {"ds_grid_get_sum", {Num(g), Num(0), Num(0), Num(1), Num(1)}, "r:22"},
        {"ds_grid_destroy", {Num(copy)}, "r:0"},
        {"ds_grid_destroy", {Num(copy)}, "r:0", "Data structure with index does not exist."},
        {"ds_grid_width", {Num(copy)}, "r:0", "Data structure with index does not exist."},
    });
}

}  // namespace
