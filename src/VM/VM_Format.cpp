/*
 * Answers what one opcode byte or type nibble means, by fixed tables and switches that nothing
 * here changes, so calls may come in any order. Opcode names and the known-opcode test search one
 * shared list and so cannot disagree. Sizes and type texts go by the nibble, and a value without
 * an entry gets zero, an empty text or a fallback phrase, not an error.
 */
#include "VM/VM_Format.h"

// Indexed by the first type: push.d (0xC0000000) has nibble 0, so 8 bytes follow it.
const uint8_t g_VMInlineOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};

// Differs from the inline sizes: an int is 4 bytes inline but fills an 8-byte slot.
const uint8_t g_VMStackItemSize[16] = {8, 8, 8, 8, 8, 16, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

struct OpcodeName {
    uint8_t opcode;
    const char* name;
};

// An opcode added to the enum needs a row here, or it counts as unknown; row order is free.
constexpr OpcodeName kOpcodeNames[] = {
    {VM_OP_CONV, "conv"},       {VM_OP_MUL, "mul"},       {VM_OP_DIV, "div"},   {VM_OP_REM, "rem"},
    {VM_OP_MOD, "mod"},         {VM_OP_ADD, "add"},       {VM_OP_SUB, "sub"},   {VM_OP_AND, "and"},
    {VM_OP_OR, "or"},           {VM_OP_XOR, "xor"},       {VM_OP_NEG, "neg"},   {VM_OP_NOT, "not"},
    {VM_OP_SHL, "shl"},         {VM_OP_SHR, "shr"},       {VM_OP_SLT, "slt"},   {VM_OP_SLE, "sle"},
    {VM_OP_SEQ, "seq"},         {VM_OP_SNE, "sne"},       {VM_OP_SGE, "sge"},   {VM_OP_SGT, "sgt"},
    {VM_OP_POP, "pop"},         {VM_OP_DUP, "dup"},       {VM_OP_RET, "ret"},   {VM_OP_EXIT, "exit"},
    {VM_OP_POPZ, "popz"},       {VM_OP_B, "b"},           {VM_OP_BT, "bt"},     {VM_OP_BF, "bf"},
    {VM_OP_PUSHENV, "pushenv"}, {VM_OP_POPENV, "popenv"}, {VM_OP_PUSH, "push"}, {VM_OP_CALL, "call"},
    {VM_OP_BREAK, "break"},
};

}  // namespace

int32_t VM_OperandSize(uint8_t type)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
    case VM_TYPE_LONG:
        return 8;
    case VM_TYPE_FLOAT:
    case VM_TYPE_INT:
    case VM_TYPE_BOOL:
    case VM_TYPE_VAR:
    case VM_TYPE_STRING:
        return 4;
    default:
        return 0;
    }
}

const char* VM_OpcodeName(uint8_t opcode)
{
    for (const OpcodeName& entry : kOpcodeNames) {
        if (entry.opcode == opcode)
            return entry.name;
    }
    return "unknown";
}

const char* VM_TypeName(uint8_t type)
{
    static const char* const kNames[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", "",
                                           "",   "",   "",   "",   "",   "",   "",   ".e"};
    // The bound keeps a whole byte such as 0xF0 from reading past the 16 entries.
    return type < 16 ? kNames[type] : "";
}

const char* VM_TypeKindText(uint8_t type)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        return "a real";
    case VM_TYPE_FLOAT:
        return "a single-precision real";
    case VM_TYPE_INT:
        return "an integer";
    case VM_TYPE_LONG:
        return "a 64-bit integer";
    case VM_TYPE_BOOL:
        return "a boolean";
    case VM_TYPE_STRING:
    case VM_TYPE_WATCH:
        return "a string";
    // VM_TYPE_VAR lands here too, so pass the type of the value it holds.
    default:
        return "no value";
    }
}

bool VM_IsKnownOpcode(uint8_t opcode)
{
    // Compares the whole byte: 0x43 is unknown, though its low five bits match conv's.
    for (const OpcodeName& entry : kOpcodeNames) {
        if (entry.opcode == opcode)
            return true;
    }
    return false;
}
