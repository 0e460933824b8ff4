// Drawing the world's particles: each selected particle as a quad of one sprite frame at its place
// in the room, two triangles a particle in one batch.
#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_TextureQuad.h"
#include "Graphics_API/Graphics_Device.h"
#include "Physics/Particle/Physics_ParticleData.h"
#include "Physics/Physics_World.h"
#include "Sprite/Sprite_Class.h"

#include <cmath>

namespace {

constexpr int32_t kParticleTriangles = 4;  // the batch's triangle-list kind
constexpr int32_t kVertsPerParticle = 6;

// How the quads of one draw look: the frame's entry, the rectangle around the particle (pixels,
// scaled), the turn, and the one colour of all of them unless each particle's own is used.
struct ParticleQuadLook {
    TextureEntryView entry;
    float left = 0, top = 0, right = 0, bottom = 0;
    float angle = 0;
    bool ownColour = true;
    uint32_t colour = 0;
};

// The frame of the sprite's subimage (wrapped into its frames as sprite drawing does); false for
// a sprite without frames or a texture. A crop size of 0 counts as 1 here only: the entry is
// shared with every other user of the frame and stays as it is.
bool ParticleFrame(int32_t sprite, int32_t subimage, float xscale, float yscale, ParticleQuadLook& look)
{
    if (!Sprite_Exists(sprite))
        return false;
    const CSprite* owner = Sprite_Get(sprite);
    if (owner == nullptr || !TextureQuad_ViewEntry(owner->GetPageEntry(subimage), &look.entry))
        return false;
    const TextureEntryView& e = look.entry;
    const float cropW = e.targetW() != 0 ? e.targetW() : 1;
    const float cropH = e.targetH() != 0 ? e.targetH() : 1;
    look.left = static_cast<float>(e.xoffset() - owner->xOrigin) * xscale;
    look.top = static_cast<float>(e.yoffset() - owner->yOrigin) * yscale;
    look.right = look.left + cropW * xscale;
    look.bottom = look.top + cropH * yscale;
    return true;
}

void DrawParticleQuads(const CParticleSystem& system, float scale, uint32_t typeMask, int64_t category,
                       const ParticleQuadLook& look)
{
    int32_t drawn = 0;
    for (int32_t i = 0; i < system.Count(); ++i)
        drawn += ParticleData_Drawn(system.Flags(i), system.UserData(i), typeMask, category) ? 1 : 0;
    if (drawn == 0)
        return;
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(kParticleTriangles, look.entry.slot->device,
                                                                  sizeof(Vertex2DTextured), drawn * kVertsPerParticle));
    if (v == nullptr)
        return;
    const TextureEntryView& e = look.entry;
    const float ul = static_cast<float>(e.x()) * e.slot->texelU;
    const float vt = static_cast<float>(e.y()) * e.slot->texelV;
    const float ur = static_cast<float>(e.x() + e.w()) * e.slot->texelU;
    const float vb = static_cast<float>(e.y() + e.h()) * e.slot->texelV;
    const float u[4] = {ul, ur, ur, ul};
    const float w[4] = {vt, vt, vb, vb};
    // Corners top-left, top-right, bottom-right, bottom-left as the triangles (0, 1, 2), (2, 3, 0).
    constexpr int32_t kCorner[kVertsPerParticle] = {0, 1, 2, 2, 3, 0};
    const float z = GR_3D_GetDepth();
    for (int32_t i = 0; i < system.Count(); ++i) {
        if (!ParticleData_Drawn(system.Flags(i), system.UserData(i), typeMask, category))
            continue;
        const CParticleVec at = system.Position(i);
        CParticleVec corners[4];
        ParticleData_QuadCorners({at.x / scale, at.y / scale}, look.left, look.top, look.right, look.bottom, look.angle,
                                 corners);
        const uint32_t colour = look.ownColour ? ParticleData_VertexColour(system.Colour(i)) : look.colour;
        for (const int32_t k : kCorner)
            *v++ = Vertex2DTextured{corners[k].x, corners[k].y, z, colour, u[k], w[k]};
    }
}

}  // namespace

void CPhysicsWorld::DrawParticles(uint32_t typeMask, int64_t category, int32_t sprite, int32_t subimage) const
{
    ParticleQuadLook look;
    if (ParticleFrame(sprite, subimage, 1, 1, look))
        DrawParticleQuads(m_particles, m_scale, typeMask, category, look);
}

void CPhysicsWorld::DrawParticlesExt(uint32_t typeMask, int64_t category, int32_t sprite, int32_t subimage,
                                     float xscale, float yscale, float angle, uint32_t colour, double alpha) const
{
    ParticleQuadLook look;
    if (!ParticleFrame(sprite, subimage, xscale, yscale, look))
        return;
    look.angle = angle;
    look.ownColour = false;
    look.colour = ParticleData_VertexColour(ParticleData_Colour(colour, alpha));
    DrawParticleQuads(m_particles, m_scale, typeMask, category, look);
}
