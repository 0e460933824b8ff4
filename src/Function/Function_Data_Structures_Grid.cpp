// The ds_grid builtins of single cells and whole grids. Every single-cell access is bounds-checked
// in either grid access mode: outside the grid nothing is written and a read gives the real 0; the
// release mode (GridAccessChecked false) only leaves out the console line of ds_grid_set.
#include "Function/Function_Data_Structures_Grid.h"

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Code/Code_ErrorText.h"
#include "Function/Function_Args.h"
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Data_Structures_Common.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Function/Function_Data_Structures_Typed.h"
#include "Function/Function_DataInterface.h"
#include "Support/Support_DSGrid.h"

int32_t Ds_GridCreate(int32_t w, int32_t h)
{
    if (!CDS_Grid::SizeAllowed(w, h))
        return -1;
    return Ds_PoolAdd(Ds_GridTable(), new CDS_Grid(w, h));
}

void Ds_GridBoundsLine(const char* access, int32_t id, int32_t x, int32_t y, const CDS_Grid* grid)
{
    OutputConsole.Output("Grid %d, index out of bounds %s [%d,%d] - size is [%d,%d]\n", id, access, x, y, grid->Width(),
                         grid->Height());
}

void Ds_GridSet(int32_t id, int32_t x, int32_t y, const ScriptValue* value)
{
    CDS_Grid* grid = Ds_GridTable().Get(id);
    if (grid == nullptr)
        Ds_Report(kDsNoSuchIndex);
    else if (!grid->Set(x, y, value) && GridAccessChecked())
        Ds_GridBoundsLine("writing", id, x, y, grid);
}

const ScriptValue* Ds_GridGet(int32_t id, int32_t x, int32_t y)
{
    static ScriptValue s_outside = ScriptValue::Real(0.0);
    s_outside = ScriptValue::Real(0.0);
    const CDS_Grid* grid = Ds_GridTable().Get(id);
    if (grid == nullptr) {
        Ds_Report(kDsNoSuchIndex);
        return &s_outside;
    }
    const ScriptValue* cell = grid->Get(x, y);
    return cell != nullptr ? cell : &s_outside;
}

namespace {

void ReportSize(int32_t w, int32_t h)
{
    Ds_Report(Error_FormatText("Grid size %d x %d is not allowed (negative, or more than %lld cells)", w, h,
                               static_cast<long long>(CDS_Grid::MaxCells))
                  .c_str());
}

// ds_grid_create(w, h): -1 and the error for a negative size or too many cells.
void F_DsGridCreate(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t size[2] = {};
    if (!call.Expect(2) || !call.RoundedAll(0, 2, size))
        return;
    const int32_t id = Ds_GridCreate(size[0], size[1]);
    if (id < 0)
        ReportSize(size[0], size[1]);
    call.SetReal(id);
}

// ds_grid_resize(id, w, h): a dimension not above 0 is fatal; one that rounds to 0 leaves a grid
// without cells; the cells both sizes share are kept.
void F_DsGridResize(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    CDS_Grid* grid = call.Target(Ds_GridTable(), 3);
    double size[2] = {};
    if (grid == nullptr || !call.Reals(1, 2, size))
        return;
    if (!(size[0] > 0.0) || !(size[1] > 0.0)) {
        // A negative size is named as such: "a dimension of 0" would mislead.
        if (size[0] < 0.0 || size[1] < 0.0)
            Error_ShowAction(Error_FormatText("Error: %s: Can not resize a grid to a negative dimension (%.15g x %.15g)\n",
                                              Function_Name(), size[0], size[1])
                                 .c_str(),
                             true);
        else
            Error_ShowAction("Error: Can not resize a grid with a dimension of 0\n", true);
        return;
    }
    int32_t rounded[2] = {};
    call.RoundedAll(1, 2, rounded);
    if (rounded[0] == 0 || rounded[1] == 0)
        grid->Free();
    else if (!grid->Resize(rounded[0], rounded[1]))
        ReportSize(rounded[0], rounded[1]);
}

void F_DsGridWidth(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Grid* grid = call.Target(Ds_GridTable(), 1))
        call.SetReal(grid->Width());
}

void F_DsGridHeight(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Grid* grid = call.Target(Ds_GridTable(), 1))
        call.SetReal(grid->Height());
}

void F_DsGridClear(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Grid* grid = call.Target(Ds_GridTable(), 2))
        grid->Clear(call.Value(1));
}

// A single-cell call (id, x, y, ...): the grid, its id and the rounded cell.
struct GridCell {
    CDS_Grid* grid = nullptr;
    int32_t id = 0;
    int32_t xy[2] = {};
};

bool ReadCell(CDsCall& call, int32_t count, GridCell* cell)
{
    if (!call.Expect(count))
        return false;
    cell->grid = call.Find(Ds_GridTable(), 0, false, &cell->id);
    return cell->grid != nullptr && call.RoundedAll(1, 2, cell->xy);
}

// Stores the value into the cell; outside the grid nothing is written and, when `line`, the
// writing bounds line is printed. False outside the grid.
bool SetCell(const GridCell& cell, const ScriptValue* value, bool line)
{
    if (cell.grid->Set(cell.xy[0], cell.xy[1], value))
        return true;
    if (line)
        Ds_GridBoundsLine("writing", cell.id, cell.xy[0], cell.xy[1], cell.grid);
    return false;
}

void F_DsGridSet(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t cell[3] = {};
    if (call.Expect(4) && call.RoundedAll(0, 3, cell))
        Ds_GridSet(cell[0], cell[1], cell[2], call.Value(3));
}

// ds_grid_set_pre: in range, the value written.
void F_DsGridSetPre(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    GridCell cell;
    if (ReadCell(call, 4, &cell) && SetCell(cell, call.Value(3), true))
        call.SetCopy(call.Value(3));
}

// ds_grid_set_post: in range, the cell's old value.
void F_DsGridSetPost(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    GridCell cell;
    if (!ReadCell(call, 4, &cell))
        return;
    ScriptValue old = ScriptValue::Undefined();
    if (const ScriptValue* held = cell.grid->Get(cell.xy[0], cell.xy[1]))
        ScriptValue::Copy(&old, held);
    if (SetCell(cell, call.Value(3), true))
        call.SetCopy(&old);
    ScriptValue::Free(&old);
}

template <int32_t operation>
void F_DsGridOpCell(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    GridCell cell;
    if (ReadCell(call, 4, &cell))
        cell.grid->OpCell(cell.id, operation, cell.xy[0], cell.xy[1], call.Value(3));
}

// ds_grid_get(id, x, y): a copy of the cell; the real 0 outside the grid.
void F_DsGridGet(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t cell[3] = {};
    if (call.Expect(3) && call.RoundedAll(0, 3, cell))
        call.SetCopy(Ds_GridGet(cell[0], cell[1], cell[2]));
}

void F_DsGridShuffle(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Grid* grid = call.Target(Ds_GridTable(), 1))
        grid->Shuffle();
}

// ds_grid_sort(id, column, ascending): only a call of exactly three reals does anything (others
// return without a message); id and column truncated; ascending above 0.5.
void F_DsGridSort(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (argc != 3 || args[0].kind != VALUE_REAL || args[1].kind != VALUE_REAL || args[2].kind != VALUE_REAL)
        return;
    CDsCall call(result, argc, args);
    int32_t column = 0;
    CDS_Grid* grid = call.Find(Ds_GridTable(), 0, true);
    if (grid != nullptr && call.Truncated(1, &column))
        grid->Sort(column, args[2].real > 0.5 ? 1 : -1);
}

}  // namespace

void Ds_RegisterGrid()
{
    static constexpr DsBuiltin kCells[] = {
        {"ds_grid_create", F_DsGridCreate, 2},
        {"ds_grid_destroy", F_DsDestroy<CDS_Grid, Ds_GridTable>, 1},
        {"ds_grid_copy", F_DsCopy<CDS_Grid, Ds_GridTable>, 2},
        {"ds_grid_resize", F_DsGridResize, 3},
        {"ds_grid_width", F_DsGridWidth, 1},
        {"ds_grid_height", F_DsGridHeight, 1},
        {"ds_grid_clear", F_DsGridClear, 2},
        {"ds_grid_set", F_DsGridSet, 4},
        {"ds_grid_set_pre", F_DsGridSetPre, 4},
        {"ds_grid_set_post", F_DsGridSetPost, 4},
        {"ds_grid_add", F_DsGridOpCell<GRID_OP_ADD>, 4},
        {"ds_grid_multiply", F_DsGridOpCell<GRID_OP_MULTIPLY>, 4},
    };
    static constexpr DsBuiltin kGet[] = {
        {"ds_grid_get", F_DsGridGet, 3},
    };
    static constexpr DsBuiltin kWhole[] = {
        {"ds_grid_shuffle", F_DsGridShuffle, 1},
        {"ds_grid_write", F_DsWrite<CDS_Grid, Ds_GridTable>, 1},
        {"ds_grid_read", F_DsRead<CDS_Grid, Ds_GridTable>, 2},
        {"ds_grid_sort", F_DsGridSort, 3},
    };
    Ds_Register(kCells);
    Ds_RegisterGridOperations();
    Ds_Register(kGet);
    Ds_RegisterGridQueries();
    Ds_Register(kWhole);
}
