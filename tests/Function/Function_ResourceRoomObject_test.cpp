// Rooms and objects changed from scripts: a duplicated or assigned room keeps an entry of its own,
// and an object deleted while its own event runs leaves nothing that points at it.
#include "Function/ResourceScriptTestSupport.h"

#include "Object/Event_Main.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"

namespace {

class ResourceRoomObject : public ResourceScriptTest {
protected:
    void TearDown() override
    {
        Room_FreeAll();
        ResourceScriptTest::TearDown();
    }
};

// Sizes of a room's entry as instances * 10 + tiles.
size_t EntrySizes(double room)
{
    const CGameRoom* template_ = Room_Get(static_cast<int32_t>(room));
    if (template_ == nullptr || !template_->Entry())
        return 999;
    return template_->Entry()->instances.size() * 10 + template_->Entry()->tiles.size();
}

TEST_F(ResourceRoomObject, DuplicatedAndAssignedRoomsChangeOnlyThemselves)
{
    Draw("bk = background_create_color(8, 8, 255); a = room_add();"
         "room_instance_add(a, 1, 2, 0); room_tile_add(a, bk, 0, 0, 8, 8, 0, 0, 10);"
         "d = room_duplicate(a); room_instance_add(d, 3, 4, 0); room_tile_add(d, bk, 0, 0, 8, 8, 8, 8, 10);"
         "s = room_add(); room_assign(s, a); room_tile_add(s, bk, 0, 0, 4, 4, 0, 0, 5);");
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(EntrySizes(WorldReal(m_self, "a")), 11u);
    EXPECT_EQ(EntrySizes(WorldReal(m_self, "d")), 22u);
    EXPECT_EQ(EntrySizes(WorldReal(m_self, "s")), 12u);
    // Clearing the copy's tiles leaves the source's entry alone; freeing every room frees each
    // entry once (the sanitizer watches).
    Draw("room_tile_clear(d); room_instance_add(a, 5, 5, 0);");
    EXPECT_EQ(EntrySizes(WorldReal(m_self, "a")), 21u);
    EXPECT_EQ(EntrySizes(WorldReal(m_self, "d")), 22u);
}

TEST_F(ResourceRoomObject, AnObjectDeletedInItsOwnEventLeavesNoDanglingLinks)
{
    // The victim deletes itself in its Create event and goes on running that event; another object
    // collides with it; a child inherits its Step event.
    const std::string self = std::to_string(Object_Count());  // the victim's index
    const std::string create = "object_delete(" + self + "); after = object_exists(" + self + ");";
    const int32_t victim = MakeObject("obj_victim", -1, {{EVENT_CREATE, 0, create.c_str()}, {EVENT_STEP, 0, "stepped = 1;"}});
    ASSERT_EQ(std::to_string(victim), self);
    const int32_t other = MakeObject("obj_other", -1, {{EVENT_COLLISION, victim, "hit = 1;"}});
    const int32_t child = MakeObject("obj_child", victim);
    Prepare();
    int32_t count = 0;
    Object_EventList(EVENT_STEP, 0, &count);
    ASSERT_EQ(count, 2);  // the victim and its child
    CGameInstance* doomed = Create(victim);
    CGameInstance* heir = Create(child);

    Event_Perform(doomed, doomed, EVENT_CREATE, 0);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(WorldReal(doomed, "after"), 0);
    EXPECT_FALSE(Object_Exists(victim));
    EXPECT_EQ(doomed->GetObject(), nullptr);
    EXPECT_EQ(Object_FindByIndex(child)->parent, nullptr);
    EXPECT_EQ(Object_FindByIndex(child)->parentIndex, -1);
    EXPECT_EQ(Object_EventListAt(EVENT_STEP, 0, 0), -1);  // the child inherits nothing any more
    for (const ObjectCollisionPair& pair : Object_CollisionPairs()) {
        EXPECT_EQ(pair.objectA, Object_FindByIndex(pair.a));
        EXPECT_EQ(pair.objectB, Object_FindByIndex(pair.b));
    }
    const std::string ids = "v = " + std::to_string(victim) + "; c = " + std::to_string(child) + ";";
    Draw(ids.c_str());
    EXPECT_EQ(Result("r = object_is_ancestor(c, v) * 10 + object_exists(v);"), 0);
    Draw("object_delete(v);");
    EXPECT_NE(TakeError().find("Trying to delete non-existing object."), std::string::npos);
    // The child's instance left the deleted object's lists; it can still change object and go.
    Event_Perform(heir, heir, EVENT_STEP, 0);
    EXPECT_EQ(WorldReal(heir, "stepped"), -999);
    heir->SetObject(other, true);
    m_room->DeleteInstance(heir);
    m_room->DeleteInstance(doomed);
    m_room->PurgeDeleted();
}

}  // namespace
