// The room table's private entry for the chunk reader.
#pragma once

#include <memory>
#include <vector>

#include "Room/Room_Main.h"

// Replaces the table by the rooms read (null where the chunk held no entry).
void Room_SetTable(std::vector<std::unique_ptr<CGameRoom>> rooms);
