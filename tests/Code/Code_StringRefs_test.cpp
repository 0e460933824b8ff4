// String operands of hand-made code blocks resolved into the side table by their offsets; a bad
// index or a cut instruction leaves the table as it was.
#include <gtest/gtest.h>

#include <vector>

#include "Code/Code_StringRefs.h"
#include "VM/VM_Format.h"

namespace {

const char* Lookup(int32_t index)
{
    static const char* const kStrings[] = {"zero", "one", "two"};
    return index >= 0 && index < 3 ? kStrings[index] : nullptr;
}

const uint8_t* Bytes(const std::vector<uint32_t>& words)
{
    return reinterpret_cast<const uint8_t*>(words.data());
}

uint32_t Length(const std::vector<uint32_t>& words)
{
    return static_cast<uint32_t>(words.size() * 4);
}

TEST(CodeStringRefs, StringOperandsAreKeptByOffsetAndTheCodeIsNotWritten)
{
    const std::vector<uint32_t> code = {
        VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING),
        1,  // at 0, operand at 4
        VM_MakeWord(VM_OP_PUSH, VM_TYPE_DOUBLE),
        2,
        0,            // 8 operand bytes
        0x01000006u,  // a data word
        VM_MakeWord(VM_OP_PUSH, VM_TYPE_INT),
        2,  // an int operand 2: no string
        VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING),
        2,                                        // at 32, operand at 36
        VM_MakeWord(VM_OP_POPZ, VM_TYPE_STRING),  // typed, no operand
    };
    const std::vector<uint32_t> before = code;
    CStringRefTable table;
    EXPECT_EQ(Code_PatchStringRefs(Bytes(code), Length(code), 1000, Lookup, &table), 2);
    EXPECT_STREQ(table.Find(1004), "one");
    EXPECT_STREQ(table.Find(1036), "two");
    EXPECT_EQ(table.Find(1028), nullptr);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(code, before);
}

TEST(CodeStringRefs, ABadBlockRecordsNothing)
{
    const std::vector<std::vector<uint32_t>> bad = {
        {VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING), 0, VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING), 3},    // no string 3
        {VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING), 0, VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING), -1u},  // negative
        {VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING), 0, VM_MakeWord(VM_OP_PUSH, VM_TYPE_STRING)},       // operand cut
        {VM_MakeWord(VM_OP_PUSH, VM_TYPE_DOUBLE), 0},                                                // operand cut
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        CStringRefTable table;
        table.Add(7, "kept");
        EXPECT_EQ(Code_PatchStringRefs(Bytes(bad[i]), Length(bad[i]), 0, Lookup, &table), -1) << i;
        EXPECT_EQ(table.Count(), 1u) << i;
    }
    // A length that is not a whole number of words.
    const std::vector<uint32_t> code = {VM_MakeWord(VM_OP_POPZ, VM_TYPE_INT), 0};
    CStringRefTable table;
    EXPECT_EQ(Code_PatchStringRefs(Bytes(code), 6, 0, Lookup, &table), -1);
}

}  // namespace
