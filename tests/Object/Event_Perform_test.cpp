// Event dispatch along the parent chain, the current-event globals, inherited events, the
// recursion guard and the pending room, on the virtual machine and on the tree interpreter.
#include <gtest/gtest.h>

#include <string>

#include "Object/WorldTestSupport.h"

namespace {

// Checks which handler an event reaches and what state it leaves behind. A test makes objects with
// script text, prepares them so the text is compiled, creates instances and performs events; the
// scripts write to a log that is then compared. A log entry reads tag@object:type:number, taken
// from the current event, where the object is the handler's owner. The fixture's tests run twice,
// once for each way of executing scripts, while the event names at the end need no world.
class EventPerformTest : public WorldTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Begin(GetParam()); }
};

// Counts matches that do not overlap, so "aa" is found twice in "aaaa". The part must not be
// empty: the search would then stay at one position and never end.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_P(EventPerformTest, AnInheritedEventRunsAsItsOwnersAndRestoresTheGlobals)
{
    const int32_t grand = MakeObject("obj_grand", -1, {{EVENT_STEP, 0, "world_log('G');"}});
    // Has no event of its own, so a search from the child must pass through it to reach the
    // grandparent.
    const int32_t parent = MakeObject("obj_parent", grand);
    const int32_t child = MakeObject("obj_child", parent, {{EVENT_STEP, 2, "world_log('C');"}});
    Prepare();
    CGameInstance* instance = Create(child);

    // Values that no event here uses, so globals that were reset rather than restored would show.
    g_CurrentEvent = {9, 8, 7, 0};
    Event_Perform(instance, instance, EVENT_STEP, 0);
    Event_Perform(instance, instance, EVENT_STEP, 2);
    Event_Perform(instance, instance, EVENT_STEP, 1);  // nobody has it
    // The first entry names object 0, which owns the handler, although the instance is of object
    // 2.
    EXPECT_EQ(WorldLog(), "G@0:3:0;C@2:3:2;");
    EXPECT_EQ(g_CurrentEvent.type, 9);
    EXPECT_EQ(g_CurrentEvent.number, 8);
    EXPECT_EQ(g_CurrentEvent.object, 7);
    EXPECT_EQ(Event_Depth(), 0);

    // The step list holds every object that answers, inheritance included, each once.
    int32_t count = 0;
    // The parent is listed although it only inherits the event; the indices come in rising order.
    const int32_t* list = Object_EventList(EVENT_STEP, 0, &count);
    EXPECT_EQ(std::vector<int32_t>(list, list + count), (std::vector<int32_t>{grand, parent, child}));
    Object_EventList(EVENT_STEP, 2, &count);
    EXPECT_EQ(count, 1);
}

TEST_P(EventPerformTest, ACollisionWithAnAncestorAnswersForItsDescendants)
{
    const int32_t parent = MakeObject("obj_parent", -1);
    const int32_t child = MakeObject("obj_child", parent);
    // The handler is set for the parent alone; the child is never named.
    const int32_t hitter = MakeObject("obj_hitter", -1, {{EVENT_COLLISION, parent, "world_log('A');"}});
    Prepare();
    CGameInstance* a = Create(hitter);
    CGameInstance* c = Create(child);

    int32_t foundIn = -1;
    // The hitter has no handler for the child itself, so the search goes on with the child's
    // ancestors; the owner found is still the hitter.
    EXPECT_NE(Event_FindHandler(hitter, EVENT_COLLISION, child, &foundIn), nullptr);
    EXPECT_EQ(foundIn, hitter);
    Event_Perform(a, c, EVENT_COLLISION, child);
    // The number is the child's index 1, as passed to Event_Perform, and not the 0 the handler was
    // written for.
    EXPECT_EQ(WorldLog(), "A@2:4:1;");

    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const ObjectCollisionPair& pair : Object_CollisionPairs())
        pairs.emplace_back(pair.a, pair.b);
    // One handler yields a pair for the object it names and one for that object's descendant.
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{hitter, parent}, {hitter, child}}));
}

TEST_P(EventPerformTest, EventInheritedClimbsFromTheRunningEventsObject)
{
    const int32_t grand = MakeObject("obj_grand", -1, {{EVENT_CREATE, 0, "world_log('G'); world_inherited();"}});
    const int32_t parent = MakeObject("obj_parent", grand, {{EVENT_CREATE, 0, "world_log('P'); world_inherited();"}});
    const int32_t child = MakeObject("obj_child", parent, {{EVENT_CREATE, 0, "world_log('C'); world_inherited();"}});
    Prepare();
    CGameInstance* instance = Create(child);
    Event_Perform(instance, instance, EVENT_CREATE, 0);
    // The climb starts above the object whose handler is running. Started from the instance's own
    // object, the call in P would find P again and never reach G. In G there is nothing above, and
    // the call does nothing.
    EXPECT_EQ(WorldLog(), "C@2:0:0;P@1:0:0;G@0:0:0;");
}

TEST_P(EventPerformTest, RunawayRecursionStopsAtThirtyTwoNestedEvents)
{
    // Type 7 is EVENT_OTHER, so the handler performs itself again.
    const int32_t object = MakeObject("obj_loop", -1, {{EVENT_OTHER, 10, "world_log('r'); world_perform(7, 10);"}});
    Prepare();
    CGameInstance* instance = Create(object);
    Event_Perform(instance, instance, EVENT_OTHER, 10);
    // The script logs before it goes deeper, so 32 entries mean that 32 levels ran and the next
    // was refused before its code started.
    EXPECT_EQ(Count(WorldLog(), "r@0:7:10;"), 32u);
    EXPECT_NE(std::string(Error_GetLastShown())
                  .find("PerformEvent recursion depth failure - check for infinite "
                        "loops, check objects for parenting"),
              std::string::npos)
        << Error_GetLastShown();
    // The refusal still unwinds in full; a depth left above 0 would use up levels of later events.
    EXPECT_EQ(Event_Depth(), 0);
}

TEST_P(EventPerformTest, APendingRoomChangeRunsOnlyTheCreateOfPersistentInstances)
{
    const int32_t kept = MakeObject("obj_kept", -1, {{EVENT_CREATE, 0, "world_log('K');"}});
    const int32_t plain =
        MakeObject("obj_plain", -1, {{EVENT_CREATE, 0, "world_log('P');"}, {EVENT_STEP, 0, "world_log('S');"}});
    // Set on the object before the instance is created from it.
    Object_FindByIndex(kept)->SetPersistent(true);
    Prepare();
    CGameInstance* persistent = Create(kept);
    CGameInstance* other = Create(plain);
    // Set after both instances are made. Create itself runs no create event, or the log would also
    // hold a P.
    g_Run.pendingRoom = 1;
    Event_Perform(persistent, persistent, EVENT_CREATE, 0);
    Event_Perform(other, other, EVENT_CREATE, 0);
    Event_Perform(other, other, EVENT_STEP, 0);
    // The pass over the whole room must be held back just like the single events above.
    Event_PerformAll(EVENT_STEP, 0);
    EXPECT_EQ(WorldLog(), "K@0:0:0;");
}

TEST_P(EventPerformTest, PerformAllGoesByDepthAndPassesOverTheDestroyedAndDeactivated)
{
    const int32_t object = MakeObject("obj_a", -1,
                                      {{EVENT_OTHER, 4,
                                        "world_log(depth_tag); if (depth_tag == 1) with "
                                        "(obj_a) if (depth_tag == 3) world_destroy();"}});
    Prepare();
    // By the depths below, the tags run in the order 1, 2, 3, 4, which differs from the order of
    // creation.
    const int32_t tags[] = {3, 1, 2, 4};
    const float depths[] = {5, -5, 0, 9};
    CGameInstance* made[4];
    for (int i = 0; i < 4; ++i) {
        made[i] = Create(object);
        made[i]->i_depth = depths[i];
        // The depth was changed after Create had put the instance in the list, so it is taken out
        // and inserted again to stand at its new place.
        InstanceList_Remove(&m_room->active, made[i]);
        InstanceList_InsertByDepth(&m_room->active, made[i]);
        const ScriptValue tag = ScriptValue::Real(tags[i]);
        made[i]->GetVariables()->SetVar(Code_Variable_FindOrAdd("depth_tag"), -1, &tag);
    }
    // Only the flag is set and the room has not applied it, so the instance is still in the active
    // list and the pass itself must skip it.
    made[3]->SetDeactivated(1);
    Event_PerformAll(EVENT_OTHER, 4);
    // Tag 1 (lowest depth) destroys tag 3 before its turn; tag 4 is deactivated.
    EXPECT_EQ(WorldLog(), "1@0:7:4;2@0:7:4;");
    // Destroying only marks the instance during the pass, so the pointer can still be read here.
    EXPECT_EQ(made[0]->i_marked, 1);
}

TEST_P(EventPerformTest, AFailedCompilationStopsThePreparation)
{
    MakeObject("obj_good", -1, {{EVENT_CREATE, 0, "x = 1;"}});
    MakeObject("obj_bad", -1, {{EVENT_STEP, 1, "x = ;"}});
    // Keeps what the failing compilation prints out of the test's own output; it must be ended by
    // the matching Get call.
    testing::internal::CaptureStdout();
    const bool prepared = Object_Prepare();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(prepared);
    EXPECT_NE(std::string(Error_GetLastShown()).find("COMPILATION ERROR in code action\n"), std::string::npos)
        << Error_GetLastShown();
    // The current event is left at the object whose code failed, obj_bad with index 1.
    EXPECT_EQ(g_CurrentEvent.object, 1);
}

TEST_P(EventPerformTest, LibraryCodeRunsOnceWithATemporaryInstance)
{
    Run_AddLibraryInitCode("global.library_ran = 1; world_log('L');");
    Run_AddLibraryInitCode("");
    Run_LibraryInitCode();
    EXPECT_EQ(WorldLog(), "L@0:0:0;");
    // The instance the code ran with is not left behind in the room.
    EXPECT_EQ(m_room->active.count, 0);
    Run_FreeLibraryInitCode();
    Run_LibraryInitCode();
    // Still a single entry: after the free there is no code to run again.
    EXPECT_EQ(WorldLog(), "L@0:0:0;");

    Run_AddLibraryInitCode("x = ;");
    Run_LibraryInitCode();
    EXPECT_NE(std::string(Error_GetLastShown()).find("COMPILATION ERROR in library initialization code\n"),
              std::string::npos);
    // The code is kept outside the fixture, so the broken piece must be removed before another
    // test runs library code.
    Run_FreeLibraryInitCode();
}

// The parameter given to Begin picks the path: true is bytecode, false the tree.
INSTANTIATE_TEST_SUITE_P(BothPaths, EventPerformTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Bytecode" : "Tree"; });

TEST(EventNames, LongAndShortNames)
{
    struct NameCase {
        int32_t type;
        int32_t subtype;
        const char* name;
        const char* shortName;
    };
    // Other events are numbered within ranges: 13 reads as User Defined 3 and 45 as Outside View
    // 5. Types outside the known ones, -1 included, get a fixed text.
    const NameCase cases[] = {
        {0, 0, "Create Event", "Create"},
        {1, 0, "Destroy Event", "Destroy"},
        {2, 11, "Alarm Event for alarm 11", "Alarm 11"},
        {3, 0, " Step Event0", "Step"},
        {3, 1, " Step Event1", "BeginStep"},
        {3, 2, " Step Event2", "EndStep"},
        {4, 3, " Step Event<undefined>", "<undefined>"},
        {5, 37, "Keyboard Event for <Left> Key", "<Left>"},
        {6, 24, "Mouse Event for Joystick 1 Button 4", "Joystick 1 Button 4"},
        {6, 12, "Mouse Event for <unknown>", "<unknown>"},
        {7, 13, "Other Event: User Defined 3", "User Defined 3"},
        {7, 45, "Other Event: Outside View 5", "Outside View 5"},
        {7, 62, "Async Event: HTTP", "HTTP"},
        {7, 64, "Async Event: <unknown>", "<unknown>"},
        {8, 64, "Draw Event", "Draw"},
        {9, 65, "Key Press Event for A-key Key", "press A-key"},
        {10, 100, "Key Release Event for Keypad-4 Key", "release Keypad-4"},
        {11, 0, "<Unknown Event>", "<Unknown Event>"},
        {-1, 0, "<Unknown Event>", "<Unknown Event>"},
    };
    for (const NameCase& c : cases) {
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(Event_GetName(c.type, c.subtype), c.name) << c.type << "," << c.subtype;
        EXPECT_STREQ(Event_GetShortName(c.type, c.subtype), c.shortName) << c.type << "," << c.subtype;
    }
    EXPECT_STREQ(Event_GetKeyName(112), "F1");
    EXPECT_STREQ(Event_GetKeyName(48), "0-key");
    // Codes without a name, negative ones too, must give a text and not a null pointer.
    EXPECT_STREQ(Event_GetKeyName(124), "<unknown>");
    EXPECT_STREQ(Event_GetKeyName(-5), "<unknown>");
    EXPECT_STREQ(Event_GetOtherEventName(59), "<unknown>");
}

}  // namespace
