// The sockets of the subsystems not built yet: the engine calls whatever table is installed, the
// stand-in comes back when the table is removed, and the stand-ins answer as an absent subsystem.
#include "Base/Base_Console.h"
#include "Room/Room_Main.h"
#include "Services/Debug.h"
#include "Services/Extension.h"
#include "Services/Network.h"
#include "Services/Online.h"
#include "Services/Physics.h"
#include "Services/Shader.h"
#include "Services/SocketTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A physics subsystem that counts what the rooms ask of it.
struct PhysicsLog {
    int created = 0;
    int copied = 0;
    int destroyed = 0;
    float gravityY = 0.0f;
};
PhysicsLog s_physics;
int s_world = 0;  // the fake's one world: its address is the handle

PhysicsWorldHandle* CountCreate(float, int32_t)
{
    ++s_physics.created;
    return reinterpret_cast<PhysicsWorldHandle*>(&s_world);
}
PhysicsWorldHandle* CountCopy(const PhysicsWorldHandle* source)
{
    ++s_physics.copied;
    return source != nullptr ? reinterpret_cast<PhysicsWorldHandle*>(&s_world) : nullptr;
}
void CountDestroy(PhysicsWorldHandle*)
{
    ++s_physics.destroyed;
}
void KeepGravity(PhysicsWorldHandle*, float, float y)
{
    s_physics.gravityY = y;
}

// A debugger whose local form exists and collects the console's lines.
std::vector<std::string> s_formLines;
bool FormExists()
{
    return true;
}
void CollectLine(const char* line)
{
    s_formLines.emplace_back(line);
}

}  // namespace

TEST(ServicesSocket, AnInstalledTableIsCalledAndRemovingItRestoresTheStandIn)
{
    const PhysicsDriver* standIn = g_PhysicsDriver.StandIn();
    // The program installs the physics subsystem at start: the test begins from the stand-in.
    CInstalled<PhysicsDriver> startingFromTheStandIn(g_PhysicsDriver, nullptr);
    PhysicsDriver fake = *standIn;
    fake.worldCreate = CountCreate;
    fake.worldCopy = CountCopy;
    fake.worldDestroy = CountDestroy;
    fake.worldSetGravity = KeepGravity;
    s_physics = PhysicsLog();
    {
        CInstalled<PhysicsDriver> installed(g_PhysicsDriver, &fake);
        {
            CGameRoom room;
            room.SetPhysicsWorld(g_PhysicsDriver->worldCreate(0.1f, 30));
            CGameRoom copy;
            copy.Assign(&room, false);  // a room copied from one with a world gets a world of its own
            EXPECT_EQ(s_physics.copied, 1);
            EXPECT_NE(copy.PhysicsWorld(), nullptr);
        }
        // Both rooms handed their worlds back to the subsystem that made them.
        EXPECT_EQ(s_physics.created, 1);
        EXPECT_EQ(s_physics.destroyed, 2);
    }
    EXPECT_EQ(&*g_PhysicsDriver, standIn);
    EXPECT_EQ(g_PhysicsDriver.Install(nullptr), standIn);
}

TEST(ServicesSocket, TheConsoleEchoesToAnInstalledDebugForm)
{
    DebugDriver fake = *g_DebugDriver.StandIn();
    fake.formExists = FormExists;
    fake.echoToForm = CollectLine;
    s_formLines.clear();
    {
        CInstalled<DebugDriver> installed(g_DebugDriver, &fake);
        DebugConsole.Output("echo %d\n", 7);
    }
    DebugConsole.Output("not echoed\n");
    ASSERT_EQ(s_formLines.size(), 1u);
    EXPECT_EQ(s_formLines[0], "echo 7\n");
}

TEST(ServicesSocket, StandInsAnswerAsAnAbsentSubsystem)
{
    {
        // The program installs the packages' table; its stand-in is checked here.
        CInstalled<ExtensionDriver> standIn(g_ExtensionDriver, g_ExtensionDriver.StandIn());
        EXPECT_TRUE(Extension_CallInitFunctions());
        EXPECT_FALSE(Extension_CallFinalFunctions());
        EXPECT_EQ(Extension_FindFunction("ext_fn"), -1);
        EXPECT_EQ(Extension_GetArgCount(0), -100);
        EXPECT_FALSE(CallExtensionFunction(0, nullptr, nullptr, 0, nullptr, nullptr));
    }

    EXPECT_FALSE(DebugServer_IsPresent());
    EXPECT_FALSE(Debug_IsConnected());
    EXPECT_EQ(Debug_PausedLoop(), 0);
    EXPECT_FALSE(DebugForm_Exists());
    EXPECT_FALSE(Profiler::IsEnabled());
    Network_Process();  // nothing to do, nothing to crash
    Steam_Update();
    IAP_DispatchEvents();

    {
        // The program may have installed the shader subsystem already: the stand-in is put back.
        CInstalled<ShaderDriver> shaderStandIn(g_ShaderDriver, nullptr);
        EXPECT_TRUE(Shader_Load(nullptr, 0, nullptr));
        EXPECT_EQ(g_ShaderDriver->errorShaderName(), nullptr);
    }

    // The stand-in's worlds keep nothing but their settings and copy as themselves (the program
    // installs the physics subsystem at start: the stand-in is put back for the check).
    CInstalled<PhysicsDriver> physicsStandIn(g_PhysicsDriver, nullptr);
    PhysicsWorldPtr world(g_PhysicsDriver->worldCreate(0.1f, 60));
    ASSERT_NE(world, nullptr);
    PhysicsWorldPtr copy(g_PhysicsDriver->worldCopy(world.get()));
    EXPECT_NE(copy, nullptr);
    EXPECT_EQ(g_PhysicsDriver->worldCopy(nullptr), nullptr);
    EXPECT_EQ(g_PhysicsDriver->worldStep(world.get(), 30, false), 0);
}
