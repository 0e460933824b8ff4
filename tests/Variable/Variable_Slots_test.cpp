// The own variables of a compiled game: the slot array's saved record, the global slots and the
// slots of instances named by a target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Object/WorldTestSupport.h"
#include "Variable/CompiledProgramSupport.h"
#include "Variable/Variable_SlotArray.h"
#include "Variable/Variable_Slots.h"
#include "Variable_World/Variable_SlotTarget.h"

namespace {

// A record whose count is damaged is refused before anything is read or made.
TEST(SlotArray, ARecordWithADamagedCountIsRefused)
{
    // Four kinds of damage: below zero, not a whole number, far more values than the buffer holds,
    // and a text where a number belongs.
    ScriptValue counts[] = {ScriptValue::Real(-1), ScriptValue::Real(2.5), ScriptValue::Real(1e9),
                            ScriptValue::String("3")};
    for (ScriptValue& count : counts) {
        Buffer_Standard buffer;
        ScriptValue::Serialise(&count, &buffer);
        // One sound value follows the count, so the record is not simply empty after it.
        const ScriptValue one = ScriptValue::Real(1);
        ScriptValue::Serialise(&one, &buffer);
        // Writing leaves the position behind the last value, and Load has to start at the count.
        buffer.Seek(0, 0);
        CSlotArray slots;
        // Two slots exist before the load, so slot 0 can show that the record's 1 was not taken
        // over.
        slots.Create(2);
        EXPECT_FALSE(slots.Load(&buffer));
        EXPECT_EQ(slots.Values()[0].real, 0.0);
        ScriptValue::Free(&count);
    }
    // A record cut short inside the values.
    CSlotArray full;
    full.Create(3);
    Buffer_Standard buffer;
    full.Save(&buffer);
    // After Save the position stands at the end of the record, so dropping 4 bytes leaves the
    // count whole and cuts into the last value.
    buffer.Resize(buffer.position - 4);
    buffer.Seek(0, 0);
    CSlotArray cut;
    // The same size as the saved array, so a difference in size cannot be what makes Load refuse.
    cut.Create(3);
    EXPECT_FALSE(cut.Load(&buffer));
}

TEST(GlobalSlots, MadeOnceForAProgramWithGlobalsAndReadAsZero)
{
    {
        // The second argument is the number of globals. With 0 no array is made and the pointer
        // stays null; the block ends this program before the next one is set up.
        const CCompiledProgramScope none(4, 0);
        Variable_CreateGlobalSlots();
        EXPECT_EQ(Variable_GlobalSlots(), nullptr);
    }
    const CCompiledProgramScope program(4, 3);
    Variable_CreateGlobalSlots();
    ASSERT_NE(Variable_GlobalSlots(), nullptr);
    ASSERT_EQ(Variable_GlobalSlotCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Variable_GlobalSlots()[i].real, 0.0);
    // A second load keeps them.
    Variable_GlobalSlots()[1] = ScriptValue::Real(8);
    // Making the array anew would put slot 1 back from 8 to 0.
    Variable_CreateGlobalSlots();
    EXPECT_EQ(Variable_GlobalSlots()[1].real, 8.0);
}

// The last slot an instance has here, since the fixture's program gives each instance two.
constexpr int32_t kSlot = 1;

// Three instances whose objects differ in descent: b belongs to a child of a's object, c to an
// unrelated one. A target can so reach one, two, three or none of them.
class SlotTargetTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        WorldTakeError();  // fatal errors are caught, not ending the process
        m_parent = MakeObject("obj_parent", -1);
        m_child = MakeObject("obj_child", m_parent);
        m_other = MakeObject("obj_other", -1);
        m_a = Create(m_parent);
        m_b = Create(m_child);
        m_c = Create(m_other);
    }

    // Slot kSlot of each of a, b, c as a real (-1 when not a real).
    std::vector<double> Values() const
    {
        std::vector<double> values;
        for (CGameInstance* instance : {m_a, m_b, m_c}) {
            // The -1 equals none of the expected values, so a slot that holds something other than
            // a real fails the comparison.
            const ScriptValue& slot = instance->Slots()[kSlot];
            values.push_back(slot.Kind() == VALUE_REAL ? slot.real : -1);
        }
        return values;
    }

    // Constructed with the fixture, before SetUp creates the instances, so their slot count is
    // known by then.
    CCompiledProgramScope m_program{2, 0};
    int32_t m_parent = -1, m_child = -1, m_other = -1;
    CGameInstance* m_a = nullptr;
    CGameInstance* m_b = nullptr;
    CGameInstance* m_c = nullptr;
};

TEST_F(SlotTargetTest, WritesReachTheInstancesTheTargetNames)
{
    struct Case {
        const char* name;
        int32_t target;
        // Slot values in the order a, b, c, as Values() returns them.
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"an instance id", m_b->i_id, {0, 5, 0}},
        {"an object and its children", m_parent, {5, 5, 0}},
        {"a child object", m_child, {0, 5, 0}},
        {"all", -3, {5, 5, 5}},
        {"noone", -4, {0, 0, 0}},
        {"an id of no instance", INSTANCE_ID_FIRST + 999, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to 0 for each case, or a 5 from the case before would hide a write that went
        // missing.
        for (CGameInstance* instance : {m_a, m_b, m_c})
            instance->Slots()[kSlot] = ScriptValue::Real(0);
        const ScriptValue five = ScriptValue::Real(5);
        // Index -1 addresses the slot itself and not an element of an array in it.
        Variable_SetSlotOnTarget(c.target, kSlot, -1, &five);
        EXPECT_EQ(Values(), c.expected);
    }
}

TEST_F(SlotTargetTest, ReadsTakeTheFirstInstanceFound)
{
    m_a->Slots()[kSlot] = ScriptValue::Real(1);
    m_b->Slots()[kSlot] = ScriptValue::Real(2);
    m_c->Slots()[kSlot] = ScriptValue::Real(3);
    // The three slots hold different values, so the value tells which instance answered. The
    // parent object matches both a and b, and the 1 of a is expected; noone finds nothing and
    // gives false.
    const struct {
        int32_t target;
        bool found;
        double value;
    } cases[] = {{m_c->i_id, true, 3}, {m_child, true, 2}, {m_parent, true, 1}, {-4, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ScriptValue out = ScriptValue::Real(0);
        EXPECT_EQ(Variable_GetSlotOnTarget(c.target, kSlot, -1, &out), c.found);
        EXPECT_EQ(out.real, c.value);
    }
}

TEST_F(SlotTargetTest, ElementsAreWrittenAndReadByPackedIndex)
{
    ScriptValue text = ScriptValue::String("hi");
    // Row times ARRAY_ROW_STRIDE plus column makes the single index that both calls take.
    const int32_t packed = ARRAY_ROW_STRIDE + 2;  // [1][2]
    EXPECT_TRUE(Variable_SetSlotOnTarget(m_a->i_id, kSlot, packed, &text));
    ScriptValue out = ScriptValue::Real(0);
    EXPECT_TRUE(Variable_GetSlotOnTarget(m_a->i_id, kSlot, packed, &out));
    ASSERT_EQ(out.Kind(), VALUE_STRING);
    EXPECT_STREQ(out.text, "hi");
    // The text that was read is released apart from the one written, after its last use.
    ScriptValue::Free(&out);
    ScriptValue::Free(&text);
    EXPECT_EQ(WorldTakeError(), "");
}

TEST_F(SlotTargetTest, ASlotOutsideTheInstancesIsAnErrorAndTouchesNothing)
{
    // Slots 0 and 1 exist: -1 lies below them, 2 is the first past the end and 1000 is far
    // outside.
    for (const int32_t slot : {-1, 2, 1000}) {
        SCOPED_TRACE(slot);
        const ScriptValue five = ScriptValue::Real(5);
        EXPECT_FALSE(Variable_SetSlotOnTarget(m_a->i_id, slot, -1, &five));
        // With position 0, rfind matches only at the very start, so the error text has to begin
        // with FATAL.
        EXPECT_EQ(WorldTakeError().rfind("FATAL", 0), 0u);
        // Starts at 7 so that the 0 below proves a failed read resets the result.
        ScriptValue out = ScriptValue::Real(7);
        EXPECT_FALSE(Variable_GetSlotOnTarget(m_a->i_id, slot, -1, &out));
        EXPECT_EQ(out.real, 0.0);
        EXPECT_EQ(WorldTakeError().rfind("FATAL", 0), 0u);
    }
    EXPECT_EQ(Values(), (std::vector<double>{0, 0, 0}));
}

}  // namespace
