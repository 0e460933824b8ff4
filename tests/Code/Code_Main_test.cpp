/*
 * Checks how code units are built from a game image and a debug file, how they join a global list
 * and the code table, and how running one succeeds, fails or does nothing. The fixture writes both
 * files in memory, breaks some entries on purpose and registers each image before its chunks,
 * since a chunk must lie inside its image. The unit list, the code table, the error state and
 * g_Options.useBytecode are global, so list counts are compared with a starting value and the
 * option is put back after use.
 */
#include "Code/Code_Main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Code/CodeImageBuilder.h"
#include "Code/Code_Compiler.h"
#include "Code/Code_DataFile.h"
#include "Code/Code_Error.h"
#include "Value/ValueTestSupport.h"
#include "Base/Base_CommandLineOptions.h"
#include "Platform/MemoryManager.h"

namespace {

using ::testing::HasSubstr;

// A game image with a CODE chunk of six entries and a debug file with line tables and sources.
class CodeUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Error_ResetState();
        m_useBytecode = g_Options.useBytecode;

        const uint32_t name = m_image.AddString("cvl_first");
        // The list is a count word and seven offsets, 4 + 7 * 4 = 32 bytes. An offset that is not
        // set below stays an absent entry.
        m_code = m_image.AddList(kEntries);
        // 0: a sound entry of three words.
        m_firstEntry = m_image.AddU32(name);
        // 12 is the bytecode's length in bytes, three words of 4. With the name offset before it
        // the header takes 8 bytes, so the bytecode starts at m_firstEntry + 8.
        m_image.AddWords({12, 0xA1, 0xA2, 0xA3});
        m_image.SetListEntry(m_code, 0, m_firstEntry);
        // 1: no name, no bytecode.
        m_image.SetListEntry(m_code, 1, m_image.AddWords({0, 0}));
        // 2: a length far past the image.
        m_image.SetListEntry(m_code, 2, m_image.AddWords({name, 0x7FFFFFF0}));
        // 3: a name offset past the image, sound bytecode.
        m_image.SetListEntry(m_code, 3, m_image.AddWords({0x00FFFFFF, 4, 0xB1}));
        // 4: absent. 5: a length that is no whole number of words.
        m_image.SetListEntry(m_code, 5, m_image.AddWords({name, 3, 0}));
        // 6: its header cut by the end of the image.
        m_image.SetListEntry(m_code, 6, static_cast<uint32_t>(m_image.Size() - 4));
        m_imageCopy = m_image.Bytes();

        const uint32_t text = m_debug.AddString("x = 1;\ny = 2;");
        m_lines = m_debug.AddList(2);
        m_debug.SetListEntry(m_lines, 0, m_debug.AddWords({4, 0, 0, 8, 7}));
        // 0x40000000 words of 4 bytes are 2^32 bytes, which is 0 in 32 bits: a size check in
        // 32-bit arithmetic would take this table for an empty one.
        m_debug.SetListEntry(m_lines, 1, m_debug.AddWords({0x40000000}));  // far more words than the file
        m_sources = m_debug.AddList(1);
        // The list entry leads to a word that in turn holds the offset of the text. Only code id 0
        // has a source.
        m_debug.SetListEntry(m_sources, 0, m_debug.AddU32(text));

        // Units keep pointers into these blocks, so nothing may be added to the builders from here
        // on: growing could move the bytes.
        Code_SetGameImage(m_image.Data(), m_image.Size());
        ASSERT_TRUE(Code_SetCodeChunk(m_image.Data() + m_code, 4 + kEntries * 4));
        Code_SetDebugImage(m_debug.Data(), m_debug.Size());
        ASSERT_TRUE(Code_SetDebugLines(m_debug.Data() + m_lines, 12));
        ASSERT_TRUE(Code_SetDebugSources(m_debug.Data() + m_sources, 8));
    }

    void TearDown() override
    {
        // The table's units point into the images, so they are deleted before the images are
        // forgotten.
        Code_FreeCodeTable();
        Code_ResetDataFile();
        g_Options.useBytecode = m_useBytecode;
        Error_ResetState();
    }

    static constexpr uint32_t kEntries = 7;
    CImageBuilder m_image;
    CImageBuilder m_debug;
    std::vector<uint8_t> m_imageCopy;
    uint32_t m_code = 0;
    uint32_t m_firstEntry = 0;
    uint32_t m_lines = 0;
    uint32_t m_sources = 0;
    uint8_t m_useBytecode = 1;
};

// Pointers are compared as well as contents, to show that the unit made no copies. The inner block
// destroys both units before the image is compared with its saved bytes, so that comparison covers
// their destructors too.
TEST_F(CodeUnitTest, AUnitFromACodeIdViewsTheImageAndFreesNoneOfIt)
{
    const int32_t listed = Code_ListCount();
    {
        CCode unit(0, false);
        EXPECT_STREQ(unit.name, "cvl_first");
        ASSERT_NE(unit.bytecode, nullptr);
        EXPECT_EQ(unit.bytecode->data, m_image.Data() + m_firstEntry + 8);
        EXPECT_EQ(unit.bytecode->size, 12);
        EXPECT_FALSE(unit.bytecode->ownsData);
        ASSERT_NE(unit.lineInfo, nullptr);
        EXPECT_EQ(unit.lineInfo->size, 16);
        EXPECT_FALSE(unit.lineInfo->ownsData);
        EXPECT_STREQ(unit.source, "x = 1;\ny = 2;");
        EXPECT_EQ(unit.sourceCopy, unit.source);
        EXPECT_EQ(unit.compiled, 1);
        EXPECT_EQ(unit.fromText, 0);
        EXPECT_EQ(unit.kind, CODE_KIND_PROGRAM);

        CCode expression(1, true);
        EXPECT_EQ(expression.kind, CODE_KIND_EXPRESSION);
        EXPECT_EQ(Code_ListCount(), listed + 2);
        EXPECT_EQ(Code_ListHead(), &expression);
        EXPECT_EQ(expression.next, &unit);
    }
    EXPECT_EQ(Code_ListCount(), listed);
    EXPECT_EQ(m_image.Bytes(), m_imageCopy);
}

// Takes out the middle unit, then the head, then the one left. New units go in at the head, so
// after the middle one is gone the newest must link straight to the oldest.
TEST_F(CodeUnitTest, UnitsLeaveTheListFromAnyPlace)
{
    const int32_t listed = Code_ListCount();
    CCode* oldest = new CCode(0, false);
    CCode* middle = new CCode(1, false);
    CCode* newest = new CCode(kEntries + 3, false);
    delete middle;
    EXPECT_EQ(Code_ListHead(), newest);
    EXPECT_EQ(newest->next, oldest);
    delete newest;
    EXPECT_EQ(Code_ListHead(), oldest);
    EXPECT_EQ(Code_ListCount(), listed + 1);
    delete oldest;
    EXPECT_EQ(Code_ListCount(), listed);
}

TEST_F(CodeUnitTest, DamagedOrMissingEntriesGiveUnitsThatRunAsNothing)
{
    struct Case {
        int32_t id;
        bool bytecode;
        const char* name;
        bool listed;
    };
    const Case cases[] = {
        {1, false, nullptr, true},         // empty entry; its line table does not fit the debug file
        {2, false, nullptr, true},         // bytecode length past the image
        {3, true, nullptr, true},          // name outside the image: only the name is dropped
        {4, false, nullptr, true},         // absent entry
        {5, false, nullptr, true},         // length not a multiple of 4
        {6, false, nullptr, true},         // header cut by the end of the image
        {kEntries, false, nullptr, true},  // past the entries
        {-1, false, nullptr, false},      {-7, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int32_t listed = Code_ListCount();
        CCode unit(c.id, false);
        EXPECT_EQ(unit.bytecode != nullptr, c.bytecode);
        EXPECT_EQ(unit.name, nullptr);
        // The line list has two entries. The second is too large for the file, and the other ids
        // here lie outside the list, so none of these units gets a line table.
        EXPECT_EQ(unit.lineInfo, nullptr);
        EXPECT_EQ(Code_ListCount(), listed + (c.listed ? 1 : 0));
        if (c.id == 1 || c.id == 3) {
            EXPECT_EQ(unit.source, nullptr);  // a sound entry without a debug source
        } else {
            EXPECT_STREQ(unit.source, "");
        }
        CValueHolder result(ScriptValue::Real(5));
        // The virtual machine takes missing bytecode as nothing to do and leaves the 5 in place.
        // Tree mode fails a program run with a null instance, so the mode is fixed here.
        g_Options.useBytecode = 1;
        if (!c.bytecode) {
            EXPECT_TRUE(Code_Execute(nullptr, nullptr, &unit, result.get()));
        }
        EXPECT_EQ(result->real, 5.0);
    }
}

// The fixture has registered sound chunks before this. A refused code chunk also clears the
// earlier one: no entries remain, and id 0, which was good, now gives a unit without bytecode.
TEST_F(CodeUnitTest, ChunksOutsideTheirFileAreRefused)
{
    EXPECT_FALSE(Code_SetCodeChunk(m_image.Data() + m_code, 4 + kEntries * 4 - 1));  // list cut short
    EXPECT_FALSE(Code_HasBytecode());
    EXPECT_FALSE(Code_SetCodeChunk(m_image.Data() + m_image.Size() - 2, 4));  // past the image
    EXPECT_FALSE(Code_SetCodeChunk(m_debug.Data(), 8));                       // another block
    EXPECT_EQ(Code_EntryCount(), 0);
    EXPECT_FALSE(Code_SetDebugLines(m_debug.Data() + m_lines, 11));
    CCode unit(0, false);
    EXPECT_EQ(unit.bytecode, nullptr);
}

// Compares the memory manager's total around each delete. A view leaves its block to the caller,
// who frees it at the end, and a negative size such as -3 is kept as 0.
TEST(VMBuffer, FreesItsBlockOnlyWhenItOwnsIt)
{
    const int64_t before = MemoryManager::TotalUsed();
    auto* owned = static_cast<uint8_t*>(MEM_ALLOC(64));
    delete new VMBuffer(owned, 64, true);
    EXPECT_EQ(MemoryManager::TotalUsed(), before);

    auto* viewed = static_cast<uint8_t*>(MEM_ALLOC(64));
    const int64_t held = MemoryManager::TotalUsed();
    auto* view = new VMBuffer(viewed, -3, false);
    EXPECT_EQ(view->size, 0);
    delete view;
    EXPECT_EQ(MemoryManager::TotalUsed(), held);
    MEM_FREE(viewed);
}

// Id -1 still takes a place in the table, so later indexes follow the order of the calls. The
// final count of 102 is these two and the 100 from the loop, which relies on the table being empty
// at the start.
TEST_F(CodeUnitTest, TheCodeTableHoldsEmptyEntriesAndAnswersNullOutsideIt)
{
    const int32_t empty = Code_CreateCode(-1, false);
    const int32_t first = Code_CreateCode(0, false);
    EXPECT_EQ(first, empty + 1);
    EXPECT_EQ(Code_GetCode(empty), nullptr);
    ASSERT_NE(Code_GetCode(first), nullptr);
    EXPECT_STREQ(Code_GetCode(first)->name, "cvl_first");
    EXPECT_EQ(Code_GetCode(-1), nullptr);
    EXPECT_EQ(Code_GetCode(INT32_MIN), nullptr);
    EXPECT_EQ(Code_GetCode(Code_CodeCount()), nullptr);
    for (int i = 0; i < 100; ++i)  // grows past its first capacity
        Code_CreateCode(i % kEntries, true);
    EXPECT_EQ(Code_CodeCount(), 102);
    EXPECT_STREQ(Code_GetCode(first)->name, "cvl_first");
}

// With no code chunk registered, the number given to Code_CreateCode is the offset of a source
// text in the image, and the unit is marked as made from text and not yet compiled. An offset of
// 0, a negative one, one past the image or a text with no end inside it gives a unit with a null
// source, not a null table entry.
TEST_F(CodeUnitTest, WithoutBytecodeTheTableTakesTextOffsets)
{
    Code_ResetDataFile();
    CImageBuilder image;
    const uint32_t text = image.AddString("score += 1;");
    image.Bytes().push_back('x');  // an unterminated text at the very end
    Code_SetGameImage(image.Data(), image.Size());

    const int32_t unit = Code_CreateCode(static_cast<int32_t>(text), false);
    const int32_t none = Code_CreateCode(0, true);
    const int32_t past = Code_CreateCode(static_cast<int32_t>(image.Size()) + 100, false);
    const int32_t cut = Code_CreateCode(static_cast<int32_t>(image.Size()) - 1, false);
    const int32_t negative = Code_CreateCode(-5, false);
    EXPECT_STREQ(Code_GetCode(unit)->source, "score += 1;");
    EXPECT_EQ(Code_GetCode(unit)->compiled, 0);
    EXPECT_EQ(Code_GetCode(unit)->fromText, 1);
    EXPECT_EQ(Code_GetCode(none)->kind, CODE_KIND_EXPRESSION);
    for (int32_t index : {none, past, cut, negative})
        EXPECT_EQ(Code_GetCode(index)->source, nullptr);
    // The image is local and is destroyed before TearDown runs, so the units that point into it
    // have to go first.
    Code_FreeCodeTable();
}

TEST(CodeUnit, NamesKeepNoWhiteSpace)
{
    CCode unit("x = 1;", false);
    unit.SetName("Object.obj player.Step\t0");
    EXPECT_STREQ(unit.name, "Object.obj_player.Step_0");
    unit.SetName(nullptr);
    EXPECT_EQ(unit.name, nullptr);
}

// A unit loaded from bytecode counts as compiled from the start, so even the first call to Compile
// fails. The new name is set all the same.
TEST_F(CodeUnitTest, CompilingAUnitTwiceIsAnError)
{
    CCode unit(0, false);
    EXPECT_FALSE(unit.Compile("Script.again"));
    EXPECT_STREQ(unit.name, "Script.again");
    EXPECT_TRUE(Error_FlagIsSet());
    EXPECT_THAT(Error_GetLastText(), HasSubstr("Internal Error: Recompiling compiled code."));
}

class CodeExecuteTest : public ::testing::TestWithParam<uint8_t> {
protected:
    void SetUp() override
    {
        Error_ResetState();
        m_useBytecode = g_Options.useBytecode;
        g_Options.useBytecode = GetParam();
    }
    void TearDown() override
    {
        g_Options.useBytecode = m_useBytecode;
        Error_ResetState();
    }
    uint8_t m_useBytecode = 1;
};

// The units are filled in by hand and never compiled, so the 14 is not worked out from the text.
// Both modes must hand out a constant without needing an instance.
TEST_P(CodeExecuteTest, AConstantUnitCopiesItsValueIntoTheResult)
{
    CCode number("2+3*4", true);
    number.compiled = 1;
    number.kind = CODE_KIND_CONSTANT;
    number.constant = ScriptValue::Real(14);
    CValueHolder result(ScriptValue::String("old text"));
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &number, result.get()));
    EXPECT_EQ(result->Kind(), VALUE_REAL);
    EXPECT_EQ(result->real, 14.0);

    CCode text("\"abc\"", true);
    text.compiled = 1;
    text.kind = CODE_KIND_CONSTANT;
    text.constant = ScriptValue::String("abc");
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &text, result.get()));
    EXPECT_STREQ(result->text, "abc");
    EXPECT_STREQ(text.constant.text, "abc");  // a copy: the unit keeps its own
}

TEST_P(CodeExecuteTest, EveryRunClearsTheErrorFlag)
{
    CCode unit(nullptr, true);
    unit.compiled = 1;
    unit.kind = CODE_KIND_CONSTANT;
    // Leaves the flag set as an earlier failed compile would; the run must not pass it on as its
    // own.
    Error_CompileError("x", 1, 0, "earlier");
    ASSERT_TRUE(Error_FlagIsSet());
    CValueHolder result;
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &unit, result.get()));
    EXPECT_FALSE(Error_FlagIsSet());
}

INSTANTIATE_TEST_SUITE_P(BothModes, CodeExecuteTest, ::testing::Values(uint8_t{1}, uint8_t{0}),
                         [](const auto& info) { return info.param ? "Machine" : "Tree"; });

// Tree mode refuses a unit that is not compiled, and a program with no instance to run on. The
// second unit is marked compiled by hand to get past the first refusal.
TEST(CodeExecuteTree, RunningUncompiledOrNilInstanceCodeFails)
{
    Error_ResetState();
    const uint8_t useBytecode = g_Options.useBytecode;
    g_Options.useBytecode = 0;

    CCode uncompiled("x = 1;", false);
    CValueHolder result(ScriptValue::Real(3));
    EXPECT_FALSE(Code_Execute(nullptr, nullptr, &uncompiled, result.get()));
    EXPECT_THAT(Error_GetLastText(), HasSubstr("Internal Error: Executing non-compiled code->"));
    // The same failure, but this call also replaces the result with the text ERROR.
    EXPECT_FALSE(Code_ExecuteOrErrorText(nullptr, nullptr, &uncompiled, result.get()));
    EXPECT_STREQ(result->text, "ERROR");

    CCode program("x = 1;", false);
    program.compiled = 1;
    EXPECT_FALSE(Code_Execute(nullptr, nullptr, &program, result.get()));
    EXPECT_THAT(Error_GetLastText(), HasSubstr("Internal Error: Executing code for nil instance."));

    // The virtual machine runs the same call: without bytecode nothing happens.
    g_Options.useBytecode = 1;
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &program, result.get()));
    // The flag set by the failed runs above is gone, because a run clears it.
    EXPECT_FALSE(Error_FlagIsSet());

    g_Options.useBytecode = useBytecode;
    Error_ResetState();
}

}  // namespace
