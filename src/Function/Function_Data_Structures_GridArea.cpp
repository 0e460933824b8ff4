// The ds_grid builtins over rectangles (corners in either order, clipped to the grid) and disks
// (real centre and radius): operations, sums, extremes, means and searches. They never print the
// bounds line.
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Data_Structures_Grid.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Support/Support_DSGrid.h"

namespace {

// (id, x1, y1, x2, y2, ...): the grid and the rounded corners.
CDS_Grid* GridAndRegion(CDsCall& call, int32_t count, int32_t corners[4])
{
    // The count is that of the whole call, id included, and differs between the callers: 5 for a
    // query, 6 where a value follows the corners.
    CDS_Grid* grid = call.Target(Ds_GridTable(), count);
    // Arguments 1 to 4 are read only once the grid is found. A null answer covers both failures,
    // so callers test one pointer and must not use the corners when it is null.
    return grid != nullptr && call.RoundedAll(1, 4, corners) ? grid : nullptr;
}

// (id, x, y, r, ...): the grid and the disk as reals.
CDS_Grid* GridAndDisk(CDsCall& call, int32_t count, double disk[3])
{
    // As for regions, the count includes the id: 4 for a query, 5 with a trailing value.
    CDS_Grid* grid = call.Target(Ds_GridTable(), count);
    // The disk is filled as x, y, r from arguments 1 to 3 and kept unrounded, so a centre of 2.5
    // reaches the grid as 2.5, where a corner would have been rounded.
    return grid != nullptr && call.Reals(1, 3, disk) ? grid : nullptr;
}

// One body serves set, add and multiply: the operation is a template constant chosen by the row in
// Ds_RegisterGridOperations and passed on to the grid unchanged.
template <int32_t operation>
void F_DsGridOpRegion(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // The call object wraps the result slot and the arguments; the helpers read the arguments
    // through it.
    CDsCall call(result, argc, args);
    int32_t c[4] = {};
    // The six arguments are the id, four corners and, at index 5, the operand. The corners go on
    // in the order given; ordering and clipping them is left to the grid.
    if (CDS_Grid* grid = GridAndRegion(call, 6, c))
        grid->OpRegion(operation, c[0], c[1], c[2], c[3], call.Value(5));
}

// The disk counterpart of F_DsGridOpRegion. Three numbers take the place of four corners, so the
// operand moves from index 5 to index 4.
template <int32_t operation>
void F_DsGridOpDisk(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    double d[3] = {};
    if (CDS_Grid* grid = GridAndDisk(call, 5, d))
        grid->OpDisk(operation, d[0], d[1], d[2], call.Value(4));
}

// (id, source, x1, y1, x2, y2, x, y): both grids valid, the target first.
template <int32_t operation>
void F_DsGridOpGridRegion(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    CDS_Grid* target = call.Target(Ds_GridTable(), 8);
    // The source is looked up only after the target is found. Nothing here refuses the same id
    // twice, so target and source can be one grid.
    const CDS_Grid* source = target != nullptr ? call.Find(Ds_GridTable(), 1) : nullptr;
    // Filled from arguments 2 to 7: c[0] to c[3] are the region's corners, c[4] and c[5] the
    // trailing x and y.
    int32_t c[6] = {};
    if (source != nullptr && call.RoundedAll(2, 6, c))
        target->OpGridRegion(operation, source, c[0], c[1], c[2], c[3], c[4], c[5]);
}

// Picks the case inside the query templates. It is a template argument, so each registered builtin
// has its case fixed when compiled.
enum class Query { Sum, Mean, Max, Min };

// Answers one figure about a rectangle. When the grid or a corner cannot be had, it returns before
// the switch and stores no answer of its own.
template <Query query>
void F_DsGridRegionQuery(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t c[4] = {};
    const CDS_Grid* grid = GridAndRegion(call, 5, c);
    if (grid == nullptr)
        return;
    switch (query) {
    case Query::Sum:
        call.SetReal(grid->GetSum(c[0], c[1], c[2], c[3]));
        break;
    case Query::Mean:
        call.SetReal(grid->GetMean(c[0], c[1], c[2], c[3]));
        break;
    // The extremes are written by the grid straight into the result slot, while sum and mean come
    // back as a double and go through SetReal.
    case Query::Max:
        grid->GetMax(call.Result(), c[0], c[1], c[2], c[3]);
        break;
    case Query::Min:
        grid->GetMin(call.Result(), c[0], c[1], c[2], c[3]);
        break;
    }
}

// The same four queries over a disk, with 4 arguments instead of 5 because a disk takes three
// numbers.
template <Query query>
void F_DsGridDiskQuery(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    double d[3] = {};
    const CDS_Grid* grid = GridAndDisk(call, 4, d);
    if (grid == nullptr)
        return;
    switch (query) {
    case Query::Sum:
        call.SetReal(grid->GetDiskSum(d[0], d[1], d[2]));
        break;
    case Query::Mean:
        call.SetReal(grid->GetDiskMean(d[0], d[1], d[2]));
        break;
    case Query::Max:
        grid->GetDiskMax(call.Result(), d[0], d[1], d[2]);
        break;
    case Query::Min:
        grid->GetDiskMin(call.Result(), d[0], d[1], d[2]);
        break;
    }
}

// What a search answers: whether the value occurs, or one coordinate of where it was found.
enum class Search { Exists, X, Y };

// Each instance runs its own search, so a script wanting both x and y searches twice; the grid has
// to stay unchanged in between for the two answers to belong together.
template <Search search>
void F_DsGridRegionSearch(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t c[4] = {};
    const CDS_Grid* grid = GridAndRegion(call, 6, c);
    if (grid == nullptr)
        return;
    // The value sought follows the id and the four corners, hence index 5; the disk form has it at
    // index 4.
    const ScriptValue* value = call.Value(5);
    switch (search) {
    case Search::Exists:
        call.SetReal(grid->ValueExists(c[0], c[1], c[2], c[3], value) ? 1.0 : 0.0);
        break;
    case Search::X:
        call.SetReal(grid->ValueX(c[0], c[1], c[2], c[3], value));
        break;
    case Search::Y:
        call.SetReal(grid->ValueY(c[0], c[1], c[2], c[3], value));
        break;
    }
}

// The disk form of the search, with the centre and radius as reals and the value as the fifth
// argument.
template <Search search>
void F_DsGridDiskSearch(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    double d[3] = {};
    const CDS_Grid* grid = GridAndDisk(call, 5, d);
    if (grid == nullptr)
        return;
    const ScriptValue* value = call.Value(4);
    switch (search) {
    case Search::Exists:
        call.SetReal(grid->ValueDiskExists(d[0], d[1], d[2], value) ? 1.0 : 0.0);
        break;
    case Search::X:
        call.SetReal(grid->ValueDiskX(d[0], d[1], d[2], value));
        break;
    case Search::Y:
        call.SetReal(grid->ValueDiskY(d[0], d[1], d[2], value));
        break;
    }
}

}  // namespace

void Ds_RegisterGridOperations()
{
    // The last number is the argument count and must agree with the one the handler passes on: 1 +
    // 4 + 1 = 6 for a region, 1 + 3 + 1 = 5 for a disk, 2 + 4 + 2 = 8 for a grid region. The table
    // is static, so its rows outlive this call.
    static constexpr DsBuiltin kRows[] = {
        {"ds_grid_set_region", F_DsGridOpRegion<GRID_OP_SET>, 6},
        {"ds_grid_add_region", F_DsGridOpRegion<GRID_OP_ADD>, 6},
        {"ds_grid_multiply_region", F_DsGridOpRegion<GRID_OP_MULTIPLY>, 6},
        {"ds_grid_set_disk", F_DsGridOpDisk<GRID_OP_SET>, 5},
        {"ds_grid_add_disk", F_DsGridOpDisk<GRID_OP_ADD>, 5},
        {"ds_grid_multiply_disk", F_DsGridOpDisk<GRID_OP_MULTIPLY>, 5},
        {"ds_grid_set_grid_region", F_DsGridOpGridRegion<GRID_OP_SET>, 8},
        {"ds_grid_add_grid_region", F_DsGridOpGridRegion<GRID_OP_ADD>, 8},
        {"ds_grid_multiply_grid_region", F_DsGridOpGridRegion<GRID_OP_MULTIPLY>, 8},
    };
    Ds_Register(kRows);
}

void Ds_RegisterGridQueries()
{
    // Queries take the id and the area, 1 + 4 = 5 or 1 + 3 = 4 arguments; searches take one more
    // for the value. Changing a count here means changing it in the handler template too.
    static constexpr DsBuiltin kRows[] = {
        {"ds_grid_get_sum", F_DsGridRegionQuery<Query::Sum>, 5},
        {"ds_grid_get_max", F_DsGridRegionQuery<Query::Max>, 5},
        {"ds_grid_get_min", F_DsGridRegionQuery<Query::Min>, 5},
        {"ds_grid_get_mean", F_DsGridRegionQuery<Query::Mean>, 5},
        {"ds_grid_get_disk_sum", F_DsGridDiskQuery<Query::Sum>, 4},
        {"ds_grid_get_disk_max", F_DsGridDiskQuery<Query::Max>, 4},
        {"ds_grid_get_disk_min", F_DsGridDiskQuery<Query::Min>, 4},
        {"ds_grid_get_disk_mean", F_DsGridDiskQuery<Query::Mean>, 4},
        {"ds_grid_value_exists", F_DsGridRegionSearch<Search::Exists>, 6},
        {"ds_grid_value_x", F_DsGridRegionSearch<Search::X>, 6},
        {"ds_grid_value_y", F_DsGridRegionSearch<Search::Y>, 6},
        {"ds_grid_value_disk_exists", F_DsGridDiskSearch<Search::Exists>, 5},
        {"ds_grid_value_disk_x", F_DsGridDiskSearch<Search::X>, 5},
        {"ds_grid_value_disk_y", F_DsGridDiskSearch<Search::Y>, 5},
    };
    Ds_Register(kRows);
}
