/*
 * Walks the image once from front to back, testing each length before the bytes it covers are
 * relied on. Chunks are appended as they pass, so after a failure the list may hold those ahead of
 * the fault.
 */
#include "Runner/Runner_Container.h"

bool Container_Read(CImageReader& reader, std::vector<ContainerChunk>* chunks)
{
    chunks->clear();
    const size_t size = reader.Size();
    // Also keeps the two header reads inside the image and size - 8 from wrapping below zero.
    if (size < 8)
        return reader.Fail("%zu bytes are too few for a container", size);
    const uint32_t word = reader.U32At(0);
    if (word == kContainerWordSwapped)
        return reader.Fail("the file is stored in the other byte order");
    if (word != kContainerWord)
        return reader.Fail("the file does not start with FORM");
    const uint32_t sizeField = reader.U32At(4);
    if (sizeField != size - 8)
        return reader.Fail("the size field %u does not match the file size less 8 (%zu)", sizeField, size - 8);

    size_t position = 8;
    while (position < size) {
        if (size - position < 8)
            return reader.Fail("%zu bytes after the last chunk are too few for a chunk header", size - position);
        ContainerChunk chunk;
        chunk.id = reader.U32At(position);
        chunk.size = reader.U32At(position + 4);
        chunk.offset = static_cast<uint32_t>(position + 8);
        reader.SetChunk(chunk.id);
        if (chunk.size > size - chunk.offset)
            return reader.Fail("its size %u runs past the end of the file", chunk.size);
        chunks->push_back(chunk);
        // A chunk header at 8 with size 20 has its payload at 16 and puts the next header at 36.
        position = static_cast<size_t>(chunk.offset) + chunk.size;
    }
    reader.ClearChunk();
    return true;
}
