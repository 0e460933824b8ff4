/*
 * Turns script debug flags and colours into the forms the drawing code needs, and wraps the 2-D
 * primitives so that a shape with a NaN or infinite coordinate is skipped whole. The wrappers hold
 * no state and draw in whatever colour is current.
 */
#include "Physics/Physics_DebugDraw.h"

#include <cmath>
#include <initializer_list>

#include "Graphics/Graphics_Primitives.h"

namespace {

// Script flag -> library draw flag (shapes 1, joints 2, bounding boxes 4, pairs 8, centres 16).
constexpr struct {
    int32_t script;
    uint32_t library;
} kDebugFlags[] = {
    {PHYSICS_DEBUG_SHAPES, 1},
    {PHYSICS_DEBUG_JOINTS, 2},
    {PHYSICS_DEBUG_COMS, 16},
    {PHYSICS_DEBUG_AABB, 4},
    {PHYSICS_DEBUG_COLLISION_PAIRS, 8},
};

bool AllFinite(std::initializer_list<float> values)
{
    for (float value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

}  // namespace

uint32_t PhysicsDebug_LibraryFlags(int32_t scriptFlags)
{
    // Script flags 1 and 4 (shapes and centres) give 1 | 16 = 17; a bit with no row in the table
    // adds nothing.
    uint32_t flags = 0;
    for (const auto& entry : kDebugFlags) {
        if ((scriptFlags & entry.script) != 0)
            flags |= entry.library;
    }
    return flags;
}

uint32_t PhysicsDebug_ColourByte(float component)
{
    // Written as a negated comparison so that NaN, which fails every ordering test, also gives 0.
    if (!(component > 0))
        return 0;
    // Without this cap 1.0 would give 256, which spills into the next channel of the packed
    // colour; 0.5 gives 128.
    if (component >= 255.0f / 256.0f)
        return 255;
    return static_cast<uint32_t>(component * 256.0f);
}

uint32_t PhysicsDebug_Colour(float red, float green, float blue)
{
    // Red takes the lowest byte: (1, 0.5, 0) packs to 0x0080FF.
    return PhysicsDebug_ColourByte(red) | (PhysicsDebug_ColourByte(green) << 8) | (PhysicsDebug_ColourByte(blue) << 16);
}

void PhysicsDebug_Line(float x1, float y1, float x2, float y2)
{
    if (AllFinite({x1, y1, x2, y2}))
        GR_DrawLine(x1, y1, x2, y2);
}

void PhysicsDebug_Triangle(float x1, float y1, float x2, float y2, float x3, float y3)
{
    if (AllFinite({x1, y1, x2, y2, x3, y3}))
        GR_DrawTriangle(x1, y1, x2, y2, x3, y3, false);
}

void PhysicsDebug_Ellipse(float x, float y, float radius, bool outline)
{
    if (AllFinite({x, y, radius}))
        GR_DrawEllipse(x - radius, y - radius, x + radius, y + radius, outline);
}

void PhysicsDebug_Square(float x, float y, float size)
{
    // The finite test alone would let a zero or negative size through, which would give an empty
    // or inverted rectangle.
    if (AllFinite({x, y, size}) && size > 0)
        GR_DrawRectangle(x - size / 2, y - size / 2, x + size / 2, y + size / 2, false);
}
