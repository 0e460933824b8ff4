// Writes a finished data file so that the destination is either the complete new file or left
// as it was: the bytes go to a temporary file beside it, which is renamed over it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packgame {

// False with a message in `error` when the file could not be written; no temporary file is left.
bool Pack_WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace packgame
