/*
 * Draws a physics world's debug view by giving the library a renderer that forwards its shapes to
 * the engine's primitives. Physics_WorldDrawDebug translates the caller's flags, attaches the
 * renderer for one DebugDraw call and detaches it again. Particles are drawn separately
 * afterwards, and the caller's draw colour is put back at the end.
 */
#include "Physics/Box2D/Physics_DebugDrawBox2D.h"

#include "Graphics/Graphics_Colour.h"
#include "Physics/Physics_DebugDraw.h"
#include "Physics/Physics_World.h"

namespace {

constexpr float kAxisMetres = 0.4f;
constexpr uint32_t kAxisXColour = 0x0000FF;  // red
constexpr uint32_t kAxisYColour = 0xFF0000;  // blue

void SetLibraryColour(const b2Color& colour)
{
    GR_SetColour(PhysicsDebug_Colour(colour.r, colour.g, colour.b));
}

}  // namespace

// The world's scale is metres per pixel, so its reciprocal turns metres into pixels: a scale of
// 0.1 gives 10.
CPhysicsDebugRender::CPhysicsDebugRender(const CPhysicsWorld* world) : m_pixelsPerMetre(1.0f / world->Scale()) {}

void CPhysicsDebugRender::Line(const b2Vec2& a, const b2Vec2& b) const
{
    const float k = m_pixelsPerMetre;
    PhysicsDebug_Line(a.x * k, a.y * k, b.x * k, b.y * k);
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    SetLibraryColour(colour);
    // The remainder closes the outline: with 4 vertices the last line runs from vertex 3 to vertex
    // 0.
    for (int32 i = 0; i < count; ++i)
        Line(vertices[i], vertices[(i + 1) % count]);
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    SetLibraryColour(colour);
    const float k = m_pixelsPerMetre;
    // A fan around vertex 0, which covers the shape correctly because library polygons are convex.
    // Four vertices give the triangles 0, 1, 2 and 0, 2, 3.
    for (int32 i = 1; i + 1 < count; ++i) {
        PhysicsDebug_Triangle(vertices[0].x * k, vertices[0].y * k, vertices[i].x * k, vertices[i].y * k,
                              vertices[i + 1].x * k, vertices[i + 1].y * k);
    }
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour)
{
    SetLibraryColour(colour);
    const float k = m_pixelsPerMetre;
    PhysicsDebug_Ellipse(centre.x * k, centre.y * k, radius * k, true);
}

void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&, const b2Color& colour)
{
    SetLibraryColour(colour);
    const float k = m_pixelsPerMetre;
    PhysicsDebug_Ellipse(centre.x * k, centre.y * k, radius * k, false);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour)
{
    SetLibraryColour(colour);
    Line(p1, p2);
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& transform)
{
    const b2Vec2 origin = transform.p;
    GR_SetColour(kAxisXColour);
    // The rotation is stored as cosine and sine, so its x axis is (c, s) and its y axis (-s, c).
    // At 90 degrees the red line points along (0, 1).
    Line(origin, origin + kAxisMetres * b2Vec2(transform.q.c, transform.q.s));
    GR_SetColour(kAxisYColour);
    Line(origin, origin + kAxisMetres * b2Vec2(-transform.q.s, transform.q.c));
}

void CPhysicsDebugRender::DrawPoint(const b2Vec2& point, float size, const b2Color& colour)
{
    SetLibraryColour(colour);
    // Only the position is scaled; the library gives the size in pixels already.
    PhysicsDebug_Square(point.x * m_pixelsPerMetre, point.y * m_pixelsPerMetre, size);
}

void Physics_WorldDrawDebug(CPhysicsWorld* world, int32_t flags)
{
    if (world == nullptr || world->Library() == nullptr)
        return;
    const uint32_t libraryFlags = PhysicsDebug_LibraryFlags(flags);
    // With no library flag set nothing is drawn, not even the particles.
    if (libraryFlags == 0)
        return;
    // The caller's draw colour survives the library's colours.
    const uint32_t colour = GR_GetColour() & 0x00FFFFFF;
    CPhysicsDebugRender render(world);
    render.SetFlags(libraryFlags);
    b2World* library = world->Library();
    library->SetDebugDraw(&render);
    library->DebugDraw();
    // The renderer lives on this function's stack, so the library must not keep its address after
    // the return.
    library->SetDebugDraw(nullptr);
    if ((flags & PHYSICS_DEBUG_SHAPES) != 0 && world->Particles().Count() > 0)
        Physics_ParticlesDrawDebug(world->Particles(), 1.0f / world->Scale());
    // Has to follow the particles as well as the library's drawing, since both come between the
    // saving and the restoring of the colour.
    GR_SetColour(colour);
}
