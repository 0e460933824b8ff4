// Turns the built chunks into the bytes of a data file: the string chunk is made from every
// string the chunks refer to, the chunks are placed in file order and every string reference and
// offset is resolved to its absolute position.
#pragma once

#include <cstdint>
#include <vector>

namespace packgame {

class CPackContext;

// Fills `image` with the whole file ("FORM", size, chunks). False (with the error in ctx) when an
// offset names a chunk that is not in the file or the file would not fit 32-bit offsets.
bool Pack_BuildImage(CPackContext& ctx, std::vector<uint8_t>& image);

}  // namespace packgame
