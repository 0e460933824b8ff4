// The event builtins of the "Misc.." family: called through the builtin table on a real instance
// (a table of calls and the events they ran), and from event code on both execution paths
// (inherited chains, the recursion guard).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Function/MiscTestSupport.h"

namespace {

using MiscEventTest = MiscEngineTest;

// Counts matches that do not overlap, going on after the end of each one. part must not be empty,
// or the search would find the same place forever.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// One builtin call and what must come of it. A log entry reads text@object:event:subtype, where
// object is the one whose event code runs, not the instance's own: P0@0:7:10 is obj_parent's code
// even when an obj_child instance runs it.
struct EventCall {
    const char* name;
    std::vector<ScriptValue> args;
    const char* log;    // what the events logged
    const char* error;  // part of the report, nullptr for none
};

TEST_P(MiscEventTest, BuiltinsRunTheAddressedEventForSelf)
{
    const int32_t parent = MakeObject("obj_parent", -1,
                                      {{EVENT_OTHER, 10, "world_log('P0');"},
                                       {EVENT_OTHER, 25, "world_log('P15');"},
                                       {EVENT_OTHER, 26, "world_log('P16');"}});
    const int32_t child =
        MakeObject("obj_child", parent,
                   {{EVENT_OTHER, 10, "world_log('C0'); event_inherited();"}, {EVENT_STEP, 0, "world_log('Cs');"}});
    const int32_t stranger = MakeObject("obj_stranger", -1, {{EVENT_STEP, 0, "world_log('Ss');"}});
    Prepare();
    CGameInstance* self = Create(child);
    // Object indices count up from 0 in the order of creation. The expected logs contain them as
    // fixed digits, so a shift has to stop the test here.
    ASSERT_EQ(parent, 0);
    ASSERT_EQ(stranger, 2);

    std::vector<EventCall> calls;
    calls.push_back({"event_user", {R(0)}, "C0@1:7:10;P0@0:7:10;", nullptr});
    // event_user adds 10 to its number, so 15 asks for subtype 25. obj_child has no such event,
    // and the parent's runs.
    calls.push_back({"event_user", {R(15)}, "P15@0:7:25;", nullptr});
    calls.push_back({"event_user", {R(16)}, "P16@0:7:26;", nullptr});  // not checked: the next subtype
    calls.push_back({"event_user", {R(0.4)}, "C0@1:7:10;P0@0:7:10;", nullptr});
    // 2147483647 + 10 does not fit in 32 bits; the call must still end with no event run and no
    // report.
    calls.push_back({"event_user", {R(2147483647.0)}, "", nullptr});
    calls.push_back({"event_perform", {R(3), R(0)}, "Cs@1:3:0;", nullptr});
    // Event numbers are rounded, not cut: 2.6 becomes 3 and -0.3 becomes 0.
    calls.push_back({"event_perform", {R(2.6), R(-0.3)}, "Cs@1:3:0;", nullptr});
    calls.push_back({"event_perform", {R(2), R(5)}, "", nullptr});  // not defined: nothing, no error
    // The object named need not be related to the instance: an obj_child instance runs the step
    // event of obj_stranger.
    calls.push_back({"event_perform_object", {R(stranger), R(3), R(0)}, "Ss@2:3:0;", nullptr});
    calls.push_back({"event_perform_object", {R(child), R(7), R(10)}, "C0@1:7:10;P0@0:7:10;", nullptr});
    calls.push_back({"event_perform_object", {R(99), R(3), R(0)}, "", nullptr});
    // Outside any event the current event object is obj_parent, which has no parent.
    calls.push_back({"event_inherited", {}, "", nullptr});
    // Wrong kinds and counts run nothing.
    calls.push_back({"event_perform", {S("3"), R(0)}, "", "FATAL"});
    calls.push_back({"event_perform", {R(3)}, "", "Illegal argument count"});
    calls.push_back({"event_user", {}, "", "Illegal argument count"});
    calls.push_back({"event_perform_object", {R(stranger), R(3), S("0")}, "", "FATAL"});
    calls.push_back({"event_inherited", {R(1)}, "", "Illegal argument count"});

    for (size_t k = 0; k < calls.size(); ++k) {
        EventCall& call = calls[k];
        // The log keeps growing across calls, so it is emptied to hold just this call's events.
        WorldLog().clear();
        ScriptValue result = CallOn(self, call.name, std::move(call.args));
        EXPECT_EQ(result.kind, VALUE_REAL) << k;
        EXPECT_EQ(result.real, 0.0) << k;
        ScriptValue::Free(&result);
        EXPECT_EQ(WorldLog(), call.log) << "call " << k << ": " << call.name;
        const std::string error = TakeError();
        if (call.error == nullptr) {
            EXPECT_EQ(error, "") << "call " << k << ": " << call.name;
        } else {
            EXPECT_NE(error.find(call.error), std::string::npos) << "call " << k << ": " << error;
        }
    }
    // The refused calls must have left the depth balanced as well.
    EXPECT_EQ(Event_Depth(), 0);
}

TEST_P(MiscEventTest, WithoutACallingInstanceNothingRuns)
{
    const int32_t object = MakeObject("obj_a", -1, {{EVENT_STEP, 0, "world_log('S');"}});
    Prepare();
    g_CurrentEvent.object = object;
    for (const char* name : {"event_perform", "event_user", "event_perform_object", "event_inherited"}) {
        // Each name gets the right count and kinds, so an argument check cannot be the reason that
        // nothing runs.
        std::vector<ScriptValue> args;
        if (std::string(name) == "event_perform")
            args = {R(3), R(0)};
        else if (std::string(name) == "event_user")
            args = {R(0)};
        else if (std::string(name) == "event_perform_object")
            args = {R(object), R(3), R(0)};
        ScriptValue result = CallOn(nullptr, name, std::move(args));
        ScriptValue::Free(&result);
        EXPECT_EQ(WorldLog(), "") << name;
        EXPECT_EQ(TakeError(), "") << name;
    }
}

TEST_P(MiscEventTest, InheritedChainOfThreeLevelsRunsEveryLevel)
{
    const int32_t grand = MakeObject("obj_grand", -1, {{EVENT_CREATE, 0, "world_log('G'); event_inherited();"}});
    const int32_t parent = MakeObject("obj_parent", grand, {{EVENT_CREATE, 0, "world_log('P'); event_inherited();"}});
    const int32_t child = MakeObject("obj_child", parent, {{EVENT_CREATE, 0, "world_log('C'); event_inherited();"}});
    // An object whose event is only inherited runs its parent's for its own instance.
    const int32_t heir = MakeObject("obj_heir", child);
    Prepare();
    CGameInstance* instance = Create(child);
    // event_inherited must go on from the object whose event is running. If it started from the
    // instance's object each time, P would run again instead of G. The call in obj_grand finds no
    // parent and ends quietly.
    Event_Perform(instance, instance, EVENT_CREATE, 0);
    EXPECT_EQ(WorldLog(), "C@2:0:0;P@1:0:0;G@0:0:0;");

    WorldLog().clear();
    CGameInstance* other = Create(heir);
    ASSERT_TRUE(Run("event_perform(ev_create, 0); event_perform_object(obj_grand, ev_create, 0);", other))
        << TakeError();
    // The first three entries come from event_perform, which reaches obj_child through the heir;
    // the last comes from event_perform_object, which starts directly at obj_grand.
    EXPECT_EQ(WorldLog(), "C@2:0:0;P@1:0:0;G@0:0:0;G@0:0:0;");
    EXPECT_EQ(TakeError(), "");
}

TEST_P(MiscEventTest, AnEventPerformingItselfStopsAtTheDepthGuard)
{
    const int32_t object = MakeObject("obj_loop", -1,
                                      {{EVENT_OTHER, 10, "world_log('u'); event_user(0);"},
                                       {EVENT_STEP, 0, "world_log('s'); event_perform(ev_step, ev_step_normal);"}});
    Prepare();
    CGameInstance* instance = Create(object);
    const char* kDepthFailure =
        "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting";

    // The result of Run is not checked, since this script is meant to end in a report.
    Run("event_user(0);", instance);
    // The guard lets 32 nested events run and refuses the next one.
    EXPECT_EQ(Count(WorldLog(), "u@0:7:10;"), 32u);
    EXPECT_NE(TakeError().find(kDepthFailure), std::string::npos);
    // The depth must be back at 0 here, or the second loop would reach the guard before its 32
    // rounds.
    EXPECT_EQ(Event_Depth(), 0);

    WorldLog().clear();
    Run("event_perform(ev_step, ev_step_normal);", instance);
    EXPECT_EQ(Count(WorldLog(), "s@0:3:0;"), 32u);
    EXPECT_NE(TakeError().find(kDepthFailure), std::string::npos);
    EXPECT_EQ(Event_Depth(), 0);
}

// testing::Bool gives each test a false and a true run, one for each execution path, so both must
// produce the same logs and reports.
INSTANTIATE_TEST_SUITE_P(Engines, MiscEventTest, testing::Bool(), MiscEngineName);

}  // namespace
