#include "Physics/Box2D/Physics_JointBox2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Physics/Physics_Assert.h"
#include "Physics/Physics_World.h"

namespace {

// The library's longest distance joint (it clamps every length to this).
constexpr float kJointHuge = 100000.0f * b2_lengthUnitsPerMeter;

// The library's inverse time step for the reaction and motor codes: 1 / update speed.
float JointInverseStep(const CPhysicsWorld* world)
{
    const int32_t speed = world->UpdateSpeed();
    return speed > 0 ? 1.0f / static_cast<float>(speed) : 0.0f;
}

float JointDegrees(float radians)
{
    return static_cast<float>(static_cast<double>(radians) * 180.0 / PHYSICS_PI);
}

float JointRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * PHYSICS_PI / 180.0);
}

void WakeBodies(b2Joint* joint)
{
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

float RevoluteValue(const b2RevoluteJoint& joint, int32_t code, float inverseStep)
{
    switch (code) {
    case PHYSICS_JOINT_MOTOR_SPEED:
        return joint.GetMotorSpeed();
    case PHYSICS_JOINT_ANGLE:
        return joint.GetJointAngle();
    case PHYSICS_JOINT_MOTOR_TORQUE:
        return joint.GetMotorTorque(inverseStep);
    case PHYSICS_JOINT_LOWER_ANGLE:
        return JointDegrees(joint.GetLowerLimit());
    case PHYSICS_JOINT_UPPER_ANGLE:
        return JointDegrees(joint.GetUpperLimit());
    case PHYSICS_JOINT_LIMIT:
        return joint.IsLimitEnabled() ? 1 : 0;
    default:
        return 0;
    }
}

float PrismaticValue(const b2PrismaticJoint& joint, int32_t code, float inverseStep)
{
    switch (code) {
    case PHYSICS_JOINT_MOTOR_SPEED:
        return joint.GetMotorSpeed();
    case PHYSICS_JOINT_TRANSLATION:
        return joint.GetJointTranslation();
    case PHYSICS_JOINT_SPEED:
        return joint.GetJointSpeed();
    case PHYSICS_JOINT_MOTOR_FORCE:
        return joint.GetMotorForce(inverseStep);
    default:
        return 0;
    }
}

float WheelValue(const b2WheelJoint& joint, int32_t code, float inverseStep)
{
    switch (code) {
    case PHYSICS_JOINT_MOTOR_SPEED:
        return joint.GetMotorSpeed();
    case PHYSICS_JOINT_MOTOR_TORQUE:
        return joint.GetMotorTorque(inverseStep);
    case PHYSICS_JOINT_MAX_MOTOR_TORQUE:
        return joint.GetMaxMotorTorque();
    case PHYSICS_JOINT_TRANSLATION:
        return joint.GetJointTranslation();
    case PHYSICS_JOINT_SPEED:
        return joint.GetJointLinearSpeed();
    default:
        return 0;
    }
}

float PulleyValue(const b2PulleyJoint& joint, int32_t code)
{
    return code == PHYSICS_JOINT_LENGTH_1   ? joint.GetLengthA()
           : code == PHYSICS_JOINT_LENGTH_2 ? joint.GetLengthB()
                                            : 0;
}

float FrictionValue(const b2FrictionJoint& joint, int32_t code)
{
    return code == PHYSICS_JOINT_MAX_TORQUE  ? joint.GetMaxTorque()
           : code == PHYSICS_JOINT_MAX_FORCE ? joint.GetMaxForce()
                                             : 0;
}

}  // namespace

CLibraryJoint::CLibraryJoint(CPhysicsWorld* world, EPhysicsJointKind kind, b2Joint* joint, float frequency,
                             float dampingRatio)
    : CPhysicsJoint(world, kind, joint->GetBodyA(), joint->GetBodyB()), m_joint(joint), m_frequency(frequency),
      m_dampingRatio(dampingRatio)
{
    joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

CLibraryJoint::CLibraryJoint(CPhysicsWorld* world, b2Joint* joint, b2Body* bodyA, b2Body* bodyB, int32_t gearA,
                             int32_t gearB)
    : CPhysicsJoint(world, EPhysicsJointKind::Gear, bodyA, bodyB), m_joint(joint), m_frequency(0), m_dampingRatio(0)
{
    SetGears(gearA, gearB);
    joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

CLibraryJoint::~CLibraryJoint()
{
    // Inside a step the library joint stays; its world frees it.
    m_joint->GetUserData().pointer = 0;
    if (Physics_CheckUnlocked(World()->Locked()))
        World()->Library()->DestroyJoint(m_joint);
}

CPhysicsJoint* PhysicsJoint_OfLibrary(b2Joint* joint)
{
    return joint != nullptr ? reinterpret_cast<CPhysicsJoint*>(joint->GetUserData().pointer) : nullptr;
}

void CLibraryJoint::ApplySpring()
{
    float stiffness = 0;
    float damping = 0;
    switch (Kind()) {
    case EPhysicsJointKind::Distance: {
        auto* joint = static_cast<b2DistanceJoint*>(m_joint);
        joint->SetMinLength(b2_linearSlop);
        if (m_frequency > 0) {
            b2LinearStiffness(stiffness, damping, m_frequency, m_dampingRatio, joint->GetBodyA(), joint->GetBodyB());
            joint->SetMaxLength(kJointHuge);
        } else {
            joint->SetMaxLength(joint->GetLength());
            joint->SetMinLength(joint->GetLength());
        }
        joint->SetStiffness(stiffness);
        joint->SetDamping(damping);
        break;
    }
    case EPhysicsJointKind::Wheel: {
        auto* joint = static_cast<b2WheelJoint*>(m_joint);
        b2LinearStiffness(stiffness, damping, m_frequency, m_dampingRatio, joint->GetBodyA(), joint->GetBodyB());
        joint->SetStiffness(stiffness);
        joint->SetDamping(damping);
        break;
    }
    case EPhysicsJointKind::Weld: {
        auto* joint = static_cast<b2WeldJoint*>(m_joint);
        b2AngularStiffness(stiffness, damping, m_frequency, m_dampingRatio, joint->GetBodyA(), joint->GetBodyB());
        joint->SetStiffness(stiffness);
        joint->SetDamping(damping);
        break;
    }
    default:
        break;
    }
}

float CLibraryJoint::GetValue(int32_t code) const
{
    const float inverseStep = JointInverseStep(World());
    switch (code) {
    case PHYSICS_JOINT_ANCHOR_1_X:
        return m_joint->GetAnchorA().x;
    case PHYSICS_JOINT_ANCHOR_1_Y:
        return m_joint->GetAnchorA().y;
    case PHYSICS_JOINT_ANCHOR_2_X:
        return m_joint->GetAnchorB().x;
    case PHYSICS_JOINT_ANCHOR_2_Y:
        return m_joint->GetAnchorB().y;
    case PHYSICS_JOINT_REACTION_FORCE_X:
        return m_joint->GetReactionForce(inverseStep).x;
    case PHYSICS_JOINT_REACTION_FORCE_Y:
        return m_joint->GetReactionForce(inverseStep).y;
    case PHYSICS_JOINT_REACTION_TORQUE:
        return m_joint->GetReactionTorque(inverseStep);
    case PHYSICS_JOINT_DAMPING_RATIO:
        return HasSpring() ? m_dampingRatio : 0;
    case PHYSICS_JOINT_FREQUENCY:
        return HasSpring() ? m_frequency : 0;
    default:
        break;
    }
    switch (Kind()) {
    case EPhysicsJointKind::Distance:
        return code == PHYSICS_JOINT_LENGTH_1 ? static_cast<const b2DistanceJoint*>(m_joint)->GetLength() : 0;
    case EPhysicsJointKind::Rope:
        return code == PHYSICS_JOINT_MAX_LENGTH ? static_cast<const b2DistanceJoint*>(m_joint)->GetMaxLength() : 0;
    case EPhysicsJointKind::Revolute:
        return RevoluteValue(*static_cast<const b2RevoluteJoint*>(m_joint), code, inverseStep);
    case EPhysicsJointKind::Prismatic:
        return PrismaticValue(*static_cast<const b2PrismaticJoint*>(m_joint), code, inverseStep);
    case EPhysicsJointKind::Pulley:
        return PulleyValue(*static_cast<const b2PulleyJoint*>(m_joint), code);
    case EPhysicsJointKind::Wheel:
        return WheelValue(*static_cast<const b2WheelJoint*>(m_joint), code, inverseStep);
    case EPhysicsJointKind::Weld:
        return code == PHYSICS_JOINT_ANGLE ? static_cast<const b2WeldJoint*>(m_joint)->GetReferenceAngle() : 0;
    case EPhysicsJointKind::Friction:
        return FrictionValue(*static_cast<const b2FrictionJoint*>(m_joint), code);
    case EPhysicsJointKind::Gear:
        return 0;
    }
    return 0;
}

bool CLibraryJoint::HasSpring() const
{
    const EPhysicsJointKind kind = Kind();
    return kind == EPhysicsJointKind::Distance || kind == EPhysicsJointKind::Wheel || kind == EPhysicsJointKind::Weld;
}

void CLibraryJoint::SetLength(float length)
{
    if (!Physics_Check(length >= 0, "a distance joint's length must not be below 0"))
        return;
    auto* joint = static_cast<b2DistanceJoint*>(m_joint);
    joint->SetLength(length);
    ApplySpring();
}

void CLibraryJoint::SetLimitAngle(int32_t code, float degrees)
{
    auto* joint = static_cast<b2RevoluteJoint*>(m_joint);
    float lower = joint->GetLowerLimit();
    float upper = joint->GetUpperLimit();
    (code == PHYSICS_JOINT_LOWER_ANGLE ? lower : upper) = JointRadians(degrees);
    if (Physics_Check(lower <= upper, "a joint's lower limit must not be above its upper limit"))
        joint->SetLimits(lower, upper);
}

void CLibraryJoint::SetValue(int32_t code, float value)
{
    if (!Physics_Check(std::isfinite(value), "a joint's positions and values must be finite numbers") ||
        !Physics_CheckUnlocked(World()->Locked()))
        return;
    const EPhysicsJointKind kind = Kind();
    const bool revolute = kind == EPhysicsJointKind::Revolute;
    const bool wheel = kind == EPhysicsJointKind::Wheel;
    const bool atLeastZero = value >= 0;
    switch (code) {
    case PHYSICS_JOINT_MOTOR_SPEED:
        if (revolute) {
            WakeBodies(m_joint);
            static_cast<b2RevoluteJoint*>(m_joint)->SetMotorSpeed(value);
        } else if (wheel) {
            WakeBodies(m_joint);
            static_cast<b2WheelJoint*>(m_joint)->SetMotorSpeed(value);
        } else if (kind == EPhysicsJointKind::Prismatic) {
            WakeBodies(m_joint);
            static_cast<b2PrismaticJoint*>(m_joint)->SetMotorSpeed(value);
        }
        break;
    case PHYSICS_JOINT_MAX_MOTOR_TORQUE:
        if ((revolute || wheel) && Physics_Check(atLeastZero, "a joint's maximum motor torque must not be below 0")) {
            if (revolute)
                static_cast<b2RevoluteJoint*>(m_joint)->SetMaxMotorTorque(value);
            else
                static_cast<b2WheelJoint*>(m_joint)->SetMaxMotorTorque(value);
        }
        break;
    case PHYSICS_JOINT_MAX_MOTOR_FORCE:
        if (kind == EPhysicsJointKind::Prismatic && Physics_Check(atLeastZero, "a joint's maximum motor force must not be below 0"))
            static_cast<b2PrismaticJoint*>(m_joint)->SetMaxMotorForce(value);
        break;
    case PHYSICS_JOINT_LENGTH_1:
        if (kind == EPhysicsJointKind::Distance)
            SetLength(value);
        break;
    case PHYSICS_JOINT_DAMPING_RATIO:
    case PHYSICS_JOINT_FREQUENCY:
        if (HasSpring() && Physics_Check(atLeastZero, "a joint's frequency and damping ratio must not be below 0")) {
            (code == PHYSICS_JOINT_FREQUENCY ? m_frequency : m_dampingRatio) = value;
            ApplySpring();
        }
        break;
    case PHYSICS_JOINT_LOWER_ANGLE:
    case PHYSICS_JOINT_UPPER_ANGLE:
        if (revolute)
            SetLimitAngle(code, value);
        break;
    case PHYSICS_JOINT_LIMIT:
        if (revolute)
            static_cast<b2RevoluteJoint*>(m_joint)->EnableLimit(value > 0.5f);
        break;
    case PHYSICS_JOINT_MAX_LENGTH:
        if (kind == EPhysicsJointKind::Rope && Physics_Check(atLeastZero, "a rope joint's maximum length must not be below 0"))
            static_cast<b2DistanceJoint*>(m_joint)->SetMaxLength(value);
        break;
    case PHYSICS_JOINT_MAX_TORQUE:
        if (kind == EPhysicsJointKind::Friction && Physics_Check(atLeastZero, "a friction joint's maximum torque must not be below 0"))
            static_cast<b2FrictionJoint*>(m_joint)->SetMaxTorque(value);
        break;
    case PHYSICS_JOINT_MAX_FORCE:
        if (kind == EPhysicsJointKind::Friction && Physics_Check(atLeastZero, "a friction joint's maximum force must not be below 0"))
            static_cast<b2FrictionJoint*>(m_joint)->SetMaxForce(value);
        break;
    default:
        break;
    }
}

void CLibraryJoint::EnableMotor(bool on)
{
    const EPhysicsJointKind kind = Kind();
    if (kind != EPhysicsJointKind::Revolute && kind != EPhysicsJointKind::Prismatic && kind != EPhysicsJointKind::Wheel)
        return;
    if (!Physics_CheckUnlocked(World()->Locked()))
        return;
    WakeBodies(m_joint);
    if (kind == EPhysicsJointKind::Revolute)
        static_cast<b2RevoluteJoint*>(m_joint)->EnableMotor(on);
    else if (kind == EPhysicsJointKind::Prismatic)
        static_cast<b2PrismaticJoint*>(m_joint)->EnableMotor(on);
    else
        static_cast<b2WheelJoint*>(m_joint)->EnableMotor(on);
}
