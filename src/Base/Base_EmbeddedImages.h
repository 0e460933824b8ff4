// The table of images built into the program: {u32 n; then per image u32 size, u32 offset from the
// table's start}, little-endian. Every access is checked against the table's size, so a damaged
// table never leads to a read outside it.
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedImageTable {
    const uint8_t* data;
    size_t size;
};

// Stores the table; answers false (and holds no table) when its directory does not fit in tableSize.
bool EmbeddedImages_SetTable(const uint8_t* table, size_t tableSize);
// Number of images of the stored table.
uint32_t EmbeddedImages_GetCount();
// Image i's bytes, or nullptr when i is out of range or the image lies outside the table.
const uint8_t* EmbeddedImages_GetImage(int i);
// Image i's size, or 0 when i is out of range or the image lies outside the table.
uint32_t EmbeddedImages_GetSize(int i);
// Makes image i into a texture (format code 0) and answers its id (-1 when it cannot be made).
int EmbeddedImages_LoadTexture(int i);

// The runner's own table.
EmbeddedImageTable EmbeddedImages_RunnerTable();
