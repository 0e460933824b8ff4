// The user primitive builder for engine code that holds a texture-page entry.
#pragma once

#include "Services/Graphics.h"

#include <cstdint>

// Begins a primitive textured with the part of its page the entry locates; nullptr for none.
void GR_PrimitiveBeginEntry(int32_t kind, const TexturePageEntry* entry);
