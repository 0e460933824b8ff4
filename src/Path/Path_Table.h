// The path table's side for the chunk reader: replacing the whole table.
#pragma once

#include <memory>
#include <vector>

#include "Path/Path_Class.h"

struct PathLoaded {
    std::unique_ptr<CPathData> path;  // nullptr: the index stays empty
    const char* name = nullptr;       // copied into the table
};

// Deletes the current table and takes the loaded paths, one index each.
void Path_ReplaceTable(std::vector<PathLoaded>&& loaded);
