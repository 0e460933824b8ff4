// Instances: creation, ids and lists, the depth order, motion, the deferred changes of a pass,
// activation, purging and object deletion; the targets that with blocks and variable access name.
#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

#include "TestRandom.h"
#include "Base/Base_Console.h"
#include "Buffer/Buffer_Standard.h"
#include "Object/WorldTestSupport.h"
#include "Script/Script_Object.h"
#include "Variable/VariableTestSupport.h"

namespace {

std::vector<CGameInstance*> ListOf(const SLinkedList<CGameInstance>& list)
{
    std::vector<CGameInstance*> items;
    for (auto* node = list.Head(); node != nullptr; node = node->next)
        items.push_back(node->data);
    return items;
}

std::vector<CGameInstance*> ActiveOrder(const CRoomInstances& room)
{
    std::vector<CGameInstance*> items;
    for (CGameInstance* at = room.active.first; at != nullptr; at = at->next)
        items.push_back(at);
    return items;
}

bool Collect(CGameInstance* instance, void* user)
{
    static_cast<std::vector<CGameInstance*>*>(user)->push_back(instance);
    return true;
}

std::vector<CGameInstance*> Targets(int32_t target, uint32_t lists = WORLD_LISTS_OBJECT_ONLY)
{
    std::vector<CGameInstance*> found;
    const int32_t visited = World_ForEachTarget(target, lists, Collect, &found);
    EXPECT_EQ(visited, static_cast<int32_t>(found.size()));
    return found;
}

using InstanceTest = WorldTest;

TEST_F(InstanceTest, CreationTakesIdsDefaultsAndJoinsTheObjectChain)
{
    const int32_t grand = MakeObject("obj_grand", -1);
    const int32_t parent = MakeObject("obj_parent", grand);
    const int32_t child = MakeObject("obj_child", parent);
    CObjectType* childObject = Object_FindByIndex(child);
    childObject->depth = -4;
    childObject->SetSolid(true);
    childObject->SetPersistent(true);
    childObject->SetVisible(false);
    childObject->spriteIndex = 3;
    childObject->maskIndex = 2;
    Prepare();
    g_StepSerial = 41;

    CGameInstance* c = Create(child, 10, 20);
    CGameInstance* p = Create(parent);
    EXPECT_EQ(c->i_id, 100000);
    EXPECT_EQ(p->i_id, 100001);
    EXPECT_EQ(Instance_FindById(100000), c);
    EXPECT_EQ(Instance_FindById(100002), nullptr);
    EXPECT_EQ(c->creationSerial, 41u);
    EXPECT_EQ(c->GetObject(), childObject);
    EXPECT_EQ(c->i_depth, -4.0f);
    EXPECT_EQ(c->i_solid, 1);
    EXPECT_EQ(c->i_persistent, 1);
    EXPECT_EQ(c->i_visible, 0);
    EXPECT_EQ(c->i_spriteindex, 3);
    EXPECT_EQ(c->i_maskindex, 2);
    EXPECT_EQ(c->i_xstart, 10.0f);
    EXPECT_EQ(c->i_yprevious, 20.0f);
    EXPECT_EQ(c->i_gravitydir, 270.0f);
    EXPECT_EQ(c->i_imageblend, 0xFFFFFF);
    EXPECT_EQ(c->GetAlarm(11), -1);
    EXPECT_EQ(c->GetAlarm(12), -1);
    c->SetAlarm(12, 5);  // outside the alarms: nothing
    EXPECT_NE(c->GetVariables(), nullptr);

    EXPECT_EQ(ListOf(childObject->OwnInstances()), (std::vector<CGameInstance*>{c}));
    EXPECT_EQ(ListOf(Object_FindByIndex(parent)->OwnInstances()), (std::vector<CGameInstance*>{p}));
    EXPECT_EQ(ListOf(Object_FindByIndex(parent)->AllInstances()), (std::vector<CGameInstance*>{c, p}));
    EXPECT_EQ(ListOf(Object_FindByIndex(grand)->AllInstances()), (std::vector<CGameInstance*>{c, p}));
    EXPECT_EQ(Targets(parent), (std::vector<CGameInstance*>{c, p}));
    EXPECT_EQ(Targets(100001), (std::vector<CGameInstance*>{p}));
    EXPECT_EQ(Targets(-3), (std::vector<CGameInstance*>{c, p}));  // by depth
    EXPECT_TRUE(Targets(77).empty());
    EXPECT_TRUE(Targets(-1).empty());

    // No object under the index: kept, without an object (-1 is kept as 0).
    CGameInstance lost(0, 0, 5, 42, true);
    EXPECT_EQ(lost.i_objindex, 42);
    EXPECT_EQ(lost.GetObject(), nullptr);
    CGameInstance none(0, 0, 6, -1, true);
    EXPECT_EQ(none.i_objindex, 0);
    EXPECT_EQ(none.GetObject(), nullptr);
    g_StepSerial = 0;
}

// Ids end at INT32_MAX, the largest instance code a script carries: after it they start at the
// first again, passing over every id still held, so none is negative or shared; a freed id comes
// back only when the ids come round to it. A counter outside the ids (a damaged saved game's)
// starts at the first free id.
TEST_F(InstanceTest, IdsPastTheLastStartAgainAtTheFirstFreeOne)
{
    const int32_t object = MakeObject("obj_a", -1);
    Prepare();
    CGameInstance* held[2] = {Create(object), Create(object)};
    m_room->DeleteInstance(Create(object));
    EXPECT_EQ(Create(object)->i_id, 100003);  // not the freed 100002

    Instance_SetLastId(INT32_MAX - 2);
    std::vector<CGameInstance*> made;
    for (int k = 0; k < 4; ++k)
        made.push_back(Create(object));
    const std::vector<int32_t> expected = {INT32_MAX - 1, INT32_MAX, 100002, 100004};
    for (size_t k = 0; k < made.size(); ++k) {
        EXPECT_EQ(made[k]->i_id, expected[k]) << k;
        EXPECT_EQ(Instance_FindById(expected[k]), made[k]) << k;
        EXPECT_EQ(Targets(expected[k]), std::vector<CGameInstance*>{made[k]}) << k;
    }
    EXPECT_EQ(Instance_FindById(held[0]->i_id), held[0]);
    EXPECT_EQ(Instance_FindById(held[1]->i_id), held[1]);

    int32_t next = 100005;
    for (const int32_t outside : {-7, 5, INSTANCE_ID_FIRST - 2}) {
        Instance_SetLastId(outside);
        EXPECT_EQ(Create(object)->i_id, next++) << outside;
    }
}

TEST_F(InstanceTest, TheActiveListIsSortedByDepthInInsertionOrder)
{
    const int32_t object = MakeObject("obj", -1);
    CGameInstance* first = Create(object);
    CGameInstance* second = Create(object);
    Object_FindByIndex(object)->depth = -5;
    CGameInstance* third = Create(object);
    EXPECT_EQ(ActiveOrder(*m_room), (std::vector<CGameInstance*>{third, first, second}));
    EXPECT_EQ(m_room->active.count, 3);

    // A depth change is applied after the pass.
    first->SetDepth(10);
    EXPECT_EQ(ActiveOrder(*m_room), (std::vector<CGameInstance*>{third, first, second}));
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(ActiveOrder(*m_room), (std::vector<CGameInstance*>{third, second, first}));
    EXPECT_TRUE(Instance_DepthChanges().empty());

    // An instance that lives in no room list may change depth without joining the room.
    CGameInstance loose(0, 0, 9, object, false);
    loose.SetDepth(-100);
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(m_room->active.count, 3);
    EXPECT_EQ(ActiveOrder(*m_room).front(), third);
}

// Inserting by depth through the list's depth index puts every instance where a walk from the
// front would: before the first one of greater depth. Equal depths (0 and -0 alike), removals of
// the first of a depth, appends out of order and NaN depths (which end the index until the list
// is empty) are all checked against that walk, step by step.
TEST(InstanceListDepthIndex, InsertsWhereAWalkFromTheFrontWould)
{
    const float nan = std::nanf("");
    const float depths[] = {0.0f, -0.0f, 5.0f, -3.0f, 5.0f, 2.5f, 0.0f, -3.0f, 7.0f};
    InstanceList list;
    std::vector<CGameInstance*> model;  // the order the walk gives
    std::vector<std::unique_ptr<CGameInstance>> owned;
    CTestRandom random(12345);
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        // Now and then a NaN depth, so the walk takes over until the list is emptied.
        const bool nanStep = step % 150 == 7;
        const uint32_t action = nanStep ? 0 : random.Next(10);
        if (action < 6 || model.empty()) {
            owned.push_back(std::make_unique<CGameInstance>(0, 0, step, -1, false));
            CGameInstance* instance = owned.back().get();
            instance->i_depth = nanStep ? nan : depths[random.Next(9)];
            size_t at = 0;
            while (at < model.size() && model[at]->sortDepth <= instance->i_depth)
                ++at;
            if (action == 5) {
                instance->sortDepth = instance->i_depth;
                InstanceList_Append(&list, instance);
                at = model.size();
            } else {
                InstanceList_InsertByDepth(&list, instance);
            }
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), instance);
        } else if (action < 9) {
            const size_t at = random.Next(static_cast<uint32_t>(model.size()));
            ASSERT_TRUE(InstanceList_Remove(&list, model[at]));
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            while (!model.empty()) {  // emptied: the index starts again
                ASSERT_TRUE(InstanceList_Remove(&list, model.back()));
                model.pop_back();
            }
        }
        std::vector<CGameInstance*> order;
        for (CGameInstance* at = list.first; at != nullptr; at = at->next)
            order.push_back(at);
        ASSERT_EQ(order, model);
        ASSERT_EQ(list.count, static_cast<int32_t>(model.size()));
    }
    while (list.first != nullptr)
        InstanceList_Remove(&list, list.first);
}

TEST(InstanceMotion, SpeedDirectionAndFriction)
{
    CGameInstance a(0, 0, 1, -1, false);
    a.SetHSpeed(3);
    a.SetVSpeed(-4);
    EXPECT_FLOAT_EQ(a.i_speed, 5);
    EXPECT_NEAR(a.i_direction, 53.130f, 0.001f);

    CGameInstance b(0, 0, 2, -1, false);
    b.SetDirection(90);
    b.SetSpeed(2);
    EXPECT_EQ(b.i_hspeed, 0.0f);
    EXPECT_EQ(b.i_vspeed, -2.0f);

    struct DirectionCase {
        float given;
        float expected;
    };
    const DirectionCase directions[] = {{-30, 330}, {720, 0}, {360, 0}, {-720, 0}, {45, 45}};
    for (const DirectionCase& c : directions) {
        b.SetDirection(c.given);
        EXPECT_NEAR(b.i_direction, c.expected, 1e-4f) << c.given;
    }
    // Values far outside the circle come into it at once (stepping by 360 would never end).
    for (const float huge : {1e30f, -1e30f, INFINITY, NAN}) {
        b.SetDirection(huge);
        EXPECT_TRUE(b.i_direction >= 0 && b.i_direction < 360) << huge;
    }

    CGameInstance c(0, 0, 3, -1, false);
    c.SetSpeed(0.5f);
    c.i_friction = 1;
    c.ApplyFrictionGravity();
    EXPECT_EQ(c.i_speed, 0.0f);
    c.i_friction = 0;
    c.i_gravity = 1;
    c.ApplyFrictionGravity();  // downwards
    EXPECT_FLOAT_EQ(c.i_vspeed, 1);
    EXPECT_FLOAT_EQ(c.i_direction, 270);

    c.SetPathPosition(1.5f);
    EXPECT_EQ(c.i_pathposition, 1.0f);
    c.bboxDirty = 0;
    c.SetPosition(0, 0);
    EXPECT_EQ(c.bboxDirty, 0);
    c.SetPosition(1, 0);
    EXPECT_EQ(c.bboxDirty, 1);
}

TEST_F(InstanceTest, AnObjectChangeIsRelinkedAfterThePass)
{
    const int32_t a = MakeObject("obj_a", -1);
    const int32_t b = MakeObject("obj_b", -1);
    Object_FindByIndex(b)->depth = -10;
    Object_FindByIndex(b)->SetSolid(true);
    CGameInstance* first = Create(a);
    CGameInstance* changed = Create(a);

    changed->ChangeObject(b);
    changed->ChangeObject(b);  // listed once
    EXPECT_EQ(Instance_ObjectChanges().size(), 1u);
    EXPECT_EQ(changed->i_objindex, b);
    EXPECT_EQ(changed->i_solid, 1);
    // Until the relink the lists still hold it under its old object; a visit that asks for the
    // changed instances finds it under the new one.
    EXPECT_EQ(ListOf(Object_FindByIndex(a)->AllInstances()), (std::vector<CGameInstance*>{first, changed}));
    EXPECT_TRUE(Targets(b).empty());
    EXPECT_EQ(Targets(b, WORLD_LISTS_CHANGED), (std::vector<CGameInstance*>{changed}));
    EXPECT_EQ(Targets(a, WORLD_LISTS_CHANGED), (std::vector<CGameInstance*>{first, changed}));

    Instance_ApplyDeferredChanges();
    EXPECT_EQ(ListOf(Object_FindByIndex(a)->AllInstances()), (std::vector<CGameInstance*>{first}));
    EXPECT_EQ(ListOf(Object_FindByIndex(b)->OwnInstances()), (std::vector<CGameInstance*>{changed}));
    EXPECT_EQ(ActiveOrder(*m_room), (std::vector<CGameInstance*>{changed, first}));
    EXPECT_TRUE(Instance_ObjectChanges().empty());
}

// The deferred lists keep the order of each instance's first change, also around an instance the
// purge made them forget; adding a listed instance again answers its place without listing it twice.
TEST_F(InstanceTest, DeferredChangesKeepTheirOrderAroundForgottenInstances)
{
    const int32_t a = MakeObject("obj_a", -1);
    const int32_t b = MakeObject("obj_b", -1);
    Object_FindByIndex(b)->depth = -10;
    CGameInstance* made[4];
    for (CGameInstance*& instance : made)
        instance = Create(a);
    for (int32_t i = 0; i < 3; ++i)
        made[i]->ChangeObject(b);
    made[1]->SetMarked(1);
    m_room->PurgeDeleted();
    made[3]->ChangeObject(b);
    made[0]->ChangeObject(b);
    const std::vector<CGameInstance*> expected{made[0], made[2], made[3]};
    EXPECT_EQ(Instance_ObjectChanges(), expected);
    EXPECT_EQ(Instance_DepthChanges(), expected);
    EXPECT_EQ(Instance_AddDepthChange(made[2]), 1);
    EXPECT_EQ(Instance_AddObjectChange(made[3]), 2);

    Instance_ApplyDeferredChanges();
    EXPECT_EQ(ActiveOrder(*m_room), expected);
    EXPECT_EQ(ListOf(Object_FindByIndex(b)->OwnInstances()), expected);
    EXPECT_TRUE(Instance_ObjectChanges().empty());
    EXPECT_TRUE(Instance_DepthChanges().empty());
}

TEST_F(InstanceTest, ActivationMovesInstancesBetweenTheLists)
{
    const int32_t object = MakeObject("obj", -1);
    CGameInstance* kept = Create(object);
    CGameInstance* sleeper = Create(object);
    sleeper->SetDeactivated(1);
    Instance_AddActivationChange(sleeper);
    EXPECT_EQ(Targets(object), (std::vector<CGameInstance*>{kept}));
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(ActiveOrder(*m_room), (std::vector<CGameInstance*>{kept}));
    EXPECT_EQ(m_room->deactivated.first, sleeper);
    EXPECT_EQ(ListOf(Object_FindByIndex(object)->AllInstances()), (std::vector<CGameInstance*>{kept}));
    EXPECT_EQ(World_FindInstance(sleeper->i_id), sleeper);  // found, though not visited

    sleeper->SetDeactivated(0);
    Instance_AddActivationChange(sleeper);
    EXPECT_EQ(Targets(object, WORLD_LISTS_ACTIVATED), (std::vector<CGameInstance*>{kept, sleeper}));
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(m_room->deactivated.count, 0);
    EXPECT_EQ(Targets(object), (std::vector<CGameInstance*>{kept, sleeper}));
    EXPECT_FALSE(Instance_ActivationChanged());
}

// A marked instance waiting in the deferred lists is purged: the lists forget it, so applying them
// afterwards touches nothing freed.
TEST_F(InstanceTest, ThePurgeFreesMarkedInstancesAndDropsThemFromTheDeferredLists)
{
    const int32_t a = MakeObject("obj_a", -1);
    const int32_t b = MakeObject("obj_b", -1);
    CGameInstance* keep = Create(a);
    CGameInstance* gone = Create(a);
    const int32_t goneId = gone->i_id;
    gone->SetDepth(4);
    gone->ChangeObject(b);
    gone->SetMarked(1);
    EXPECT_EQ(World_FindInstance(goneId), nullptr);
    EXPECT_EQ(Targets(a, WORLD_LISTS_CHANGED), (std::vector<CGameInstance*>{keep}));
    m_room->PurgeDeleted();
    EXPECT_EQ(Instance_FindById(goneId), nullptr);
    EXPECT_TRUE(Instance_ObjectChanges().empty());
    EXPECT_TRUE(Instance_DepthChanges().empty());
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(ActiveOrder(*m_room), (std::vector<CGameInstance*>{keep}));
    EXPECT_EQ(ListOf(Object_FindByIndex(a)->AllInstances()), (std::vector<CGameInstance*>{keep}));
}

// object_delete with live instances: they keep the index but no longer reach the object, and the
// lists of the surviving objects hold nothing of it.
TEST_F(InstanceTest, DeletingAnObjectLeavesItsInstancesWithoutIt)
{
    const int32_t parent = MakeObject("obj_parent", -1);
    const int32_t child = MakeObject("obj_child", parent, {{EVENT_STEP, 0, "world_log('c');"}});
    Prepare();
    CGameInstance* p = Create(parent);
    CGameInstance* c = Create(child);
    EXPECT_TRUE(Object_Delete(parent));
    EXPECT_FALSE(Object_Delete(parent));
    EXPECT_EQ(p->GetObject(), nullptr);
    EXPECT_EQ(p->i_objindex, parent);
    EXPECT_EQ(c->GetObject(), Object_FindByIndex(child));
    EXPECT_EQ(Object_FindByIndex(child)->parent, nullptr);
    Event_Perform(c, c, EVENT_STEP, 0);
    Event_Perform(p, p, EVENT_STEP, 0);
    EXPECT_EQ(WorldLog(), "c@1:3:0;");
    EXPECT_TRUE(Targets(parent).empty());
    m_room->FreeActiveInstances();  // leaving the lists touches nothing freed
    EXPECT_EQ(Object_FindByIndex(child)->AllInstances().Count(), 0);

    EXPECT_EQ(Object_Add(), 2);
    EXPECT_STREQ(Object_GetName(2), "__newobject2");
    EXPECT_EQ(Object_Find("obj_child"), child);
}

TEST_F(InstanceTest, TheSavedRecordRestoresEveryField)
{
    const int32_t object = MakeObject("obj", -1);
    CGameInstance* saved = Create(object, 12.5f, -3);
    saved->SetHSpeed(3);
    saved->SetVSpeed(-4);
    saved->SetAlarm(11, 7);
    saved->i_imageblend = 0xFFEEDD;
    saved->i_bbox[0] = 1;
    saved->i_bbox[1] = 2;
    saved->i_bbox[2] = 3;
    saved->i_bbox[3] = 4;
    saved->i_timelineloop = 1;
    saved->i_pathend = 2;
    const ScriptValue value = ScriptValue::Real(9);
    saved->GetVariables()->SetVar(Code_Variable_FindOrAdd("kept"), -1, &value);

    for (const bool deactivated : {false, true}) {
        SCOPED_TRACE(deactivated ? "deactivated" : "active");
        saved->SetDeactivated(deactivated ? 1 : 0);
        Buffer_Standard buffer;
        saved->Save(&buffer);
        const int32_t size = buffer.position;
        // Every value of the record is 4 bytes: 62 fields, then the variables.
        EXPECT_GE(size, 62 * 4);

        buffer.Seek(0, 0);
        CGameInstance restored(0, 0, 1, -1, false);
        ASSERT_TRUE(restored.Restore(&buffer, true));
        EXPECT_EQ(buffer.position, size);
        EXPECT_EQ(restored.i_id, saved->i_id);
        EXPECT_EQ(restored.i_objindex, object);
        EXPECT_EQ(restored.i_x, 12.5f);
        EXPECT_EQ(restored.i_ystart, -3.0f);
        EXPECT_FLOAT_EQ(restored.i_speed, 5);
        EXPECT_EQ(restored.GetAlarm(11), 7);
        EXPECT_EQ(restored.i_imageblend, 0xFFEEDD);
        EXPECT_EQ(std::vector<int32_t>(restored.i_bbox, restored.i_bbox + 4), (std::vector<int32_t>{1, 2, 3, 4}));
        EXPECT_EQ(restored.i_timelineloop, 1);
        EXPECT_EQ(restored.i_pathend, 2);
        EXPECT_EQ(WorldReal(&restored, "kept"), 9);
        EXPECT_EQ(restored.i_deactivated, deactivated ? 1 : 0);
        // A deactivated record stays out of its object's lists even when joining is asked for.
        EXPECT_EQ(Object_FindByIndex(object)->OwnInstances().Count(), deactivated ? 1 : 2);

        // A record cut short is refused.
        CGameInstance cut(0, 0, 1, -1, false);
        buffer.Seek(0, 0);
        buffer.Resize(40);
        EXPECT_FALSE(cut.Restore(&buffer, false));
    }
}

TEST_F(InstanceTest, ACopyTakesTheValuesButKeepsItsOwnLifeFlags)
{
    const int32_t object = MakeObject("obj", -1);
    CGameInstance* source = Create(object, 4, 5);
    source->SetAlarm(2, 9);
    source->destroyed = 1;
    const ScriptValue value = ScriptValue::Real(3);
    source->GetVariables()->SetVar(Code_Variable_FindOrAdd("copied"), -1, &value);

    CGameInstance copy(0, 0, 1, -1, false);
    copy.created = 1;
    copy.carriedOver = 1;
    copy.CopyFrom(*source, true);
    EXPECT_EQ(copy.i_id, source->i_id);
    EXPECT_EQ(copy.i_x, 4.0f);
    EXPECT_EQ(copy.GetAlarm(2), 9);
    EXPECT_EQ(copy.GetObject(), Object_FindByIndex(object));
    EXPECT_EQ(WorldReal(&copy, "copied"), 3);
    EXPECT_EQ(copy.created, 1);
    EXPECT_EQ(copy.destroyed, 0);
    EXPECT_EQ(copy.carriedOver, 0);
    EXPECT_EQ(ListOf(Object_FindByIndex(object)->OwnInstances()), (std::vector<CGameInstance*>{source, &copy}));
    // The copy's variables are its own.
    const ScriptValue other = ScriptValue::Real(8);
    copy.GetVariables()->SetVar(Code_Variable_FindOrAdd("copied"), -1, &other);
    EXPECT_EQ(WorldReal(source, "copied"), 3);
}

TEST_F(InstanceTest, TheDumpListsTheFieldsThenTheVariables)
{
    CGameInstance* instance = Create(MakeObject("obj", -1), 1.5f, 2);
    const ScriptValue value = ScriptValue::Real(4);
    instance->GetVariables()->SetVar(Code_Variable_FindOrAdd("dumped"), -1, &value);
    TextConsole console;
    instance->Dump(&console);
    EXPECT_EQ(console.text.rfind("i_id                   = 100000\n", 0), 0u) << console.text;
    EXPECT_NE(console.text.find("i_x                    = 1.500000\n"), std::string::npos);
    EXPECT_NE(console.text.find("i_timer[11]            = -1\n"), std::string::npos);
    EXPECT_LT(console.text.find("i_timelineloop"), console.text.find("dumped"));
}

// The machine reads an instance's variable list in place only while the engine's own instances
// answer; a world installed in their place answers for them, also for instances read before.
TEST_F(InstanceTest, TheVariableListIsReadInPlaceOnlyWhileTheEnginesInstancesAnswer)
{
    const int32_t object = MakeObject("obj_plain", -1);
    Prepare();
    CGameInstance* a = Create(object);
    CGameInstance* b = Create(object);
    ASSERT_NE(a->GetVariables(), b->GetVariables());
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Instance_VariablesOf(a), a->GetVariables());
        EXPECT_EQ(Instance_VariablesOf(b), b->GetVariables());
        EXPECT_EQ(Instance_VariablesOf(nullptr), nullptr);
    }
    static CVariableList standIn;
    const WorldInstanceProvider world{nullptr, nullptr, [](CGameInstance*) { return &standIn; }};
    World_SetInstanceProvider(&world);
    EXPECT_EQ(Instance_VariablesOf(a), &standIn);
    World_SetInstanceProvider(nullptr);
    EXPECT_EQ(Instance_VariablesOf(a), a->GetVariables());
}

// ---------------------------------------------------------------------------------------------
// Compiled code over real instances, on both paths.

class InstanceCodeTest : public WorldTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Begin(GetParam()); }
};

TEST_P(InstanceCodeTest, WithBlocksAndTargetedVariablesReachRealInstances)
{
    const int32_t parent = MakeObject("obj_parent", -1);
    const int32_t child = MakeObject("obj_child", parent);
    const int32_t other = MakeObject("obj_other", -1);
    Prepare();
    CGameInstance* self = Create(other);
    CGameInstance* p = Create(parent);
    CGameInstance* c1 = Create(child);
    CGameInstance* c2 = Create(child);
    std::string error;
    ASSERT_TRUE(Run("n = 0; with (obj_parent) { other.n += 1; tagged = 1; } obj_child.v = 7; got = obj_child.v;"
                    "with (100001) seen = 2; with (all) every = 1;",
                    self, &error))
        << error;
    EXPECT_EQ(WorldReal(self, "n"), 3);
    EXPECT_EQ(WorldReal(p, "tagged"), 1);
    EXPECT_EQ(WorldReal(c2, "tagged"), 1);
    EXPECT_EQ(WorldReal(self, "tagged"), -999);
    EXPECT_EQ(WorldReal(c1, "v"), 7);
    EXPECT_EQ(WorldReal(c2, "v"), 7);
    EXPECT_EQ(WorldReal(self, "got"), 7);
    EXPECT_EQ(WorldReal(p, "seen"), 2);
    for (CGameInstance* instance : {self, p, c1, c2})
        EXPECT_EQ(WorldReal(instance, "every"), 1);
}

// A with block over many instances (more than any small fixed list holds) visits each of them
// once, also nested inside another.
TEST_P(InstanceCodeTest, WithVisitsEveryOneOfManyInstancesOnce)
{
    const int32_t many = MakeObject("obj_many", -1);
    const int32_t other = MakeObject("obj_other", -1);
    Prepare();
    CGameInstance* self = Create(other);
    std::vector<CGameInstance*> made;
    for (int i = 0; i < 20; ++i)
        made.push_back(Create(many));
    std::string error;
    ASSERT_TRUE(Run("n = 0; pairs = 0; with (obj_many) visits = 0;"
                    "with (obj_many) { other.n += 1; seen = other.n; with (obj_many) other.visits += 1; }"
                    "with (obj_many) other.pairs += visits;",
                    self, &error))
        << error;
    EXPECT_EQ(WorldReal(self, "n"), 20);
    EXPECT_EQ(WorldReal(self, "pairs"), 20 * 20);
    // Each was visited once: the counts they saw are 1 to 20, in whatever order.
    std::vector<double> seen;
    for (CGameInstance* instance : made) {
        seen.push_back(WorldReal(instance, "seen"));
        EXPECT_EQ(WorldReal(instance, "visits"), 20);
    }
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], static_cast<double>(i + 1));
}

// Destroying inside a with block, during an event: the marked instances stay allocated (a purge
// asked for meanwhile is refused) until the pass is over, then the purge frees them.
TEST_P(InstanceCodeTest, DestroyingInsideAWithIsSafeUntilThePurge)
{
    const int32_t victim = MakeObject("obj_victim", -1, {{EVENT_DESTROY, 0, "world_log('d'); last = 1;"}});
    const int32_t killer =
        MakeObject("obj_killer", -1,
                   {{EVENT_STEP, 0,
                     "with (obj_victim) { world_destroy(); world_purge(); after = 1; } with (obj_victim) seen = 1;"}});
    Prepare();
    CGameInstance* k = Create(killer);
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(Create(victim)->i_id);

    Event_Perform(k, k, EVENT_STEP, 0);
    EXPECT_EQ(WorldLog(), "d@0:1:0;d@0:1:0;d@0:1:0;");
    for (int32_t id : ids) {
        CGameInstance* instance = Instance_FindById(id);
        ASSERT_NE(instance, nullptr);  // still there: the pass is not over
        EXPECT_EQ(instance->i_marked, 1);
        EXPECT_EQ(WorldReal(instance, "after"), 1);
        EXPECT_EQ(WorldReal(instance, "seen"), -999);  // marked: no longer a target
    }
    // Destroyed twice: the Destroy event ran once each.
    Event_Perform(k, k, EVENT_STEP, 0);
    EXPECT_EQ(WorldLog(), "d@0:1:0;d@0:1:0;d@0:1:0;");

    m_room->PurgeDeleted();
    for (int32_t id : ids)
        EXPECT_EQ(Instance_FindById(id), nullptr);
    EXPECT_EQ(ActiveOrder(*m_room), (std::vector<CGameInstance*>{k}));
    EXPECT_EQ(Object_FindByIndex(victim)->AllInstances().Count(), 0);
    EXPECT_TRUE(Targets(victim).empty());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, InstanceCodeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Bytecode" : "Tree"; });

}  // namespace
