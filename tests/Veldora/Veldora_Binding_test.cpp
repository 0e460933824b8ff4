// The binding of veldora's compiled code to the run-time: values, truth and comparison, own
// variables by slot, builtin variables and builtins by name record, with blocks, array reads and
// compound assignments with their fatal errors, direct script calls, and the name lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Function/Function_Game.h"
#include "IO/Gamepad_Class.h"
#include "Object/WorldTestSupport.h"
#include "Corvantix/Runner_Functions.h"
#include "Variable/CompiledProgramSupport.h"
#include "Variable/BuiltinVariableSupport.h"
#include "Variable/Variable_BuiltIn.h"
#include "Veldora_Binding.h"

namespace {

// The builtin families registered and the game's name lists resolved, as a load does.
class BindingTest : public WorldTest {
protected:
    // The order matters: builtin functions are registered and global slots created before the
    // names are resolved, because resolving looks the names up. Standard output is captured around
    // this so that a failing name test can show what was printed.
    void SetUp() override
    {
        WorldTest::SetUp();
        WorldTakeError();  // fatal errors are caught, not ending the process
        testing::internal::CaptureStdout();
        InitCVLFunctions();
        Gamepad_Release();
        Variable_CreateGlobalSlots();
        m_unresolved = Code_ResolveNameRefs();
        m_output = testing::internal::GetCapturedStdout();
        m_object = MakeObject("obj_actor", -1);
        m_empty = MakeObject("obj_none", -1);
        m_self = Create(m_object, 10, 20);
        m_other = Create(m_object, 30, 40);
    }

    // This and the program scope are members, so they are set up before SetUp runs and released
    // after TearDown, in reverse order.
    const CBuiltinTable m_builtins;
    CCompiledProgramScope m_program{VELDORA_INSTANCE_SLOT_COUNT, VELDORA_GLOBAL_SLOT_COUNT, kVeldoraVariableNames,
                                    kVeldoraFunctionNames};
    int32_t m_unresolved = -1;
    std::string m_output;
    int32_t m_object = -1;
    // An object without instances, used as a target that matches nothing.
    int32_t m_empty = -1;
    CGameInstance* m_self = nullptr;
    CGameInstance* m_other = nullptr;
};

TEST_F(BindingTest, EveryNameOfTheGameResolves)
{
    std::vector<std::string> unresolved;
    // The function list ends with a null pointer. Unresolved names are gathered first, so one
    // failure shows them all.
    for (NameRef* const* ref = kVeldoraFunctionNames; *ref != nullptr; ++ref) {
        if ((*ref)->id < 0)
            unresolved.push_back((*ref)->name);
    }
    EXPECT_TRUE(unresolved.empty()) << testing::PrintToString(unresolved);
    // The builtin variables are the first entries of the variable list, so this loop stops at
    // their count rather than at the end of the list.
    for (int32_t i = 0; i < VELDORA_BUILTIN_VARIABLE_COUNT; ++i) {
        const NameRef& ref = *kVeldoraVariableNames[i];
        EXPECT_EQ(ref.id, Variable_FindBuiltIn(ref.name)) << ref.name;
        EXPECT_GE(ref.id, 0) << ref.name;
    }
    EXPECT_GE(VName::spr.id, 100000);
    EXPECT_EQ(m_unresolved, 0) << m_output;
}

TEST_F(BindingTest, OwnVariablesStartAsZero)
{
    for (int32_t k = 0; k < VELDORA_INSTANCE_SLOT_COUNT; ++k) {
        const ScriptValue& slot = Slot(m_self, static_cast<VSlot::Id>(k));
        // The kind is checked as well as the number, because a text also reads as 0 when taken as
        // a number.
        EXPECT_TRUE(slot.Kind() == VALUE_REAL && slot.real == 0.0) << kVeldoraInstanceSlots[k];
    }
    for (int32_t k = 0; k < VELDORA_GLOBAL_SLOT_COUNT; ++k) {
        const ScriptValue& slot = Global(static_cast<VGlobal::Id>(k));
        EXPECT_TRUE(slot.Kind() == VALUE_REAL && slot.real == 0.0) << kVeldoraGlobalSlots[k];
    }
    SetSlot(m_self, VSlot::name, "hero");
    // The source of this store is the slot's own text. A store that released the old text before
    // taking the new one would lose it.
    SetSlot(m_self, VSlot::name, CValue(Slot(m_self, VSlot::name)));  // a store of itself keeps it
    SetGlobal(VGlobal::level, 3);
    EXPECT_STREQ(Slot(m_self, VSlot::name).text, "hero");
    EXPECT_EQ(Global(VGlobal::level).real, 3);
    // Slots belong to one instance, so the name given to self does not appear in the other.
    EXPECT_EQ(Slot(m_other, VSlot::name).real, 0);
}

TEST_F(BindingTest, BuiltinVariablesGoThroughTheirGetterAndSetter)
{
    BuiltinSet(m_self, VName::alarm, 3, 3.0);
    EXPECT_EQ(m_self->GetAlarm(3), 3);
    EXPECT_EQ(BuiltinGet(m_self, VName::alarm, 3).Real(), 3);
    EXPECT_EQ(BuiltinGet(m_self, VName::x).Real(), 10);
    // The index -1 stands for no array index; the alarm above passes 3 because it is an array.
    BuiltinSetOn(m_other->i_id, VName::y, -1, 7.0);
    EXPECT_EQ(m_other->i_y, 7.0f);
    // Two instances match the object, and the read takes the first: x is 10 from self, not 30 from
    // the other.
    EXPECT_EQ(BuiltinGetOn(m_object, VName::x).Real(), 10);
    // A record that resolved to nothing reads real 0 and writes nowhere.
    const NameRef unresolved{"nothing", -1};
    BuiltinSet(m_self, unresolved, -1, 5.0);
    EXPECT_EQ(BuiltinGet(m_self, unresolved).Real(), 0);
}

TEST_F(BindingTest, SlotsOfOtherInstancesByTarget)
{
    SlotSetOn(m_other->i_id, VSlot::hp, -1, 12.0);
    EXPECT_EQ(Slot(m_other, VSlot::hp).real, 12);
    EXPECT_EQ(Slot(m_self, VSlot::hp).real, 0);
    // With an object as target the write reaches each of its instances, while the instance id
    // above reached only one.
    SlotSetOn(m_object, VSlot::mana, -1, "full");
    EXPECT_STREQ(Slot(m_self, VSlot::mana).text, "full");
    EXPECT_STREQ(Slot(m_other, VSlot::mana).text, "full");
    EXPECT_EQ(SlotGetOn(m_other->i_id, VSlot::hp).Real(), 12);
}

TEST_F(BindingTest, WithVisitsTheTargetAndRestoresSelfAndOther)
{
    CGameInstance* self = m_self;
    CGameInstance* other = nullptr;
    int32_t bodies = 0;
    // With takes self and other by reference and moves them as it goes. An empty target must run
    // no body and leave both as they were.
    for (With w(self, other, m_empty); w.Next();)
        ++bodies;
    EXPECT_EQ(bodies, 0);
    EXPECT_EQ(self, m_self);
    EXPECT_EQ(other, nullptr);

    std::vector<CGameInstance*> visited;
    for (With w(self, other, m_object); w.Next();) {
        visited.push_back(self);
        // Inside the body other is the instance that was self outside, whichever instance is being
        // visited.
        EXPECT_EQ(other, m_self);
    }
    EXPECT_EQ(visited.size(), 2u);
    EXPECT_EQ(self, m_self);
    EXPECT_EQ(other, nullptr);

    // After a break Next is not called again, so self and other can only be restored when w goes
    // out of scope.
    for (With w(self, other, m_object); w.Next();)
        break;
    EXPECT_EQ(self, m_self);
    EXPECT_EQ(other, nullptr);
}

ScriptValue* EchoScript(CGameInstance*, CGameInstance*, ScriptValue* result, int32_t argc, ScriptValue** args)
{
    // argc * 100 + the first argument + the third (missing: 0).
    V_Set(*result, argc * 100 + ArgReal(argc, args, 0) + ArgReal(argc, args, 2));
    return result;
}

TEST_F(BindingTest, CallsOfBuiltinsAndScripts)
{
    EXPECT_DOUBLE_EQ(Call(VFunc::point_distance, m_self, m_other, {0.0, 0.0, 3.0, 4.0}).Real(), 5);
    EXPECT_STREQ(Call(VFunc::string, m_self, m_other, {12.0}).Text(), "12");
    const NameRef unresolved{"nothing", -1};
    EXPECT_EQ(Call(unresolved, m_self, m_other, {1.0}).Real(), 0);
    // Two arguments give 200, the first adds 4, and the missing third counts as 0, which makes
    // 204. The text in second place is not read.
    EXPECT_EQ(CallScript(EchoScript, m_self, m_other, {4.0, "x"}).Real(), 204);
    // Reading an argument from an empty list gives real 0 without touching the null array.
    EXPECT_EQ(Arg(0, nullptr, 0).real, 0);
    EXPECT_TRUE(Game_InstanceExists(m_self, m_other, m_object));
    EXPECT_FALSE(Game_InstanceExists(m_self, m_other, m_empty));
}

TEST(BindingValues, TruthComparisonAndCopies)
{
    // Truth means strictly more than 0.5, so exactly 0.5 is false. A text is false even when it
    // spells a number.
    EXPECT_FALSE(V_True(0.5));
    EXPECT_TRUE(V_True(0.5000001));
    EXPECT_FALSE(V_True(CValue("1").Value()));
    EXPECT_EQ(V_Real(CValue("7").Value()), 0);
    EXPECT_TRUE(V_Equal(0.1 + 0.2, 0.3));  // within the comparison epsilon
    // Numbers closer than the epsilon count as equal, so neither is less; at twice the epsilon the
    // order shows again.
    EXPECT_FALSE(V_Less(1.0, 1.0 + Math_GetEpsilon() / 2));
    EXPECT_TRUE(V_Less(1.0, 1.0 + Math_GetEpsilon() * 2));
    EXPECT_TRUE(V_Less(CValue("abc").Value(), CValue("abd").Value()));
    // A text and a number are neither less nor equal, even where the text spells the same number.
    EXPECT_FALSE(V_Less(CValue("1").Value(), CValue(2.0).Value()));
    EXPECT_FALSE(V_Equal(CValue("1").Value(), CValue(1.0).Value()));

    CValue text("one");
    CValue copy = text;
    // Assigning to the copy must leave the original text alone, so the two may not share a buffer
    // that is changed in place.
    copy = "two";
    EXPECT_STREQ(text.Text(), "one");
    EXPECT_STREQ(copy.Text(), "two");
    copy = 4.5;
    EXPECT_EQ(copy.Real(), 4.5);
    EXPECT_STREQ(copy.Text(), "");

    CValue sum("ab");
    V_AddAssign(sum.Value(), CValue("cd").Value());
    EXPECT_STREQ(sum.Text(), "abcd");
    V_SubAssign(sum.Value(), 1.0);  // passes a text through
    EXPECT_STREQ(sum.Text(), "abcd");
    // Runs through 6 + 2 = 8, 8 - 1 = 7, 7 * 4 = 28 and 28 / 7 = 4.
    CValue number(6.0);
    V_AddAssign(number.Value(), 2.0);
    V_SubAssign(number.Value(), 1.0);
    V_MulAssign(number.Value(), 4.0);
    V_DivAssign(number.Value(), 7.0);
    EXPECT_EQ(number.Real(), 4);
    // Division of a number by zero is not one of the fatal errors; it gives infinity.
    V_DivAssign(number.Value(), 0.0);
    EXPECT_TRUE(std::isinf(number.Real()));
}

// An array value of one row of two reals.
CValue OneRow()
{
    // Only index 1 is set, which makes the row two long; index 0 is filled in and reads as 0.
    CValue array;
    const ScriptValue one = ScriptValue::Real(1);
    ScriptValue::SetElement(array.Ptr(), &one, 1);
    return array;
}

TEST_F(BindingTest, ArrayReadsInBoundsAndAfterAnError)
{
    const CValue array = OneRow();
    EXPECT_EQ(ArrayRead(array.Value(), 1).real, 1);
    EXPECT_EQ(ArrayRead(array.Value(), 0).real, 0);
    EXPECT_EQ(WorldTakeError(), "");
    // After the fatal report the read goes on with real 0.
    EXPECT_EQ(ArrayRead(array.Value(), 5).real, 0);
    // Here the fatal error is caught by the fixture and the test continues. rfind with position 0
    // checks that the message starts with FATAL.
    EXPECT_EQ(WorldTakeError().rfind("FATAL", 0), 0u);
}

struct FatalCase {
    const char* message;
    void (*raise)();
};

// In a child process: raises the error and exits 0 when it was shown as fatal with the message.
[[noreturn]] void RaiseInChild(const FatalCase& c)
{
    // The shown text is printed to stderr so that it appears in the death test's output. Exit code
    // 2 separates a wrong or missing message from the expected 0.
    g_Options.showErrors = 0;
    c.raise();
    std::fprintf(stderr, "%s\n", Error_GetLastShown());
    std::exit(std::strstr(Error_GetLastShown(), c.message) != nullptr && Error_IsQuitting() ? 0 : 2);
}

TEST(BindingDeathTest, CompiledCodeRaisesItsSixFatalErrors)
{
    // Set before the child processes start so that they inherit it and need no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Array positions are flat: the row times ARRAY_ROW_STRIDE plus the column. Twice the stride
    // is therefore row 2 of an array with one row, and a plain 5 is column 5 of a row with two.
    const FatalCase cases[] = {
        {"trying to index variable that is not an array", [] { ArrayRead(CValue(1.0).Value(), 0); }},
        {"first index out of bounds request 2 maximum size is 1",
         [] { ArrayRead(OneRow().Value(), 2 * ARRAY_ROW_STRIDE); }},
        {"second index out of bounds request 0,5 maximum size is 2", [] { ArrayRead(OneRow().Value(), 5); }},
        {"unable to add a number to string", [] { V_AddAssign(CValue("a").Value(), 1.0); }},
        {"invalid type for *=", [] { V_MulAssign(CValue("a").Value(), 2.0); }},
        {"invalid type for /=", [] { V_DivAssign(CValue("a").Value(), 2.0); }},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.message);
        // Each error is raised in its own process, so the quitting state it leaves cannot reach
        // the next case. The empty pattern accepts any stderr text; the exit code decides.
        EXPECT_EXIT(RaiseInChild(c), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
