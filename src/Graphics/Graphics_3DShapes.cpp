// The block, cylinder, cone, ellipsoid, wall and floor as 3-D primitives.
#include "Graphics/Graphics_3DShapes.h"

#include "Graphics/Graphics_3DPrimitive.h"
#include "Graphics/Graphics_RenderStates.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

// Draws the pending batch, turns texture repeat on for the shape and restores it afterwards.
class ShapeFrame {
public:
    ShapeFrame() : m_repeat(GR_GetTextureRepeat())
    {
        // Vertices batched earlier must be drawn with the repeat setting they were made under, so
        // they go out before it changes.
        Graphics::Flush();
        GR_SetTextureRepeat(true);
    }
    ~ShapeFrame()
    {
        // The shape's own vertices may still be pending; they have to be drawn while repeat is on.
        Graphics::Flush();
        GR_SetTextureRepeat(m_repeat);
    }
    // A copy would flush and restore the setting a second time.
    ShapeFrame(const ShapeFrame&) = delete;
    ShapeFrame& operator=(const ShapeFrame&) = delete;

private:
    bool m_repeat;
};

// The shapes fill this by position, so the field order must stay x, y, z, u, v.
struct Corner {
    float x, y, z, u, v;
};

// One face of a block as two triangles: corners a, b, c, then c, d, a.
void Face(const Corner (&corners)[4], float nx, float ny, float nz)
{
    // Both triangles share the diagonal from corner 0 to corner 2. A face takes 6 vertices, so a
    // whole block takes 36.
    for (const int32_t i : {0, 1, 2, 2, 3, 0}) {
        const Corner& c = corners[i];
        GR_3D_VertexNormalTexture(c.x, c.y, c.z, nx, ny, nz, c.u, c.v);
    }
}

// The ring of a round shape: cos and sin of i * 2 pi / steps for i = 0..steps.
struct Ring {
    int32_t steps;
    // Room for 128 steps plus the closing entry at index `steps`; raising the limit in
    // GR_3D_ClampSteps means enlarging both arrays.
    float cosine[129];
    float sine[129];
    float cx, cy, rx, ry;

    // The ring is inscribed in the rectangle: x1 = 10 and x2 = 30 give cx = 20 and rx = 10, so
    // X(0) is 30. Swapped corners give a negative radius, which mirrors the ring.
    Ring(int32_t wanted, float x1, float y1, float x2, float y2)
        : steps(GR_3D_ClampSteps(wanted)), cx((x1 + x2) / 2), cy((y1 + y2) / 2), rx((x2 - x1) / 2), ry((y2 - y1) / 2)
    {
        for (int32_t i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(steps);
            // The last entry copies the first, because the rounded sine of a full turn is not
            // exactly 0 and would leave a hairline gap at the seam.
            cosine[i] = i == steps ? cosine[0] : std::cos(t);
            sine[i] = i == steps ? sine[0] : std::sin(t);
        }
    }
    float X(int32_t i) const { return cx + rx * cosine[i]; }
    float Y(int32_t i) const { return cy + ry * sine[i]; }
    // With 4 steps and hrepeat 2 this gives 0, 0.5, 1, 1.5, 2. The closing entry shares its
    // position with entry 0 but not its u, so the texture does not run backwards over the last
    // step.
    float U(int32_t i, float hrepeat) const { return static_cast<float>(i) * hrepeat / static_cast<float>(steps); }
};

// A flat cap at z as a fan around the centre, the ring walked up (top) or down (bottom).
void Cap(const Ring& ring, float z, int64_t texture, bool top, float v)
{
    const float nz = top ? 1.0f : -1.0f;
    GR_3D_PrimitiveBegin(GR_TriangleFan, texture);
    GR_3D_VertexNormalTexture(ring.cx, ring.cy, z, 0, 0, nz, 0, v);
    for (int32_t k = 0; k <= ring.steps; ++k) {
        // Walking the ring backwards reverses the winding, so the bottom cap faces down as its
        // normal does.
        const int32_t i = top ? k : ring.steps - k;
        // All cap vertices share one u and v, so the cap shows a single point of the texture.
        GR_3D_VertexNormalTexture(ring.X(i), ring.Y(i), z, 0, 0, nz, 0, v);
    }
    GR_3D_PrimitiveEnd();
}

// A cylinder's side, or a cone's when `apex` is set (its top ring shrinks to the centre).
void Side(const Ring& ring, float z1, float z2, int64_t texture, float hrepeat, float vrepeat, bool apex)
{
    GR_3D_PrimitiveBegin(GR_TriangleStrip, texture);
    // Each step adds a top and a bottom vertex, at most 258 in all, which fits one staging batch.
    for (int32_t i = 0; i <= ring.steps; ++i) {
        const float u = ring.U(i, hrepeat);
        // The tip is repeated at each step, so that it can carry that step's u.
        if (apex)
            GR_3D_VertexNormalTexture(ring.cx, ring.cy, z2, 0, 0, 1, u, vrepeat);
        else
            GR_3D_VertexNormalTexture(ring.X(i), ring.Y(i), z2, ring.cosine[i], ring.sine[i], 0, u, vrepeat);
        GR_3D_VertexNormalTexture(ring.X(i), ring.Y(i), z1, ring.cosine[i], ring.sine[i], 0, u, 0);
    }
    GR_3D_PrimitiveEnd();
}

// Corners must follow the outline in order: the fan draws 0, 1, 2 and then 0, 2, 3.
void Fan(const Corner (&corners)[4], float nx, float ny, float nz, int64_t texture)
{
    GR_3D_PrimitiveBegin(GR_TriangleFan, texture);
    for (const Corner& c : corners)
        GR_3D_VertexNormalTexture(c.x, c.y, c.z, nx, ny, nz, c.u, c.v);
    GR_3D_PrimitiveEnd();
}

}  // namespace

int32_t GR_3D_ClampSteps(int32_t steps)
{
    // Three steps are the fewest that enclose an area; 128 is what the arrays in Ring can hold.
    return std::clamp(steps, 3, 128);
}

void GR_3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v)
{
    // Lives until the function returns, so its destructor runs after the primitive has been ended.
    ShapeFrame frame;
    GR_3D_PrimitiveBegin(GR_TriangleList, texture);
    // In all six faces the corners are ordered so that, with x1 < x2, y1 < y2 and z1 < z2, the
    // cross product of the first two edges points along the given normal. Keep that order when
    // editing a corner, or the face turns inside out.
    Face({{x1, y1, z1, 0, 0}, {x1, y2, z1, 0, v}, {x2, y2, z1, h, v}, {x2, y1, z1, h, 0}}, 0, 0, -1);
    Face({{x1, y1, z2, 0, 0}, {x2, y1, z2, h, 0}, {x2, y2, z2, h, v}, {x1, y2, z2, 0, v}}, 0, 0, 1);
    Face({{x1, y2, z1, 0, 0}, {x1, y2, z2, 0, v}, {x2, y2, z2, h, v}, {x2, y2, z1, h, 0}}, 0, 1, 0);
    Face({{x2, y2, z1, 0, 0}, {x2, y2, z2, 0, v}, {x2, y1, z2, h, v}, {x2, y1, z1, h, 0}}, 1, 0, 0);
    Face({{x2, y1, z1, 0, 0}, {x2, y1, z2, 0, v}, {x1, y1, z2, h, v}, {x1, y1, z1, h, 0}}, 0, -1, 0);
    Face({{x1, y1, z1, 0, 0}, {x1, y1, z2, 0, v}, {x1, y2, z2, h, v}, {x1, y2, z1, h, 0}}, -1, 0, 0);
    GR_3D_PrimitiveEnd();
}

void GR_3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v,
                        bool closed, int32_t steps)
{
    ShapeFrame frame;
    const Ring ring(steps, x1, y1, x2, y2);
    // Each cap takes the v that the side has at the same rim: v at z2 and 0 at z1.
    if (closed)
        Cap(ring, z2, texture, true, v);
    Side(ring, z1, z2, texture, h, v, false);
    if (closed)
        Cap(ring, z1, texture, false, 0);
}

void GR_3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v,
                    bool closed, int32_t steps)
{
    ShapeFrame frame;
    const Ring ring(steps, x1, y1, x2, y2);
    // The tip lies at z2 above the centre of the rectangle, so only the z1 end can have a cap.
    Side(ring, z1, z2, texture, h, v, true);
    if (closed)
        Cap(ring, z1, texture, false, 0);
}

void GR_3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v,
                         int32_t steps)
{
    ShapeFrame frame;
    const Ring ring(steps, x1, y1, x2, y2);
    const float cz = (z1 + z2) / 2;
    const float rz = (z2 - z1) / 2;
    // Half the clamped step count, rounded up: 24 steps give 12 bands, 3 steps give 2.
    const int32_t rings = (ring.steps + 1) / 2;
    for (int32_t r = 0; r < rings; ++r) {
        // The angle runs from 0 at z2 to pi at z1. A band's lower angle comes from the same
        // expression as the next band's upper one, so neighbouring bands meet without a gap.
        const float polar[2] = {static_cast<float>(r) * kPi / static_cast<float>(rings),
                                static_cast<float>(r + 1) * kPi / static_cast<float>(rings)};
        GR_3D_PrimitiveBegin(GR_TriangleStrip, texture);
        for (int32_t i = 0; i <= ring.steps; ++i) {
            for (int32_t k = 0; k < 2; ++k) {
                const float s = std::sin(polar[k]);
                const float c = std::cos(polar[k]);
                // Here v grows from 0 at z2 to its full value at z1, the opposite way to Side.
                GR_3D_VertexNormalTexture(ring.cx + ring.rx * s * ring.cosine[i], ring.cy + ring.ry * s * ring.sine[i],
                                          cz + rz * c, ring.cosine[i] * s, ring.sine[i] * s, c, ring.U(i, h),
                                          static_cast<float>(r + k) * v / static_cast<float>(rings));
            }
        }
        GR_3D_PrimitiveEnd();
    }
}

void GR_3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v)
{
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Only the x and y extent counts, since the normal is divided by it. The return comes before
    // the frame, so a wall without length flushes nothing.
    if (length == 0.0f)
        return;
    ShapeFrame frame;
    // The normal is horizontal and at right angles to the wall: from (0, 0) to (3, 4) it is (0.8,
    // -0.6, 0). Swapping the two ends turns it round.
    Fan({{x1, y1, z1, 0, 0}, {x2, y2, z1, h, 0}, {x2, y2, z2, h, v}, {x1, y1, z2, 0, v}}, (y2 - y1) / length,
        -(x2 - x1) / length, 0, texture);
}

void GR_3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v)
{
    ShapeFrame frame;
    // The x1 edge lies at z1 and the x2 edge at z2, so the floor slopes along x when they differ;
    // h repeats along x and v along y.
    Fan({{x1, y1, z1, 0, 0}, {x1, y2, z1, 0, v}, {x2, y2, z2, h, v}, {x2, y1, z2, h, 0}}, 0, 0, 1, texture);
}
