// The grid table and the cell operations of the motion-planning grids.
#include "Motion/Motion_Grid.h"
#include "Support/Support_DSTables.h"

#include <algorithm>
#include <vector>

#include "Code/Code_Error.h"
#include "Object/Instance_Main.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_DSGrid.h"

namespace {

// Keeps the grids in a table whose slot numbers are the ids callers use, and edits their cells by
// cell position or by room rectangle. The MotionGrid functions look the grid up through
// MotionGrid_Get and do nothing, or report failure, when the id has no grid. Rectangle edits and
// instance edits both turn room coordinates into cell ranges with CGrid::CellRange. Creation
// checks the size first, and the cell arithmetic relies on that check.
std::vector<std::unique_ptr<CGrid>> s_grids;

// Red sits in the low byte of these colours.
constexpr uint32_t kColourForbidden = 0x0000FF;
constexpr uint32_t kColourFree = 0x008000;

void SetCell(int32_t id, int32_t h, int32_t v, int32_t value)
{
    // Ids and cell positions come from callers unchecked, so a bad one is dropped here before Cell
    // indexes the array, which has no bounds check of its own.
    CGrid* grid = MotionGrid_Get(id);
    if (grid != nullptr && grid->InGrid(h, v))
        grid->Cell(h, v) = value;
}

void SetRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value)
{
    if (CGrid* grid = MotionGrid_Get(id))
        grid->SetRectangle(x1, y1, x2, y2, value);
}

}  // namespace

CGrid::CGrid(int32_t left_, int32_t top_, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight)
    : left(left_), top(top_), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_hcells(hcells), m_vcells(vcells),
      m_cells(new int32_t[static_cast<size_t>(hcells) * static_cast<size_t>(vcells)])
{
    // new int32_t[] leaves the cells uninitialised, so this fill is what makes a new grid free.
    Fill(GRID_CELL_FREE);
}

void CGrid::Fill(int32_t value)
{
    std::fill_n(m_cells.get(), static_cast<size_t>(CellCount()), value);
}

// The bounds are inclusive on both ends, and `range` receives first column, first row, last
// column, last row. It is written only when the result is true.
bool CGrid::CellRange(int64_t xmin, int64_t ymin, int64_t xmax, int64_t ymax, int32_t range[4]) const
{
    // Truncating divisions: a rectangle just left of or above the grid still reaches column or
    // row 0, as games made for this behaviour expect.
    const int64_t h1 = std::max<int64_t>((xmin - left) / m_cellWidth, 0);
    const int64_t v1 = std::max<int64_t>((ymin - top) / m_cellHeight, 0);
    // With left 0 and cells 32 wide, an xmax of -10 divides to 0 and still covers column 0, while
    // -32 divides to -1 and leaves the range empty.
    const int64_t h2 = std::min<int64_t>((xmax - left) / m_cellWidth, m_hcells - 1);
    const int64_t v2 = std::min<int64_t>((ymax - top) / m_cellHeight, m_vcells - 1);
    if (h1 > h2 || v1 > v2)
        return false;
    range[0] = static_cast<int32_t>(h1);
    range[1] = static_cast<int32_t>(v1);
    range[2] = static_cast<int32_t>(h2);
    range[3] = static_cast<int32_t>(v2);
    return true;
}

void CGrid::SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value)
{
    int32_t r[4];
    // CellRange treats reversed corners as an empty range, so they are sorted first. With left 0
    // and cells 32 wide, x from 90 to 10 would give columns 2 to 0; sorted, it gives 0 to 2.
    if (!CellRange(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), r))
        return;
    for (int32_t h = r[0]; h <= r[2]; ++h) {
        for (int32_t v = r[1]; v <= r[3]; ++v)
            Cell(h, v) = value;
    }
}

bool CGrid::CellOf(int32_t x, int32_t y, int32_t* h, int32_t* v) const
{
    // The subtraction and the products below are done in 64 bits, as a grid's far edge may lie
    // beyond the int32_t range.
    const int64_t dx = int64_t{x} - left;
    const int64_t dy = int64_t{y} - top;
    // Negative offsets are refused before dividing, because truncation would put a point 10 pixels
    // left of the grid into column 0. On false, h and v keep their old values.
    if (dx < 0 || dy < 0 || dx >= int64_t{m_cellWidth} * m_hcells || dy >= int64_t{m_cellHeight} * m_vcells)
        return false;
    *h = static_cast<int32_t>(dx / m_cellWidth);
    *v = static_cast<int32_t>(dy / m_cellHeight);
    return true;
}

bool MotionGrid_SizeAllowed(int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight)
{
    // The product is taken in 64 bits so that it cannot wrap before the comparison. Passing this
    // test keeps CellCount and Index within int32_t and the divisors in CellRange and CellOf above
    // zero. A grid of 4096 by 4096 cells is exactly at the limit.
    return hcells > 0 && vcells > 0 && cellWidth > 0 && cellHeight > 0 && int64_t{hcells} * vcells <= GRID_MAX_CELLS;
}

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                          int32_t cellHeight)
{
    if (!MotionGrid_SizeAllowed(hcells, vcells, cellWidth, cellHeight))
        return -1;
    auto grid = std::make_unique<CGrid>(left, top, hcells, vcells, cellWidth, cellHeight);
    // Slots emptied by MotionGrid_Destroy are reused, lowest first: with ids 0 to 2 in use,
    // destroying 1 makes the next grid 1 again. An id kept after its grid was destroyed may
    // therefore name a different grid later.
    const auto empty = std::find(s_grids.begin(), s_grids.end(), nullptr);
    if (empty != s_grids.end()) {
        *empty = std::move(grid);
        return static_cast<int32_t>(empty - s_grids.begin());
    }
    // Growing the table moves only the owning pointers, so CGrid pointers already handed out stay
    // valid.
    s_grids.push_back(std::move(grid));
    return static_cast<int32_t>(s_grids.size() - 1);
}

CGrid* MotionGrid_Get(int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= s_grids.size())
        return nullptr;
    return s_grids[static_cast<size_t>(id)].get();
}

void MotionGrid_Destroy(int32_t id)
{
    // The slot stays in the table, empty, because erasing it would shift the ids of the grids
    // after it.
    if (MotionGrid_Get(id) != nullptr)
        s_grids[static_cast<size_t>(id)].reset();
}

void MotionGrid_DestroyAll()
{
    // Swapping with an empty vector releases the table's storage along with the grids; ids start
    // from 0 again.
    std::vector<std::unique_ptr<CGrid>>().swap(s_grids);
}

void MotionGrid_ClearAll(int32_t id)
{
    if (CGrid* grid = MotionGrid_Get(id))
        grid->Fill(GRID_CELL_FREE);
}

void MotionGrid_ClearCell(int32_t id, int32_t h, int32_t v)
{
    SetCell(id, h, v, GRID_CELL_FREE);
}

void MotionGrid_AddCell(int32_t id, int32_t h, int32_t v)
{
    SetCell(id, h, v, GRID_CELL_FORBIDDEN);
}

int32_t MotionGrid_GetCell(int32_t id, int32_t h, int32_t v)
{
    const CGrid* grid = MotionGrid_Get(id);
    // The -1 returned here equals GRID_CELL_FORBIDDEN, so a caller cannot tell a missing cell from
    // a forbidden one.
    if (grid == nullptr || !grid->InGrid(h, v))
        return -1;
    return grid->Cell(h, v);
}

void MotionGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRectangle(id, x1, y1, x2, y2, GRID_CELL_FREE);
}

void MotionGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRectangle(id, x1, y1, x2, y2, GRID_CELL_FORBIDDEN);
}

void MotionGrid_AddInstances(int32_t id, CGameInstance* instance, bool precise)
{
    CGrid* grid = MotionGrid_Get(id);
    if (grid == nullptr || instance == nullptr)
        return;
    const int32_t* box = instance->BoundingBox();
    int32_t r[4];
    // The box goes in as xmin, ymin, xmax, ymax without sorting, unlike the corners in
    // SetRectangle.
    if (!grid->CellRange(box[0], box[1], box[2], box[3], r))
        return;
    for (int32_t h = r[0]; h <= r[2]; ++h) {
        for (int32_t v = r[1]; v <= r[3]; ++v) {
            int32_t& cell = grid->Cell(h, v);
            // A cell that is already forbidden cannot change here, so the precise test is skipped
            // for it.
            if (cell == GRID_CELL_FORBIDDEN)
                continue;
            if (precise) {
                const float x1 = static_cast<float>(int64_t{grid->left} + int64_t{h} * grid->CellWidth());
                const float y1 = static_cast<float>(int64_t{grid->top} + int64_t{v} * grid->CellHeight());
                // The far edge is the cell's last pixel, so neighbouring cells do not overlap:
                // with left 0 and width 32, column 2 is tested from 64 to 95.
                const float x2 = x1 + static_cast<float>(grid->CellWidth() - 1);
                const float y2 = y1 + static_cast<float>(grid->CellHeight() - 1);
                if (!instance->IntersectsRectangle(x1, y1, x2, y2, 1))
                    continue;
            }
            cell = GRID_CELL_FORBIDDEN;
        }
    }
}

void MotionGrid_Draw(int32_t id)
{
    const CGrid* grid = MotionGrid_Get(id);
    if (grid == nullptr)
        return;
    for (int32_t h = 0; h < grid->HCells(); ++h) {
        for (int32_t v = 0; v < grid->VCells(); ++v) {
            const float x = static_cast<float>(int64_t{grid->left} + int64_t{h} * grid->CellWidth());
            const float y = static_cast<float>(int64_t{grid->top} + int64_t{v} * grid->CellHeight());
            // Any value other than forbidden is drawn as free.
            const uint32_t colour = grid->Cell(h, v) == GRID_CELL_FORBIDDEN ? kColourForbidden : kColourFree;
            GR_DrawRectangleColour(x, y, x + static_cast<float>(grid->CellWidth()),
                                   y + static_cast<float>(grid->CellHeight()), colour, colour, colour, colour, false);
        }
    }
}

void MotionGrid_ToDsGrid(int32_t id, int32_t dsGrid)
{
    const CGrid* grid = MotionGrid_Get(id);
    CDS_Grid* target = Ds_GridTable().Get(dsGrid);
    if (grid == nullptr || target == nullptr) {
        Error_ShowAction("Invalid source or destination grid", false);
        return;
    }
    // Sizes are compared before the first write, so a mismatch leaves the target untouched instead
    // of partly filled.
    if (grid->HCells() != target->Width() || grid->VCells() != target->Height()) {
        Error_ShowAction("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    for (int32_t h = 0; h < grid->HCells(); ++h) {
        for (int32_t v = 0; v < grid->VCells(); ++v) {
            // Free cells arrive as 0 and forbidden ones as -1, with the column as the ds_grid's x
            // and the row as its y.
            const ScriptValue value = ScriptValue::Real(grid->Cell(h, v));
            target->Set(h, v, &value);
        }
    }
}
