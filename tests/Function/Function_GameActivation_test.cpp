// Deactivating and activating instances and copying self: the flags change at once, queries stop
// (or start) seeing the instances in the same step, and the room's lists follow after the pass.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Function/GameWorldTestSupport.h"
#include "Object/Instance_Room.h"

namespace {

using GameActivationTest = GameWorldTest;

// Which of `all` are in the room's active list, as "0 2 3" by their index in `all` (the list's own
// order follows depth and reinsertion).
std::string ActiveOnes(CRoomInstances* room, const std::vector<CGameInstance*>& all)
{
    std::string out;
    for (size_t i = 0; i < all.size(); ++i) {
        for (CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
            if (all[i] == at)
                out += (out.empty() ? "" : " ") + std::to_string(i);
        }
    }
    return out;
}

TEST_P(GameActivationTest, DeactivationAndActivationByTarget)
{
    const int32_t parent = MakeShaped("obj_parent", false);
    const int32_t child = MakeObject("obj_child", parent);
    Object_FindByIndex(child)->spriteIndex = 0;
    const int32_t lone = MakeShaped("obj_lone", false);
    Prepare();
    std::vector<CGameInstance*> all = {Create(parent, 0, 0), Create(child, 100, 0), Create(lone, 200, 0),
                                       Create(lone, 84, 0)};
    CGameInstance* self = all[0];
    CRoomInstances* room = m_room.get();
    const auto apply = [] { Instance_ApplyDeferredChanges(); };

    struct Step {
        const char* name;
        std::vector<ScriptValue> args;
        const char* active;  // after the pass
    };
    std::vector<Step> steps;
    // All but self; then everything back.
    steps.push_back({"instance_deactivate_all", {R(1)}, "0"});
    steps.push_back({"instance_activate_all", {}, "0 1 2 3"});
    // An object covers its children's instances; activation of an object does too.
    steps.push_back({"instance_deactivate_object", {R(parent)}, "2 3"});
    steps.push_back({"instance_activate_object", {R(child)}, "1 2 3"});
    steps.push_back({"instance_activate_object", {R(-1)}, "0 1 2 3"});
    // By id, self, and an object that does not exist (nothing).
    steps.push_back({"instance_deactivate_object", {R(all[2]->i_id)}, "0 1 3"});
    steps.push_back({"instance_deactivate_object", {R(-1)}, "1 3"});
    steps.push_back({"instance_deactivate_object", {R(77)}, "1 3"});
    steps.push_back({"instance_activate_object", {R(-3)}, "0 1 2 3"});
    // Regions: inside deactivates what lies in it, touching the edge counts (instance 3's box
    // ends at x = 99); not me keeps self.
    steps.push_back({"instance_deactivate_region", {R(0), R(0), R(84), R(100), R(1), R(1)}, "0 1 2"});
    steps.push_back({"instance_deactivate_region", {R(0), R(0), R(84), R(100), R(0), R(0)}, "0"});
    steps.push_back({"instance_activate_region", {R(150), R(0), R(100), R(100), R(1)}, "0 2"});
    steps.push_back({"instance_activate_region", {R(150), R(0), R(100), R(100), R(0)}, "0 1 2 3"});
    // Argument errors change nothing.
    steps.push_back({"instance_deactivate_all", {}, "0 1 2 3"});
    for (size_t k = 0; k < steps.size(); ++k) {
        Step& step = steps[k];
        ScriptValue result = CallOn(self, step.name, std::move(step.args));
        ScriptValue::Free(&result);
        apply();
        EXPECT_EQ(ActiveOnes(room, all), step.active) << "step " << k << ": " << step.name;
        const std::string error = TakeError();
        if (k + 1 < steps.size()) {
            EXPECT_EQ(error, "") << "step " << k;
        } else {
            EXPECT_NE(error.find("Illegal argument count"), std::string::npos) << error;
        }
    }

    // Within the pass: a deactivated id no longer exists; an instance activated again counts for
    // its exact object before the lists follow.
    const double loneId = all[2]->i_id;
    CallOn(self, "instance_deactivate_object", {R(lone)});
    EXPECT_EQ(Answer(self, "instance_exists", {R(loneId)}), 0);
    EXPECT_EQ(Answer(self, "instance_exists", {R(lone)}), 0);
    apply();
    CallOn(self, "instance_activate_object", {R(loneId)});
    EXPECT_EQ(Answer(self, "instance_exists", {R(lone)}), 1);
    EXPECT_EQ(Answer(self, "instance_exists", {R(loneId)}), 1);
    apply();
    EXPECT_EQ(ActiveOnes(room, all), "0 1 2");
    EXPECT_EQ(TakeError(), "");
}

TEST_P(GameActivationTest, CopiesTakeSelfsValuesAndANewId)
{
    const int32_t a = MakeShaped("obj_a", false, {{EVENT_CREATE, 0, "world_log('Ca');"}});
    Prepare();
    CGameInstance* self = Create(a, 30, 40);
    self->SetSpeed(3);
    self->SetDepth(-7);
    Instance_ApplyDeferredChanges();
    ASSERT_TRUE(Run("hp = 12;", self));

    const double plain = Answer(self, "instance_copy", {R(0)});
    EXPECT_EQ(WorldLog(), "");  // no Create event
    CGameInstance* copy = Instance_FindById(static_cast<int32_t>(plain));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, self);
    EXPECT_EQ(copy->i_id, static_cast<int32_t>(plain));
    EXPECT_EQ(copy->i_x, 30);
    EXPECT_EQ(copy->i_y, 40);
    EXPECT_EQ(copy->i_speed, 3);
    EXPECT_EQ(WorldReal(copy, "hp"), 12);
    EXPECT_EQ(copy->physicsObject, nullptr);
    EXPECT_EQ(Instance_FindById(self->i_id), self);
    EXPECT_EQ(Answer(self, "instance_number", {R(a)}), 2);

    const double performed = Answer(self, "instance_copy", {R(0.5)});
    const std::string tags = std::regex_replace(WorldLog(), std::regex("@[-0-9]+:[0-9]+:[0-9]+"), "");
    EXPECT_EQ(tags, "Ca;");
    EXPECT_GT(performed, plain);
    EXPECT_EQ(Instance_FindById(static_cast<int32_t>(performed))->created, 1);
    // The copies are sorted in by self's depth after the pass.
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(m_room->active.first->i_depth, -7);
    EXPECT_EQ(m_room->active.last->i_depth, -7);
    EXPECT_EQ(Answer(self, "instance_copy", {S("x")}), 0);
    EXPECT_NE(TakeError().find("FATAL"), std::string::npos);
    EXPECT_EQ(Answer(self, "instance_number", {R(a)}), 3);
}

INSTANTIATE_TEST_SUITE_P(Paths, GameActivationTest, testing::Bool(), MiscEngineName);

}  // namespace
