// The ds_grid builtins, shared between the file of single cells and whole grids and the file of
// rectangles and disks.
#pragma once

#include <cstdint>

class CDS_Grid;

// A new grid of w x h cells holding the real 0 in the grid pool; -1 (nothing made) for a negative
// dimension or more cells than a grid may hold.
int32_t Ds_GridCreate(int32_t w, int32_t h);

// The console line of a single-cell access outside the grid ("reading" or "writing").
void Ds_GridBoundsLine(const char* access, int32_t id, int32_t x, int32_t y, const CDS_Grid* grid);

// Registration of the rectangle and disk builtins: the operations (set, add, multiply over
// regions, disks and regions of another grid), then the queries (sums, extremes, means, searches).
void Ds_RegisterGridOperations();
void Ds_RegisterGridQueries();
