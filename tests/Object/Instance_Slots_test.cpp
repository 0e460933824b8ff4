// Instances of a game whose code is compiled into the program: own variables in slots instead of a
// variable list, carried by copies and saved games.
#include <gtest/gtest.h>

#include <string>

#include "Buffer/Buffer_Standard.h"
#include "Object/WorldTestSupport.h"
#include "Variable/CompiledProgramSupport.h"
#include "Variable/VariableTestSupport.h"

namespace {

constexpr int32_t kSlots = 3;

class InstanceSlotsTest : public WorldTest {
protected:
    // Slot 0 a text, slot 1 an array holding 5 at [0][1], slot 2 the real 7.
    static void Fill(CGameInstance* instance)
    {
        ScriptValue* slots = instance->Slots();
        ScriptValue::Free(&slots[0]);
        slots[0] = ScriptValue::String("abc");
        const ScriptValue five = ScriptValue::Real(5);
        ScriptValue::SetElement(&slots[1], &five, 1);
        ScriptValue::Free(&slots[2]);
        slots[2] = ScriptValue::Real(7);
    }

    static void ExpectFilled(CGameInstance* instance)
    {
        ScriptValue* slots = instance->Slots();
        ASSERT_NE(slots, nullptr);
        ASSERT_EQ(slots[0].Kind(), VALUE_STRING);
        EXPECT_STREQ(slots[0].text, "abc");
        ScriptValue element = ScriptValue::Real(0);
        ASSERT_EQ(slots[1].Kind(), VALUE_ARRAY);
        EXPECT_TRUE(ScriptValue::GetElement(&element, &slots[1], 1));
        EXPECT_EQ(element.real, 5);
        EXPECT_EQ(slots[2].real, 7);
    }

    CCompiledProgramScope m_program{kSlots, 0};
};

TEST_F(InstanceSlotsTest, ANewInstanceHasClearedSlotsAndNoVariableList)
{
    CGameInstance* instance = Create(MakeObject("obj", -1));
    ASSERT_EQ(instance->SlotCount(), kSlots);
    for (int32_t i = 0; i < kSlots; ++i) {
        EXPECT_EQ(instance->Slots()[i].Kind(), VALUE_REAL);
        EXPECT_EQ(instance->Slots()[i].real, 0.0);
    }
    EXPECT_EQ(instance->GetVariables(), nullptr);

    // What reaches variables by id copes with the missing list: a user variable reads real 0 and
    // a write goes nowhere.
    const int32_t id = FreshVariableId("slots");
    const ScriptValue value = ScriptValue::Real(4);
    EXPECT_TRUE(Variable_SetValue(instance, id, -1, &value));
    ScriptValue read = ScriptValue::Real(9);
    EXPECT_TRUE(Variable_GetValue(instance, id, -1, &read));
    EXPECT_EQ(read.real, 0.0);

    Fill(instance);
    TextConsole console;
    instance->Dump(&console);
    EXPECT_NE(console.text.find("slot[0] = "), std::string::npos) << console.text;
    EXPECT_NE(console.text.find("slot[2] = "), std::string::npos) << console.text;
}

TEST_F(InstanceSlotsTest, ACopyTakesEverySlotAsItsOwn)
{
    CGameInstance* source = Create(MakeObject("obj", -1));
    Fill(source);
    CGameInstance copy(0, 0, 1, -1, false);
    copy.CopyFrom(*source, false);
    ExpectFilled(&copy);

    // Changing the copy's text and array leaves the source's as they were.
    ScriptValue::Free(&copy.Slots()[0]);
    copy.Slots()[0] = ScriptValue::String("changed");
    const ScriptValue six = ScriptValue::Real(6);
    ScriptValue::SetElement(&copy.Slots()[1], &six, 1);
    ExpectFilled(source);
}

TEST_F(InstanceSlotsTest, ASavedRecordCarriesTheSlots)
{
    CGameInstance* saved = Create(MakeObject("obj", -1));
    Fill(saved);
    Buffer_Standard buffer;
    saved->Save(&buffer);
    const int32_t size = buffer.position;
    buffer.Seek(0, 0);
    CGameInstance restored(0, 0, 1, -1, false);
    ASSERT_TRUE(restored.Restore(&buffer, false));
    EXPECT_EQ(buffer.position, size);
    ExpectFilled(&restored);
    EXPECT_EQ(restored.GetVariables(), nullptr);
}

// A record of another slot count: warned about, the common slots read, the rest of the record
// read and dropped (never written past the slots), slots the record lacks kept.
TEST_F(InstanceSlotsTest, ARecordOfAnotherSlotCountWarnsAndStaysInBounds)
{
    struct Case {
        int32_t storedSlots;
        double expectedLast;  // slot 2 after the load
    };
    for (const Case& c : {Case{kSlots + 4, 11.0}, Case{kSlots - 1, 42.0}}) {
        SCOPED_TRACE(c.storedSlots);
        Buffer_Standard buffer;
        {
            const CCompiledProgramScope other(c.storedSlots, 0);
            CGameInstance saved(0, 0, INSTANCE_ID_FIRST + 50, -1, false);
            for (int32_t i = 0; i < c.storedSlots; ++i)
                saved.Slots()[i] = ScriptValue::Real(9 + i);
            saved.Save(&buffer);
        }
        const int32_t size = buffer.position;
        buffer.Seek(0, 0);
        CGameInstance restored(0, 0, 1, -1, false);
        restored.Slots()[2] = ScriptValue::Real(42);
        testing::internal::CaptureStdout();
        const bool ok = restored.Restore(&buffer, false);
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok);
        EXPECT_NE(output.find("WARNING! game_load variable mismatch - unpredictable results!"), std::string::npos)
            << output;
        EXPECT_EQ(buffer.position, size);
        EXPECT_EQ(restored.SlotCount(), kSlots);
        EXPECT_EQ(restored.Slots()[0].real, 9);
        EXPECT_EQ(restored.Slots()[1].real, 10);
        EXPECT_EQ(restored.Slots()[2].real, c.expectedLast);
    }
}

}  // namespace
