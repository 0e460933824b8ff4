// The library's debug-draw interface over the engine's primitives: every point and length in
// metres is multiplied by 1 / the world's scale, and each shape first takes the draw colour from
// the library's colour.
#pragma once

#include <box2d/box2d.h>

class CPhysicsWorld;

class CPhysicsDebugRender final : public b2Draw {
public:
    explicit CPhysicsDebugRender(const CPhysicsWorld* world);

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    // The triangles (0, i, i + 1); nothing below 3 vertices.
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    // Filled; the axis is not drawn.
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    // A red axis 0.4 m along the rotation's x and a blue one 0.4 m along its y.
    void DrawTransform(const b2Transform& transform) override;
    // A filled square `size` pixels wide.
    void DrawPoint(const b2Vec2& point, float size, const b2Color& colour) override;

private:
    void Line(const b2Vec2& a, const b2Vec2& b) const;

    float m_pixelsPerMetre;
};
