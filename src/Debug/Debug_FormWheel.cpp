/*
 * The watch and info steps reduce the wheel to its sign, move the selection by that one row and
 * clamp it to the list, so a fast turn reporting 240 moves no further than 120. The messages step
 * prunes its set, then lends its first row to the info step. Scrolling is worked out separately
 * from the row that results.
 */
#include "Debug/Debug_FormWheel.h"

#include <algorithm>

namespace {

// Rows a list keeps between the selection and the page's end before it scrolls.
constexpr int32_t kScrollMargin = 3;

int32_t Sign(int32_t wheel)
{
    return (wheel > 0) - (wheel < 0);
}

int32_t KeepOnRows(int32_t row, int32_t rows)
{
    return std::clamp(row, 0, std::max(rows - 1, 0));
}

}  // namespace

int32_t DebugForm_WheelWatchRow(int32_t selected, int32_t rows, int32_t wheel)
{
    if (rows <= 0)
        return 0;
    return KeepOnRows(std::max(selected, 0) + Sign(wheel), rows);
}

int32_t DebugForm_WheelInfoRow(int32_t selected, int32_t rows, int32_t wheel)
{
    if (rows <= 0)
        return -1;
    if (selected < 0)
        return 0;
    return KeepOnRows(selected - Sign(wheel), rows);
}

int32_t DebugForm_WheelMessageRows(std::set<int32_t>* selected, int32_t rows, int32_t wheel)
{
    // Rows gone since they were selected are forgotten first.
    selected->erase(selected->lower_bound(std::max(rows, 0)), selected->end());
    if (rows <= 0)
        return -1;
    int32_t first = -1;
    if (!selected->empty()) {
        first = *selected->begin();
        selected->erase(selected->begin());
    }
    // With none selected, first is -1 and the info step picks row 0. The set merges duplicates:
    // from {2, 3}, a negative wheel moves 2 onto 3 and leaves one row selected.
    const int32_t row = DebugForm_WheelInfoRow(first, rows, wheel);
    selected->insert(row);
    return row;
}

int32_t DebugForm_WheelScrollLines(int32_t row, const DebugListView& view)
{
    if (row < view.top)
        return -1;
    // With top 10 and page 20 the limit is 27, so row 26 stays put and row 27 scrolls one line.
    if (row >= view.top + view.page - kScrollMargin)
        return 1;
    return 0;
}
