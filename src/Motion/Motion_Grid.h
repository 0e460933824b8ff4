// Motion-planning grids: a rectangle of the room divided into cells that are free (0) or forbidden
// (-1), addressed by grid id (the slot in the grid table). A breadth-first search over the free
// cells finds a shortest cell route between two points and writes it into a path. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

class CGameInstance;

constexpr int32_t GRID_CELL_FREE = 0;
constexpr int32_t GRID_CELL_FORBIDDEN = -1;
// The most cells one grid may hold; larger grids are refused.
constexpr int64_t GRID_MAX_CELLS = int64_t{1} << 24;

class CGrid {
public:
    // Sizes must have passed MotionGrid_SizeAllowed.
    CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight);
    virtual ~CGrid() = default;
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    bool InGrid(int32_t h, int32_t v) const { return h >= 0 && h < m_hcells && v >= 0 && v < m_vcells; }
    // Cell (h, v) is entry h * vcells + v (column-major).
    int32_t Index(int32_t h, int32_t v) const { return h * m_vcells + v; }
    int32_t& Cell(int32_t h, int32_t v) { return m_cells[static_cast<size_t>(Index(h, v))]; }
    int32_t Cell(int32_t h, int32_t v) const { return m_cells[static_cast<size_t>(Index(h, v))]; }
    int32_t& CellAt(int32_t index) { return m_cells[static_cast<size_t>(index)]; }

    // Every cell set to `value`.
    void Fill(int32_t value);
    // Sets every cell of the room rectangle (x1, y1) .. (x2, y2), in either corner order.
    void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
    // The column and row ranges a room rectangle covers: truncating divisions from the grid's
    // corner, clamped to the grid. False when the range is empty.
    bool CellRange(int64_t xmin, int64_t ymin, int64_t xmax, int64_t ymax, int32_t range[4]) const;
    // The cell holding the room point; false outside the grid's area.
    bool CellOf(int32_t x, int32_t y, int32_t* h, int32_t* v) const;

    int32_t left, top;
    int32_t HCells() const { return m_hcells; }
    int32_t VCells() const { return m_vcells; }
    int32_t CellWidth() const { return m_cellWidth; }
    int32_t CellHeight() const { return m_cellHeight; }
    int32_t CellCount() const { return m_hcells * m_vcells; }

private:
    int32_t m_cellWidth, m_cellHeight;
    int32_t m_hcells, m_vcells;
    std::unique_ptr<int32_t[]> m_cells;
};

// True for a grid of at least one cell of at least one pixel, within GRID_MAX_CELLS cells.
bool MotionGrid_SizeAllowed(int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight);
// A new grid with every cell free, in the first empty slot (the table grows by one slot when none
// is empty); its id. -1, with nothing made, for a size MotionGrid_SizeAllowed refuses.
int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                          int32_t cellHeight);
// The grid of an id, nullptr for an id outside the table or an empty slot.
CGrid* MotionGrid_Get(int32_t id);
void MotionGrid_Destroy(int32_t id);
// Every grid and the table (game end).
void MotionGrid_DestroyAll();
void MotionGrid_ClearAll(int32_t id);
// One cell free or forbidden; a cell outside the grid is ignored.
void MotionGrid_ClearCell(int32_t id, int32_t h, int32_t v);
void MotionGrid_AddCell(int32_t id, int32_t h, int32_t v);
// The cell's value, -1 for a missing grid or a cell outside it.
int32_t MotionGrid_GetCell(int32_t id, int32_t h, int32_t v);
void MotionGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Forbids the cells under the instance's bounding box; with `precise` a cell that is still free is
// forbidden only when the instance really meets the cell's rectangle.
void MotionGrid_AddInstances(int32_t id, CGameInstance* instance, bool precise);
// The search from (xstart, ystart) to (xgoal, ygoal) through free cells, with diagonal steps when
// allowed (never across a corner of a cell that is not open). True when found: the path then runs
// from the start point through the cell centres to the goal point. False leaves the path as it
// was. The cells hold only 0 and -1 afterwards.
bool MotionGrid_Path(int32_t id, int32_t path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                     bool allowDiagonal);
// Every cell as a filled rectangle: forbidden ones red (0x0000FF), free ones green (0x008000).
void MotionGrid_Draw(int32_t id);
// Copies every cell value into the ds_grid of the same size; reports (not fatal) a missing grid
// or ds_grid, or a size mismatch, and copies nothing.
void MotionGrid_ToDsGrid(int32_t id, int32_t dsGrid);
