#include <box2d/box2d.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "Physics/Box2D/Physics_JointBox2D.h"
#include "Physics/Physics_Assert.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

namespace {

bool JointValuesFinite(std::initializer_list<float> values)
{
    for (const float value : values) {
        if (!std::isfinite(value))
            return Physics_Check(false, "a joint's positions and values must be finite numbers");
    }
    return true;
}

bool JointNotNegative(std::initializer_list<float> values)
{
    for (const float value : values) {
        if (value < 0)
            return Physics_Check(false, "a joint's motor strength, frequency, damping ratio or length must not be below 0");
    }
    return true;
}

bool JointRangeValid(float lower, float upper)
{
    return Physics_Check(lower <= upper, "a joint's lower limit must not be above its upper limit");
}

bool JointAxisValid(float x, float y)
{
    return Physics_Check(x * x + y * y > b2_epsilon * b2_epsilon, "a joint's axis must not be (0, 0)");
}

// Two live bodies of `world`, not the same one, outside its step; both wake.
bool JointBodiesUsable(const CPhysicsWorld* world, const CPhysicsObject* a, const CPhysicsObject* b)
{
    if (world == nullptr || a == nullptr || b == nullptr || a->Body() == nullptr || b->Body() == nullptr)
        return false;
    if (!Physics_Check(a->World() == world && b->World() == world, "a joint's two bodies must be in the same physics world") ||
        !Physics_Check(a->Body() != b->Body(), "a joint needs two different bodies") ||
        !Physics_CheckUnlocked(world->Locked()))
        return false;
    a->Body()->SetAwake(true);
    b->Body()->SetAwake(true);
    return true;
}

// A room position in metres.
b2Vec2 JointPoint(const CPhysicsWorld* world, float x, float y)
{
    return b2Vec2(x * world->Scale(), y * world->Scale());
}

int32_t JointMake(CPhysicsWorld* world, EPhysicsJointKind kind, b2JointDef* def, bool collide, float frequency = 0,
                  float dampingRatio = 0)
{
    def->collideConnected = collide;
    b2Joint* joint = world->Library()->CreateJoint(def);
    auto record = std::make_unique<CLibraryJoint>(world, kind, joint, frequency, dampingRatio);
    record->ApplySpring();
    return PhysicsJoint_Add(std::move(record));
}

}  // namespace

int32_t PhysicsJoint_CreateDistance(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                    float x2, float y2, bool collide)
{
    if (!JointBodiesUsable(world, a, b))
        return -1;
    const b2Vec2 anchorA = JointPoint(world, x1, y1);
    const b2Vec2 anchorB = JointPoint(world, x2, y2);
    if (!JointValuesFinite({anchorA.x, anchorA.y, anchorB.x, anchorB.y}))
        return -1;
    b2DistanceJointDef def;
    def.Initialize(a->Body(), b->Body(), anchorA, anchorB);
    return JointMake(world, EPhysicsJointKind::Distance, &def, collide);
}

int32_t PhysicsJoint_CreateRope(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                float x2, float y2, float maxLength, bool collide)
{
    if (!JointBodiesUsable(world, a, b))
        return -1;
    const b2Vec2 anchorA = JointPoint(world, x1, y1);
    const b2Vec2 anchorB = JointPoint(world, x2, y2);
    const float length = maxLength * world->Scale();
    if (!JointValuesFinite({anchorA.x, anchorA.y, anchorB.x, anchorB.y, length}) || !JointNotNegative({length}))
        return -1;
    // A distance joint that only keeps the bodies from parting beyond the length.
    b2DistanceJointDef def;
    def.bodyA = a->Body();
    def.bodyB = b->Body();
    def.localAnchorA = a->Body()->GetLocalPoint(anchorA);
    def.localAnchorB = b->Body()->GetLocalPoint(anchorB);
    def.length = std::fmax(length, b2_linearSlop);
    def.minLength = b2_linearSlop;
    def.maxLength = length;
    def.stiffness = 0;
    return JointMake(world, EPhysicsJointKind::Rope, &def, collide);
}

int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float lower, float upper, bool limit, float maxMotorTorque, float motorSpeed,
                                    bool motor, bool collide)
{
    if (!JointBodiesUsable(world, a, b))
        return -1;
    const b2Vec2 anchor = JointPoint(world, x, y);
    if (!JointValuesFinite({anchor.x, anchor.y, lower, upper, maxMotorTorque, motorSpeed}) ||
        !JointRangeValid(lower, upper) || !JointNotNegative({maxMotorTorque}))
        return -1;
    b2RevoluteJointDef def;
    def.Initialize(a->Body(), b->Body(), anchor);
    def.lowerAngle = lower;
    def.upperAngle = upper;
    def.enableLimit = limit;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    def.enableMotor = motor;
    return JointMake(world, EPhysicsJointKind::Revolute, &def, collide);
}

int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                     float axisX, float axisY, float lower, float upper, bool limit,
                                     float maxMotorForce, float motorSpeed, bool motor, bool collide)
{
    if (!JointBodiesUsable(world, a, b))
        return -1;
    const b2Vec2 anchor = JointPoint(world, x, y);
    const float scaledLower = lower * world->Scale();
    const float scaledUpper = upper * world->Scale();
    if (!JointValuesFinite({anchor.x, anchor.y, axisX, axisY, scaledLower, scaledUpper, maxMotorForce, motorSpeed}) ||
        !JointAxisValid(axisX, axisY) || !JointRangeValid(scaledLower, scaledUpper) ||
        !JointNotNegative({maxMotorForce}))
        return -1;
    b2PrismaticJointDef def;
    def.Initialize(a->Body(), b->Body(), anchor, b2Vec2(axisX, axisY));
    def.lowerTranslation = scaledLower;
    def.upperTranslation = scaledUpper;
    def.enableLimit = limit;
    def.maxMotorForce = maxMotorForce;
    def.motorSpeed = motorSpeed;
    def.enableMotor = motor;
    return JointMake(world, EPhysicsJointKind::Prismatic, &def, collide);
}

int32_t PhysicsJoint_CreatePulley(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float groundX1,
                                  float groundY1, float groundX2, float groundY2, float localX1, float localY1,
                                  float localX2, float localY2, float ratio, bool collide)
{
    if (!JointBodiesUsable(world, a, b))
        return -1;
    const b2Vec2 groundA = JointPoint(world, groundX1, groundY1);
    const b2Vec2 groundB = JointPoint(world, groundX2, groundY2);
    if (!JointValuesFinite({groundA.x, groundA.y, groundB.x, groundB.y, localX1, localY1, localX2, localY2, ratio}) ||
        !Physics_Check(ratio > b2_epsilon, "a pulley joint's ratio must be above 0"))
        return -1;
    const b2Vec2 anchorA = a->Body()->GetWorldPoint(b2Vec2(localX1, localY1));
    const b2Vec2 anchorB = b->Body()->GetWorldPoint(b2Vec2(localX2, localY2));
    if (!JointValuesFinite({anchorA.x, anchorA.y, anchorB.x, anchorB.y}))
        return -1;
    b2PulleyJointDef def;
    def.Initialize(a->Body(), b->Body(), groundA, groundB, anchorA, anchorB, ratio);
    return JointMake(world, EPhysicsJointKind::Pulley, &def, collide);
}

int32_t PhysicsJoint_CreateWheel(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                 float axisX, float axisY, bool motor, float maxMotorTorque, float motorSpeed,
                                 float frequency, float dampingRatio, bool collide)
{
    if (!JointBodiesUsable(world, a, b))
        return -1;
    const b2Vec2 anchor = JointPoint(world, x, y);
    if (!JointValuesFinite({anchor.x, anchor.y, axisX, axisY, maxMotorTorque, motorSpeed, frequency, dampingRatio}) ||
        !JointAxisValid(axisX, axisY) || !JointNotNegative({maxMotorTorque, frequency, dampingRatio}))
        return -1;
    b2WheelJointDef def;
    def.Initialize(a->Body(), b->Body(), anchor, b2Vec2(axisX, axisY));
    def.enableMotor = motor;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    return JointMake(world, EPhysicsJointKind::Wheel, &def, collide, frequency, dampingRatio);
}

int32_t PhysicsJoint_CreateWeld(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                float angle, float frequency, float dampingRatio, bool collide)
{
    if (!JointBodiesUsable(world, a, b))
        return -1;
    const b2Vec2 anchor = JointPoint(world, x, y);
    if (!JointValuesFinite({anchor.x, anchor.y, angle, frequency, dampingRatio}) ||
        !JointNotNegative({frequency, dampingRatio}))
        return -1;
    b2WeldJointDef def;
    def.Initialize(a->Body(), b->Body(), anchor);
    def.referenceAngle = Physics_RoomToBodyAngle(angle);
    return JointMake(world, EPhysicsJointKind::Weld, &def, collide, frequency, dampingRatio);
}

int32_t PhysicsJoint_CreateFriction(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float maxForce, float maxTorque, bool collide)
{
    if (!JointBodiesUsable(world, a, b))
        return -1;
    const b2Vec2 anchor = JointPoint(world, x, y);
    if (!JointValuesFinite({anchor.x, anchor.y, maxForce, maxTorque}) || !JointNotNegative({maxForce, maxTorque}))
        return -1;
    b2FrictionJointDef def;
    def.Initialize(a->Body(), b->Body(), anchor);
    def.maxForce = maxForce;
    def.maxTorque = maxTorque;
    return JointMake(world, EPhysicsJointKind::Friction, &def, collide);
}

int32_t PhysicsJoint_CreateGear(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* joint1,
                                CPhysicsJoint* joint2, float ratio)
{
    const auto turnsOrSlides = [world](const CPhysicsJoint* joint) {
        return joint != nullptr && joint->World() == world &&
               (joint->Kind() == EPhysicsJointKind::Revolute || joint->Kind() == EPhysicsJointKind::Prismatic);
    };
    // Joints of another kind are refused before anything else.
    if (!turnsOrSlides(joint1) || !turnsOrSlides(joint2)) {
        Physics_Refuse("a gear joint needs two revolute or prismatic joints of the room's world");
        return -1;
    }
    if (!Physics_Check(joint1 != joint2, "a gear joint needs two different joints") ||
        !JointBodiesUsable(world, a, b) || !JointValuesFinite({ratio}))
        return -1;
    b2GearJointDef def;
    def.bodyA = a->Body();
    def.bodyB = b->Body();
    def.joint1 = static_cast<CLibraryJoint*>(joint1)->Library();
    def.joint2 = static_cast<CLibraryJoint*>(joint2)->Library();
    def.ratio = ratio;
    def.collideConnected = false;
    b2Joint* gear = world->Library()->CreateJoint(&def);
    return PhysicsJoint_Add(
        std::make_unique<CLibraryJoint>(world, gear, a->Body(), b->Body(), joint1->Id(), joint2->Id()));
}
