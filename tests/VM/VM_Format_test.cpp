/*
 * Pins the layout of the bytecode: operand and stack item sizes by type, the printed names, and
 * the fields packed into an instruction word. Expected values are written as literal numbers, so a
 * changed table or bit position shows up here.
 */
#include "VM/VM_Format.h"

#include <gtest/gtest.h>

#include <vector>

#include "VM/VMAssembler.h"

namespace {

TEST(VMFormat, OperandAndStackItemSizesByType)
{
    // type: inline operand (dispatch), operand (code walkers), stack item
    const struct {
        // The two operand sizes differ for VM_TYPE_WATCH alone, 4 for dispatch and 0 for the
        // walkers, so neither can stand in for the other.
        uint8_t type;
        int inlineSize;
        int walkerSize;
        int itemSize;
    } rows[] = {
        {VM_TYPE_DOUBLE, 8, 8, 8},
        {VM_TYPE_FLOAT, 4, 4, 8},
        {VM_TYPE_INT, 4, 4, 8},
        {VM_TYPE_LONG, 8, 8, 8},
        {VM_TYPE_BOOL, 4, 4, 8},
        {VM_TYPE_VAR, 4, 4, 16},
        {VM_TYPE_STRING, 4, 4, 8},
        {VM_TYPE_WATCH, 4, 0, 8},
        {8, 0, 0, 0},
        {14, 0, 0, 0},
        {VM_TYPE_E, 0, 0, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(g_VMInlineOperandSize[row.type], row.inlineSize) << int(row.type);
        EXPECT_EQ(VM_OperandSize(row.type), row.walkerSize) << int(row.type);
        EXPECT_EQ(g_VMStackItemSize[row.type], row.itemSize) << int(row.type);
    }
}

TEST(VMFormat, NamesOfOpcodesAndTypes)
{
    EXPECT_STREQ(VM_OpcodeName(0x03), "conv");
    EXPECT_STREQ(VM_OpcodeName(0x16), "sgt");
    EXPECT_STREQ(VM_OpcodeName(0x41), "pop");
    EXPECT_STREQ(VM_OpcodeName(0xBB), "pushenv");
    EXPECT_STREQ(VM_OpcodeName(0xDA), "call");
    EXPECT_STREQ(VM_OpcodeName(0xFF), "break");
    // For a byte that is no opcode, the name lookup and the known check must agree.
    for (uint8_t unknown : {0x00, 0x01, 0x02, 0x17, 0x40, 0xBA, 0xFE}) {
        EXPECT_STREQ(VM_OpcodeName(unknown), "unknown") << int(unknown);
        EXPECT_FALSE(VM_IsKnownOpcode(unknown)) << int(unknown);
    }
    // Indexed by type number; unnamed types must give an empty text, not null, which EXPECT_STREQ
    // tells apart.
    const char* names[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", "", "", "", "", "", "", "", "", ".e"};
    for (uint8_t type = 0; type < 16; ++type)
        EXPECT_STREQ(VM_TypeName(type), names[type]) << int(type);
}

TEST(VMFormat, FieldsOfAWord)
{
    // A store of an integer into variable 100000 of self.
    CVMAssembler code;
    code.Add("pop.v.i self 100000");
    const std::vector<uint32_t> words = code.Words();
    ASSERT_TRUE(code.Ok()) << code.Error();
    ASSERT_EQ(words.size(), 2u);
    // Read from the top: 41 is pop, 2 the second type (int), 5 the first type (variable), and FFFF
    // the immediate -1.
    EXPECT_EQ(words[0], 0x4125FFFFu);
    // The low digits 186A0 are 100000, the variable's number.
    EXPECT_EQ(words[1], 0xA00186A0u);
    EXPECT_EQ(VM_WordOpcode(words[0]), VM_OP_POP);
    EXPECT_EQ(VM_WordFirstType(words[0]), VM_TYPE_VAR);
    EXPECT_EQ(VM_WordSecondType(words[0]), VM_TYPE_INT);
    EXPECT_EQ(VM_WordImmediate(words[0]), -1);

    EXPECT_EQ(VM_WordImmediate(0xC00F8000u), -32768);
    // Branch offsets are 24 bits with a sign: FFFFFF is -1 and 800000 the lowest, -8388608.
    // Packing -1 must leave the opcode byte B7 intact.
    EXPECT_EQ(VM_WordBranchOffset(0xB7FFFFFFu), -1);
    EXPECT_EQ(VM_WordBranchOffset(0xB7000001u), 1);
    EXPECT_EQ(VM_WordBranchOffset(0xB7800000u), -8388608);
    EXPECT_EQ(VM_MakeBranch(VM_OP_B, -1), 0xB7FFFFFFu);
}

}  // namespace
