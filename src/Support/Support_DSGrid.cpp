/*
 * Runs bulk work on the grid in two stages: a rectangle or disk is first clipped to an Area, then
 * ApplyOver, SumOver, ExtremeOver or FindOver walks that Area with a callback per cell. CellAt
 * does no bounds check, so clipping or Get has to come before it. The block and its dimensions
 * must change together, because ReleaseCells counts the cells from m_width and m_height. Each slot
 * owns its text, so code that moves slots bitwise must make sure the old slot is never freed as a
 * value.
 */
#include "Support/Support_DSGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "Base/Base_Console.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_DSStore.h"
#include "Support/Support_Random.h"

// The cells an operation visits: a clipped box, optionally narrowed to a disk. An empty box has
// first > last.
struct CDS_Grid::Area {
    int32_t firstX = 0;
    int32_t lastX = -1;
    int32_t firstY = 0;
    int32_t lastY = -1;
    bool disk = false;
    double centreX = 0.0;
    double centreY = 0.0;
    double radiusSquared = 0.0;

    // Measures to the cell's integer position and counts the rim as inside: centre (2, 2) with
    // radius 1 takes (3, 2), as 1 <= 1, but not (3, 3), whose squared distance is 2.
    bool Contains(int32_t i, int32_t j) const
    {
        if (!disk)
            return true;
        const double dx = i - centreX;
        const double dy = j - centreY;
        return dx * dx + dy * dy <= radiusSquared;
    }

    // Calls visit(x, y) for every cell, column by column, until it answers false.
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (int32_t i = firstX; i <= lastX; ++i) {
            for (int32_t j = firstY; j <= lastY; ++j) {
                if (Contains(i, j) && !visit(i, j))
                    return;
            }
        }
    }
};

namespace {

const char* TextOf(const ScriptValue* value)
{
    return value->text != nullptr ? value->text : "";
}

// A private copy of an operation's value: the value may be a cell that the operation changes.
class HeldValue {
public:
    explicit HeldValue(const ScriptValue* value) { ScriptValue::Copy(&m_value, value); }
    ~HeldValue() { ScriptValue::Free(&m_value); }
    HeldValue(const HeldValue&) = delete;
    HeldValue& operator=(const HeldValue&) = delete;
    const ScriptValue* Get() const { return &m_value; }

private:
    ScriptValue m_value = ScriptValue::Undefined();
};

// The cell's text becomes its text followed by the value's, at their full length. Built apart
// before the old text goes, so the value may be the cell itself.
void JoinText(ScriptValue* cell, const ScriptValue* value)
{
    const char* head = TextOf(cell);
    const char* tail = TextOf(value);
    const size_t headLength = std::strlen(head);
    const size_t tailLength = std::strlen(tail);
    auto* joined = static_cast<char*>(MEM_ALLOC(headLength + tailLength + 1));
    std::memcpy(joined, head, headLength);
    std::memcpy(joined + headLength, tail, tailLength + 1);
    // Freed only now because head, and tail too when the value is this cell, pointed into the old
    // text.
    MEM_FREE(cell->text);
    cell->text = joined;
}

// Shared by OpCell, ApplyOver and OpGridRegion. Kinds are compared as whole kind words: adding the
// string "a" to a real 5 leaves "a" in the cell, while multiplying 5 by "a" leaves 5. An operation
// number outside the enum changes nothing.
void ApplyOperation(ScriptValue* cell, int32_t operation, const ScriptValue* value)
{
    const bool bothReal = cell->kind == VALUE_REAL && value->kind == VALUE_REAL;
    switch (operation) {
    case GRID_OP_SET:
        DS_StoreCopy(cell, value);
        break;
    case GRID_OP_ADD:
        if (bothReal)
            cell->real += value->real;
        else if (cell->kind == VALUE_STRING && value->kind == VALUE_STRING)
            JoinText(cell, value);
        else
            DS_StoreCopy(cell, value);
        break;
    case GRID_OP_MULTIPLY:
        if (bothReal)
            cell->real *= value->real;
        break;
    default:
        break;
    }
}

// Clips the span [floor(low), ceil(high)] to the cells 0 .. size - 1, in double so that huge,
// infinite or NaN bounds never reach an integer conversion. False when nothing is left.
bool ClipSpan(double low, double high, int32_t size, int32_t* first, int32_t* last)
{
    // Rounds outwards so that no cell is lost: for size 10, the span 2.5 to 7.2 becomes 2 to 8,
    // and Contains later drops the surplus. An infinite span becomes 0 to 9.
    low = std::floor(low);
    high = std::ceil(high);
    // Has to come before the clamps, because std::max and std::min would pass a NaN through to the
    // integer casts.
    if (std::isnan(low) || std::isnan(high))
        return false;
    low = std::max(low, 0.0);
    high = std::min(high, static_cast<double>(size) - 1.0);
    if (low > high)
        return false;
    *first = static_cast<int32_t>(low);
    *last = static_cast<int32_t>(high);
    return true;
}

// The order of the grid sort: strings before reals before the other kinds, and within one kind the
// total order of the containers, so the sort is well-defined whatever the cells hold.
int SortRank(const ScriptValue* value)
{
    switch (value->Kind()) {
    case VALUE_STRING:
        return 0;
    case VALUE_REAL:
        return 1;
    default:
        return 2 + static_cast<int>(value->Kind());
    }
}

int GridSortCompare(const ScriptValue* a, const ScriptValue* b)
{
    const int rankA = SortRank(a);
    const int rankB = SortRank(b);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    return DS_CompareValuesTotal(a, b);
}

ScriptValue* AllocCells(int32_t w, int32_t h)
{
    // A zero-filled slot is the real 0.
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * sizeof(ScriptValue);
    return static_cast<ScriptValue*>(MEM_ALLOC_CLEAR(bytes));
}

}  // namespace

bool CDS_Grid::SizeAllowed(int32_t w, int32_t h)
{
    // Multiplied in 64 bits, as 65536 x 65536 is 2^32 and does not fit an int32_t. 16384 x 16384
    // is exactly 2^28 and still passes.
    return w >= 0 && h >= 0 && static_cast<int64_t>(w) * h <= MaxCells;
}

CDS_Grid::CDS_Grid(int32_t w, int32_t h)
{
    if (!SetSize(w, h)) {
        DebugConsole.Output("Grid of %d x %d cells refused (negative or more than %lld cells)\n", w, h,
                            static_cast<long long>(MaxCells));
        return;
    }
    // SetSize stores 0 x 0 when a dimension is 0, so the requested size is put back here: a 0 x 5
    // grid reports height 5 while m_cells stays null.
    m_width = w;
    m_height = h;
}

CDS_Grid::~CDS_Grid()
{
    ReleaseCells();
}

void CDS_Grid::ReleaseCells()
{
    if (m_cells == nullptr)
        return;
    // Relies on the dimensions the block was allocated with, so callers store new ones only after
    // the release.
    const int64_t total = static_cast<int64_t>(m_width) * m_height;
    for (int64_t i = 0; i < total; ++i)
        ScriptValue::Free(&m_cells[i]);
    MEM_FREE(m_cells);
    m_cells = nullptr;
}

bool CDS_Grid::SetSize(int32_t w, int32_t h)
{
    if (!SizeAllowed(w, h))
        return false;
    ReleaseCells();
    if (w != 0 && h != 0) {
        m_cells = AllocCells(w, h);
        m_width = w;
        m_height = h;
    } else {
        m_width = 0;
        m_height = 0;
    }
    return true;
}

bool CDS_Grid::Resize(int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0 || !SizeAllowed(w, h))
        return false;
    // A second block is needed because a cell's index depends on the width: going from width 3 to
    // 5 moves cell (1, 2) from index 7 to 11.
    ScriptValue* resized = AllocCells(w, h);
    if (m_cells != nullptr) {
        // Shared cells move as whole slots; what stays behind is released with the old block.
        const int32_t keptWidth = std::min(m_width, w);
        const int32_t keptHeight = std::min(m_height, h);
        for (int32_t y = 0; y < keptHeight; ++y) {
            for (int32_t x = 0; x < keptWidth; ++x) {
                ScriptValue* cell = CellAt(x, y);
                // CellAt still uses the old width, as the members change only after the loop. The
                // old slot is reset right after this plain copy; otherwise ReleaseCells would free
                // text the new block now owns.
                resized[x + static_cast<int64_t>(y) * w] = *cell;
                *cell = ScriptValue::Real(0.0);
            }
        }
        ReleaseCells();
    }
    m_cells = resized;
    m_width = w;
    m_height = h;
    return true;
}

void CDS_Grid::CopyFrom(const CDS_Grid* other)
{
    if (other == nullptr || other == this)
        return;
    // The copy is finished before this grid's own cells go. A source without cells leaves the
    // pointer null, yet its dimensions, such as 0 x 5, are still taken over.
    ScriptValue* copy = nullptr;
    if (other->m_cells != nullptr) {
        copy = AllocCells(other->m_width, other->m_height);
        const int64_t total = static_cast<int64_t>(other->m_width) * other->m_height;
        for (int64_t i = 0; i < total; ++i)
            DS_StoreCopy(&copy[i], &other->m_cells[i]);
    }
    ReleaseCells();
    m_cells = copy;
    m_width = other->m_width;
    m_height = other->m_height;
}

void CDS_Grid::Clear(const ScriptValue* value)
{
    if (m_cells == nullptr)
        return;
    HeldValue held(value);
    const int64_t total = static_cast<int64_t>(m_width) * m_height;
    for (int64_t i = 0; i < total; ++i)
        DS_StoreCopy(&m_cells[i], held.Get());
}

void CDS_Grid::Free()
{
    ReleaseCells();
    m_width = 0;
    m_height = 0;
}

bool CDS_Grid::Set(int32_t x, int32_t y, const ScriptValue* value)
{
    if (Get(x, y) == nullptr)
        return false;
    DS_StoreCopy(CellAt(x, y), value);
    return true;
}

const ScriptValue* CDS_Grid::Get(int32_t x, int32_t y) const
{
    if (m_cells == nullptr || x < 0 || x >= m_width || y < 0 || y >= m_height)
        return nullptr;
    return CellAt(x, y);
}

void CDS_Grid::OpCell(int32_t gridId, int32_t operation, int32_t x, int32_t y, const ScriptValue* value)
{
    if (Get(x, y) == nullptr) {
        OutputConsole.Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridId, x, y, m_width,
                             m_height);
        return;
    }
    ApplyOperation(CellAt(x, y), operation, value);
}

CDS_Grid::Area CDS_Grid::RegionArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    Area area;
    if (m_cells == nullptr)
        return area;
    // Ordering the corners first makes the clip independent of direction: at width 10, x from 12
    // to -3 becomes 0 to 9, while 15 to 12 gives first 12 and last 9, an empty box.
    area.firstX = std::max(0, std::min(x1, x2));
    area.lastX = std::min(m_width - 1, std::max(x1, x2));
    area.firstY = std::max(0, std::min(y1, y2));
    area.lastY = std::min(m_height - 1, std::max(y1, y2));
    return area;
}

CDS_Grid::Area CDS_Grid::DiskArea(double x, double y, double r) const
{
    Area area;
    if (m_cells == nullptr)
        return area;
    Area disk;
    // Boxes the disk before the exact test: centre (2.5, 2.5) with radius 1 spans 1 to 4 on both
    // axes, and Contains keeps only the four cells with x and y of 2 or 3. If either span is
    // empty, the untouched `area` is the answer.
    if (!ClipSpan(x - r, x + r, m_width, &disk.firstX, &disk.lastX) ||
        !ClipSpan(y - r, y + r, m_height, &disk.firstY, &disk.lastY))
        return area;
    disk.disk = true;
    disk.centreX = x;
    disk.centreY = y;
    disk.radiusSquared = r * r;
    return disk;
}

void CDS_Grid::ApplyOver(const Area& area, int32_t operation, const ScriptValue* value)
{
    // Holding the value keeps it fixed during the walk: adding the region's own first cell, 3, to
    // cells 3 and 4 gives 6 and 7. Read live, it would already be 6 at the second cell and give
    // 10.
    HeldValue held(value);
    area.ForEach([&](int32_t i, int32_t j) {
        ApplyOperation(CellAt(i, j), operation, held.Get());
        return true;
    });
}

void CDS_Grid::OpRegion(int32_t operation, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value)
{
    ApplyOver(RegionArea(x1, y1, x2, y2), operation, value);
}

void CDS_Grid::OpDisk(int32_t operation, double x, double y, double r, const ScriptValue* value)
{
    ApplyOver(DiskArea(x, y, r), operation, value);
}

void CDS_Grid::OpGridRegion(int32_t operation, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int32_t x, int32_t y)
{
    if (source == nullptr || source->m_cells == nullptr || m_cells == nullptr)
        return;
    // 64-bit throughout: the offsets and the negated destination never overflow.
    int64_t startX = std::max(0, std::min(x1, x2));
    int64_t endX = std::min(source->m_width - 1, std::max(x1, x2));
    int64_t startY = std::max(0, std::min(y1, y2));
    int64_t endY = std::min(source->m_height - 1, std::max(y1, y2));
    int64_t destX = x;
    int64_t destY = y;
    // A negative destination cuts as much off the source start: columns 0 to 4 placed at x = -2
    // begin with source column 2 at destination 0.
    if (destX < 0) {
        startX -= destX;
        destX = 0;
    }
    if (destY < 0) {
        startY -= destY;
        destY = 0;
    }
    // Stops the source where its copy would leave this grid: start 2, destination 7 and width 10
    // allow columns up to 2 + 10 - 1 - 7 = 4, which lands on 9. A destination past the edge makes
    // the end smaller than the start, so the next test returns.
    endX = std::min(endX, startX + m_width - 1 - destX);
    endY = std::min(endY, startY + m_height - 1 - destY);
    if (startX > endX || startY > endY)
        return;

    // Walking away from the destination reads every source cell before a write reaches it, so a
    // region copied within one grid behaves as if copied from an unchanged grid.
    const int64_t stepX = startX < destX ? -1 : 1;
    // Decisive within one grid when startX equals destX: copying rows 0 to 2 onto rows 1 to 3 runs
    // from row 2 back to 0, so row 1 is read before it is overwritten.
    const int64_t stepY = startY < destY ? -1 : 1;
    const int64_t columns = endX - startX + 1;
    const int64_t rows = endY - startY + 1;
    for (int64_t n = 0; n < columns; ++n) {
        const int64_t i = stepX > 0 ? startX + n : endX - n;
        for (int64_t m = 0; m < rows; ++m) {
            const int64_t j = stepY > 0 ? startY + m : endY - m;
            const int64_t toX = destX + i - startX;
            const int64_t toY = destY + j - startY;
            if (i >= source->m_width || j >= source->m_height || toX >= m_width || toY >= m_height)
                continue;
            ApplyOperation(CellAt(static_cast<int32_t>(toX), static_cast<int32_t>(toY)), operation,
                           source->CellAt(static_cast<int32_t>(i), static_cast<int32_t>(j)));
        }
    }
}

CDS_Grid::Sums CDS_Grid::SumOver(const Area& area) const
{
    Sums sums;
    area.ForEach([&](int32_t i, int32_t j) {
        const ScriptValue* cell = CellAt(i, j);
        // Other kinds add neither to the sum nor to the divisor, so the cells 2, "x" and 4 have a
        // mean of 3.
        if (cell->kind == VALUE_REAL) {
            sums.sum += cell->real;
            ++sums.reals;
        }
        return true;
    });
    return sums;
}

void CDS_Grid::ExtremeOver(const Area& area, ScriptValue* result, int sign) const
{
    // The first cell sets the kind; only later cells of exactly that kind word compete.
    const ScriptValue* best = nullptr;
    area.ForEach([&](int32_t i, int32_t j) {
        const ScriptValue* cell = CellAt(i, j);
        if (best == nullptr) {
            best = cell;
        } else if (cell->kind == best->kind) {
            if (cell->kind == VALUE_REAL) {
                if (sign > 0 ? cell->real > best->real : cell->real < best->real)
                    best = cell;
            } else if (cell->kind == VALUE_STRING) {
                // The sign turns the test round: for a minimum, "a" against a best of "b" makes
                // strcmp negative, and times -1 that is above 0. Equal cells never replace the
                // earlier one.
                if (std::strcmp(TextOf(cell), TextOf(best)) * sign > 0)
                    best = cell;
            }
        }
        return true;
    });
    if (best != nullptr)
        DS_StoreCopy(result, best);
}

bool CDS_Grid::FindOver(const Area& area, const ScriptValue* value, int32_t* foundX, int32_t* foundY) const
{
    // The coordinates are written only on a match, so the -1 that callers put there survives a
    // failed search.
    bool found = false;
    area.ForEach([&](int32_t i, int32_t j) {
        if (DS_CompareValues(CellAt(i, j), value) != 0)
            return true;
        *foundX = i;
        *foundY = j;
        found = true;
        // Ends the walk at the first match in column order: one at (0, 1) wins over one at (1, 0).
        return false;
    });
    return found;
}

namespace {

double MeanOf(double sum, int64_t count)
{
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

}  // namespace

double CDS_Grid::GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    return SumOver(RegionArea(x1, y1, x2, y2)).sum;
}

double CDS_Grid::GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    const Sums sums = SumOver(RegionArea(x1, y1, x2, y2));
    return MeanOf(sums.sum, sums.reals);
}

void CDS_Grid::GetMax(ScriptValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    ExtremeOver(RegionArea(x1, y1, x2, y2), result, 1);
}

void CDS_Grid::GetMin(ScriptValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    ExtremeOver(RegionArea(x1, y1, x2, y2), result, -1);
}

bool CDS_Grid::ValueExists(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value) const
{
    int32_t fx = -1;
    int32_t fy = -1;
    return FindOver(RegionArea(x1, y1, x2, y2), value, &fx, &fy);
}

int32_t CDS_Grid::ValueX(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value) const
{
    int32_t fx = -1;
    int32_t fy = -1;
    FindOver(RegionArea(x1, y1, x2, y2), value, &fx, &fy);
    return fx;
}

int32_t CDS_Grid::ValueY(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value) const
{
    int32_t fx = -1;
    int32_t fy = -1;
    FindOver(RegionArea(x1, y1, x2, y2), value, &fx, &fy);
    return fy;
}

double CDS_Grid::GetDiskSum(double x, double y, double r) const
{
    return SumOver(DiskArea(x, y, r)).sum;
}

double CDS_Grid::GetDiskMean(double x, double y, double r) const
{
    const Sums sums = SumOver(DiskArea(x, y, r));
    return MeanOf(sums.sum, sums.reals);
}

void CDS_Grid::GetDiskMax(ScriptValue* result, double x, double y, double r) const
{
    // The first cell inside the disk sets the kind, not the corner of its box, because ForEach
    // skips cells that Contains rejects.
    ExtremeOver(DiskArea(x, y, r), result, 1);
}

void CDS_Grid::GetDiskMin(ScriptValue* result, double x, double y, double r) const
{
    ExtremeOver(DiskArea(x, y, r), result, -1);
}

bool CDS_Grid::ValueDiskExists(double x, double y, double r, const ScriptValue* value) const
{
    int32_t fx = -1;
    int32_t fy = -1;
    return FindOver(DiskArea(x, y, r), value, &fx, &fy);
}

int32_t CDS_Grid::ValueDiskX(double x, double y, double r, const ScriptValue* value) const
{
    int32_t fx = -1;
    int32_t fy = -1;
    FindOver(DiskArea(x, y, r), value, &fx, &fy);
    return fx;
}

int32_t CDS_Grid::ValueDiskY(double x, double y, double r, const ScriptValue* value) const
{
    int32_t fx = -1;
    int32_t fy = -1;
    FindOver(DiskArea(x, y, r), value, &fx, &fy);
    return fy;
}

void CDS_Grid::Shuffle()
{
    if (m_cells == nullptr)
        return;
    // A 4 x 3 grid takes 96 rounds. The product needs 64 bits, since 2^28 cells make 2^31 rounds,
    // one more than an int32_t holds.
    const int64_t draws = static_cast<int64_t>(m_width) * m_height * 8;
    for (int64_t n = 0; n < draws; ++n) {
        const int32_t firstX = Random_Int(m_width);
        const int32_t secondX = Random_Int(m_width);
        const int32_t firstY = Random_Int(m_height);
        const int32_t secondY = Random_Int(m_height);
        if (firstX != secondX && firstY != secondY)
            std::swap(*CellAt(firstX, firstY), *CellAt(secondX, secondY));
    }
}

void CDS_Grid::Sort(int32_t column, int32_t direction)
{
    if (m_cells == nullptr || column < 0 || column >= m_width || m_height < 2)
        return;
    // Becomes 1, 0 or -1. With 0 no row compares as less than another, so the order stays as it
    // is. With -1 the ranks flip too, which puts reals before strings.
    const int sign = (direction > 0) - (direction < 0);
    // Sorts row numbers instead of rows: column values 3, 1, 2 give the order 1, 2, 0, so old row
    // 1 becomes row 0.
    std::vector<int32_t> order(static_cast<size_t>(m_height));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rows with equal values keep their relative order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return GridSortCompare(CellAt(column, a), CellAt(column, b)) * sign < 0;
    });

    // Rows move as whole slots into a new block: row i takes the old row that sorted into place i.
    auto* sorted = static_cast<ScriptValue*>(
        MEM_ALLOC(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * sizeof(ScriptValue)));
    const size_t rowBytes = static_cast<size_t>(m_width) * sizeof(ScriptValue);
    for (int32_t i = 0; i < m_height; ++i)
        std::memcpy(&sorted[static_cast<int64_t>(i) * m_width], CellAt(0, order[i]), rowBytes);
    // Frees the block alone. The values live on in the new block, and ReleaseCells would free
    // their texts.
    MEM_FREE(m_cells);
    m_cells = sorted;
}
