// Fixture templates: a shape with its material and body settings, made and configured by scripts
// and bound to instances (CPhysicsWorld::BindFixture), which gives each bound instance a library
// fixture built from the template. A template stays alive after binding and can be bound again.
// Lengths are metres. Every setter checks what the physics library would refuse, so a template
// that binds never trips the library: a refused value leaves the template as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "Physics/Physics_Polygon.h"

class CGameInstance;

enum class PhysicsShapeKind : uint8_t { None, Circle, Box, Polygon, Edge, Chain };

// The most points a polygon shape holds (the library's limit).
constexpr int32_t PHYSICS_POLYGON_POINTS = 8;
// The library's skin around polygon, box, edge and chain shapes.
constexpr float PHYSICS_POLYGON_RADIUS = 0.01f;

class CPhysicsFixture {
public:
    explicit CPhysicsFixture(int32_t id) : m_id(id) {}

    int32_t Id() const { return m_id; }
    PhysicsShapeKind Shape() const { return m_shape; }
    const std::vector<PhysicsPoint>& Points() const { return m_points; }
    float Radius() const { return m_radius; }
    float HalfWidth() const { return m_halfWidth; }
    float HalfHeight() const { return m_halfHeight; }
    bool Loop() const { return m_loop; }

    // Each shape setter drops the old shape and its points. False (with a message) for a size
    // that is not finite or not above 0, or for an edge shorter than the library's slop.
    bool SetCircleShape(float radius);
    bool SetBoxShape(float halfWidth, float halfHeight);
    void SetPolygonShape();
    bool SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetChainShape(bool loop);
    // Appends a polygon or chain point: a polygon takes 8 at most and reports (keeping the point)
    // when it is no longer convex and clockwise on screen; a chain takes any number. False for
    // other shapes, a ninth polygon point, a failed convexity check or a point that is not finite,
    // each reported once, here.
    bool AddPoint(float x, float y);
    // A polygon shape of `points` judged whole already (an object's shape): no point is judged
    // with only those before it, which a shape valid whole may fail (a sliver of its first three).
    // False, reported as AddPoint reports it, for a ninth point or one that is not finite.
    bool SetPolygonPoints(const std::vector<PhysicsPoint>& points);
    // Whether the polygon points run strictly convex and clockwise as seen on the screen, large
    // enough for the library (Physics_CheckPolygon); when not, reports "ERROR: The polygon shape for
    // fixture <id> " and which fault it is: "is ordered anti-clockwise on the screen", "is not
    // convex", "has points 0, 1 and 2 on one line" (or "has points 0 and 3 at one place"), "has no
    // area", then what becomes of the points: "; the point is kept, and a bind makes the convex hull
    // of all the points".
    bool CheckConvex() const;
    // Whether the shape can be given to the library, reporting why not with the object's name:
    // no shape, a polygon whose hull is not a proper polygon, a chain with points closer than the
    // library's slop or too few of them.
    bool CheckBindable(const CGameInstance* instance) const;

    // Material and body settings; a value that is not finite, or below 0 where the library needs
    // it at or above 0 (all but restitution), is refused with false and a message.
    bool SetDensity(float value);
    bool SetFriction(float value);
    bool SetRestitution(float value);
    bool SetLinearDamping(float value);
    bool SetAngularDamping(float value);
    void SetSensor(bool value) { m_sensor = value; }
    void SetAwake(bool value) { m_awake = value; }
    void SetKinematic(bool value) { m_kinematic = value; }
    // The collision group: the library keeps 16 signed bits, so a value outside them is clamped
    // with a message.
    void SetGroup(int32_t value);

    float Density() const { return m_density; }
    float Friction() const { return m_friction; }
    float Restitution() const { return m_restitution; }
    float LinearDamping() const { return m_linearDamping; }
    float AngularDamping() const { return m_angularDamping; }
    bool Sensor() const { return m_sensor; }
    bool Awake() const { return m_awake; }
    bool Kinematic() const { return m_kinematic; }
    int16_t Group() const { return m_group; }

private:
    // Appends a point to a chain or a polygon of fewer than 8 points; false, reported, otherwise
    // or when it is not finite.
    bool TakePoint(float x, float y);

    void ClearShape(PhysicsShapeKind kind);
    // Stores a value the library needs finite and at or above 0, or reports it.
    bool SetNonNegative(float* field, float value, const char* what);

    int32_t m_id;
    PhysicsShapeKind m_shape = PhysicsShapeKind::None;
    std::vector<PhysicsPoint> m_points;
    float m_radius = 0;
    float m_halfWidth = 0;
    float m_halfHeight = 0;
    bool m_loop = false;
    float m_density = 0;
    float m_friction = 0.2f;
    float m_restitution = 0;
    float m_linearDamping = 0;
    float m_angularDamping = 0;
    bool m_sensor = false;
    bool m_awake = true;
    bool m_kinematic = false;
    int16_t m_group = 0;
};

// The fixture table: ids from 1, counted on for the whole run and never reused.
CPhysicsFixture* PhysicsFixture_Create();
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
// False for an unknown id. Library fixtures made from the template stay.
bool PhysicsFixture_Delete(int32_t id);
// Empties the table (program end); ids keep counting.
void PhysicsFixture_DeleteAll();

// Whether every value is a finite number.
bool Physics_Finite(float value);
