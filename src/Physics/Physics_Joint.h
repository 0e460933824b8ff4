// Joints between the bodies of two instances. Every joint has a record in one global table under
// an id from a counter that starts at 1 and never goes back; scripts read and write a joint's
// values by code, switch its motor and destroy it by id. A record goes with its joint: by id, with
// either body, or with its world. A gear joint leans on two other joints, so destroying one of
// them destroys the gear joint first.
//
// Values are metres, radians and the library's units, with two exceptions: codes 19 and 20 are
// degrees. A code that does not apply to the joint's kind reads 0 and writes nothing. The
// reaction, motor torque and motor force codes take 1 / the world's update speed as the library's
// inverse time step, as games tuned to it expect.
#pragma once

#include <cstdint>
#include <memory>

class b2Body;
class CPhysicsObject;
class CPhysicsWorld;

enum class EPhysicsJointKind : int32_t { Distance, Rope, Revolute, Prismatic, Pulley, Wheel, Gear, Weld, Friction };

// The value codes (0 to 18 are the phy_joint_* constants).
enum EPhysicsJointCode : int32_t {
    PHYSICS_JOINT_ANCHOR_1_X = 0,
    PHYSICS_JOINT_ANCHOR_1_Y = 1,
    PHYSICS_JOINT_ANCHOR_2_X = 2,
    PHYSICS_JOINT_ANCHOR_2_Y = 3,
    PHYSICS_JOINT_REACTION_FORCE_X = 4,
    PHYSICS_JOINT_REACTION_FORCE_Y = 5,
    PHYSICS_JOINT_REACTION_TORQUE = 6,
    PHYSICS_JOINT_MOTOR_SPEED = 7,
    PHYSICS_JOINT_ANGLE = 8,
    PHYSICS_JOINT_MOTOR_TORQUE = 9,
    PHYSICS_JOINT_MAX_MOTOR_TORQUE = 10,
    PHYSICS_JOINT_TRANSLATION = 11,
    PHYSICS_JOINT_SPEED = 12,
    PHYSICS_JOINT_MOTOR_FORCE = 13,
    PHYSICS_JOINT_MAX_MOTOR_FORCE = 14,
    PHYSICS_JOINT_LENGTH_1 = 15,
    PHYSICS_JOINT_LENGTH_2 = 16,
    PHYSICS_JOINT_DAMPING_RATIO = 17,
    PHYSICS_JOINT_FREQUENCY = 18,
    PHYSICS_JOINT_LOWER_ANGLE = 19,
    PHYSICS_JOINT_UPPER_ANGLE = 20,
    PHYSICS_JOINT_LIMIT = 21,
    PHYSICS_JOINT_MAX_LENGTH = 22,
    PHYSICS_JOINT_MAX_TORQUE = 23,
    PHYSICS_JOINT_MAX_FORCE = 24,
};

// A joint's record. The library joint belongs to the implementation; freeing the record destroys it.
class CPhysicsJoint {
public:
    CPhysicsJoint(CPhysicsWorld* world, EPhysicsJointKind kind, b2Body* bodyA, b2Body* bodyB)
        : m_world(world), m_kind(kind), m_bodyA(bodyA), m_bodyB(bodyB)
    {
    }
    virtual ~CPhysicsJoint() = default;
    CPhysicsJoint(const CPhysicsJoint&) = delete;
    CPhysicsJoint& operator=(const CPhysicsJoint&) = delete;

    int32_t Id() const { return m_id; }
    CPhysicsWorld* World() const { return m_world; }
    EPhysicsJointKind Kind() const { return m_kind; }
    bool Links(const b2Body* body) const { return body == m_bodyA || body == m_bodyB; }
    // Whether this is a gear joint over the joint `id`.
    bool Gears(int32_t id) const { return m_kind == EPhysicsJointKind::Gear && (id == m_gearA || id == m_gearB); }

    virtual float GetValue(int32_t code) const = 0;
    // Refused with a message when the value is not finite or breaks the joint (a negative length,
    // a lower limit above the upper one...).
    virtual void SetValue(int32_t code, float value) = 0;
    // Revolute, prismatic and wheel joints: both bodies wake and the motor turns on or off.
    virtual void EnableMotor(bool on) = 0;

protected:
    void SetGears(int32_t a, int32_t b)
    {
        m_gearA = a;
        m_gearB = b;
    }

private:
    friend int32_t PhysicsJoint_Add(std::unique_ptr<CPhysicsJoint> joint);

    CPhysicsWorld* m_world;
    EPhysicsJointKind m_kind;
    b2Body* m_bodyA;
    b2Body* m_bodyB;
    int32_t m_id = -1;
    int32_t m_gearA = -1;
    int32_t m_gearB = -1;
};

// The table. Add enters a record under the next id and answers it.
int32_t PhysicsJoint_Add(std::unique_ptr<CPhysicsJoint> joint);
CPhysicsJoint* PhysicsJoint_Find(int32_t id);
int32_t PhysicsJoint_Count();
// False for an unknown id; else the joint goes, after the gear joints over it.
bool PhysicsJoint_Destroy(int32_t id);
// Every joint linking `body` goes (with the gear joints over them).
void PhysicsJoint_DestroyWithBody(const CPhysicsWorld* world, const b2Body* body);
// Every joint of the world goes.
void PhysicsJoint_DestroyAllOf(const CPhysicsWorld* world);

// Creators: the id of the new joint, or -1. A and B are the physics objects of two instances
// (null: the instance is gone; refused without a message, the caller names the instance). Other
// refusals report: the same body twice, a body of another world, a world inside its step, values
// that are not finite or out of range. Positions are pixels (times the world's scale), except
// where said; both bodies wake.
int32_t PhysicsJoint_CreateDistance(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                    float x2, float y2, bool collide);
int32_t PhysicsJoint_CreateRope(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                float x2, float y2, float maxLength, bool collide);
// Angles in radians.
int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float lower, float upper, bool limit, float maxMotorTorque, float motorSpeed,
                                    bool motor, bool collide);
// The axis is a direction, not scaled.
int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                     float axisX, float axisY, float lower, float upper, bool limit,
                                     float maxMotorForce, float motorSpeed, bool motor, bool collide);
// Ground anchors in pixels; the local points on the bodies in metres.
int32_t PhysicsJoint_CreatePulley(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float groundX1,
                                  float groundY1, float groundX2, float groundY2, float localX1, float localY1,
                                  float localX2, float localY2, float ratio, bool collide);
int32_t PhysicsJoint_CreateWheel(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                 float axisX, float axisY, bool motor, float maxMotorTorque, float motorSpeed,
                                 float frequency, float dampingRatio, bool collide);
// The reference angle in room degrees.
int32_t PhysicsJoint_CreateWeld(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                float angle, float frequency, float dampingRatio, bool collide);
int32_t PhysicsJoint_CreateFriction(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float maxForce, float maxTorque, bool collide);
// -1 unless both joints are revolute or prismatic joints of the world, and not the same joint.
int32_t PhysicsJoint_CreateGear(CPhysicsWorld* world, CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* joint1,
                                CPhysicsJoint* joint2, float ratio);
