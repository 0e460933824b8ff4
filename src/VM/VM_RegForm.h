// The register form of a code unit: its stack bytecode translated once, when the unit first runs
// on the register machine, into instructions that name their operands by slot. A slot is a place
// of the running call's items fixed at translation: the distance in bytes from the floor of the
// call (VMContext::frame) down to the item's lowest byte, so the item lies at floor - slot. Every
// register instruction covers one or more bytecode instructions and keeps their offsets, so a
// breakpoint, an error's line or the debugger's step finds the bytecode it came from, and an
// instruction whose fast path declines runs those bytecode instructions through their handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum VMRegOp : uint8_t {
    VMR_HANDLERS,            // the covered bytecode through its handlers (no fast path of its own)
    VMR_PUSH_INT,            // slot a = the integer k (push.e, push.i)
    VMR_PUSH_REAL,           // slot a = the real k (push.d)
    VMR_PUSH_LOCAL,          // slot a = a plain local or self user variable holding a real (push.v)
    VMR_STORE_LOCAL,         // a plain local or self user variable holding a real = slot b, a number (pop.v.d/i/v)
    VMR_ARITH,               // slot a = slot b <op> slot c, both numbers (add sub mul div)
    VMR_ARITH_K,             // slot a = slot b <op> the constant k (push of a constant, then the operator)
    VMR_COMPARE,             // slot a = slot b <cmp> slot c as a boolean (slt .. sgt)
    VMR_JUMP,                // go to `target` (b)
    VMR_JUMP_IF,             // pop the boolean in slot b; go to `target` when it is `sense` (bt, bf)
    VMR_COMPARE_JUMP,        // slot b <cmp> slot c, and go to `target` when that is `sense` (a comparison, then bt/bf)
    VMR_UPDATE_LOCAL,        // a plain local or self variable holding a real = itself <op> the constant k (x += k)
    VMR_COMPARE_LOCAL_JUMP,  // a plain local or self variable holding a real <cmp> the constant k, and jump
    VMR_UPDATE_BY_LOCAL,     // a plain local or self variable = itself <op> another one (x += y), both reals
    VMR_END,                 // the end of the code: the last instruction of every form
    VMR_OP_COUNT
};

const char* VM_RegOpName(uint8_t op);

// Variables of a code unit whose place a run of its form keeps once found: a run's fast
// instructions only change values in place, so a place holds until the next fallback to the
// handlers (which may create or free variables) or the next message pump.
constexpr int32_t VM_REG_PLACES = 32;

// What a slot of a two-operand instruction holds: the stack types that the fast paths read.
enum VMRegType : uint8_t {
    VMR_TYPE_REAL,   // a double (.d)
    VMR_TYPE_INT,    // a 32-bit integer (.i)
    VMR_TYPE_VAR,    // a whole ScriptValue (.v)
    VMR_TYPE_OTHER,  // anything else: no fast path
};

struct VMRegInstr {
    uint8_t op = VMR_HANDLERS;
    uint8_t opcode = 0;               // the bytecode opcode of an operator or comparison
    uint8_t left = VMR_TYPE_OTHER;    // type of slot b
    uint8_t right = VMR_TYPE_OTHER;   // type of slot c (or of the constant)
    uint8_t result = VMR_TYPE_OTHER;  // type of slot a
    bool sense = false;               // the boolean a conditional jump jumps on
    bool backward = false;            // a jump to this instruction or one before it
    int8_t place = -1;                // a variable access's place in the run's table of found variables
    int8_t place2 = -1;               // the place of the second variable of VMR_UPDATE_BY_LOCAL
    uint16_t count = 1;               // bytecode instructions covered
    uint32_t offset = 0;              // of the first covered bytecode instruction
    uint32_t end = 0;                 // just past the last covered one (and its operand)
    int32_t entry = -1;               // items' bytes above the floor before the instruction; -1 unknown
    int32_t exit = -1;                // and after it when it goes on in order; -1 unknown
    int32_t a = 0;                    // slots (VM_RegForm.h's header comment)
    int32_t b = 0;
    int32_t c = 0;
    int32_t target = -1;       // instruction index a jump goes to
    uint32_t word = 0;         // the first covered bytecode word
    uint32_t operandWord = 0;  // its variable operand word, for variable access
    uint32_t word2 = 0;        // the push word and operand word of VMR_UPDATE_BY_LOCAL's second variable
    uint32_t operandWord2 = 0;
    int32_t whole = 0;  // an integer constant
    double real = 0;    // a real constant
};

// A unit's register form, ended by VMR_END. `at` maps every byte offset / 4 of the bytecode (and
// the end, to VMR_END) to the instruction that starts there, or -1 where none does.
struct VMRegCode {
    std::vector<VMRegInstr> code;
    std::vector<int32_t> at;
    uint32_t length = 0;     // bytes of bytecode translated
    int32_t deepest = 0;     // most bytes of items above the floor at any instruction
    int32_t translated = 0;  // bytecode instructions covered by fast instructions
    int32_t places = 0;      // distinct variables the fast accesses name (at most VM_REG_PLACES)
    // What the form was made from: it stands while the buffer keeps these (a patched word moves
    // the code generation on).
    const uint8_t* data = nullptr;
    uint32_t generation = 0;

    int32_t IndexAt(uint32_t offset) const
    {
        const uint32_t k = offset >> 2;
        return (offset & 3u) == 0 && k < at.size() ? at[k] : -1;
    }
};

// Translates `length` bytes of stack bytecode. Every instruction a path reaches is covered: the
// instructions the register form has no fast path for, and those whose items are not known,
// become VMR_HANDLERS. Always succeeds for well-formed code; `out` is emptied first.
void VM_RegTranslate(const uint8_t* code, uint32_t length, VMRegCode* out);

struct VMBuffer;
// The buffer's register form, translated now when it is not made or no longer current (the
// buffer keeps it and frees it with itself); nullptr for a buffer without code.
const VMRegCode* VM_RegCodeOf(VMBuffer* buffer);

// A line of text describing an instruction, for tests and the disassembly.
std::string VM_RegDescribe(const VMRegInstr& instr);
