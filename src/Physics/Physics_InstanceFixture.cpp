/*
 * Turns an object's stored shape and physics settings into a ready fixture.
 * Physics_FixtureFromObject hands the shape to CircleFrom or PolygonFrom, which scale the points
 * to metres, report faults through ReportShape and answer whether the fixture took the shape. The
 * material and body settings are copied only after that, so a refused shape leaves them as they
 * were.
 */
#include "Physics/Physics_InstanceFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Physics/Physics_Fixture.h"

namespace {

// The format must hold a "%s": without one, find gives npos and replace throws.
void ReportShape(const char* format, const CObjectType& object)
{
    const char* name = object.GetName() != nullptr ? object.GetName() : "";
    std::string text = format;
    text.replace(text.find("%s"), 2, name);
    Error_ShowAction(text.c_str(), false);
}

bool CircleFrom(const CGameInstance& instance, const CObjectType& object, float scale, CPhysicsFixture* fixture)
{
    // The first point is the centre, the second's x the radius.
    if (object.shapePoints.size() < 2) {
        ReportShape("Corrupt shape data for %s\n", object);
        return false;
    }
    // A stored x of 10 at 0.1 metres a pixel gives 1; an image scale of 2 on both axes makes it 2.
    // With unequal axes the message goes out and the radius stays 1.
    float radius = scale * object.shapePoints[1].x;
    if (std::fabs(instance.i_imagescalex - instance.i_imagescaley) < 0.0001f)
        radius *= std::fabs(instance.i_imagescalex);
    else
        ReportShape("Image scale for physics object using circle collision should not vary across axes: %s\n", object);
    return fixture->SetCircleShape(radius);
}

bool PolygonFrom(const CGameInstance& instance, const CObjectType& object, float scale, CPhysicsFixture* fixture)
{
    fixture->SetPolygonShape();
    const float sx = scale * instance.i_imagescalex;
    const float sy = scale * instance.i_imagescaley;
    // A mirrored shape would run the other way round: its points are taken from the end.
    const bool mirrored = instance.i_imagescalex * instance.i_imagescaley < 0;
    const size_t count = object.shapePoints.size();
    std::vector<PhysicsPoint> points;
    for (size_t i = 0; i < count; ++i) {
        // Two negative scales amount to a half turn, which keeps the order, so only a negative
        // product reverses it.
        const ObjectShapePoint& point = object.shapePoints[mirrored ? count - 1 - i : i];
        points.push_back({point.x * sx, point.y * sy});
    }
    // The object's shape is judged whole and named by its object: the fixture's own check would
    // name a fixture the game never made.
    PhysicsPolygonCheck check = Physics_CheckPolygon(points.data(), points.size());
    if (check.fault != PhysicsPolygonFault::None) {
        if (mirrored) {
            // Faults are counted in the reversed list, so they are mapped back to the object's own
            // numbering: of 5 points, 1 and 3 become 3 and 1. Sorting restores the ascending
            // order; for a shared place only the first two entries are sorted, as the third
            // repeats the second.
            for (int32_t& index : check.line)
                index = static_cast<int32_t>(count) - 1 - index;
            std::sort(check.line, check.line + (check.samePlace ? 2 : 3));
        }
        ReportShape(("ERROR: The polygon shape of object %s " + Physics_PolygonFaultText(check)).c_str(), object);
        return false;
    }
    // Fewer than 3 points pass the check above, so here the fixture's answer decides.
    return fixture->SetPolygonPoints(points);
}

}  // namespace

bool Physics_FixtureFromObject(const CGameInstance& instance, float scale, CPhysicsFixture* fixture)
{
    const CObjectType* object = instance.GetObject();
    if (object == nullptr || !object->usesPhysics)
        return false;
    // Kind 0 is a circle; every other kind goes through the polygon path.
    const bool shaped = object->shapeKind == 0 ? CircleFrom(instance, *object, scale, fixture)
                                               : PolygonFrom(instance, *object, scale, fixture);
    if (!shaped)
        return false;
    fixture->SetLinearDamping(object->linearDamping);
    fixture->SetAngularDamping(object->angularDamping);
    fixture->SetSensor(object->sensor != 0);
    fixture->SetGroup(object->collisionGroup);
    fixture->SetDensity(object->density);
    fixture->SetRestitution(object->restitution);
    fixture->SetFriction(object->friction);
    fixture->SetAwake(object->awake != 0);
    if (object->kinematic)
        fixture->SetKinematic(true);
    return true;
}
