/*
 * Checks that variable lists and globals survive a trip through a buffer. A record is a count
 * followed by the name and the serialised value of each variable, so loading finds the ids again
 * through the name table; the record of the globals adds a flag count and the flags. The helpers
 * also write records by hand, which lets tests load ones that are damaged. Writing and reading
 * share one position, so a buffer is rewound with Seek before it is read.
 */
#include "Variable/Variable_Main.h"

#include <gtest/gtest.h>

#include <string>

#include "Buffer/Buffer_Standard.h"
#include "Platform/MemoryManager.h"
#include "Variable/VariableTestSupport.h"

namespace {

// The buffer takes its numbers from a ScriptValue. A double holds each 32-bit integer exactly, so
// nothing is lost on the way.
void WriteInt(IBuffer& buffer, int32_t n)
{
    const ScriptValue value = ScriptValue::Real(n);
    buffer.Write(BUFFER_S32, &value);
}

// A variable record with a real value.
void WriteRealVariable(IBuffer& buffer, const char* name, double v)
{
    buffer.WriteString(name);
    // The kind goes before the number, because it tells the loader how to read what follows.
    WriteInt(buffer, VALUE_REAL);
    const ScriptValue value = ScriptValue::Real(v);
    buffer.Write(BUFFER_F64, &value);
}

// The buffer hands the integer back as a real, hence the cast.
int32_t ReadInt(IBuffer& buffer)
{
    ScriptValue value = ScriptValue::Undefined();
    buffer.Read(BUFFER_S32, &value);
    return static_cast<int32_t>(value.real);
}

std::string ReadName(IBuffer& buffer)
{
    // The text belongs to the caller, so it is copied into the string before it is freed.
    char* text = buffer.ReadString();
    std::string name = text != nullptr ? text : "<null>";
    MEM_FREE(text);
    return name;
}

// The answer of GetVar is dropped, so a missing variable gives the value of an unset read.
double RealOf(CVariableList& list, int32_t id)
{
    ScriptValue out = ScriptValue::Undefined();
    list.GetVar(id, -1, &out);
    return out.real;
}

// Two named user ids that share a bucket, the first made before the second.
void SameBucketIds(int32_t* first, int32_t* second)
{
    *first = FreshVariableId("bucket");
    do
        *second = FreshVariableId("bucket");
    while ((*second & 63) != (*first & 63));
}

class VariableSaveTest : public VariableOptionsTest {};

TEST_F(VariableSaveTest, RecordGoesBucketByBucketAndLoadRebuildsIt)
{
    int32_t older = 0, newer = 0;
    // Sharing a bucket makes the order in the record depend on the chain alone, not on which
    // bucket comes first.
    SameBucketIds(&older, &newer);
    CVariableList list;
    const ScriptValue one = ScriptValue::Real(1.5);
    const ScriptValue two = ScriptValue::Real(2);
    list.SetVar(older, -1, &one);
    // Writing element 3 makes a row of four, the first three being 0.
    list.SetVar(newer, 3, &two);  // an array

    Buffer_Standard buffer;
    list.Save(&buffer);
    buffer.Seek(0, 0);
    EXPECT_EQ(ReadInt(buffer), 2);
    EXPECT_EQ(ReadName(buffer), Code_Variable_GetName(newer));  // the later one heads the bucket
    ScriptValue value = ScriptValue::Undefined();
    // Besides checking the value, this moves the buffer on to the next name.
    ASSERT_TRUE(ScriptValue::Deserialise(&value, &buffer));
    EXPECT_EQ(value.Kind(), VALUE_ARRAY);
    ScriptValue::Free(&value);
    EXPECT_EQ(ReadName(buffer), Code_Variable_GetName(older));

    CVariableList loaded;
    loaded.SetVar(older + 1, -1, &one);  // cleared by the load
    buffer.Seek(0, 0);
    ASSERT_TRUE(loaded.Load(&buffer));
    EXPECT_EQ(loaded.Count(), 2);
    EXPECT_FALSE(loaded.Exists(older + 1));
    EXPECT_EQ(RealOf(loaded, older), 1.5);
    ScriptValue element = ScriptValue::Undefined();
    EXPECT_TRUE(loaded.GetVar(newer, 3, &element));
    EXPECT_EQ(element.real, 2.0);
    // The array must name the value inside the node as its owner, not a temporary one used while
    // loading.
    EXPECT_EQ(loaded.Find(newer)->value.array->owner, &loaded.Find(newer)->value);
}

TEST_F(VariableSaveTest, UnknownNamesAreSkippedWithAWarning)
{
    const int32_t known = FreshVariableId("known");
    Buffer_Standard buffer;
    WriteInt(buffer, 2);
    // The unknown variable comes first on purpose: its value has to be read past, or the next name
    // would be looked for in the wrong place.
    WriteRealVariable(buffer, "__vt_never_named", 5);
    WriteRealVariable(buffer, Code_Variable_GetName(known), 6);
    buffer.Seek(0, 0);

    CVariableList list;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(list.Load(&buffer));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("WARNING: Load game failed to find variable \"__vt_never_named\"\n"), std::string::npos);
    // The count in the record is 2, but a skipped variable leaves nothing in the list.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(RealOf(list, known), 6.0);
}

TEST_F(VariableSaveTest, DamagedRecordsFailAndLeaveAUsableList)
{
    const int32_t known = FreshVariableId("hostile");
    const std::string name = Code_Variable_GetName(known);
    struct Case {
        const char* what;
        // A plain function pointer, which takes lambdas without captures; that is why the name is
        // passed as an argument.
        void (*write)(IBuffer&, const std::string&);
        int32_t count;  // variables left in the list
    };
    const Case cases[] = {
        {"empty buffer", [](IBuffer&, const std::string&) {}, 0},
        {"negative count", [](IBuffer& b, const std::string&) { WriteInt(b, -1); }, 0},
        {"huge count",
         [](IBuffer& b, const std::string& n) {
             // Far more variables than the bytes could hold. The load fails before it takes in
             // even the one good variable that follows.
             WriteInt(b, 0x7FFFFFFF);
             WriteRealVariable(b, n.c_str(), 1);
         },
         0},
        {"truncated",
         [](IBuffer& b, const std::string& n) {
             // A count of 2 is believable, so the first variable is loaded and stays when the
             // second turns out to have a name but no value.
             WriteInt(b, 2);
             WriteRealVariable(b, n.c_str(), 1);
             b.WriteString("__vt_cut_short");
         },
         1},
        {"huge array",
         [](IBuffer& b, const std::string& n) {
             WriteInt(b, 1);
             b.WriteString(n.c_str());
             WriteInt(b, VALUE_ARRAY);
             // The size claimed for the array can't be met by the bytes left. The variable has
             // been added by then, so it remains in the list.
             WriteInt(b, 1000000000);
         },
         1},
    };
    for (const Case& c : cases) {
        Buffer_Standard buffer;
        c.write(buffer, name);
        // Exactly the bytes written: nothing beyond them to read.
        if (buffer.used > 0)
            buffer.Resize(buffer.used);
        buffer.Seek(0, 0);
        CVariableList list;
        // Keeps warnings of the load out of the test output. The capture has to be ended in each
        // round, since a second one can't start while it runs.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(list.Load(&buffer)) << c.what;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(list.Count(), c.count) << c.what;
        // Writing and reading the same id shows that the list still works, also where the failed
        // load left that variable behind.
        const ScriptValue value = ScriptValue::Real(3);
        list.SetVar(known, -1, &value);
        EXPECT_EQ(RealOf(list, known), 3.0) << c.what;
    }
}

// Fresh globals for each test.
class VariableSaveGlobalsTest : public VariableOptionsTest {
protected:
    void SetUp() override
    {
        VariableOptionsTest::SetUp();
        Variable_CreateGlobals();
    }
    void TearDown() override
    {
        Variable_CreateGlobals();
        VariableOptionsTest::TearDown();
    }
};

TEST_F(VariableSaveGlobalsTest, GlobalsAndFlagsComeBack)
{
    const int32_t declared = FreshVariableId("declared");
    const int32_t plain = FreshVariableId("plain");
    ASSERT_NE(Variable_AddGlobal(declared), nullptr);
    // Read after the declaration, which may have grown the flags to reach this id.
    const int32_t flagCount = Variable_GlobalFlagCount();
    const ScriptValue value = ScriptValue::Real(9);
    Variable_SetGlobal(plain, -1, &value);

    Buffer_Standard buffer;
    Variable_SaveGlobals(&buffer);
    // Wipes variables and flags, so that what is found later can only come from the record.
    Variable_CreateGlobals();
    EXPECT_FALSE(Variable_GlobalExists(declared));

    buffer.Seek(0, 0);
    ASSERT_TRUE(Variable_LoadGlobals(&buffer));
    EXPECT_TRUE(Variable_GlobalExists(declared));
    // This one was written without being declared, and the load must keep that difference.
    EXPECT_FALSE(Variable_GlobalExists(plain));
    EXPECT_EQ(Variable_GlobalFlagCount(), flagCount);
    ScriptValue out = ScriptValue::Undefined();
    EXPECT_TRUE(Variable_GetGlobal(plain, -1, &out));
    EXPECT_EQ(out.real, 9.0);
    EXPECT_EQ(Variable_Globals()->Count(), 2);
}

// Loading a record whose flags are all clear undeclares what the running game declared.
TEST_F(VariableSaveGlobalsTest, ClearFlagsOfARecordReplaceDeclaredOnes)
{
    const int32_t declared = FreshVariableId("declared");
    Buffer_Standard buffer;
    // Saved before the declaration, so the flags in the record are clear.
    Variable_SaveGlobals(&buffer);
    ASSERT_NE(Variable_AddGlobal(declared), nullptr);
    ASSERT_TRUE(Variable_GlobalExists(declared));

    buffer.Seek(0, 0);
    ASSERT_TRUE(Variable_LoadGlobals(&buffer));
    EXPECT_FALSE(Variable_GlobalExists(declared));
    EXPECT_EQ(Variable_GlobalFlagCount(), 10000);
}

TEST_F(VariableSaveGlobalsTest, FlagCountsThatCannotBeInTheRecordAreRefused)
{
    for (int32_t count : {-5, 1000000, 0x7FFFFFFF}) {
        // Fixed at 64 bytes: after the two counts 56 are left, room for 14 flags of 4 bytes, so
        // none of these counts can be true.
        Buffer_Standard buffer(64, BUFFER_FIXED, 1);
        WriteInt(buffer, 0);  // no variables
        WriteInt(buffer, count);
        WriteInt(buffer, 1);
        buffer.Seek(0, 0);
        EXPECT_FALSE(Variable_LoadGlobals(&buffer)) << count;
        // A refused count leaves the flags at their fresh size.
        EXPECT_EQ(Variable_GlobalFlagCount(), 10000) << count;
    }
    // A flag count that fits shrinks the flags to it.
    Buffer_Standard buffer(64, BUFFER_FIXED, 1);
    WriteInt(buffer, 0);
    WriteInt(buffer, 2);
    WriteInt(buffer, 0);
    // A flag other than 0 counts as set, whatever its number.
    WriteInt(buffer, 7);
    buffer.Seek(0, 0);
    EXPECT_TRUE(Variable_LoadGlobals(&buffer));
    // The flags shrink from 10000 to the count in the record; the first id is clear and the second
    // is set.
    EXPECT_EQ(Variable_GlobalFlagCount(), 2);
    EXPECT_FALSE(Variable_GlobalExists(USER_VARIABLE_FIRST_ID));
    EXPECT_TRUE(Variable_GlobalExists(USER_VARIABLE_FIRST_ID + 1));
}

}  // namespace
