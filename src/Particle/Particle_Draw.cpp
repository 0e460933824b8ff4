// Drawing a particle system: built-in shapes as textured quads through the shared vertex batcher
// (consecutive particles of one shape make one batch), sprite particles through the sprite
// drawer; and the depth queries with which the room drawing places systems among instances.
#include "Graphics/Graphics_Primitives.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics_API/Graphics_Device.h"
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"
#include "Particle/Particle_Spawn.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Angle.h"

#include <cmath>

namespace {

// Each quad is two separate triangles, so one shape takes six vertices.
constexpr int32_t kTriangleList = 4;
// At size 1 and scale 1 a shape covers 64 by 64 units around its centre.
constexpr int32_t kShapeHalfSide = 32;
// Depths less than this apart count as equal: 5 and 5.005 match, 5 and 5.02 do not.
constexpr float kSameDepth = 0.01f;

// The blend mode last set while one system is drawn, so that the mode is set only when it changes
// between particles.
struct DrawState {
    bool additive = false;
};

void DrawShape(const Particle& p, const ParticleType& t, D3DTexture* texture, float ox, float oy, float angle,
               float size)
{
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(kTriangleList, texture, sizeof(Vertex2DTextured), 6));
    // Without vertices only this particle is lost; the caller goes on with the next.
    if (v == nullptr)
        return;
    const float hx = kShapeHalfSide * t.xScale * size;
    const float hy = kShapeHalfSide * t.yScale * size;
    // Only the centre is cut to whole units, towards zero: 10.7 + 0.6 gives 11. The corner offsets
    // keep their fractions, so growth stays smooth.
    const float cx = std::trunc(p.x + ox);
    const float cy = std::trunc(p.y + oy);
    const float z = GR_3D_GetDepth();
    const uint32_t colour = ColourToARGB(p.colour, p.alpha);
    struct Corner {
        float lx, ly, u, v;
    };
    // The two triangles share the diagonal from the first corner to the third, and both run round
    // in the same direction.
    const Corner corners[6] = {{-hx, -hy, 0, 0}, {hx, -hy, 1, 0}, {hx, hy, 1, 1},
                               {hx, hy, 1, 1},   {-hx, hy, 0, 1}, {-hx, -hy, 0, 0}};
    // A nearly unturned quad needs no sine or cosine.
    if (std::fabs(angle) < 0.01f) {
        for (int32_t i = 0; i < 6; ++i)
            v[i] = {cx + corners[i].lx, cy + corners[i].ly, z, colour, corners[i].u, corners[i].v};
        return;
    }
    const float c = std::cos(angle * kDegreesToRadians);
    const float s = std::sin(angle * kDegreesToRadians);
    for (int32_t i = 0; i < 6; ++i) {
        const Corner& k = corners[i];
        // Positive angles turn counterclockwise with y growing downwards: at 90 degrees the offset
        // (hx, 0) lands at (cx, cy - hx).
        v[i] = {cx + k.lx * c + k.ly * s, cy - k.lx * s + k.ly * c, z, colour, k.u, k.v};
    }
}

// Draws one particle; a particle that cannot be drawn (no life, a sprite without frames, a shape
// without texture) is skipped and the rest of the system still draws.
void DrawParticle(const Particle& p, float ox, float oy, DrawState& state)
{
    // This also keeps the division by life in the stretched animation away from zero.
    if (p.life < 1)
        return;
    const ParticleType* t = ParticleType_Record(p.type);
    if (t == nullptr)
        return;
    // A sprite goes before the shape; if the type's sprite does not exist, the shape is drawn
    // instead.
    CSprite* sprite = Sprite_Exists(t->sprite) ? Sprite_Get(t->sprite) : nullptr;
    D3DTexture* texture = nullptr;
    if (sprite != nullptr) {
        if (sprite->frameCount <= 0)
            return;
    } else {
        texture = GR_Texture_GetDeviceTexture(Particle_ShapeTexture(t->shape));
        if (texture == nullptr)
            return;
    }
    float angle = p.orientation + (t->orientationRelative ? p.direction : 0.0f);
    // The wiggle repeats every 16 steps. The phase counts double here and once for the size, so
    // the two swing apart: age 5 and phase 3 give 11 / 4 = 2.75 here and 8 / 4 = 2 below.
    angle += t->orientation.wiggle * Particle_Triangle(static_cast<float>((p.age + 2 * p.wigglePhase) % 16) / 4.0f);
    const float size =
        p.size + t->size.wiggle * Particle_Triangle(static_cast<float>((p.wigglePhase + p.age) % 16) / 4.0f);
    if (t->additive && !state.additive) {
        GR_SetBlendMode(1);
        state.additive = true;
    } else if (!t->additive && state.additive) {
        GR_SetBlendMode(0);
        state.additive = false;
    }
    if (sprite == nullptr) {
        DrawShape(p, *t, texture, ox, oy, angle, size);
        return;
    }
    int32_t frame = p.frameOffset;
    if (t->animate) {
        // Stretching spreads the frames over the life: 8 frames at age 15 of 60 give frame 2. The
        // product is taken in 64 bits so that it cannot overflow. Otherwise the frame advances by
        // one per step of age.
        if (t->stretch)
            frame += static_cast<int32_t>(static_cast<int64_t>(sprite->frameCount) * p.age / p.life);
        else
            frame += p.age;
    }
    sprite->DrawExt(frame, p.x + ox, p.y + oy, t->xScale * size, t->yScale * size, angle, p.colour, p.alpha);
}

// Systems the room drawing places: automatically drawn, at a depth that is a number.
bool Counts(const ParticleSystem* ps)
{
    // A NaN depth taken as the first best would never be beaten, since every comparison with it is
    // false.
    return ps != nullptr && ps->automaticDraw && !std::isnan(ps->depth);
}

}  // namespace

// The automatic drawing flag is not looked at here, so a direct call also draws a system that the
// room drawing passes over.
void ParticleSystem_Draw(int32_t system)
{
    const ParticleSystem* ps = ParticleSystem_Get(system);
    if (ps == nullptr)
        return;
    const bool interpolation = GR_GetTextureInterpolation();
    DrawState state;
    const size_t count = ps->particles.size();
    for (size_t i = 0; i < count; ++i) {
        // The list is oldest first, so going forwards puts the newest particles on top and going
        // backwards the oldest.
        const Particle& p = ps->particles[ps->oldToNew ? i : count - 1 - i];
        DrawParticle(p, ps->x, ps->y, state);
    }
    // The last particle may have left additive blending on.
    GR_SetBlendMode(0);
    GR_SetTextureInterpolation(interpolation);
}

float ParticleSystem_MaxDepth()
{
    // The result when no system counts; `found` lets the first real depth replace it whatever its
    // value.
    float best = kParticleNoDepth;
    bool found = false;
    for (int32_t id = 0; id < ParticleSystem_TableSize(); ++id) {
        const ParticleSystem* ps = ParticleSystem_Get(id);
        if (Counts(ps) && (!found || ps->depth > best)) {
            best = ps->depth;
            found = true;
        }
    }
    return best;
}

float ParticleSystem_NextDepthBelow(float depth)
{
    float best = kParticleNoDepth;
    bool found = false;
    for (int32_t id = 0; id < ParticleSystem_TableSize(); ++id) {
        const ParticleSystem* ps = ParticleSystem_Get(id);
        // Strictly below, so repeated calls move on: depths 10, 5, 5 and -3 give 5 after 10, then
        // -3, then kParticleNoDepth.
        if (Counts(ps) && ps->depth < depth && (!found || ps->depth > best)) {
            best = ps->depth;
            found = true;
        }
    }
    return best;
}

void ParticleSystem_DrawAtDepth(float depth)
{
    // Systems at the same depth are drawn in order of their ids.
    for (int32_t id = 0; id < ParticleSystem_TableSize(); ++id) {
        const ParticleSystem* ps = ParticleSystem_Get(id);
        if (Counts(ps) && std::fabs(ps->depth - depth) < kSameDepth)
            ParticleSystem_Draw(id);
    }
}
