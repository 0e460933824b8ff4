// The breadth-first search of the motion-planning grids and the path it writes. The search marks
// visited cells with their distance from the start (1 for the start cell) in the grid itself and
// uses one queue kept for the run, so a search allocates nothing once the queue is large enough.
#include <algorithm>
#include <memory>
#include <vector>

#include "Motion/Motion_Grid.h"
#include "Path/Path_Main.h"
#include "Support/Support_Stop.h"

namespace {

// A ring buffer of cell indices whose capacity is a power of two: 4096 at the first use,
// doubled when full (the contents moved to the front in queue order).
class CCellQueue {
public:
    void Clear()
    {
        m_head = 0;
        m_count = 0;
    }
    bool Empty() const { return m_count == 0; }
    void Push(int32_t cell)
    {
        if (m_count == m_capacity)
            Grow();
        m_cells[(m_head + m_count) & (m_capacity - 1)] = cell;
        ++m_count;
    }
    int32_t Pop()
    {
        const int32_t cell = m_cells[m_head];
        m_head = (m_head + 1) & (m_capacity - 1);
        --m_count;
        return cell;
    }

private:
    void Grow()
    {
        const size_t capacity = m_capacity == 0 ? 4096 : m_capacity * 2;
        std::unique_ptr<int32_t[]> cells(new int32_t[capacity]);
        for (size_t i = 0; i < m_count; ++i)
            cells[i] = m_cells[(m_head + i) & (m_capacity - 1)];
        m_cells = std::move(cells);
        m_capacity = capacity;
        m_head = 0;
    }

    std::unique_ptr<int32_t[]> m_cells;
    size_t m_capacity = 0;
    size_t m_head = 0;
    size_t m_count = 0;
};

CCellQueue s_queue;

struct Offset {
    int32_t dh, dv;
};

// The orthogonal neighbours in the order they are queued: left, right, up, down.
constexpr Offset kOrthogonal[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kLeft = 0, kRight = 1, kUp = 2, kDown = 3;
// The diagonal neighbours in the order they are queued, with the two orthogonal neighbours that
// must be open for the step: down-left, up-left, down-right, up-right.
struct Diagonal {
    Offset offset;
    int first, second;
};
constexpr Diagonal kDiagonal[4] = {
    {{-1, 1}, kDown, kLeft}, {{-1, -1}, kUp, kLeft}, {{1, 1}, kDown, kRight}, {{1, -1}, kUp, kRight}};
// The order in which the path is walked back: the orthogonal neighbours as queued, then
// down-left, down-right, up-left, up-right.
constexpr Offset kBackDiagonal[4] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

bool Open(const CGrid& grid, int32_t h, int32_t v)
{
    return grid.InGrid(h, v) && grid.Cell(h, v) == GRID_CELL_FREE;
}

// Queues the open neighbours of (h, v) with distance d.
void Expand(CGrid& grid, int32_t h, int32_t v, int32_t d, bool allowDiagonal)
{
    bool open[4];
    bool diagonal[4] = {};
    for (int k = 0; k < 4; ++k)
        open[k] = Open(grid, h + kOrthogonal[k].dh, v + kOrthogonal[k].dv);
    if (allowDiagonal) {
        for (int k = 0; k < 4; ++k) {
            const Diagonal& g = kDiagonal[k];
            diagonal[k] = open[g.first] && open[g.second] && Open(grid, h + g.offset.dh, v + g.offset.dv);
        }
    }
    const auto mark = [&](Offset o) {
        grid.Cell(h + o.dh, v + o.dv) = d;
        s_queue.Push(grid.Index(h + o.dh, v + o.dv));
    };
    for (int k = 0; k < 4; ++k) {
        if (open[k])
            mark(kOrthogonal[k]);
    }
    for (int k = 0; k < 4; ++k) {
        if (diagonal[k])
            mark(kDiagonal[k].offset);
    }
}

// Walks back from the goal cell along falling distances and writes the path. A step back never
// crosses the corner of a forbidden cell: a diagonal neighbour one nearer may lie past such a
// corner (the search did not come from it), while the cell the search came from always qualifies.
void BuildPath(const CGrid& grid, CPathData* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
               int32_t h, int32_t v, bool allowDiagonal)
{
    std::vector<PathPoint> points;
    points.push_back({static_cast<float>(xgoal), static_cast<float>(ygoal), 100.0f});
    const auto step = [&](const Offset* offsets, int32_t* nh, int32_t* nv) {
        const int32_t want = grid.Cell(h, v) - 1;
        for (int k = 0; k < 4; ++k) {
            const int32_t ah = h + offsets[k].dh, av = v + offsets[k].dv;
            // For an orthogonal step the two corner cells are the two ends of the step.
            if (grid.InGrid(ah, av) && grid.Cell(ah, av) == want && grid.Cell(ah, v) != GRID_CELL_FORBIDDEN &&
                grid.Cell(h, av) != GRID_CELL_FORBIDDEN) {
                *nh = ah;
                *nv = av;
                return true;
            }
        }
        return false;
    };
    while (grid.Cell(h, v) > 1) {
        int32_t nh = h, nv = v;
        if (!step(kOrthogonal, &nh, &nv) && !(allowDiagonal && step(kBackDiagonal, &nh, &nv)))
            break;  // cannot happen: every visited cell but the start has a neighbour one nearer
        h = nh;
        v = nv;
        if (grid.Cell(h, v) > 1) {
            const int64_t cx = int64_t{grid.left} + int64_t{h} * grid.CellWidth() + grid.CellWidth() / 2;
            const int64_t cy = int64_t{grid.top} + int64_t{v} * grid.CellHeight() + grid.CellHeight() / 2;
            points.push_back({static_cast<float>(cx), static_cast<float>(cy), 100.0f});
        }
    }
    points.push_back({static_cast<float>(xstart), static_cast<float>(ystart), 100.0f});
    std::reverse(points.begin(), points.end());
    path->SetOpenPolyline(std::move(points));
}

}  // namespace

bool MotionGrid_Path(int32_t id, int32_t pathIndex, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                     bool allowDiagonal)
{
    CGrid* grid = MotionGrid_Get(id);
    CPathData* path = Path_Get(pathIndex);
    if (grid == nullptr || path == nullptr)
        return false;
    s_queue.Clear();
    int32_t hs = 0, vs = 0, hg = 0, vg = 0;
    if (!grid->CellOf(xstart, ystart, &hs, &vs) || grid->Cell(hs, vs) == GRID_CELL_FORBIDDEN ||
        !grid->CellOf(xgoal, ygoal, &hg, &vg) || grid->Cell(hg, vg) == GRID_CELL_FORBIDDEN)
        return false;
    grid->Cell(hs, vs) = 1;
    s_queue.Push(grid->Index(hs, vs));
    bool found = false;
    // A stop request ends the search unfound; the cells are cleared all the same.
    for (uint64_t round = 0; !s_queue.Empty() && !Support_StopDue(round); ++round) {
        const int32_t index = s_queue.Pop();
        const int32_t h = index / grid->VCells();
        const int32_t v = index % grid->VCells();
        if (h == hg && v == vg) {
            BuildPath(*grid, path, xstart, ystart, xgoal, ygoal, h, v, allowDiagonal);
            found = true;
            break;
        }
        Expand(*grid, h, v, grid->Cell(h, v) + 1, allowDiagonal);
    }
    for (int32_t i = 0; i < grid->CellCount(); ++i) {
        if (grid->CellAt(i) > 0)
            grid->CellAt(i) = GRID_CELL_FREE;
    }
    return found;
}
