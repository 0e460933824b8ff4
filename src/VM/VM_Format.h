// The bytecode of the virtual machine: 32-bit little-endian instruction words, the type nibbles
// and the inline operands that may follow a word, the variable operand word with its instance
// codes, the opcodes and the break words. Bytecode comes from the game data file or from the
// bytecode generator; both write the same words.
//
// Instruction word:
//   bits 24-31  opcode (bit 0x40: an inline operand follows; bit 0x20: a branch)
//   bits 20-23  second type: the left-hand operand (the item below the top); conv's target type;
//               the type of the value stored by pop
//   bits 16-19  first type: the right-hand operand (the top item); the single type of one-type words
//   bits 0-15   signed immediate: call's argument count, dup's count - 1, the instance code of a
//               variable access, push.e's value, a break word's code
//   bits 0-23   signed branch offset in words, counted from the branch word itself
#pragma once

#include <cstdint>

// Opcodes. The low five bits select the handler.
enum VMOpcode : uint8_t {
    VM_OP_CONV = 0x03,
    VM_OP_MUL = 0x04,
    VM_OP_DIV = 0x05,
    VM_OP_REM = 0x06,
    VM_OP_MOD = 0x07,
    VM_OP_ADD = 0x08,
    VM_OP_SUB = 0x09,
    VM_OP_AND = 0x0A,
    VM_OP_OR = 0x0B,
    VM_OP_XOR = 0x0C,
    VM_OP_NEG = 0x0D,
    VM_OP_NOT = 0x0E,
    VM_OP_SHL = 0x0F,
    VM_OP_SHR = 0x10,
    VM_OP_SLT = 0x11,
    VM_OP_SLE = 0x12,
    VM_OP_SEQ = 0x13,
    VM_OP_SNE = 0x14,
    VM_OP_SGE = 0x15,
    VM_OP_SGT = 0x16,
    VM_OP_POP = 0x41,
    VM_OP_DUP = 0x82,
    VM_OP_RET = 0x9D,
    VM_OP_EXIT = 0x9E,
    VM_OP_POPZ = 0x9F,
    VM_OP_B = 0xB7,
    VM_OP_BT = 0xB8,
    VM_OP_BF = 0xB9,
    VM_OP_PUSHENV = 0xBB,
    VM_OP_POPENV = 0xBC,
    VM_OP_PUSH = 0xC0,
    VM_OP_CALL = 0xDA,
    VM_OP_BREAK = 0xFF,
};

constexpr uint8_t VM_OPCODE_HAS_OPERAND = 0x40;
constexpr uint8_t VM_OPCODE_BRANCH = 0x20;
constexpr uint8_t VM_OPCODE_ONE_TYPE = 0x80;
constexpr uint32_t VM_HANDLER_MASK = 0x1F;

// Type nibbles.
enum VMType : uint8_t {
    VM_TYPE_DOUBLE = 0,  // .d
    VM_TYPE_FLOAT = 1,   // .f
    VM_TYPE_INT = 2,     // .i: signed 32 bits
    VM_TYPE_LONG = 3,    // .l: signed 64 bits
    VM_TYPE_BOOL = 4,    // .b: a 32-bit word, 0 or 1
    VM_TYPE_VAR = 5,     // .v: a whole ScriptValue on the stack; inline, a variable operand word
    VM_TYPE_STRING = 6,  // .s: an owned text pointer on the stack; inline, a string-table index
    VM_TYPE_WATCH = 7,   // a string item; inline, an index into the watch code's string table
    VM_TYPE_NONE = 8,    // 8 to 14: no type
    VM_TYPE_E = 15,      // .e: no operand data; push.e pushes its immediate as an integer
};

// The type byte of popenv that ends a with block at once (a break out of it).
constexpr uint32_t VM_POPENV_BREAK_TYPES = 0xF0;

// Break words: opcode 0xFF. The debugger's breakpoint word, the machine's own stop word and the
// array index check (immediate -1) that the generator puts after each index, as data-file
// bytecode carries it.
constexpr uint32_t VM_BREAK_FIRST_WORD = 0xFF000000u;
constexpr uint32_t VM_BREAKPOINT_WORD = 0xFFFF0000u;
constexpr uint32_t VM_STOP_WORD = 0xFF0F0000u;
constexpr int32_t VM_BREAK_ARRAY_CHECK = -1;

// Variable operand word (the inline operand of push.v and pop.v).
constexpr uint32_t VM_VAR_ID_MASK = 0x1FFFFFFFu;
constexpr uint32_t VM_VAR_IMMEDIATE_INSTANCE = 1u << 29;  // the instance code is the immediate
constexpr uint32_t VM_VAR_INSTANCE_ID = 1u << 30;         // the immediate is an instance id - 100000
constexpr uint32_t VM_VAR_NO_INDEX = 1u << 31;            // no array index on the stack
constexpr int32_t VM_INSTANCE_ID_BASE = 100000;

// Instance codes of variable accesses and with blocks; 0 to 99999 name an object, 100000 and up
// an instance id.
enum VMInstanceCode : int32_t {
    VM_INSTANCE_SELF = -1,
    VM_INSTANCE_OTHER = -2,
    VM_INSTANCE_ALL = -3,
    VM_INSTANCE_NOONE = -4,
    VM_INSTANCE_GLOBAL = -5,
    VM_INSTANCE_NOT_SPECIFIED = -6,  // global when the id was declared by globalvar, else self
    VM_INSTANCE_LOCAL = -7,
};

// Fields of a word.
inline uint8_t VM_WordOpcode(uint32_t word)
{
    return static_cast<uint8_t>(word >> 24);
}
inline uint8_t VM_WordFirstType(uint32_t word)
{
    return static_cast<uint8_t>((word >> 16) & 0xF);
}
inline uint8_t VM_WordSecondType(uint32_t word)
{
    return static_cast<uint8_t>((word >> 20) & 0xF);
}
inline int32_t VM_WordImmediate(uint32_t word)
{
    return static_cast<int16_t>(word & 0xFFFF);
}
// Whether the word stops the machine when it runs: a break word with immediate 0 (the debugger's
// breakpoint word, the machine's own stop word).
inline bool VM_IsStopWord(uint32_t word)
{
    return word >= VM_BREAK_FIRST_WORD && VM_WordImmediate(word) == 0;
}
// The signed 24-bit branch offset in words.
inline int32_t VM_WordBranchOffset(uint32_t word)
{
    return static_cast<int32_t>(word << 8) >> 8;
}

// Word makers (the generator and the tests' assembler).
inline uint32_t VM_MakeWord(uint8_t opcode, uint8_t firstType, uint8_t secondType = 0, int32_t immediate = 0)
{
    return static_cast<uint32_t>(opcode) << 24 | static_cast<uint32_t>(secondType & 0xF) << 20 |
           static_cast<uint32_t>(firstType & 0xF) << 16 | (static_cast<uint32_t>(immediate) & 0xFFFF);
}
inline uint32_t VM_MakeBranch(uint8_t opcode, int32_t offsetWords)
{
    return static_cast<uint32_t>(opcode) << 24 | (static_cast<uint32_t>(offsetWords) & 0xFFFFFF);
}

// Size of the inline operand that follows a word with bit 0x40, by its first type: the table the
// machine dispatches with (8, 4, 4, 8, 4, 4, 4, 4, then zeros).
extern const uint8_t g_VMInlineOperandSize[16];
// Bytes of the inline operand after `word` as the machine runs it: by the table for a word with
// bit 0x40, none for any other word and for a break word.
inline uint32_t VM_WordOperandBytes(uint32_t word)
{
    const uint8_t opcode = static_cast<uint8_t>(word >> 24);
    return (opcode & VM_OPCODE_HAS_OPERAND) != 0 && opcode != VM_OP_BREAK ? g_VMInlineOperandSize[(word >> 16) & 0xF]
                                                                          : 0;
}
// The same size for code walkers and the disassembler: 0 for the watch type 7, which only the
// debugger's watch code carries.
int32_t VM_OperandSize(uint8_t type);

// Bytes a value of the type occupies on the value stack. Every item is 8-byte aligned: a
// variable takes 16 bytes, every other value type (a string pointer included) one 8-byte slot;
// the types without data take none.
extern const uint8_t g_VMStackItemSize[16];
constexpr uint32_t VM_SLOT_SIZE = 8;
constexpr uint32_t VM_VAR_ITEM_SIZE = 16;

// The mnemonic as the disassembler prints it, or "unknown".
const char* VM_OpcodeName(uint8_t opcode);
// ".d", ".f", ".i", ".l", ".b", ".v", ".s" or ".e"; "" for the other nibbles.
const char* VM_TypeName(uint8_t type);
// The kind of a resolved operand as an error names it to the game's author: "a real", "a string",
// "an integer", "a 64-bit integer", "a boolean", "a single-precision real", or "no value".
const char* VM_TypeKindText(uint8_t type);
// Whether the byte is one of the opcodes above (every word from 0xFF000000 up is a break word).
bool VM_IsKnownOpcode(uint8_t opcode);
