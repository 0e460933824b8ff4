/*
 * Checks how reads and writes by variable id are routed: ids of built-in rows go to the handlers
 * of the row, user ids go to the variable list of the instance. The handlers here leave their
 * arguments in s_seen, so a test can tell what reached them and whether anything did. The table
 * and s_seen outlive a single test, so SetUp resets both and TearDown empties the table again.
 */
#include "Variable/Variable_Main.h"

#include <gtest/gtest.h>

#include "Object/Instance_Main.h"
#include "Variable/VariableTestSupport.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

// The handlers store this address and never read through it, so no object has to exist there.
// Tests of user ids need a real instance instead.
CGameInstance* const kInstance = reinterpret_cast<CGameInstance*>(0x1000);

struct Seen {
    // Still null after a reset means that no handler has run.
    CGameInstance* instance = nullptr;
    int32_t index = 0;
    double value = 0;
};
Seen s_seen;

// Gives twice the index, so index 3 reads as 6. The value is written even when a negative index
// makes the answer false.
bool GetIndex(CGameInstance* instance, int32_t index, ScriptValue* out)
{
    s_seen.instance = instance;
    s_seen.index = index;
    *out = ScriptValue::Real(index * 2.0);
    return index >= 0;
}

// Records the call before judging it, so a refused negative value is still seen.
bool SetRecorded(CGameInstance* instance, int32_t index, const ScriptValue* value)
{
    s_seen.instance = instance;
    s_seen.index = index;
    s_seen.value = value->real;
    return value->real >= 0;
}

// A table of three rows: read-write, read-only, and one without handlers.
class VariableAccessTest : public VariableOptionsTest {
protected:
    void SetUp() override
    {
        VariableOptionsTest::SetUp();
        // Rows left over from elsewhere would push these three off the ids 0, 1 and 2, which the
        // tests use as literals.
        Variable_ClearBuiltIns();
        s_seen = Seen{};
        Variable_AddBuiltIn("rw", GetIndex, SetRecorded);
        Variable_AddBuiltIn("ro", GetIndex, nullptr);
        Variable_AddBuiltIn("none", nullptr, nullptr);
    }
    void TearDown() override
    {
        Variable_ClearBuiltIns();
        VariableOptionsTest::TearDown();
    }
};

TEST_F(VariableAccessTest, BuiltinReadsGoThroughTheGetter)
{
    ScriptValue out = ScriptValue::Undefined();
    EXPECT_TRUE(Variable_GetValue(kInstance, 0, 3, &out));
    EXPECT_EQ(out.real, 6.0);
    EXPECT_EQ(s_seen.instance, kInstance);
    EXPECT_EQ(s_seen.index, 3);
    EXPECT_FALSE(Variable_GetValue(kInstance, 1, -1, &out));  // the getter's own answer
}

TEST_F(VariableAccessTest, BuiltinIdsWithoutAHandlerFailSafely)
{
    // Id 2 is the row with null handlers, 3 and 499 are rows not filled, 9999 lies past the table
    // and -5 below it.
    for (int32_t id : {2, 3, 499, 9999, -5}) {
        // Starts undefined, so the checks for real 0 show that a failing read still writes its
        // result.
        ScriptValue out = ScriptValue::Undefined();
        EXPECT_FALSE(Variable_GetValue(kInstance, id, -1, &out)) << id;
        EXPECT_EQ(out.kind, VALUE_REAL) << id;
        EXPECT_EQ(out.real, 0.0) << id;
        const ScriptValue value = ScriptValue::Real(1);
        EXPECT_FALSE(Variable_SetValue(kInstance, id, -1, &value)) << id;
    }
}

TEST_F(VariableAccessTest, BuiltinWritesNeedASetter)
{
    const ScriptValue value = ScriptValue::Real(4);
    EXPECT_TRUE(Variable_SetValue(kInstance, 0, 2, &value));
    EXPECT_EQ(s_seen.value, 4.0);
    EXPECT_EQ(s_seen.index, 2);
    const ScriptValue negative = ScriptValue::Real(-1);
    EXPECT_FALSE(Variable_SetValue(kInstance, 0, -1, &negative));  // the setter's own answer

    // The writes above left kInstance here; without the reset the null check below could not show
    // that the handler was skipped.
    s_seen = Seen{};
    EXPECT_FALSE(Variable_SetValue(kInstance, 1, -1, &value));  // read-only
    EXPECT_EQ(s_seen.instance, nullptr);
}

TEST_F(VariableAccessTest, UserIdsOfAnInstanceWithoutVariables)
{
    // A destroyed instance has no variable list any more: reads answer as unset, writes go
    // nowhere and succeed.
    CGameInstance instance(0, 0, 100000, -1, false);
    instance.Destroy();
    const ScriptValue value = ScriptValue::Real(4);
    EXPECT_TRUE(Variable_SetValue(&instance, 100000, -1, &value));
    ScriptValue out = ScriptValue::Undefined();
    EXPECT_TRUE(Variable_GetValue(&instance, 100000, -1, &out));
    EXPECT_EQ(out.real, 0.0);
    g_GameOptions.reportUnsetVariables = 1;
    EXPECT_FALSE(Variable_GetValue(&instance, 10000, -1, &out));
    EXPECT_EQ(out.real, VARIABLE_UNSET_VALUE);
}

}  // namespace
