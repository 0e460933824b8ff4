// A fixture for the physics world, fixture and force builtins: a current room (with or without a
// physics world at 10 pixels a metre), instances placed in it, the builtins called by name with
// self, and the message each call reported. Fixture templates a test makes are deleted after it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_DataInterface.h"
#include "Object/WorldTestSupport.h"
#include "Physics/Physics_Driver.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"
#include "Room/Room_Main.h"
#include "Services/SocketTestSupport.h"

inline constexpr double kBuiltinNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kBuiltinInf = std::numeric_limits<double>::infinity();

class PhysicsBuiltinTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        int32_t id = -1;
        if (!Code_Function_Find("physics_world_create", &id))
            InitPhysicsFunctions();
        m_plain = MakeObject("plain", -1);
        m_other = MakeObject("other", -1);
    }
    void TearDown() override
    {
        for (const int32_t id : m_fixtures)
            PhysicsFixture_Delete(id);
        Run_FreeRoomStates();
        Instance_SetCurrentRoom(m_room.get());
        WorldTakeError();
        WorldTest::TearDown();
    }

    // Enters a room (the current one from then on); with a world of 0.1 metres a pixel made by
    // physics_world_create, at room speed 60.
    void EnterRoom(bool withWorld)
    {
        Run_RoomStart(0, false);
        Run_CurrentRoom()->speed = 60;
        if (withWorld)
            Call(nullptr, "physics_world_create", {0.1});
    }
    CPhysicsWorld* World() const { return Physics_WorldOf(Run_CurrentPhysicsWorld()); }

    CGameInstance* Place(int32_t object, float x = 0, float y = 0)
    {
        return Run_CurrentRoom()->AddInstance(x, y, object);
    }

    // A template made through the builtins: a circle or a box (sizes in pixels) of a density.
    int32_t Template()
    {
        const int32_t id = static_cast<int32_t>(Call(nullptr, "physics_fixture_create", {}));
        m_fixtures.push_back(id);
        return id;
    }
    // The id of a new circle template, as the number scripts pass.
    double CircleTemplate(double radius, double density)
    {
        const double id = Template();
        Call(nullptr, "physics_fixture_set_circle_shape", {id, radius});
        Call(nullptr, "physics_fixture_set_density", {id, density});
        return id;
    }
    // An instance of `object` at (x, y) with a circle body of radius 8 pixels.
    CGameInstance* Ball(int32_t object, float x, float y, double density = 1)
    {
        CGameInstance* instance = Place(object, x, y);
        EXPECT_EQ(Call(instance, "physics_fixture_bind", {CircleTemplate(8, density), -1.0}), 0);
        return instance;
    }

    // Calls a builtin by name with self; the result as a real (NaN when it is not one).
    static double Call(CGameInstance* self, const char* name, std::vector<double> numbers)
    {
        std::vector<ScriptValue> args;
        for (const double x : numbers)
            args.push_back(ScriptValue::Real(x));
        ScriptValue result = CallHandlerExactly(self, name, std::move(args));
        const double real = result.Kind() == VALUE_REAL ? result.real : std::nan("");
        ScriptValue::Free(&result);
        return real;
    }
    // The same call, answering the last message it reported, else the console lines it wrote ("" when
    // neither); its result in `out`.
    static std::string Reported(CGameInstance* self, const char* name, std::vector<double> numbers,
                                double* out = nullptr)
    {
        WorldTakeError();
        testing::internal::CaptureStdout();
        const double result = Call(self, name, std::move(numbers));
        const std::string console = testing::internal::GetCapturedStdout();
        if (out != nullptr)
            *out = result;
        const std::string error = WorldTakeError();
        // A refusal only writes its "physics: ..." line.
        return error.empty() ? console : MessageOf(error);
    }
    // The same call, answering the message of every report it made, in order (the console keeps
    // each one; the last shown is only the last).
    static std::vector<std::string> AllReported(CGameInstance* self, const char* name, std::vector<double> numbers)
    {
        WorldTakeError();
        g_WatchEvaluating = false;
        testing::internal::CaptureStdout();
        Call(self, name, std::move(numbers));
        const std::string console = testing::internal::GetCapturedStdout();
        WorldTakeError();
        std::vector<std::string> messages;
        const std::string marker = "ERROR!!! :: ";
        for (size_t at = console.find(marker); at != std::string::npos;) {
            const size_t next = console.find(marker, at + marker.size());
            messages.push_back(MessageOf(console.substr(at + marker.size(), next == std::string::npos ? next : next - at - marker.size())));
            at = next;
        }
        return messages;
    }
    // The message inside an error report's frame.
    static std::string MessageOf(const std::string& report)
    {
        const size_t end = report.rfind("\n####");
        const size_t begin = end != std::string::npos ? report.rfind("\n\n", end) : std::string::npos;
        return begin != std::string::npos ? report.substr(begin + 2, end - begin - 2) : report;
    }

    CInstalled<PhysicsDriver> m_driver{g_PhysicsDriver, Physics_Driver()};
    int32_t m_plain = -1;
    int32_t m_other = -1;
    std::vector<int32_t> m_fixtures;
};
