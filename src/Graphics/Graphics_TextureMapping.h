// The texture a script primitive is drawn with: -1 for none, a texture id, or a page-entry handle
// whose part of its page the texture coordinates 0..1 are mapped onto.
#pragma once

#include "Graphics/Graphics_Texture.h"

#include <cstdint>

struct D3DTexture;

struct GR_TextureMapping {
    int32_t slot = -1;
    // A copy of the page entry's fields: the entry may be freed while the primitive is open.
    bool onEntry = false;
    TexturePageEntry entry = {};
    float allocatedWidth = 1.0f;
    float allocatedHeight = 1.0f;

    // Takes a script texture value; false (and no texture) for a value naming none.
    bool Set(int64_t texture);
    // Texture coordinates of the entry's part of its page (unchanged without an entry).
    void Map(float* u, float* v) const;
    // The device texture, nullptr for none.
    D3DTexture* Device() const;
};
