// Creating, destroying and changing instances through the commands, inside events too.
#include "Run/RunCommandsSupport.h"

#include "Run/Run_State.h"

namespace {

using RunCommandsInstanceTest = CommandsWorldTest;

// Each log entry reads text@object index:event type:subtype, so "inner@0:0:0" is the create event
// (type 0) of object 0. Its place between "before" and "after" shows that the nested create runs
// to its end before the outer event's next statement.
TEST_F(RunCommandsInstanceTest, ACreateInsideACreateEventRunsTheInnerCreateAtOnce)
{
    // Must be made first: the outer event's source calls cmd_create(0) with a literal index, so
    // this object has to get index 0.
    const int32_t inner = MakeObject("inner", -1, {{EVENT_CREATE, 0, "world_log('inner');"}});
    const int32_t outer =
        MakeObject("outer", -1, {{EVENT_CREATE, 0, "world_log('before'); made = cmd_create(0); world_log('after');"}});
    ASSERT_EQ(inner, 0);
    Prepare();
    CGameInstance* instance = Run_CreateInstance(outer, 5, 6);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(WorldLog(), "before@1:0:0;inner@0:0:0;after@1:0:0;");
    EXPECT_TRUE(instance->created);
    EXPECT_EQ(instance->i_x, 5);
    // The outer instance takes its id before its create event runs, so the instance made inside
    // that event gets the next one.
    EXPECT_EQ(WorldReal(instance, "made"), instance->i_id + 1);
    EXPECT_EQ(m_room->active.count, 2);
}

TEST_F(RunCommandsInstanceTest, BadObjectsAndSpritesAreReportedAndChangeNothing)
{
    // The only object, at index 0, so 7, 9 and -5 name none.
    const int32_t object = MakeObject("plain", -1);
    Prepare();
    CGameInstance* instance = Create(object);
    struct Case {
        const char* expected;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Creating instance for non-existing object: 7", [] { EXPECT_EQ(Run_CreateInstance(7, 0, 0), nullptr); }},
        {"Asking to change into non-existing object: -5", [&] { Run_ChangeInstance(instance, -5, true); }},
        {"Asking to change into non-existing object: 9", [] { Run_ChangeAtPosition(0, 0, 9, true); }},
        {"Setting instance to non-existing sprite: 3", [&] { Run_SetInstanceSprite(instance, 3); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the message checked below comes from this case and not
        // from the one before.
        Error_ResetState();
        testing::internal::CaptureStdout();
        c.act();
        testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string(Error_GetLastShown()).find(c.expected), std::string::npos) << c.expected;
        EXPECT_FALSE(Error_IsQuitting()) << c.expected;
    }
    EXPECT_EQ(m_room->active.count, 1);
    EXPECT_EQ(instance->i_objindex, object);
    EXPECT_EQ(instance->i_spriteindex, -1);
    // A valid index is accepted, so the -1 above comes from the refusal and not from a setter that
    // does nothing.
    Run_SetInstanceSprite(instance, 0);
    EXPECT_EQ(instance->i_spriteindex, 0);
}

TEST_F(RunCommandsInstanceTest, DestroyingTwiceRunsTheDestroyEventOnceAndFreesAtThePurge)
{
    // The event destroys its own instance again while it runs, so with the two calls below there
    // are three requests and one log entry.
    const int32_t object = MakeObject("victim", -1, {{EVENT_DESTROY, 0, "world_log('gone'); cmd_destroy();"}});
    Prepare();
    CGameInstance* instance = Create(object);
    Run_DestroyInstance(instance);
    Run_DestroyInstance(instance);
    EXPECT_EQ(WorldLog(), "gone@0:1:0;");
    EXPECT_TRUE(instance->i_marked);
    // Destroying only marks the instance. It stays on the active list, and in its count, until
    // PurgeDeleted.
    EXPECT_EQ(m_room->active.count, 1);
    m_room->PurgeDeleted();
    EXPECT_EQ(m_room->active.count, 0);
}

TEST_F(RunCommandsInstanceTest, DestroyingBothSidesDuringACollisionIsSafe)
{
    // Both instances destroy themselves and each other in their collision events; the pass must
    // not free them before it ends (ASan reports any use after free).
    const int32_t b = MakeShaped("b", false, {{EVENT_DESTROY, 0, "world_log('Db');"}});
    // The order of the commands gives the order of the log: b's destroy event, then a's own, then
    // "hit", since the script runs on after its instance is marked.
    const int32_t a = MakeShaped("a", false,
                                 {{EVENT_COLLISION, 0, "cmd_destroy_other(); cmd_destroy(); world_log('hit');"},
                                  {EVENT_DESTROY, 0, "world_log('Da');"}});
    Prepare();
    // The boxes are 16 pixels wide: 0 to 15, 4 to 19 and 8 to 23, so both a instances overlap b.
    Create(a, 0, 0);
    Create(a, 4, 4);
    Create(b, 8, 8);
    Run_CollisionEvents();
    EXPECT_EQ(WorldLog(), "Db@0:1:0;Da@1:1:0;hit@1:4:0;");
    Instance_ApplyDeferredChanges();
    m_room->PurgeDeleted();
    // The second a saw b marked and met nothing.
    EXPECT_EQ(m_room->active.count, 1);
}

TEST_F(RunCommandsInstanceTest, ChangesRunDestroyAndCreateAndCountForTheNewObject)
{
    const int32_t from = MakeObject("from", -1, {{EVENT_DESTROY, 0, "world_log('Dfrom');"}});
    const int32_t to = MakeShaped("to", false, {{EVENT_CREATE, 0, "world_log('Cto');"}});
    Prepare();
    CGameInstance* quiet = Create(from);
    CGameInstance* loud = Create(from);
    Create(to, 500, 500);
    EXPECT_EQ(Run_InstanceNumber(to), 1);
    Run_ChangeInstance(quiet, to, false);
    EXPECT_EQ(WorldLog(), "");
    Run_ChangeInstance(loud, to, true);
    // The object index goes from 0 to 1 between the entries: the destroy event runs as the old
    // object, the create event as the new one.
    EXPECT_EQ(WorldLog(), "Dfrom@0:1:0;Cto@1:0:0;");
    Run_ChangeInstance(loud, to, true);  // already that object: nothing
    EXPECT_EQ(WorldLog(), "Dfrom@0:1:0;Cto@1:0:0;");
    // Both changes wait for the relink, yet count for the new object already.
    EXPECT_EQ(Run_InstanceNumber(to), 3);
    // One instance created as "to" plus two changed ones: counting all must not add the waiting
    // changes a second time.
    EXPECT_EQ(Run_InstanceNumber(TARGET_ALL), 3);
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(Run_InstanceNumber(to), 3);
    EXPECT_EQ(Run_InstanceNumber(from), 0);
}

TEST_F(RunCommandsInstanceTest, AChildChangedIntoItsParentIsCountedOnce)
{
    // The changed instance is still listed under the parent (through the child) until the
    // relink; it must not be counted a second time from the change list.
    const int32_t parent = MakeObject("parent", -1);
    const int32_t child = MakeObject("child", parent);
    Prepare();
    CGameInstance* instance = Create(child);
    Run_ChangeInstance(instance, parent, false);
    // Found through the child's list and also waiting in the change list, yet counted once.
    EXPECT_EQ(Run_InstanceNumber(parent), 1);
    EXPECT_EQ(Run_InstanceNumber(child), 1);  // still listed under the child until the relink
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(Run_InstanceNumber(parent), 1);
    EXPECT_EQ(Run_InstanceNumber(child), 0);
}

TEST_F(RunCommandsInstanceTest, DestroyAndChangeAtPositionTakeEveryInstanceContainingThePoint)
{
    // With 16-pixel boxes, (10, 10) lies in both 0 to 15 and 8 to 23, while (110, 110) lies only
    // in 100 to 115.
    const int32_t shaped = MakeShaped("shaped", false, {{EVENT_DESTROY, 0, "world_log('D');"}});
    const int32_t other = MakeShaped("other");
    Prepare();
    CGameInstance* near1 = Create(shaped, 0, 0);
    CGameInstance* near2 = Create(shaped, 8, 8);
    CGameInstance* far = Create(shaped, 100, 100);
    Run_ChangeAtPosition(110, 110, other, false);
    EXPECT_EQ(far->i_objindex, other);
    Run_DestroyAtPosition(10, 10);
    EXPECT_EQ(WorldLog(), "D@0:1:0;D@0:1:0;");
    EXPECT_TRUE(near1->i_marked && near2->i_marked);
    EXPECT_FALSE(far->i_marked);
    // Nothing has been purged, so both instances are still listed here; being marked already, they
    // do not run their destroy events again.
    Run_DestroyAtPosition(10, 10);
    EXPECT_EQ(WorldLog(), "D@0:1:0;D@0:1:0;");
}

}  // namespace
