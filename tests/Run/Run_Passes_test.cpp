// The walk of an event pass over the objects listed for an event: the handler an object's
// instances run is found again whenever an event of the pass changed what would be found.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Function/Function_Game.h"
#include "Function/Function_Resource.h"
#include "Object/WorldTestSupport.h"
#include "Run/Run_PassWalk.h"
#include "Run/Run_State.h"
#include "Code/Code_Compiled.h"

namespace {

class RunPassWalkTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        struct Builtin {
            const char* name;
            BuiltinHandler handler;
            int32_t argCount;
        };
        for (const Builtin& builtin :
             {Builtin{"object_set_parent", F_ObjectSetParent, 2}, Builtin{"object_delete", F_ObjectDelete, 1},
              Builtin{"instance_change", F_InstanceChange, 2},
              // A room change asked for, which holds the events after it.
              Builtin{"walk_hold_events",
                      [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) { g_Run.pendingRoom = 0; },
                      0}}) {
            int32_t id = -1;
            if (!Code_Function_Find(builtin.name, &id))
                Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
        }
    }
};

struct HandlerChange {
    const char* name;
    const char* change;    // run by the first instance; %F names obj_first, %S obj_second, %C obj_child
    const char* expected;  // the log of the pass
};

std::string Substitute(std::string text, int32_t first, int32_t second, int32_t child)
{
    for (const auto& [mark, index] : {std::pair{"%F", first}, std::pair{"%S", second}, std::pair{"%C", child}}) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, 2, std::to_string(index));
    }
    return text;
}

TEST_F(RunPassWalkTest, AnEventThatChangesTheHandlersIsSeenByTheRestOfThePass)
{
    const HandlerChange kCases[] = {
        {"the parent changes", "object_set_parent(%C, %S);", "one@0:3:0;two@1:3:0;"},
        {"the parent is deleted", "object_delete(%F);", "one@0:3:0;"},
        {"nothing changes", "", "one@0:3:0;one@0:3:0;"},
    };
    for (const HandlerChange& c : kCases) {
        SCOPED_TRACE(c.name);
        End();
        Begin(true);
        m_sources.clear();
        // Only the first instance to run makes the change; the objects are made as indexes 0, 1, 2.
        const std::string first =
            Substitute(std::string("world_log('one'); if (leader == 1) { ") + c.change + " }", 0, 1, 2);
        const int32_t one = MakeObject("obj_first", -1, {{EVENT_STEP, 0, first.c_str()}});
        const int32_t two = MakeObject("obj_second", -1, {{EVENT_STEP, 0, "world_log('two');"}});
        const int32_t child = MakeObject("obj_child", one);
        ASSERT_EQ(std::vector<int32_t>({one, two, child}), std::vector<int32_t>({0, 1, 2}));
        Prepare();
        for (int32_t leader : {1, 0}) {
            const ScriptValue value = ScriptValue::Real(leader);
            Create(child)->GetVariables()->SetVar(Code_Variable_FindOrAdd("leader"), -1, &value);
        }
        Run_WalkEventList(EVENT_STEP, 0);
        EXPECT_EQ(WorldLog(), c.expected);
        EXPECT_EQ(WorldTakeError(), "");
    }
}

// One run of the machine serves an object's instances one after the other. What each instance's
// event does, and what it does to the instances after it, comes out as when each runs on its own
// (the tree interpreter runs every event apart, so the two paths are compared).
TEST_F(RunPassWalkTest, InstancesServedByOneRunComeOutAsRunsOfTheirOwn)
{
    struct Case {
        const char* name;
        const char* step;
    };
    const Case kCases[] = {
        {"each its own self", "world_log(n); m = n * 10 + other.n;"},
        {"exit", "world_log(n); if (n == 1) exit; world_log(n + 10);"},
        {"a result left", "world_log(n); return n;"},
        {"a text left", "world_log(n); return 'left';"},
        {"the next destroyed", "world_log(n); with (all) if (n == other.n + 1) world_destroy();"},
        {"an error in one", "world_log(n); if (n == 1) m = unset_variable + 1; world_log(n + 10);"},
        {"locals", "var k; k = n + 100; world_log(k); m = k;"},
        {"locals start empty", "var k; world_log(n); if (n > 0) m = k; k = n + 100;"},
        {"exit inside a with block", "world_log(n); with (self) { m = n; exit; }"},
        {"the next made another object", "world_log(n); with (all) if (n == other.n + 1) instance_change(1, false);"},
        {"a room change asked for", "world_log(n); if (n == 1) walk_hold_events();"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string logs[2];
        std::string errors[2];
        std::string values[2];
        for (const bool bytecode : {true, false}) {
            End();
            Begin(bytecode);
            m_sources.clear();
            const int32_t walker = MakeObject("obj_walker", -1, {{EVENT_STEP, 0, c.step}});
            MakeObject("obj_changed", -1, {{EVENT_STEP, 0, "world_log('changed');"}});
            Prepare();
            std::vector<CGameInstance*> made;
            for (int32_t n = 0; n < 4; ++n) {
                made.push_back(Create(walker));
                const ScriptValue value = ScriptValue::Real(n);
                made.back()->GetVariables()->SetVar(Code_Variable_FindOrAdd("n"), -1, &value);
            }
            Run_WalkEventList(EVENT_STEP, 0);
            logs[bytecode] = WorldLog();
            errors[bytecode] = WorldTakeError().empty() ? "" : "error";
            for (CGameInstance* instance : made)
                values[bytecode] += std::to_string(WorldReal(instance, "m")) + " ";
        }
        EXPECT_EQ(logs[1], logs[0]);
        EXPECT_EQ(errors[1], errors[0]);
        EXPECT_EQ(values[1], values[0]);
        EXPECT_NE(logs[1], "");
    }
}

}  // namespace

namespace {

// The natively built game's pending other event: performed once by the asynchronous pass for the
// instances there before it, and only in compiled mode.
TEST_F(RunPassWalkTest, ThePendingOtherEventRunsOnceInCompiledModeOnly)
{
    const int32_t object = MakeObject("obj_pending", -1, {{EVENT_OTHER, 66, "world_log('p');"}});
    MakeObject("obj_other", -1);
    Prepare();
    Create(object);
    Create(object, 10, 0);
    CompiledProgram program{};
    for (const bool compiled : {false, true}) {
        SCOPED_TRACE(compiled);
        Code_SetCompiledProgram(compiled ? &program : nullptr);
        WorldLog().clear();
        g_Run.otherEventPending = 1;
        Run_AsyncEvents();
        EXPECT_EQ(WorldLog(), compiled ? "p@0:7:66;p@0:7:66;" : "");
        EXPECT_EQ(g_Run.otherEventPending, compiled ? 0 : 1);
        Run_AsyncEvents();
        EXPECT_EQ(WorldLog(), compiled ? "p@0:7:66;p@0:7:66;" : "");
    }
    Code_SetCompiledProgram(nullptr);
    g_Run.otherEventPending = 0;
}

}  // namespace
