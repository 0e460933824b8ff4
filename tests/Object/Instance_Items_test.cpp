// The arrays the passes walk instead of the links: a room list's items and an object's own
// instances. Each must equal its list whenever it is read, however many changes came between two
// reads and whichever way an instance joined or left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TestRandom.h"
#include "Object/WorldTestSupport.h"

namespace {

std::vector<CGameInstance*> Walk(const InstanceList& list)
{
    std::vector<CGameInstance*> items;
    for (CGameInstance* at = list.first; at != nullptr; at = at->next)
        items.push_back(at);
    return items;
}

std::vector<CGameInstance*> OwnWalk(const CObjectType* object)
{
    std::vector<CGameInstance*> items;
    for (auto* node = object->OwnInstances().Head(); node != nullptr; node = node->next)
        items.push_back(node->data);
    return items;
}

// Inserts, appends and removals in a fixed pseudo-random order, the array read only now and then:
// a change that did not make the array stale shows as a difference at the next read.
TEST(InstanceListItems, EqualTheListAtEveryRead)
{
    InstanceList list;
    std::vector<std::unique_ptr<CGameInstance>> owned;
    CTestRandom random(777);
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const uint32_t action = random.Next(10);
        if (action < 5 || list.count == 0) {
            owned.push_back(std::make_unique<CGameInstance>(0, 0, step, -1, false));
            CGameInstance* instance = owned.back().get();
            instance->i_depth = static_cast<float>(random.Next(5));
            if (action == 4) {
                instance->sortDepth = instance->i_depth;
                InstanceList_Append(&list, instance);
            } else {
                InstanceList_InsertByDepth(&list, instance);
            }
        } else if (action < 8) {
            std::vector<CGameInstance*> items = Walk(list);
            ASSERT_TRUE(InstanceList_Remove(&list, items[random.Next(static_cast<uint32_t>(items.size()))]));
        } else {
            // A removal that fails changes nothing, the array included.
            CGameInstance stranger(0, 0, -1, -1, false);
            ASSERT_FALSE(InstanceList_Remove(&list, &stranger));
        }
        if (random.Next(3) == 0) {
            ASSERT_EQ(InstanceList_Items(&list), Walk(list));
            ASSERT_EQ(InstanceList_Items(&list), Walk(list));  // read twice without a change
        }
    }
    while (list.first != nullptr)
        InstanceList_Remove(&list, list.first);
    EXPECT_TRUE(InstanceList_Items(&list).empty());
}

using InstanceItemsTest = WorldTest;

// Each way an instance joins or leaves an object's own list, with both objects' arrays read
// before and after it.
TEST_F(InstanceItemsTest, OwnArraysFollowEveryJoinAndLeave)
{
    const int32_t a = MakeObject("obj_a", -1);
    const int32_t b = MakeObject("obj_b", a);
    CObjectType* objectA = Object_FindByIndex(a);
    CObjectType* objectB = Object_FindByIndex(b);
    std::vector<CGameInstance*> made;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"created", [&] { made = {Create(a), Create(a), Create(b), Create(a)}; }},
        {"object changed after the pass",
         [&] {
             made[1]->ChangeObject(b);
             Instance_ApplyDeferredChanges();
         }},
        {"deactivated",
         [&] {
             made[0]->SetDeactivated(1);
             m_room->ApplyActivation();
         }},
        {"activated again",
         [&] {
             made[0]->SetDeactivated(0);
             m_room->ApplyActivation();
         }},
        {"purged",
         [&] {
             made[3]->SetMarked(1);
             m_room->PurgeDeleted();
         }},
        {"created after", [&] { Create(b); }},
        {"lists cleared", [&] { objectA->ClearInstanceLists(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_EQ(objectA->OwnInstanceArray(), OwnWalk(objectA));
        EXPECT_EQ(objectB->OwnInstanceArray(), OwnWalk(objectB));
        EXPECT_EQ(InstanceList_Items(&m_room->active), Walk(m_room->active));
    }
    EXPECT_TRUE(objectA->OwnInstanceArray().empty());
    EXPECT_EQ(objectB->OwnInstanceArray().size(), 3u);
}

// The purge finds what was marked after an earlier purge found nothing and the array was taken.
TEST_F(InstanceItemsTest, APurgeAfterAnEmptyOneStillFreesTheMarked)
{
    const int32_t object = MakeObject("obj", -1);
    CGameInstance* keep = Create(object);
    CGameInstance* gone = Create(object);
    const int32_t goneId = gone->i_id;
    m_room->PurgeDeleted();
    EXPECT_EQ(m_room->active.count, 2);
    gone->SetMarked(1);
    m_room->PurgeDeleted();
    EXPECT_EQ(Instance_FindById(goneId), nullptr);
    EXPECT_EQ(InstanceList_Items(&m_room->active), (std::vector<CGameInstance*>{keep}));
    EXPECT_EQ(OwnWalk(Object_FindByIndex(object)), (std::vector<CGameInstance*>{keep}));
}

}  // namespace
