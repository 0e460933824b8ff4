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
        // A pause menu's resume: the enemies are active again in the same step, but stay off the
        // room's active list (and so off all) until the pass ends.
        {"activate_all", "instance_deactivate_object(obj_enemy);", "instance_activate_all();", 3, 1, 1, 3},
        {"activate_object", "instance_deactivate_object(obj_enemy);", "instance_activate_object(obj_enemy);", 3, 1,
         1, 3},
        // Activated through their parent: they count for their own object only until they rejoin
        // the parent's list.
        {"activate_object parent", "instance_deactivate_object(obj_parent);",
         "instance_activate_object(obj_parent);", 3, 1, 1, 2},
        {"activate_object by id", "instance_deactivate_object(obj_enemy);",
         "instance_activate_object(enemy_id);", 1, 1, 1, 3},
        // A changed instance counts for its old object (whose lists hold it) and for its new one.
        {"instance_change", "", "with (obj_other) instance_change(obj_enemy, false);", 4, 4, 1, 6},
        {"instance_change into the parent", "", "with (obj_other) instance_change(obj_parent, false);", 3, 5, 1, 6},
        {"instance_change there and back", "",
         "with (obj_other) { instance_change(obj_enemy, false); instance_change(obj_other, false); }", 3, 4, 1, 6},
        {"activated and changed", "instance_deactivate_object(obj_other);",
         "instance_activate_object(obj_other); with (obj_other) instance_change(obj_enemy, false);", 4, 4, 0, 5},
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
        RunOk("enemy_id = instance_find(obj_enemy, 1);");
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
        }
        // After the pass every answer is the settled one.
        Instance_ApplyDeferredChanges();
        m_room->PurgeDeleted();
        for (const auto& target : targets) {
            const TargetAnswers settled = Ask(target.name);
            EXPECT_EQ(settled.number, static_cast<int64_t>(settled.visited.size())) << target.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, GameInstanceTargetsTest, testing::Values(true), MiscEngineName);

}  // namespace
