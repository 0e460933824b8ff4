// The particle module's start and end: empty tables at start, the 14 shape textures once the
// device is open, and everything freed at shutdown (safe without a start, and twice).
#include "Base/Base_EmbeddedImages.h"
#include "Graphics/Graphics_Texture.h"
#include "Particle/Particle_Effect.h"
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// A shape texture: its texture id and the device texture it held when made, so that an id the
// texture table has freed and given to another image is never drawn or freed as a shape.
struct ShapeTexture {
    int32_t id = -1;
    D3DTexture* device = nullptr;
};

ShapeTexture s_shapes[kParticleShapeCount];

bool StillOurs(const ShapeTexture& shape)
{
    const TextureSlot* slot = GR_Texture_GetSlot(shape.id);
    return shape.id >= 0 && slot != nullptr && slot->device == shape.device;
}

void FreeShapeTextures()
{
    for (ShapeTexture& shape : s_shapes) {
        if (StillOurs(shape))
            GR_Texture_Free(shape.id);
        shape = ShapeTexture{};
    }
}

}  // namespace

int32_t Particle_ShapeTexture(int32_t shape)
{
    if (shape < 0 || shape >= kParticleShapeCount || !StillOurs(s_shapes[shape]))
        return -1;
    return s_shapes[shape].id;
}

void Particle_Init()
{
    ParticleType_FreeAll();
    ParticleSystem_DestroyAll();
    Effect_Reset();
}

void Particle_CreateTextures()
{
    FreeShapeTextures();
    // Shape i is built-in image i.
    for (int32_t i = 0; i < kParticleShapeCount; ++i) {
        const int32_t id = EmbeddedImages_LoadTexture(i);
        if (id >= 0)
            s_shapes[i] = ShapeTexture{id, GR_Texture_GetDeviceTexture(id)};
    }
}

void Particle_Shutdown()
{
    ParticleSystem_DestroyAll();
    ParticleType_FreeAll();
    Effect_Reset();
    FreeShapeTextures();
}
