// A game's code units carry one name whether it was packed as bytecode or as source text compiled
// at load: the names a debugger's "break" takes and error reports show do not depend on how the
// game was packed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Code/Code_Main.h"
#include "Run/RunTestSupport.h"
#include "Script/Script_Main.h"
#include "Timeline/Timeline_Class.h"

namespace {

class RunCodeUnitNamesTest : public PackedGameTest, public testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        Script_FreeAll();
        PackedGameTest::TearDown();
    }

    // Packs and loads the fixture and prepares its code as the start sequence does.
    void Prepare(bool sourceText)
    {
        ASSERT_TRUE(Load(Pack(sourceText, 13, "unitnames"))) << m_output;
        Variable_CreateGlobals();
        Code_Constant_Init();
        Error_ResetState();
        testing::internal::CaptureStdout();
        const bool prepared =
            Code_Constant_Prepare() && Script_Prepare() && TimeLine_Prepare() && Object_Prepare() && Room_Prepare();
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(prepared) << Error_GetLastShown() << output;
    }

    // The names of the loaded game's code units: its scripts, objects' events, room and instance
    // creation codes and timelines' moments.
    static std::set<std::string> UnitNames()
    {
        std::set<std::string> names;
        const auto add = [&names](const CCode* code) {
            if (code != nullptr && code->name != nullptr && code->name[0] != '\0')
                names.insert(code->name);
        };
        for (int32_t i = 0; i < Script_Count(); ++i) {
            if (const CScript* script = Script_GetScript(i))
                add(script->code);
        }
        for (int32_t i = 0; i < Object_Count(); ++i) {
            const CObjectType* object = Object_FindByIndex(i);
            for (int32_t type = 0; object != nullptr && type < OBJECT_EVENT_TYPES; ++type) {
                for (int32_t subtype = 0; subtype < object->SubtypeCount(type); ++subtype) {
                    if (const CEvent* event = object->FindEvent(type, subtype))
                        add(event->code);
                }
            }
        }
        for (int32_t i = 0; i < Code_CodeCount(); ++i)
            add(Code_GetCode(i));
        for (int32_t i = 0; i < TimeLine_Count(); ++i) {
            const CTimeLine* timeline = TimeLine_Get(i);
            for (int32_t m = 0; timeline != nullptr && m < timeline->GetMomentCount(); ++m) {
                if (const CEvent* event = timeline->GetMomentEvent(m).event)
                    add(event->code);
            }
        }
        return names;
    }
};

// One unit of each kind, bytecode and source text alike; the instance with creation code is the
// room's second.
TEST_P(RunCodeUnitNamesTest, EveryKindOfCodeIsNamedAlikePackedOrFromSource)
{
    Prepare(GetParam());
    const std::set<std::string> expected = {"Script.scr_half", "Object.obj_box.Room_Start.0", "Room.room0",
                                            "Instance.room0.1", "Timeline.tl_tick.5"};
    EXPECT_EQ(UnitNames(), expected);
}

INSTANTIATE_TEST_SUITE_P(BytecodeAndSource, RunCodeUnitNamesTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Source" : "Bytecode"; });

}  // namespace
