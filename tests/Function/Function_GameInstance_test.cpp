// The instance builtins of the "Game.." family: queries and changes called through the builtin
// table on real instances in a room (a table of calls and answers), and from compiled scripts on
// both execution paths (create, with, destroy, count).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Function/GameWorldTestSupport.h"

namespace {

// The Game world; shaped objects here take a parent instead of the solid flag.
class GameInstanceTest : public GameWorldTest {
protected:
    int32_t MakeShaped(const char* name, int32_t parent, std::initializer_list<WorldEventSource> events = {})
    {
        const int32_t index = MakeObject(name, parent, events);
        Object_FindByIndex(index)->spriteIndex = 0;
        return index;
    }
    // The tags alone: which events ran and what the queries answered, in order.
    static std::string Tags() { return std::regex_replace(WorldLog(), std::regex("@[0-9]+:[0-9]+:[0-9]+"), ""); }
};

struct QueryCase {
    const char* name;
    std::vector<ScriptValue> args;
    double answer;  // the instance index (0 a, 1 b, 2 c) when byId, else the value
    bool byId;
    const char* error;  // part of the report, nullptr for none
};

TEST_P(GameInstanceTest, QueriesFindLiveInstancesOfTheirTarget)
{
    const int32_t parent = MakeShaped("obj_parent", -1);
    const int32_t child = MakeShaped("obj_child", parent);
    const int32_t lone = MakeShaped("obj_lone", -1);
    Prepare();
    CGameInstance* ins[3] = {Create(parent, 0, 0), Create(child, 100, 0), Create(lone, 300, 0)};
    CGameInstance* gone = Create(lone, 50, 50);
    gone->SetMarked(1);
    const double idA = ins[0]->i_id;

    std::vector<QueryCase> cases;
    cases.push_back({"instance_find", {R(-3), R(0)}, 0, true, nullptr});
    cases.push_back({"instance_find", {R(-3), R(2.9)}, 2, true, nullptr});  // truncated
    cases.push_back({"instance_find", {R(-3), R(3)}, -4, false, nullptr});  // the marked one is skipped
    cases.push_back({"instance_find", {R(parent), R(1)}, 1, true, nullptr});
    cases.push_back({"instance_find", {R(idA), R(0)}, 0, true, nullptr});
    cases.push_back({"instance_find", {R(idA), R(1)}, -4, false, nullptr});
    cases.push_back({"instance_find", {R(-1), R(0)}, -4, false, nullptr});
    cases.push_back({"instance_find", {R(-3), R(-1)}, -4, false, nullptr});
    cases.push_back({"instance_exists", {R(idA)}, 1, false, nullptr});
    cases.push_back({"instance_exists", {R(gone->i_id - 0.1)}, 1, false, nullptr});  // truncated, not rounded
    cases.push_back({"instance_exists", {R(gone->i_id)}, 0, false, nullptr});
    cases.push_back({"instance_exists", {R(parent)}, 1, false, nullptr});
    cases.push_back({"instance_exists", {R(77)}, 0, false, nullptr});
    cases.push_back({"instance_exists", {R(-3)}, 1, false, nullptr});
    cases.push_back({"instance_exists", {R(-1)}, 1, false, nullptr});
    cases.push_back({"instance_exists", {R(-4)}, 0, false, nullptr});
    cases.push_back({"instance_exists", {S("0")}, 0, false, "FATAL"});
    cases.push_back({"instance_number", {R(parent)}, 2, false, nullptr});  // the child's instance too
    cases.push_back({"instance_number", {R(child)}, 1, false, nullptr});
    cases.push_back({"instance_number", {R(lone)}, 1, false, nullptr});  // not the marked one
    cases.push_back({"instance_number", {R(-3)}, 3, false, nullptr});
    cases.push_back({"instance_number", {R(-1)}, 1, false, nullptr});
    cases.push_back({"instance_position", {R(105), R(5), R(parent)}, 1, true, nullptr});
    cases.push_back({"instance_position", {R(105), R(5), R(lone)}, -4, false, nullptr});
    cases.push_back({"instance_position", {R(55), R(55), R(-3)}, -4, false, nullptr});  // marked
    cases.push_back({"instance_nearest", {R(290), R(0), R(-3)}, 2, true, nullptr});
    cases.push_back({"instance_nearest", {R(290), R(0), R(parent)}, 1, true, nullptr});
    cases.push_back({"instance_nearest", {R(290), R(0), R(idA)}, -4, false, nullptr});
    cases.push_back({"instance_furthest", {R(290), R(0), R(-3)}, 0, true, nullptr});
    cases.push_back({"instance_furthest", {R(0), R(0), R(-1)}, -4, false, nullptr});
    cases.push_back({"instance_place", {R(95), R(0), R(child)}, 1, true, nullptr});
    cases.push_back({"instance_place", {R(200), R(0), R(-3)}, -4, false, nullptr});
    cases.push_back({"instance_nearest", {S("1"), R(0), R(-3)}, 0, false, "FATAL"});
    cases.push_back({"instance_number", {}, 0, false, "Illegal argument count"});

    for (size_t k = 0; k < cases.size(); ++k) {
        QueryCase& c = cases[k];
        const double expected = c.byId ? ins[static_cast<int>(c.answer)]->i_id : c.answer;
        EXPECT_EQ(Answer(ins[0], c.name, std::move(c.args)), expected) << "case " << k << ": " << c.name;
        const std::string error = TakeError();
        if (c.error == nullptr)
            EXPECT_EQ(error, "") << "case " << k << ": " << c.name;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << "case " << k << ": " << error;
    }
    // -0.6 rounds to -1: self, which is live.
    EXPECT_EQ(Answer(ins[0], "instance_number", {R(-0.6)}), 1);
    ins[0]->SetDeactivated(1);
    EXPECT_EQ(Answer(ins[0], "instance_exists", {R(-1)}), 0);
    EXPECT_EQ(Answer(ins[0], "instance_number", {R(-1)}), 0);
    EXPECT_EQ(Answer(ins[0], "instance_exists", {R(idA)}), 0);
    EXPECT_EQ(Answer(ins[1], "instance_number", {R(parent)}), 1);
    EXPECT_EQ(Answer(nullptr, "instance_place", {R(95), R(0), R(-3)}), -4);
    EXPECT_EQ(TakeError(), "");
}

TEST_P(GameInstanceTest, CreateChangeAndDestroyGoThroughTheInstanceCommands)
{
    const int32_t a =
        MakeShaped("obj_a", -1, {{EVENT_CREATE, 0, "world_log('Ca');"}, {EVENT_DESTROY, 0, "world_log('Da');"}});
    const int32_t b = MakeShaped("obj_b", -1, {{EVENT_CREATE, 0, "world_log('Cb');"}});
    Prepare();
    CGameInstance* self = Create(a, 10, 10);

    const double made = Answer(self, "instance_create", {R(40), R(50), R(b + 0.7)});
    CGameInstance* instance = Instance_FindById(static_cast<int32_t>(made));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->i_objindex, b);
    EXPECT_EQ(instance->i_x, 40);
    EXPECT_EQ(instance->i_y, 50);
    EXPECT_EQ(WorldLog(), "Cb@1:0:0;");
    EXPECT_EQ(TakeError(), "");

    WorldLog().clear();
    EXPECT_EQ(Answer(self, "instance_create", {R(0), R(0), S("a")}), -1);
    EXPECT_NE(TakeError().find("instance_create( ) error: Illegal type"), std::string::npos);
    EXPECT_EQ(Answer(self, "instance_create", {R(0), R(0), R(55)}), -1);
    EXPECT_NE(TakeError().find("Creating instance for non-existing object: 55"), std::string::npos);
    EXPECT_EQ(Answer(self, "instance_create", {R(0), R(0)}), -1);
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    EXPECT_EQ(WorldLog(), "");

    // Changing into a missing object reports and changes nothing.
    CallOn(instance, "instance_change", {R(99), R(1)});
    EXPECT_NE(TakeError().find("Asking to change into non-existing object: 99"), std::string::npos);
    EXPECT_EQ(instance->i_objindex, b);

    CallOn(self, "instance_destroy", {});
    EXPECT_EQ(WorldLog(), "Da@0:1:0;");
    EXPECT_EQ(self->i_marked, 1);
    EXPECT_EQ(TakeError(), "");
    WorldLog().clear();
    CallOn(self, "instance_destroy", {});  // once only
    EXPECT_EQ(WorldLog(), "");

    CallOn(instance, "instance_sprite", {R(9)});
    EXPECT_NE(TakeError().find("Setting instance to non-existing sprite: 9"), std::string::npos);

    CallOn(instance, "position_destroy", {R(45), R(55)});
    EXPECT_EQ(instance->i_marked, 1);
    EXPECT_EQ(TakeError(), "");
}

// Destroying as compiled code calls it: the Destroy event runs once with the instance as self and
// as other (whatever other the caller had), then the instance is marked.
TEST_P(GameInstanceTest, CompiledDestroyRunsDestroyWithTheInstanceAsOtherOnce)
{
    const int32_t a = MakeShaped("obj_a", -1, {{EVENT_DESTROY, 0, "world_log(other.id == id);"}});
    Prepare();
    CGameInstance* victim = Create(a, 10, 10);
    CGameInstance* caller = Create(a, 50, 10);
    Game_InstanceDestroy(victim);
    EXPECT_EQ(WorldLog(), "1@0:1:0;");
    EXPECT_EQ(victim->i_marked, 1);
    EXPECT_EQ(caller->i_marked, 0);
    WorldLog().clear();
    Game_InstanceDestroy(victim);
    Game_InstanceDestroy(nullptr);
    EXPECT_EQ(WorldLog(), "");
    EXPECT_EQ(TakeError(), "");
}

TEST_P(GameInstanceTest, CompiledScriptsCreateCountVisitAndDestroy)
{
    const int32_t a = MakeShaped("obj_a", -1);
    const int32_t b =
        MakeShaped("obj_b", -1, {{EVENT_CREATE, 0, "world_log('Cb');"}, {EVENT_DESTROY, 0, "world_log('Db');"}});
    Prepare();
    CGameInstance* self = Create(a);
    const char* source = "var i; i = instance_create(10, 20, obj_b); instance_create(30, 20, obj_b);"
                         "world_log(instance_number(obj_b));"
                         "with (i) instance_destroy();"
                         "world_log(instance_exists(i)); world_log(instance_number(obj_b));"
                         "with (obj_b) instance_destroy();"
                         "world_log(instance_exists(obj_b)); world_log(instance_exists(self));";
    std::string error;
    ASSERT_TRUE(Run(source, self, &error)) << error;
    EXPECT_EQ(Tags(), "Cb;Cb;2;Db;0;1;Db;0;1;");
    EXPECT_EQ(TakeError(), "");
    (void)b;
}

// Instances made past the last id (the counter set near it, as a saved game sets it) are found by
// their ids as the ones before: instance_exists, a variable through the id, with, and a destroy
// inside it.
TEST_P(GameInstanceTest, InstancesMadePastTheLastIdAreFoundByTheirIds)
{
    const int32_t b = MakeShaped("obj_b", -1, {{EVENT_DESTROY, 0, "world_log('D');"}});
    Prepare();
    CGameInstance* self = Create(b);
    Instance_SetLastId(INT32_MAX - 1);
    const char* source = "var k, i; for (k = 0; k < 3; k += 1) { i[k] = instance_create(0, 0, obj_b); }"
                         "for (k = 0; k < 3; k += 1) {"
                         "  var t; t = i[k]; world_log(t); world_log(instance_exists(t));"
                         "  t.v = k + 10; world_log(t.v); with (t) { world_log(v); instance_destroy(); }"
                         "  world_log(instance_exists(t)); }";
    std::string error;
    ASSERT_TRUE(Run(source, self, &error)) << error;
    // After 2147483647 the first ids free again: self holds the first of all.
    std::string expected;
    const int32_t ids[3] = {INT32_MAX, self->i_id + 1, self->i_id + 2};
    for (int k = 0; k < 3; ++k)
        expected += std::to_string(ids[k]) + ";1;" + std::to_string(k + 10) + ";" + std::to_string(k + 10) + ";D;0;";
    EXPECT_EQ(Tags(), expected);
    EXPECT_EQ(TakeError(), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, GameInstanceTest, testing::Bool());

}  // namespace
