// instance_number, instance_find and instance_exists in the step of an object change, an
// activation, a deactivation or a destruction: they answer for exactly the instances that a with
// block over the same target visits at that moment, before the lists follow at the end of the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Function/GameWorldTestSupport.h"
#include "Object/Instance_Room.h"
#include "Object/Instance_World.h"
#include "Run/Run_Commands.h"

namespace {

// What one target answers inside the step.
struct TargetAnswers {
    std::vector<int64_t> visited;  // by with, in visiting order
    std::vector<int64_t> found;    // instance_find(target, 0 .. instance_number(target))
    int64_t number = -1;
    int64_t exists = -1;
};

// The with blocks of the bytecode machine: the queries follow them.
class GameInstanceTargetsTest : public GameWorldTest {
protected:
    // obj_parent with its child obj_enemy, obj_other, and the controller that runs the code:
    // three enemies, one other, one parent instance; every instance has hp = 10 and its id in tag.
    void MakeScene()
    {
        m_parent = MakeShaped("obj_parent", false);
        m_enemy = MakeObject("obj_enemy", m_parent);
        m_other = MakeObject("obj_other", -1);
        const int32_t control = MakeObject("obj_control", -1);
        Prepare();
        m_self = Create(control);
        std::vector<CGameInstance*> all = {m_self};
        for (int i = 0; i < 3; ++i)
            all.push_back(Create(m_enemy, static_cast<float>(10 * i)));
        all.push_back(Create(m_other));
        all.push_back(Create(m_parent));
        for (CGameInstance* instance : all)
            ASSERT_TRUE(Run(("hp = 10; tag = " + std::to_string(instance->i_id) + ";").c_str(), instance));
    }

    void RunOk(const std::string& source)
    {
        std::string error;
        ASSERT_TRUE(Run(source.c_str(), m_self, &error)) << source << "\n" << error;
        ASSERT_EQ(TakeError(), "") << source;
    }

    // Runs the with block and the queries over `target` (a name or a number) in one program.
    TargetAnswers Ask(const std::string& target)
    {
        WorldLog().clear();
        RunOk("var n, i; with (" + target + ") world_log(tag); world_log('|');"
              "n = instance_number(" + target + "); world_log(n); world_log(instance_exists(" + target + "));"
              "for (i = 0; i <= n; i += 1) world_log(instance_find(" + target + ", i));");
        const std::string tags = std::regex_replace(WorldLog(), std::regex("@[-0-9]+:[0-9]+:[0-9]+"), "");
        TargetAnswers answers;
        std::stringstream items(tags);
        std::string item;
        bool afterWith = false;
        std::vector<int64_t> rest;
        while (std::getline(items, item, ';')) {
            if (item == "|")
                afterWith = true;
            else
                (afterWith ? rest : answers.visited).push_back(std::stoll(item));
        }
        if (rest.size() >= 2) {
            answers.number = rest[0];
            answers.exists = rest[1];
            answers.found.assign(rest.begin() + 2, rest.end());
        }
        return answers;
    }

    // The ids that the world's one walk over the target gives, in its order.
    static std::vector<int64_t> Walk(int32_t target)
    {
        std::vector<int64_t> ids;
        World_ForEachTarget(
            target, WORLD_LISTS_WITH,
            [](CGameInstance* instance, void* user) {
                static_cast<std::vector<int64_t>*>(user)->push_back(instance->i_id);
                return true;
            },
            &ids);
        return ids;
    }

    int32_t m_parent = -1, m_enemy = -1, m_other = -1;
    CGameInstance* m_self = nullptr;
};

// After the changes of a pass are applied: each of the room's lists holds as many instances as
// its count says, the active one only instances not deactivated, the deactivated one only
// deactivated ones, and none of them twice.
void ExpectListsExact(const CRoomInstances& room)
{
    std::vector<const CGameInstance*> seen;
    for (const InstanceList* list : {&room.active, &room.deactivated}) {
        const bool deactivatedList = list == &room.deactivated;
        int32_t links = 0;
        for (const CGameInstance* at = list->first; at != nullptr && links <= list->count + 1; at = at->next) {
            ++links;
            EXPECT_EQ(at->i_deactivated != 0, deactivatedList) << at->i_id;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), at), 0) << at->i_id;
            seen.push_back(at);
        }
        EXPECT_EQ(links, list->count) << (deactivatedList ? "deactivated" : "active");
    }
}

struct TargetCase {
    const char* name;
    const char* before;  // run, then the pass ends ("" for nothing)
    const char* inStep;  // run in the step that is then asked
    // How many instances with visits for obj_enemy, obj_parent, obj_other and all.
    int64_t enemy, parent, other, all;
};

TEST_P(GameInstanceTargetsTest, CountsAndFindsAgreeWithWithInTheStepOfAChange)
{
    const std::vector<TargetCase> cases = {
        {"nothing changed", "", "", 3, 4, 1, 6},
        // A pause menu's resume: the enemies count at once for their object, its parent and all,
        // though they stay on the room's deactivated list until the pass ends.
        {"activate_all", "instance_deactivate_object(obj_enemy);", "instance_activate_all();", 3, 4, 1, 6},
        {"activate_object", "instance_deactivate_object(obj_enemy);", "instance_activate_object(obj_enemy);", 3, 4,
         1, 6},
        {"activate_object parent", "instance_deactivate_object(obj_parent);",
         "instance_activate_object(obj_parent);", 3, 4, 1, 6},
        {"activate_region", "instance_deactivate_object(obj_enemy);",
         "instance_activate_region(-100, -100, 1000, 1000, true);", 3, 4, 1, 6},
        {"activate_object by id", "instance_deactivate_object(obj_enemy);",
         "instance_activate_object(enemy_id);", 1, 2, 1, 4},
        // A changed instance counts for its old object (whose lists hold it) and for its new one
        // and the new one's parents.
        {"instance_change", "", "with (obj_other) instance_change(obj_enemy, false);", 4, 5, 1, 6},
        {"instance_change into the parent", "", "with (obj_other) instance_change(obj_parent, false);", 3, 5, 1, 6},
        {"instance_change there and back", "",
         "with (obj_other) { instance_change(obj_enemy, false); instance_change(obj_other, false); }", 3, 4, 1, 6},
        // Activated and then changed in one step: it counts for its old object until the pass ends
        // too.
        {"activated and changed", "instance_deactivate_object(obj_other);",
         "instance_activate_object(obj_other); with (obj_other) instance_change(obj_enemy, false);", 4, 5, 1, 6},
        {"changed, deactivated and activated again", "",
         "with (obj_other) instance_change(obj_enemy, false); instance_deactivate_object(other_id);"
         "instance_activate_object(other_id);", 4, 5, 1, 6},
        {"enemy activated and changed away", "instance_deactivate_object(obj_enemy);",
         "instance_activate_all(); with (enemy_id) instance_change(obj_other, false);", 3, 4, 2, 6},
        {"deactivate in the step", "", "instance_deactivate_object(instance_find(obj_enemy, 0));", 2, 3, 1, 5},
        {"deactivate_all not me", "", "instance_deactivate_all(true);", 0, 0, 0, 1},
        {"destroy in the step", "", "with (instance_find(obj_enemy, 1)) instance_destroy();", 2, 3, 1, 5},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case.
        End();
        Start(GetParam());
        MakeScene();
        // An instance id for the by-id case: the second enemy.
        RunOk("enemy_id = instance_find(obj_enemy, 1); other_id = instance_find(obj_other, 0);");
        if (*c.before != '\0') {
            RunOk(c.before);
            Instance_ApplyDeferredChanges();
        }
        if (*c.inStep != '\0')
            RunOk(c.inStep);
        const struct {
            const char* name;
            int32_t index;
            int64_t visits;
        } targets[] = {{"obj_enemy", m_enemy, c.enemy},
                       {"obj_parent", m_parent, c.parent},
                       {"obj_other", m_other, c.other},
                       {"all", -3, c.all}};
        for (const auto& target : targets) {
            SCOPED_TRACE(target.name);
            const TargetAnswers answers = Ask(target.name);
            EXPECT_EQ(static_cast<int64_t>(answers.visited.size()), target.visits);
            EXPECT_EQ(answers.number, target.visits);
            EXPECT_EQ(answers.exists, target.visits > 0 ? 1 : 0);
            // instance_find reaches every instance counted, in the walk's order, then noone.
            ASSERT_EQ(static_cast<int64_t>(answers.found.size()), answers.number + 1);
            EXPECT_EQ(answers.found.back(), -4);
            std::vector<int64_t> found(answers.found.begin(), answers.found.end() - 1);
            EXPECT_EQ(found, Walk(target.index));
            std::vector<int64_t> visited = answers.visited;
            std::sort(visited.begin(), visited.end());
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, visited);
            // The loop of instance_find's example runs over every counted instance.
            RunOk(std::string("var i, e; for (i = 0; i < instance_number(") + target.name + "); i += 1) { e = " +
                  "instance_find(" + target.name + ", i); e.hp -= 1; }");
            // A write through an object reaches what with visits.
            if (target.index < 0)
                continue;
            RunOk(std::string(target.name) + ".hp = 500; written = 0; with (" + target.name +
                  ") if (hp == 500) other.written += 1;");
            EXPECT_EQ(WorldReal(m_self, "written"), static_cast<double>(target.visits));
            RunOk(std::string(target.name) + ".hp = 10;");
        }
        // After the pass every answer is the settled one.
        Instance_ApplyDeferredChanges();
        m_room->PurgeDeleted();
        for (const auto& target : targets) {
            const TargetAnswers settled = Ask(target.name);
            EXPECT_EQ(settled.number, static_cast<int64_t>(settled.visited.size())) << target.name;
        }
        ExpectListsExact(*m_room);
        // instance_count: the active list, all of the room's live instances once the pass is over.
        EXPECT_EQ(m_room->active.count, static_cast<int64_t>(Ask("all").visited.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, GameInstanceTargetsTest, testing::Values(true, false), MiscEngineName);

// Passes that mix deactivation, activation (all, object, region, id), object changes and
// destruction: at every moment each count answers for what with visits, and after each pass the
// room's lists are exact.
class GameInstanceMixesTest : public GameWorldTest {
protected:
    // obj_enemy, the parent of obj_grunt and obj_imp; obj_rock; the controller far off at (1000,
    // 0). Seven grunts at x = 0, 10 .. 60, an imp at (200, 0) and a rock at (300, 0); each
    // instance's tag is its place in that order.
    void MakeScene()
    {
        m_enemy = MakeShaped("obj_enemy", false);
        m_grunt = MakeObject("obj_grunt", m_enemy);
        m_imp = MakeObject("obj_imp", m_enemy);
        m_rock = MakeShaped("obj_rock", false);
        const int32_t control = MakeShaped("obj_control", false);
        Object_FindByIndex(m_grunt)->spriteIndex = 0;
        Object_FindByIndex(m_imp)->spriteIndex = 0;
        Prepare();
        m_self = Create(control, 1000, 0);
        std::vector<CGameInstance*> made;
        for (int i = 0; i < 7; ++i)
            made.push_back(Create(m_grunt, static_cast<float>(10 * i)));
        made.push_back(Create(m_imp, 200));
        made.push_back(Create(m_rock, 300));
        std::string tags = "globalvar g;";
        for (size_t i = 0; i < made.size(); ++i)
            tags += "g[" + std::to_string(i) + "] = " + std::to_string(made[i]->i_id) + ";";
        RunOk(tags);
    }

    void RunOk(const std::string& source)
    {
        std::string error;
        ASSERT_TRUE(Run(source.c_str(), m_self, &error)) << source << "\n" << error;
        ASSERT_EQ(TakeError(), "") << source;
    }

    static int64_t Walked(int32_t target)
    {
        int64_t visits = 0;
        World_ForEachTarget(
            target, WORLD_LISTS_WITH,
            [](CGameInstance*, void* user) {
                ++*static_cast<int64_t*>(user);
                return true;
            },
            &visits);
        return visits;
    }

    // Every target's count and test for one against the instances its with visits.
    void ExpectCountsExact(const std::string& when)
    {
        for (const int32_t target : {-3, m_enemy, m_grunt, m_imp, m_rock}) {
            const int64_t walked = Walked(target);
            EXPECT_EQ(Run_InstanceNumber(target), walked) << when << ", target " << target;
            EXPECT_EQ(Game_InstanceExists(m_self, m_self, target), walked > 0) << when << ", target " << target;
        }
    }

    // One pass: the code and the counts inside it, then the changes applied and the lists checked.
    void Pass(const std::string& code, const std::string& when)
    {
        RunOk(code);
        ExpectCountsExact(when + ", in the pass");
        // The step purges destroyed instances before some passes' changes are applied, after others.
        m_room->PurgeDeleted();
        ExpectCountsExact(when + ", purged in the pass");
        Instance_ApplyDeferredChanges();
        m_room->PurgeDeleted();
        ExpectCountsExact(when + ", after the pass");
        ExpectListsExact(*m_room);
        // instance_count: the active list, all of the room's live instances once the pass is over.
        EXPECT_EQ(m_room->active.count, Walked(-3)) << when;
    }

    int32_t m_enemy = -1, m_grunt = -1, m_imp = -1, m_rock = -1;
    CGameInstance* m_self = nullptr;
};

TEST_P(GameInstanceMixesTest, ListsAndCountsStayExactThroughEveryMixOfAPass)
{
    struct MixCase {
        const char* name;
        std::vector<const char*> passes;
    };
    const std::vector<MixCase> cases = {
        // Seven instances: one changes object; a region takes three; all are activated and one of
        // the three changes object in that pass.
        {"seven: region, activate_all and a change",
         {"with (g[3]) instance_change(obj_rock, false);", "instance_deactivate_region(-5, -5, 30, 30, true, true);",
          "instance_activate_all(); with (g[1]) instance_change(obj_rock, false);"}},
        {"activate_object and a change",
         {"instance_deactivate_object(obj_grunt);",
          "instance_activate_object(obj_enemy); with (g[2]) instance_change(obj_imp, false);"}},
        {"activate_region and a change",
         {"instance_deactivate_region(-5, -5, 40, 30, true, true);",
          "instance_activate_region(-5, -5, 40, 30, true); with (g[2]) instance_change(obj_rock, false);"}},
        {"activate by id and two changes",
         {"instance_deactivate_all(true);",
          "instance_activate_object(g[4]); with (g[4]) { instance_change(obj_imp, false); "
          "instance_change(obj_rock, false); }"}},
        {"a change, then deactivated in the pass",
         {"with (g[5]) instance_change(obj_imp, false); instance_deactivate_object(g[5]);", "instance_activate_all();"}},
        {"deactivated, activated and deactivated again in one pass, changed between",
         {"instance_deactivate_object(obj_grunt);",
          "instance_activate_all(); with (g[2]) instance_change(obj_rock, false); "
          "instance_deactivate_object(g[2]);",
          "instance_activate_all();"}},
        {"deactivated and destroyed in one pass",
         {"with (g[1]) { instance_deactivate_object(id); instance_destroy(); }"}},
        {"activated, changed and destroyed in one pass",
         {"instance_deactivate_object(obj_grunt);",
          "instance_activate_all(); with (g[3]) { instance_change(obj_rock, false); instance_destroy(); }"}},
        {"a parent deactivated, activated, its child changed",
         {"instance_deactivate_object(obj_enemy);",
          "instance_activate_object(obj_enemy); with (g[7]) instance_change(obj_grunt, false); "
          "with (obj_rock) instance_change(obj_grunt, false);"}},
        {"changed and made anew in the pass", {"instance_deactivate_object(obj_grunt);",
          "instance_activate_all(); with (g[6]) instance_change(obj_imp, false); instance_create(5, 5, obj_grunt);"}},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        End();
        Start(GetParam());
        MakeScene();
        int pass = 0;
        for (const char* code : c.passes)
            Pass(code, "pass " + std::to_string(++pass));
        Pass("instance_activate_all();", "all activated at the end");
    }
}

// The churn of a strategy game's pause menu: the left half of 200 instances deactivated by region in
// even steps and all activated in odd ones, one in a hundred changed to another object and one in
// ten back each step; the counts and the lists stay exact through 150 steps.
TEST_P(GameInstanceMixesTest, ListsAndCountsStayExactThroughAChurnOfManySteps)
{
    MakeScene();
    RunOk("var i; for (i = 0; i < 191; i += 1) instance_create((i * 37) mod 400, (i * 53) mod 400, obj_grunt);");
    for (int step = 0; step < 150; ++step) {
        const std::string s = std::to_string(step);
        const std::string change = "with (obj_grunt) if ((id + " + s + ") mod 100 == 0) instance_change(obj_imp, false);"
                                   "with (obj_imp) if ((id + " + s + ") mod 10 == 0) instance_change(obj_grunt, false);";
        Pass((step % 2 == 0 ? "instance_deactivate_region(-100, -100, 300, 600, true, true);" : "instance_activate_all();") +
                 change,
             "step " + s);
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, GameInstanceMixesTest, testing::Values(true, false), MiscEngineName);

}  // namespace
