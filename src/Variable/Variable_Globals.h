// The global-assigned flags for the saved-game reader.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t>& Variable_GlobalFlags();
