// The timeline table's side for the chunk reader: replacing the whole table.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CTimeLine;

struct TimeLineSlot {
    std::unique_ptr<CTimeLine> record;  // nullptr: an empty index
    std::string name;
};

// Deletes the current table and takes `slots` in its place.
void TimeLine_ReplaceTable(std::vector<TimeLineSlot> slots);
