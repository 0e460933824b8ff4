// Running timeline moments: an event moment runs its code, a script moment its script, each with
// the timeline's index, the timeline event type and the moment's step as the current event; a
// moment's code may delete its own moment or timeline while it runs.
#include <gtest/gtest.h>

#include <vector>

#include "Object/WorldTestSupport.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Main.h"
#include "Script/Script_Table.h"
#include "Timeline/TimelineTestSupport.h"

namespace {

struct EventMoment {
    int32_t step;
    const char* source;  // a literal: events do not copy their text
};

class TimeLinePerformTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        TimeLine_InitTable();
        static const struct {
            const char* name;
            BuiltinHandler handler;
        } kBuiltins[] = {
            {"tl_test_delete", [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t,
                                  ScriptValue*) { TimeLine_Delete(g_CurrentEvent.object); }},
            {"tl_test_clear",
             [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {
                 TimeLine_Get(g_CurrentEvent.object)->ClearMoment(g_CurrentEvent.number);
             }},
            {"tl_test_replace",
             [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {
                 TimeLine_Get(g_CurrentEvent.object)->AddMomentScript(g_CurrentEvent.number, 0);
             }},
        };
        for (const auto& builtin : kBuiltins) {
            int32_t id = -1;
            if (!Code_Function_Find(builtin.name, &id))
                Code_Function_Add(builtin.name, builtin.handler, 0);
        }
    }
    void TearDown() override
    {
        TimeLine_FreeAll();
        Script_FreeAll();
        WorldTest::TearDown();
    }

    // A timeline of event moments, compiled as the game's preparation does.
    int32_t MakeEventTimeLine(std::initializer_list<EventMoment> moments)
    {
        std::vector<CTimeLine::LoadedMoment> loaded;
        for (const EventMoment& moment : moments) {
            auto event = std::make_unique<CEvent>();
            event->Load(false, -1, moment.source);
            loaded.push_back({moment.step, std::move(event)});
        }
        auto timeline = std::make_unique<CTimeLine>();
        timeline->Load(std::move(loaded));
        return TimeLine_Append(std::move(timeline), "tl");
    }

    void Prepare()
    {
        testing::internal::CaptureStdout();
        const bool prepared = TimeLine_Prepare();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(prepared) << Error_GetLastShown();
    }

    // Script 0 logs "s" as it runs.
    void MakeLoggingScript()
    {
        CScript* script = new CScript();
        char* name = MEM_STRDUP("scr_log");
        script->name = name;
        script->text = MEM_STRDUP("world_log(\"s\");");
        Script_ReplaceTable(&script, &name, 1);
        testing::internal::CaptureStdout();
        const bool prepared = Script_Prepare();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(prepared) << Error_GetLastShown();
    }
};

TEST_F(TimeLinePerformTest, EventAndScriptMomentsRunAsTheTimelineEvent)
{
    MakeLoggingScript();
    TimeLine_Add();
    const int32_t index = MakeEventTimeLine({{3, "world_log(\"e\");"}});
    Prepare();
    TimeLine_Get(index)->AddMomentScript(8, 0);
    TimeLine_Get(index)->InsertMomentScript(9, 5);  // a script that does not exist
    CGameInstance* instance = Create(MakeObject("obj", -1));

    g_CurrentEvent = CurrentEventState{7, 2, 1, 0};
    for (int32_t moment : {0, 1, 2, 3, -1})
        Event_PerformTimelineMoment(instance, instance, index, moment);
    Event_PerformTimelineMoment(instance, instance, 0, 0);
    Event_PerformTimelineMoment(instance, instance, 9, 0);
    EXPECT_EQ(WorldLog(), "e@1:100000:3;s@1:100000:8;");
    EXPECT_EQ(g_CurrentEvent.type, 7);
    EXPECT_EQ(g_CurrentEvent.number, 2);
    EXPECT_EQ(g_CurrentEvent.object, 1);

    WorldLog().clear();
    g_Run.pendingRoom = 0;
    Event_PerformTimelineMoment(instance, instance, index, 0);
    EXPECT_EQ(WorldLog(), "");
}

// The moment's event outlives the run that deletes it (the sanitizer build catches a use after
// free); the code after the deleting call still runs.
TEST_F(TimeLinePerformTest, AMomentMayDeleteItselfWhileItRuns)
{
    MakeLoggingScript();
    const char* const sources[] = {
        "tl_test_delete(); world_log(\"after\");",
        "tl_test_clear(); world_log(\"after\");",
        "tl_test_replace(); world_log(\"after\");",
    };
    CGameInstance* instance = Create(MakeObject("obj", -1));
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        TimeLine_InitTable();
        WorldLog().clear();
        const int32_t index = MakeEventTimeLine({{0, "world_log(\"first\");"}, {4, source}});
        Prepare();
        Event_PerformTimelineMoment(instance, instance, index, 1);
        EXPECT_EQ(WorldLog(), "after@0:100000:4;");
    }
    // What the last one left: the moment now runs the script.
    WorldLog().clear();
    Event_PerformTimelineMoment(instance, instance, 0, 1);
    EXPECT_EQ(WorldLog(), "s@0:100000:4;");
}

}  // namespace
