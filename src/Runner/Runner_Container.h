// The container form shared by the game data file and the debug-information file: "FORM", a u32
// size of everything after it, then chunks back to back (4 letters of id, u32 payload size,
// payload) up to the end of the file.
#pragma once

#include <cstdint>
#include <vector>

#include "Runner/Runner_ImageReader.h"

constexpr uint32_t kContainerWord = ChunkId("FORM");
// "FORM" written in the other byte order.
constexpr uint32_t kContainerWordSwapped = ChunkId("MROF");

// One chunk of a container: its id and where its payload lies in the image.
struct ContainerChunk {
    uint32_t id = 0;
    uint32_t offset = 0;  // of the payload, from the start of the image
    uint32_t size = 0;
};

// Checks the whole container before anything in it is used and lists its chunks in file order
// (chunks of size 0 included). False, with a line saying why, when the image does not start with
// "FORM", is stored in the other byte order, has a size field other than its size less 8, or has
// a chunk that runs past its end.
bool Container_Read(CImageReader& reader, std::vector<ContainerChunk>* chunks);
