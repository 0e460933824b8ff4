// A physics world over the small world of the object tests: objects made in code with events, a
// current room, and a world at 10 pixels a metre (gravity (0, 10), update speed 60). Events reach
// the world through test builtins: ptest_points() answers the current contact's point count for
// self, ptest_point_y(n) the y of its point n rounded to whole pixels, ptest_drop_body() and
// ptest_drop_other() free self's or other's body as freeing the instance does. The world goes before the instances, as a room's does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "Object/WorldTestSupport.h"
#include "Physics/Physics_Assert.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

inline constexpr float kPhysicsNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kPhysicsInf = std::numeric_limits<float>::infinity();

inline CPhysicsWorld*& PhysicsTestWorld()
{
    static CPhysicsWorld* world = nullptr;
    return world;
}

inline void PhysicsTestBuiltins()
{
    static const TestBuiltin kBuiltins[] = {
        {"ptest_points",
         [](ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t, ScriptValue*) {
             *result = ScriptValue::Real(PhysicsTestWorld()->GetCollisionPointCount(self));
         },
         0},
        {"ptest_point_y",
         [](ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args) {
             float x = 0;
             float y = -1;
             PhysicsTestWorld()->GetCollisionPoint(self, Arg_GetInt32(&args[0], 1), &x, &y);
             *result = ScriptValue::Real(std::round(y));
         },
         1},
        {"ptest_drop_body",
         [](ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue*) { self->physicsObject.reset(); },
         0},
        {"ptest_drop_other",
         [](ScriptValue*, CGameInstance*, CGameInstance* other, int32_t, ScriptValue*) { other->physicsObject.reset(); },
         0},
    };
    AddMissingTestBuiltins(kBuiltins);
}

class PhysicsWorldTest : public WorldTest {
protected:
    static constexpr float kScale = 0.1f;

    void SetUp() override
    {
        PhysicsTestBuiltins();
        WorldTest::SetUp();
        m_world = std::make_unique<CPhysicsWorld>(kScale, 60);
        PhysicsTestWorld() = m_world.get();
    }
    void TearDown() override
    {
        m_world.reset();
        PhysicsTestWorld() = nullptr;
        PhysicsAssert_Uninstall();
        WorldTest::TearDown();
    }

    // A template of a circle or a box, sizes in pixels; density 0 makes static bodies.
    static CPhysicsFixture Circle(float radiusPixels, float density)
    {
        CPhysicsFixture fixture(1);
        fixture.SetCircleShape(radiusPixels * kScale);
        fixture.SetDensity(density);
        return fixture;
    }
    static CPhysicsFixture Box(float halfWidthPixels, float halfHeightPixels, float density)
    {
        CPhysicsFixture fixture(2);
        fixture.SetBoxShape(halfWidthPixels * kScale, halfHeightPixels * kScale);
        fixture.SetDensity(density);
        return fixture;
    }

    // An instance of `object` at (x, y) with the template bound to it; its fixture number in `number`.
    CGameInstance* Body(int32_t object, float x, float y, const CPhysicsFixture& fixture, int32_t* number = nullptr)
    {
        CGameInstance* instance = Create(object, x, y);
        const int32_t bound = m_world->BindFixture(fixture, instance, 0, 0);
        EXPECT_GE(bound, 0);
        if (number != nullptr)
            *number = bound;
        return instance;
    }

    void Frames(int32_t count, int32_t roomSpeed = 60)
    {
        for (int32_t i = 0; i < count; ++i)
            m_world->Step(roomSpeed, false);
    }

    // A fresh world over a fresh set of objects.
    void Restart()
    {
        m_world = std::make_unique<CPhysicsWorld>(kScale, 60);
        PhysicsTestWorld() = m_world.get();
        End();
        Begin(true);
    }

    // Runs `action` with the standard output captured, answering the error report it left, else
    // what it wrote to the consoles (a refusal's "physics: ..." line, on the debug console).
    template <class Action>
    std::string Reported(Action action)
    {
        testing::internal::CaptureStdout();
        action();
        const std::string console = testing::internal::GetCapturedStdout();
        const std::string error = WorldTakeError();
        return error.empty() ? console : error;
    }

    std::unique_ptr<CPhysicsWorld> m_world;
};
