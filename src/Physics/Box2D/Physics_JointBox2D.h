// The joint record over a library joint: the script's kind, and the spring frequency and damping
// ratio as set (the library keeps stiffness and damping instead). The library joint's user data
// points back to its record while both live.
#pragma once

#include "Physics/Physics_Joint.h"

class b2Joint;

class CLibraryJoint final : public CPhysicsJoint {
public:
    CLibraryJoint(CPhysicsWorld* world, EPhysicsJointKind kind, b2Joint* joint, float frequency, float dampingRatio);
    // A gear joint over the joints `gearA` and `gearB`.
    CLibraryJoint(CPhysicsWorld* world, b2Joint* joint, b2Body* bodyA, b2Body* bodyB, int32_t gearA, int32_t gearB);
    // Destroys the library joint.
    ~CLibraryJoint() override;

    b2Joint* Library() const { return m_joint; }
    float GetValue(int32_t code) const override;
    void SetValue(int32_t code, float value) override;
    void EnableMotor(bool on) override;
    // Distance, wheel and weld joints take the spring of the frequency and damping ratio as set; a
    // distance joint without one is rigid.
    void ApplySpring();

private:
    bool HasSpring() const;
    void SetLength(float length);
    void SetLimitAngle(int32_t code, float degrees);

    b2Joint* m_joint;
    float m_frequency;
    float m_dampingRatio;
};

// The record of a library joint (a rope joint is a library distance joint: the record tells them
// apart); null when it has none.
CPhysicsJoint* PhysicsJoint_OfLibrary(b2Joint* joint);
