// The mouse wheel over the local debug form's lists moves the selection one row instead of
// scrolling: in the watch list down a row for a positive wheel value and up for a negative one;
// in an info window the other way, its view following the selection one line at a time. The
// selection stays on the list's rows. Main thread only.
#pragma once

#include <cstdint>
#include <set>

// Where a list is scrolled: its first row wholly shown and how many rows a page shows.
struct DebugListView {
    int32_t top = 0;
    int32_t page = 0;
};

// The watch list's selection after one wheel turn (only the sign of `wheel` counts).
int32_t DebugForm_WheelWatchRow(int32_t selected, int32_t rows, int32_t wheel);
// An info window's selection after one wheel turn; -1 (none) moves onto the first row.
int32_t DebugForm_WheelInfoRow(int32_t selected, int32_t rows, int32_t wheel);
// The messages window (several rows selected): the first selected row moves as an info window's
// selection does, the others stay. Answers the row it moved to (-1 without rows).
int32_t DebugForm_WheelMessageRows(std::set<int32_t>* selected, int32_t rows, int32_t wheel);
// Lines to scroll so a row the wheel selected comes into view: -1 when it is above the first row
// shown, 1 when it is within 3 rows of the page's end, else 0.
int32_t DebugForm_WheelScrollLines(int32_t row, const DebugListView& view);
