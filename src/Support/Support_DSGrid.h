// The two-dimensional grid of the ds_grid builtins: width x height values, row after row, cell
// (x, y) at index x + y * width, every new cell the real 0. Besides single cells it works on
// rectangles and disks (set, add, multiply, sums, means, extremes, searches), copies regions between
// grids, shuffles and sorts rows by a column.
//
// Rectangles take their corners in any order and are clipped to the grid; disks take a real centre
// and radius and cover the cells within the radius. Both visit cells column by column (x outer,
// y inner), which decides what "first" means for the searches.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

enum GridOperation : int32_t {
    GRID_OP_SET = 1,       // the cell becomes a copy of the value
    GRID_OP_ADD = 2,       // reals add, strings join, any other pairing sets
    GRID_OP_MULTIPLY = 3,  // reals multiply, any other pairing leaves the cell
};

class CDS_Grid {
public:
    // The most cells a grid may hold (16 bytes each).
    static constexpr int64_t MaxCells = int64_t{1} << 28;

    // True for dimensions a grid can take: none negative and at most MaxCells cells.
    static bool SizeAllowed(int32_t w, int32_t h);

    // A grid of w x h cells. With a zero dimension it has no cells but keeps the given dimensions;
    // a size that is not allowed gives an empty 0 x 0 grid and a line on the debug console.
    CDS_Grid(int32_t w, int32_t h);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // Releases every cell; then w x h cells of the real 0, or no cells and 0 x 0 when a dimension
    // is 0. False, with the grid unchanged, when the size is not allowed.
    bool SetSize(int32_t w, int32_t h);
    // w x h cells of the real 0 that keep the cells both sizes share; the others are released.
    // False, with the grid unchanged, for a dimension of 0 or less or too many cells.
    bool Resize(int32_t w, int32_t h);
    // Becomes a copy of `other` (size and every cell).
    void CopyFrom(const CDS_Grid* other);
    // Every cell becomes a copy of the value.
    void Clear(const ScriptValue* value);
    // Releases every cell and the block; 0 x 0.
    void Free();

    // The text form (Support_DSText.h): a new hexadecimal text (MEM_FREE); nullptr when too large.
    char* WriteToText() const;
    // Replaces the whole content with that of a text of WriteToText, sized as SetSize does.
    // False, with the grid unchanged, for the text of another container or a damaged one.
    bool ReadFromText(const char* text);

    // The cell (x, y) becomes a copy of the value; false, and nothing stored, outside the grid.
    bool Set(int32_t x, int32_t y, const ScriptValue* value);
    // The cell (x, y), nullptr outside the grid.
    const ScriptValue* Get(int32_t x, int32_t y) const;

    // Applies the operation to cell (x, y); outside the grid prints the bounds line (naming the
    // grid by `gridId`) on the output console instead.
    void OpCell(int32_t gridId, int32_t operation, int32_t x, int32_t y, const ScriptValue* value);
    void OpRegion(int32_t operation, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value);
    void OpDisk(int32_t operation, double x, double y, double r, const ScriptValue* value);
    // Applies the operation to the cells from (x, y) on, each taking the matching cell of the
    // source rectangle as its value. The source may be this grid: overlapping regions copy as if
    // from an unchanged copy.
    void OpGridRegion(int32_t operation, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t x, int32_t y);

    // Rectangle queries. Sums and means count the real cells only (mean 0 without any). GetMax and
    // GetMin store into `result` (a valid value) the extreme cell of the first cell's kind; with no
    // cell visited `result` is left alone. ValueX/ValueY answer -1 when no cell compares equal.
    double GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    double GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMax(ScriptValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMin(ScriptValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool ValueExists(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value) const;
    int32_t ValueX(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value) const;
    int32_t ValueY(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value) const;

    // The same over the disk of centre (x, y) and radius r.
    double GetDiskSum(double x, double y, double r) const;
    double GetDiskMean(double x, double y, double r) const;
    void GetDiskMax(ScriptValue* result, double x, double y, double r) const;
    void GetDiskMin(ScriptValue* result, double x, double y, double r) const;
    bool ValueDiskExists(double x, double y, double r, const ScriptValue* value) const;
    int32_t ValueDiskX(double x, double y, double r, const ScriptValue* value) const;
    int32_t ValueDiskY(double x, double y, double r, const ScriptValue* value) const;

    // width * height * 8 random exchanges of two cells (engine generator).
    void Shuffle();
    // Reorders the rows by their value in `column`: ascending for a positive direction, descending
    // for a negative one; strings before reals. A column outside the grid changes nothing.
    void Sort(int32_t column, int32_t direction);

private:
    struct Area;
    struct Sums {
        double sum = 0.0;
        int64_t reals = 0;
    };

    Area RegionArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    Area DiskArea(double x, double y, double r) const;
    ScriptValue* CellAt(int32_t x, int32_t y) const { return &m_cells[x + static_cast<int64_t>(y) * m_width]; }

    void ApplyOver(const Area& area, int32_t operation, const ScriptValue* value);
    Sums SumOver(const Area& area) const;
    // sign 1: maximum, -1: minimum.
    void ExtremeOver(const Area& area, ScriptValue* result, int sign) const;
    // The first cell that compares equal to the value; false when none.
    bool FindOver(const Area& area, const ScriptValue* value, int32_t* foundX, int32_t* foundY) const;
    // Releases every cell value and the block; the dimensions stay.
    void ReleaseCells();

    ScriptValue* m_cells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
