// The script engine reaches the world only through the host tables: a counting fake installed in
// each is asked where the engine needs the world, and the stand-ins answer as no world does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Code/Code_Constant.h"
#include "Code/GameEndSupport.h"
#include "Code/Code_Stop.h"
#include "Script/Script_Host.h"
#include "Script/Script_Object.h"
#include "Services/SocketTestSupport.h"
#include "Value/Code_Value.h"
#include "Value/Value_Errors.h"
#include "Variable/Variable_Main.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Resource names

int g_findCalls = 0;
// Kept as a copy, so the checks do not depend on how long the engine's name pointer stays valid.
std::string g_lastFind;

// Each lookup answers its own index for the one name it knows.
template <int32_t Answer>
int32_t FindOwn(const char* name)
{
    ++g_findCalls;
    g_lastFind = name;
    // Just the instantiation with Answer 4 can succeed: FindOwn<0>("known") gives -1 and
    // FindOwn<4>("known") gives 4. A search that stops at its first hit therefore has to pass
    // through the other four.
    return std::strcmp(name, "known") == 0 && Answer == 4 ? Answer : -1;
}

}  // namespace

TEST(ScriptHostTest, ConstantsResolveResourceNamesThroughTheInstalledWorld)
{
    ScriptWorldHost fake = *g_ScriptWorld.StandIn();
    fake.objectFind = FindOwn<0>;
    fake.spriteFind = FindOwn<1>;
    fake.soundFind = FindOwn<2>;
    fake.audioFind = FindOwn<3>;
    fake.backgroundFind = FindOwn<4>;
    g_findCalls = 0;
    ScriptValue out = ScriptValue::Real(0);
    {
        CInstalled<ScriptWorldHost> installed(g_ScriptWorld, &fake);
        ASSERT_TRUE(Code_Constant_Resolve("known", &out));
        EXPECT_EQ(out.real, 4.0);
        // Objects, sprites, sounds, audio, then backgrounds, which knew it.
        EXPECT_EQ(g_findCalls, 5);
        EXPECT_EQ(g_lastFind, "known");
    }
    // The original is back: the fake is asked no more.
    g_findCalls = 0;
    // The answer is ignored here; what matters is that the counter stays at 0.
    Code_Constant_Resolve("known", &out);
    EXPECT_EQ(g_findCalls, 0);
    ScriptValue::Free(&out);
}

TEST(ScriptHostTest, WithoutAWorldNoResourceNameResolves)
{
    CInstalled<ScriptWorldHost> none(g_ScriptWorld, nullptr);
    // Starts at 3 so that the 0.0 checked below proves a failed lookup overwrites the output.
    ScriptValue out = ScriptValue::Real(3);
    EXPECT_FALSE(Code_Constant_Resolve("obj_anything", &out));
    EXPECT_EQ(out.real, 0.0);
    EXPECT_EQ(g_ScriptWorld->gameString(0), nullptr);
    EXPECT_STREQ(g_ScriptWorld->objectName(0), "<undefined>");
}

// ---------------------------------------------------------------------------------------------
// Instances

namespace {

int g_visits = 0;
int g_finds = 0;
int g_variableAsks = 0;
// Serves as an identity alone. The fakes compare it and hand it on, and it must not be
// dereferenced, as no object lives at that address.
CGameInstance* const kFakeInstance = reinterpret_cast<CGameInstance*>(0x1000);

// Ignores the object index and passes on the one fake instance, so target 0 in the test below
// reaches it exactly once.
int32_t VisitOne(int32_t, uint32_t, WorldInstanceVisitor visit, void* user)
{
    ++g_visits;
    visit(kFakeInstance, user);
    return 1;
}

CGameInstance* FindFake(int32_t id)
{
    ++g_finds;
    return id == 100123 ? kFakeInstance : nullptr;
}

CVariableList* FakeVariables(CGameInstance* instance)
{
    ++g_variableAsks;
    // Static, so a value written in one call is still there in the next; it also outlives the
    // test, which has to clear it.
    static CVariableList list;
    return instance == kFakeInstance ? &list : nullptr;
}

}  // namespace

TEST(ScriptHostTest, TargetAccessVisitsAndFindsThroughTheInstalledInstances)
{
    const ScriptInstanceHost fake = {VisitOne, FindFake, FakeVariables, true};
    const int32_t id = Code_Variable_FindOrAdd("script_host_seen");
    g_visits = g_finds = g_variableAsks = 0;
    {
        CInstalled<ScriptInstanceHost> installed(g_ScriptInstances, &fake);
        const ScriptValue five = ScriptValue::Real(5);
        // An object index is visited, an instance id found; both reach the fake's variable list.
        EXPECT_TRUE(Variable_SetOnTarget(0, id, -1, &five));
        ScriptValue out = ScriptValue::Real(0);
        EXPECT_TRUE(Variable_GetOnTarget(100123, id, -1, &out));
        EXPECT_EQ(out.real, 5.0);
        // FindFake does not know 100124, so the read fails, but the question still counts:
        // together with 100123 that makes the two finds expected below.
        EXPECT_FALSE(Variable_GetOnTarget(100124, id, -1, &out));
        EXPECT_EQ(Instance_VariablesOf(kFakeInstance), FakeVariables(kFakeInstance));
        // Drops the value 5, which would otherwise stay in the static list after this test.
        FakeVariables(kFakeInstance)->Clear();
    }
    EXPECT_EQ(g_visits, 1);
    EXPECT_EQ(g_finds, 2);
    // A lower bound, since the test's own direct calls to FakeVariables are counted too.
    EXPECT_GE(g_variableAsks, 2);
    g_visits = g_finds = 0;
    ScriptValue out = ScriptValue::Real(0);
    // Outside the block the fake is uninstalled, so even the id it knew must not reach FindFake.
    Variable_GetOnTarget(100123, id, -1, &out);
    EXPECT_EQ(g_finds, 0);
}

TEST(ScriptHostTest, WithoutAWorldNoTargetNamesAnInstance)
{
    CInstalled<ScriptInstanceHost> none(g_ScriptInstances, nullptr);
    const int32_t id = Code_Variable_FindOrAdd("script_host_seen");
    ScriptValue out = ScriptValue::Real(7);
    const ScriptValue five = ScriptValue::Real(5);
    // One negative target, one object index and one instance id, so each way of naming a target is
    // tried without a world.
    for (const int32_t target : {-3, 0, 100000}) {
        // Reading and writing differ when no instance is found: the read reports failure, the
        // write counts as done.
        EXPECT_FALSE(Variable_GetOnTarget(target, id, -1, &out)) << target;
        EXPECT_TRUE(Variable_SetOnTarget(target, id, -1, &five)) << target;  // nothing to write
    }
    EXPECT_EQ(Instance_VariablesOf(nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The game-ending error path

namespace {

int g_endRequests = 0;
int g_inputClears = 0;
int g_fullscreenLeaves = 0;

void CountEnd()
{
    ++g_endRequests;
}
void CountClear()
{
    ++g_inputClears;
}
void CountLeave()
{
    ++g_fullscreenLeaves;
}

}  // namespace

TEST(ScriptHostTest, AFatalErrorEndsTheGameThroughTheInstalledGameEnd)
{
    ScriptGameEndHost fake = *g_ScriptGameEnd.StandIn();
    fake.requestEnd = CountEnd;
    fake.clearInput = CountClear;
    fake.leaveFullscreen = CountLeave;
    g_endRequests = g_inputClears = g_fullscreenLeaves = 0;
    {
        // Built before the fake is installed and so destroyed after it: the fake is already gone
        // when the guard ends.
        CGameEndGuard guard;
        CInstalled<ScriptGameEndHost> installed(g_ScriptGameEnd, &fake);
        Error_RuntimeFatal("host test %d", 1);
        // Asked once: the game is ending, a second error asks for nothing more.
        Error_RuntimeFatal("host test %d", 2);
        // A stop request is global state and would carry over into later tests if it stayed set.
        Code_ClearStop();
    }
    EXPECT_EQ(g_endRequests, 1);
    EXPECT_EQ(g_inputClears, 1);
    // Leaving fullscreen may be asked for on both errors, unlike the end request and the input
    // clearing, which must happen once.
    EXPECT_GE(g_fullscreenLeaves, 1);
    // Calls the operator by name to get the bare pointer. The fake is a local, so a host still
    // pointing at it would dangle after this test.
    EXPECT_NE(g_ScriptGameEnd.operator->(), &fake);
}

TEST(ScriptHostTest, WithoutAGameAFatalErrorStopsOnlyTheCode)
{
    CGameEndGuard guard;
    CInstalled<ScriptGameEndHost> none(g_ScriptGameEnd, nullptr);
    Error_RuntimeFatal("no game");
    // Nobody can be asked to end the game here, yet the running code must still be told to stop.
    EXPECT_TRUE(Code_StopRequested());
    Code_ClearStop();
}

// ---------------------------------------------------------------------------------------------
// The values' error report

namespace {

int g_valueReports = 0;
std::string g_valueMessage;

void CountValueReport(const char* message)
{
    ++g_valueReports;
    g_valueMessage = message;
}

}  // namespace

TEST(ScriptHostTest, AnArrayAccessOnAPlainValueIsReportedThroughTheInstalledReport)
{
    g_valueReports = 0;
    // Installing a report returns the one it replaces, which has to be kept to put it back
    // afterwards.
    const ValueErrorReport previous = Value_SetErrorReport(CountValueReport);
    ScriptValue plain = ScriptValue::Real(2);
    ScriptValue out = ScriptValue::Real(0);
    // Asks for element 3 of the plain number 2, which has no elements, so the report must be
    // called exactly once.
    ScriptValue::GetElement(&out, &plain, 3);
    Value_SetErrorReport(previous);
    EXPECT_EQ(g_valueReports, 1);
    EXPECT_NE(g_valueMessage.find("not an array"), std::string::npos);
    // Restored: what is installed now is what was there before the fake.
    EXPECT_EQ(Value_SetErrorReport(previous), previous);
}
