/*
 * Keeps the table of fixture templates and checks what goes into them. A shape setter validates
 * its numbers first, then clears the old shape and stores the new one; polygon and chain points
 * follow one at a time through TakePoint. Faults that only show in the finished shape, such as too
 * few points, are left to CheckBindable, which has to pass before the template is bound. Refusals
 * are reported as non-fatal errors naming the fixture id or the instance's object.
 */
#include "Physics/Physics_Fixture.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "Code/Code_Error.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"

namespace {

// Owns the templates; pointers handed out by Create and Find stay good until their entry is
// erased, whatever else is added.
std::map<int32_t, std::unique_ptr<CPhysicsFixture>> g_fixtures;
int32_t g_lastFixtureId = 0;

// The format must hold exactly one %d, which receives the id.
void ReportFixture(const char* format, int32_t id)
{
    char text[160];
    std::snprintf(text, sizeof text, format, id);
    Error_ShowAction(text, false);
}

// The format must hold exactly one %s. A null instance, a missing object or a null name all print
// as "<undefined>".
void ReportObject(const char* format, const CGameInstance* instance)
{
    const CObjectType* object = instance != nullptr ? instance->GetObject() : nullptr;
    const char* name = object != nullptr && object->GetName() != nullptr ? object->GetName() : "<undefined>";
    char text[400];
    std::snprintf(text, sizeof text, format, name);
    Error_ShowAction(text, false);
}

// A value the library needs finite and at or above 0.
bool CheckNonNegative(float value, int32_t id, const char* what)
{
    if (Physics_Finite(value) && value >= 0)
        return true;
    char text[160];
    std::snprintf(text, sizeof text, "physics fixture %d: the %s must be a finite number not below 0", id, what);
    Error_ShowAction(text, false);
    return false;
}

}  // namespace

bool Physics_Finite(float value)
{
    return std::isfinite(value);
}

// Resets the shape's sizes and points but not the loop flag, which only SetChainShape writes.
// Material and body settings survive a change of shape.
void CPhysicsFixture::ClearShape(PhysicsShapeKind kind)
{
    m_shape = kind;
    m_points.clear();
    m_radius = 0;
    m_halfWidth = 0;
    m_halfHeight = 0;
}

bool CPhysicsFixture::SetCircleShape(float radius)
{
    if (!Physics_Finite(radius) || radius <= 0) {
        ReportFixture("physics fixture %d: the circle radius must be a finite number above 0", m_id);
        return false;
    }
    // Cleared only after the check, so a refused radius leaves the earlier shape whole.
    ClearShape(PhysicsShapeKind::Circle);
    m_radius = radius;
    return true;
}

bool CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight)
{
    // The sign of an extent carries no meaning here: -0.5 is stored as 0.5.
    halfWidth = std::fabs(halfWidth);
    halfHeight = std::fabs(halfHeight);
    // Four times the product of the half extents is the full area: 0.5 and 0.25 give 0.5. Two
    // positive extents are still refused when that area does not exceed the minimum.
    if (!Physics_Finite(halfWidth) || !Physics_Finite(halfHeight) || !(4 * halfWidth * halfHeight > PHYSICS_MINIMUM_AREA)) {
        ReportFixture("physics fixture %d: the box half extents must be finite numbers above 0", m_id);
        return false;
    }
    ClearShape(PhysicsShapeKind::Box);
    m_halfWidth = halfWidth;
    m_halfHeight = halfHeight;
    // For shapes other than a circle the radius field holds the library's skin, not a size of the
    // shape.
    m_radius = PHYSICS_POLYGON_RADIUS;
    return true;
}

void CPhysicsFixture::SetPolygonShape()
{
    ClearShape(PhysicsShapeKind::Polygon);
    m_radius = PHYSICS_POLYGON_RADIUS;
}

bool CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2)
{
    const PhysicsPoint a{x1, y1};
    const PhysicsPoint b{x2, y2};
    // Squared lengths are compared to avoid a square root; ends exactly one slop apart are refused
    // too.
    if (!Physics_Finite(x1) || !Physics_Finite(y1) || !Physics_Finite(x2) || !Physics_Finite(y2) ||
        !(Physics_DistanceSquared(a, b) > PHYSICS_LINEAR_SLOP * PHYSICS_LINEAR_SLOP)) {
        ReportFixture("physics fixture %d: the edge ends must be finite and apart", m_id);
        return false;
    }
    ClearShape(PhysicsShapeKind::Edge);
    m_points = {a, b};
    m_radius = PHYSICS_POLYGON_RADIUS;
    return true;
}

void CPhysicsFixture::SetChainShape(bool loop)
{
    ClearShape(PhysicsShapeKind::Chain);
    m_loop = loop;
    m_radius = PHYSICS_POLYGON_RADIUS;
}

bool CPhysicsFixture::TakePoint(float x, float y)
{
    if (!Physics_Finite(x) || !Physics_Finite(y)) {
        ReportFixture("physics fixture %d: a shape point must be finite", m_id);
        return false;
    }
    // A chain passes at any count. A polygon takes its eighth point while it holds 7 and refuses a
    // ninth while it holds 8; any other shape is refused outright.
    if (m_shape != PhysicsShapeKind::Chain &&
        (m_shape != PhysicsShapeKind::Polygon || m_points.size() >= PHYSICS_POLYGON_POINTS)) {
        Error_ShowAction("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points",
                         false);
        return false;
    }
    m_points.push_back({x, y});
    return true;
}

bool CPhysicsFixture::AddPoint(float x, float y)
{
    // A point TakePoint refused is already reported, so the convexity check is skipped and gives
    // no second message. When the convexity check fails, the answer is false although the point
    // has been stored.
    return TakePoint(x, y) && (m_shape == PhysicsShapeKind::Chain || CheckConvex());
}

bool CPhysicsFixture::SetPolygonPoints(const std::vector<PhysicsPoint>& points)
{
    SetPolygonShape();
    for (const PhysicsPoint& point : points) {
        if (!TakePoint(point.x, point.y))
            return false;
    }
    return true;
}

bool CPhysicsFixture::CheckConvex() const
{
    const PhysicsPolygonCheck check = Physics_CheckPolygon(m_points.data(), m_points.size());
    // Points added one by one may start as a sliver that a later point widens: the area is judged
    // whole when the fixture binds.
    if (check.fault == PhysicsPolygonFault::None || check.fault == PhysicsPolygonFault::NoArea)
        return true;
    // The point stays: what a bind makes of the points is said with the fault, in one report.
    const std::string text = "ERROR: The polygon shape for fixture " + std::to_string(m_id) + " " +
                             Physics_PolygonFaultText(check) +
                             "; the point is kept, and a bind makes the convex hull of all the points";
    Error_ShowAction(text.c_str(), false);
    return false;
}

bool CPhysicsFixture::CheckBindable(const CGameInstance* instance) const
{
    switch (m_shape) {
    case PhysicsShapeKind::None:
        ReportObject("No fixture shape data present for %s\n", instance);
        return false;
    case PhysicsShapeKind::Polygon:
        // Counted before the hull is built so that too few points get a message of their own.
        if (m_points.size() < 3) {
            ReportObject("Too few vertices in polygon shape fixture for %s", instance);
            return false;
        }
        // Judges the hull rather than the points as given, so a polygon that failed CheckConvex
        // can still be bound.
        if (Physics_PolygonHull(m_points).empty()) {
            ReportObject("The polygon shape fixture for %s has no area", instance);
            return false;
        }
        return true;
    case PhysicsShapeKind::Chain: {
        const size_t n = m_points.size();
        // A loop needs 3 points and an open chain 2. With too few, the flag starts false and both
        // distance tests below are skipped, so the last point is not read from an empty list.
        bool apart = n >= (m_loop ? 3u : 2u);
        for (size_t i = 1; apart && i < n; ++i)
            apart = Physics_DistanceSquared(m_points[i - 1], m_points[i]) > PHYSICS_LINEAR_SLOP * PHYSICS_LINEAR_SLOP;
        // A loop also has a closing segment from the last point back to the first, which the walk
        // over neighbours does not cover.
        if (apart && m_loop)
            apart = Physics_DistanceSquared(m_points[n - 1], m_points[0]) > PHYSICS_LINEAR_SLOP * PHYSICS_LINEAR_SLOP;
        if (!apart)
            ReportObject("The chain shape fixture for %s needs more points, each apart from the last", instance);
        return apart;
    }
    // Circle, box and edge sizes were checked by their setters, so nothing is left to judge at
    // binding.
    default:
        return true;
    }
}

bool CPhysicsFixture::SetNonNegative(float* field, float value, const char* what)
{
    // The field is written only after the check, so a refused value leaves the earlier setting in
    // place.
    if (!CheckNonNegative(value, m_id, what))
        return false;
    *field = value;
    return true;
}

bool CPhysicsFixture::SetDensity(float value)
{
    return SetNonNegative(&m_density, value, "density");
}

bool CPhysicsFixture::SetFriction(float value)
{
    return SetNonNegative(&m_friction, value, "friction");
}

bool CPhysicsFixture::SetRestitution(float value)
{
    // Only finiteness is required here, so a negative restitution is accepted.
    if (!Physics_Finite(value)) {
        ReportFixture("physics fixture %d: the restitution must be a finite number", m_id);
        return false;
    }
    m_restitution = value;
    return true;
}

bool CPhysicsFixture::SetLinearDamping(float value)
{
    return SetNonNegative(&m_linearDamping, value, "linear damping");
}

bool CPhysicsFixture::SetAngularDamping(float value)
{
    return SetNonNegative(&m_angularDamping, value, "angular damping");
}

void CPhysicsFixture::SetGroup(int32_t value)
{
    // Tested before the cast, which would otherwise wrap: 40000 would turn into -25536 and change
    // the group's sign, whereas the clamp gives 32767.
    if (value < INT16_MIN || value > INT16_MAX) {
        ReportFixture("physics fixture %d: the collision group must lie within -32768 to 32767", m_id);
        value = value < 0 ? INT16_MIN : INT16_MAX;
    }
    m_group = static_cast<int16_t>(value);
}

CPhysicsFixture* PhysicsFixture_Create()
{
    // Incremented before use, so the first id is 1. Emptying the table leaves the counter alone,
    // so an old id held by a script cannot come to name a newer template.
    const int32_t id = ++g_lastFixtureId;
    auto& slot = g_fixtures[id];
    slot = std::make_unique<CPhysicsFixture>(id);
    return slot.get();
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id)
{
    const auto found = g_fixtures.find(id);
    return found != g_fixtures.end() ? found->second.get() : nullptr;
}

bool PhysicsFixture_Delete(int32_t id)
{
    // Erasing destroys the template, so a pointer to it from Create or Find must not be used
    // afterwards. The erased count is 0 for an unknown id, which gives false.
    return g_fixtures.erase(id) > 0;
}

void PhysicsFixture_DeleteAll()
{
    g_fixtures.clear();
}
