// Fused statements: the instruction sequences of a code unit that read plain variables and
// constants, compute with add, sub, mul and div, and end by storing one variable, by branching on
// a comparison, by calling a script or by returning (or that are a lone jump), decoded once into
// a small register form. The stack machine pushes and pops every operand through the value stack
// and decodes every word again on each run; a fused statement reads each variable once into a
// register, keeps the intermediate values there, and goes on to the next fused statement (in the
// callee after a call, in the caller after a return) without returning to the dispatch loop. A
// statement ending at the call of a builtin that only reads its arguments makes the call itself
// and goes on into the statement that takes the result.
//
// A fused statement does exactly what its instructions do one by one on the numbers they mostly
// meet: every read must find a real (but for an element that only the statement's spill hands
// on, which may be of any kind), no division may be by (near) zero, and every store must succeed
// where the instruction's own fast path would. Anything else declines the whole
// statement before it has changed anything, and the dispatch loop runs its instructions as
// usual, which also report any error.
#pragma once

#include <cstdint>
#include <vector>

#include "VM/VM_UnitView.h"
#include "Variable/Variable_BuiltIn.h"

class CCode;
struct BuiltinEntry;
struct VMContext;
struct VMRegisters;
struct VMFusedCode;
struct VMFusedOp;
struct VMFusedCallee;

// Registers of one statement: its deepest stack of operands.
constexpr int32_t VM_FUSED_REGISTERS = 8;
// Longest statement decoded, in instructions.
constexpr int32_t VM_FUSED_MAX_INSTRUCTIONS = 32;
// Variables of a code unit whose place a run keeps once found (VM_FusedRun.cpp).
constexpr int32_t VM_FUSED_SLOTS = 32;

// The forms of each comparison opcode among the fused ops, in the order of their opcodes.
enum VMFusedCompareForm : int32_t {
    VM_FUSED_FORM_REGISTERS,  // of two registers
    VM_FUSED_FORM_CONSTANT,   // of a register with a constant
    VM_FUSED_FORM_SLOT,       // of a slot with a constant
    VM_FUSED_FORM_ARGUMENT,   // of argumentK with a constant
    VM_FUSED_FORM_GUARD,      // a leaf's guard
    VM_FUSED_FORM_STEP,       // a step that goes on to the comparison of its slot
    VM_FUSED_FORM_LOOP,       // a loop's end: a step, the jump back and that comparison
    VM_FUSED_COMPARE_FORMS
};

enum VMFusedOpcode : uint8_t {
    VM_FUSED_CONSTANT,      // reg = constant
    VM_FUSED_LOAD_SLOT,     // reg = a local or self variable holding a real, its place kept in a slot
    VM_FUSED_LOAD_USER,     // the same without a slot
    VM_FUSED_LOAD_BUILTIN,  // reg = a builtin variable of self, read as push.v reads it
    VM_FUSED_LOAD_ARGUMENT, // reg = argumentK holding a real, K in `slot` (else as LOAD_BUILTIN)
    VM_FUSED_ADD,           // reg = reg op reg
    VM_FUSED_SUB,
    VM_FUSED_MUL,
    VM_FUSED_DIV,
    VM_FUSED_ADD_CONSTANT,  // reg = reg op constant (a subtraction adds the negated constant)
    VM_FUSED_MUL_CONSTANT,
    VM_FUSED_DIV_CONSTANT,
    VM_FUSED_INT_ADD,       // reg = reg op reg on 32-bit integers, wrapping
    VM_FUSED_INT_SUB,
    VM_FUSED_INT_MUL,
    VM_FUSED_TRUNCATE,      // reg = reg truncated to a 32-bit integer (conv to .i)
    // The ops that end a statement.
    VM_FUSED_STORE_SLOT,     // a local or self variable = reg
    VM_FUSED_STORE_USER,     // the same without a slot
    VM_FUSED_STORE_BUILTIN,  // a builtin variable of self = reg
    VM_FUSED_ADD_TO_SLOT,    // the whole of x = x + constant (or x += constant) on a slot
    VM_FUSED_JUMP,           // b
    VM_FUSED_SPILL,          // the operands so far written to the stack for an instruction not fused
                             // (when it calls a builtin: its index in `callee`, else -1, its
                             // argument count in `slot`, and in `right` how the code after the
                             // call goes on: VM_FUSED_BUILTIN_TAKEN / _DROPPED, else 0)
    VM_FUSED_ADD_TO_SLOT_JUMP,  // ADD_TO_SLOT whose statement after it is a lone b (a for loop's
                                // step): on through the b to its target's statement; `jump` and
                                // `jumpOp` are the b's, `nextOp` the b's own op
    // An element of an array that a variable holds (VMFastArray), its instance code in register
    // `right` - 1 and its packed index in `right`:
    VM_FUSED_LOAD_ELEMENT,   // reg = an existing element holding a real
    VM_FUSED_STORE_ELEMENT,  // the element = reg `left` (ends a statement)
    VM_FUSED_GIVEN_UP,       // a statement that kept declining: declines at once (VM_FusedDeclined)
    VM_FUSED_STORE_SLOT_READ,  // STORE_SLOT of a slot the statement read as a real, with no call out
                               // since: its place is known and holds a real
    // A statement that goes on after a script call starts with the items the call left on the
    // stack (the caller's operands below the call and its result):
    VM_FUSED_TAKE,    // registers 0 .. `left` - 1 = those items, each a real, taken off the stack
                      // (their types in `operandWord` as a spill's, their bytes in `word`)
    // A spill that may run the instruction it stopped at itself, in its common case:
    VM_FUSED_CALL,    // call.i of the script of the unit's callee `called`, with the top `right`
                      // operands as arguments: the callee is entered, and its fused statements
                      // run on
    VM_FUSED_RETURN,  // ret.v of the one operand inside a script call: the caller's statement
                      // after the call runs on
    // STORE_SLOT_READ of what the op before it computed, computed by the store itself (`left`,
    // `right` and `constant` are that op's): the value goes to the variable without a trip
    // through a register, which a loop that adds to a variable waits for on every pass.
    VM_FUSED_STORE_READ_ADD,
    VM_FUSED_STORE_READ_SUB,
    VM_FUSED_STORE_READ_MUL,
    VM_FUSED_STORE_READ_ADD_CONSTANT,
    VM_FUSED_STORE_READ_MUL_CONSTANT,
    // A builtin variable of self whose row was known when the op was made (emptying the builtin
    // table makes the code tables again):
    VM_FUSED_LOAD_FIELD,   // reg = the float field at `fieldOffset` in self (declines without self)
    VM_FUSED_LOAD_READER,  // reg = what the row's `reader` answers
    VM_FUSED_STORE_WRITER, // the row's `writer` stores reg `left` (else as STORE_BUILTIN)
    VM_FUSED_ARGUMENT_ADD_CONSTANT,  // reg = argumentK holding a real (K in `slot`) + constant
    // A callee's statement run in its caller's registers (VMFusedCallee::leaf):
    VM_FUSED_MOVE,         // reg = reg `left` (an argument, where the call holds it)
    VM_FUSED_LEAF_RETURN,  // the result in reg `left` joins the caller's first `target` registers
                           // as the items the call leaves; on to the TAKE `nextOp` past them (or
                           // to the position `next` with them on the stack)
    VM_FUSED_CHECK_INDEX,  // declines unless reg `left` is an index from 0 to 31999 (the array
                           // check word after each index of an access)
    VM_FUSED_TRUNCATE_INDEX,  // TRUNCATE and CHECK_INDEX in one: conv to .i, then the check word
    // LOAD_ELEMENT and STORE_ELEMENT of a[row, column] whose row and column stand in registers
    // `right` and `right` + 1 instead of packed: the packing's mul and add are not run, and
    // either index outside 0 .. 31999 declines (the handlers then pack and split it).
    VM_FUSED_LOAD_ELEMENT_AT,
    VM_FUSED_STORE_ELEMENT_AT,
    // The same of the array of a local or of self's variable (its instance code a constant), the
    // variable's place kept in `slot` (found as LOAD_SLOT finds it, by `word` and `operandWord`).
    VM_FUSED_LOAD_ELEMENT_SLOT,
    VM_FUSED_STORE_ELEMENT_SLOT,
    VM_FUSED_LOAD_SLOT_INDEX,  // LOAD_SLOT and TRUNCATE_INDEX of what it read, in one
    // LOAD_ELEMENT whose register only the statement's spill reads: an element of any kind is
    // taken, a copy of one that is not a real carried beside the registers (VMFusedCarried) until
    // the spill writes it, as push.v would have pushed it.
    VM_FUSED_LOAD_ELEMENT_VALUE,
    // The same of the array of a local or of self's variable, its place kept in `slot` as
    // LOAD_ELEMENT_SLOT keeps it (the packed index in `right`).
    VM_FUSED_LOAD_ELEMENT_VALUE_SLOT,
    // LOAD_SLOT and the ADD_CONSTANT or MUL_CONSTANT of what it read, in one: reg = slot op constant.
    VM_FUSED_LOAD_SLOT_ADD_CONSTANT,
    VM_FUSED_LOAD_SLOT_MUL_CONSTANT,
    VM_FUSED_LOAD_SLOT_TRUNCATE,  // LOAD_SLOT and the TRUNCATE of what it read, in one
    // ADD, SUB or MUL of a register and a slot's variable (holding a real) read by the op itself:
    // reg = reg `left` op slot, the slot read just before (as a LOAD_SLOT into `right`), or reg =
    // slot op reg `right`, the slot read into the target register before the ops that computed
    // `right`, which touch nothing else.
    VM_FUSED_ADD_SLOT,
    VM_FUSED_SUB_SLOT,
    VM_FUSED_MUL_SLOT,
    VM_FUSED_SLOT_ADD,
    VM_FUSED_SLOT_SUB,
    VM_FUSED_SLOT_MUL,
    // STORE_READ_ADD, _SUB or _MUL whose left operand is the variable it stores into (x = x op
    // reg `right`), read by the op itself as the SLOT_ ops read it.
    VM_FUSED_SLOT_ADD_INTO,
    VM_FUSED_SLOT_SUB_INTO,
    VM_FUSED_SLOT_MUL_INTO,
    // bt / bf on a comparison: for each comparison opcode from slt to sgt in turn, of two
    // registers, of a register with a constant, and (the whole statement) of a slot with a
    // constant and of argumentK (K in `slot`) with a constant. Then a leaf's guard
    // (VMFusedCallee::leaf): the callee's first statement compares an argument (reg `left`) with
    // `constant`; when that holds, on to the leaf that follows, else the call op `nextOp` enters
    // the callee at the statement past the comparison (`jumpOp`, or else its start). Then a step
    // of a slot going on to the comparison of that slot with a constant (`nextOp`): ADD_TO_SLOT
    // and that comparison in one. Then a step of a slot and the jump back to such a comparison
    // (`jumpOp`), a loop's end: ADD_TO_SLOT_JUMP and the comparison in one, the two branch words
    // counted together when neither pumps.
    VM_FUSED_COMPARE_FIRST,
    VM_FUSED_COMPARE_LAST = VM_FUSED_COMPARE_FIRST + VM_FUSED_COMPARE_FORMS * 6 - 1,
    VM_FUSED_OPCODE_COUNT,
};

// The opcode of a comparison (0 for slt .. 5 for sgt) in one of its forms.
constexpr uint8_t VM_FusedCompareOpcode(int32_t compare, int32_t form)
{
    return static_cast<uint8_t>(VM_FUSED_COMPARE_FIRST + compare * VM_FUSED_COMPARE_FORMS + form);
}

// Which form a comparison op is in; -1 for any other op.
inline int32_t VM_FusedCompareForm(uint8_t opcode)
{
    if (opcode < VM_FUSED_COMPARE_FIRST || opcode > VM_FUSED_COMPARE_LAST)
        return -1;
    return (opcode - VM_FUSED_COMPARE_FIRST) % VM_FUSED_COMPARE_FORMS;
}

// A spill before a builtin's call whose result the code after it takes on at once, which the run
// may then call itself (VM_FusedCallBuiltin), in the spill's `right`:
// - the statement at `next`, `nextOp`, starts with a TAKE of the items the call leaves;
constexpr uint8_t VM_FUSED_BUILTIN_TAKEN = 1;
// - a popz.v drops the result (no operand lies below the arguments), and the code goes on at
//   `next`, past it (`nextOp` the statement there, if any).
constexpr uint8_t VM_FUSED_BUILTIN_DROPPED = 2;

// Whether the op ends its statement: the ops after it, if any, belong to the next one.
inline bool VM_FusedEndsStatement(uint8_t opcode)
{
    switch (opcode) {
    case VM_FUSED_STORE_SLOT:
    case VM_FUSED_STORE_USER:
    case VM_FUSED_STORE_BUILTIN:
    case VM_FUSED_ADD_TO_SLOT:
    case VM_FUSED_JUMP:
    case VM_FUSED_SPILL:
    case VM_FUSED_ADD_TO_SLOT_JUMP:
    case VM_FUSED_STORE_ELEMENT:
    case VM_FUSED_GIVEN_UP:
    case VM_FUSED_STORE_SLOT_READ:
    case VM_FUSED_CALL:
    case VM_FUSED_RETURN:
    case VM_FUSED_STORE_READ_ADD:
    case VM_FUSED_STORE_READ_SUB:
    case VM_FUSED_STORE_READ_MUL:
    case VM_FUSED_STORE_READ_ADD_CONSTANT:
    case VM_FUSED_STORE_READ_MUL_CONSTANT:
    case VM_FUSED_STORE_WRITER:
    case VM_FUSED_STORE_ELEMENT_AT:
    case VM_FUSED_STORE_ELEMENT_SLOT:
    case VM_FUSED_SLOT_ADD_INTO:
    case VM_FUSED_SLOT_SUB_INTO:
    case VM_FUSED_SLOT_MUL_INTO:
        return true;
    default:
        return opcode >= VM_FUSED_COMPARE_FIRST;
    }
}

struct VMFusedOp {
    uint8_t opcode = VM_FUSED_CONSTANT;
    uint8_t target = 0;  // the register written
    uint8_t left = 0;    // the registers read (a spill: how many operands it writes)
    uint8_t right = 0;
    uint8_t slot = 0;          // a variable's slot
    // A branch's end that lies before it, where a game being ended stops it: 1 for `jump`, 2 for
    // `next` (a bf's target).
    uint8_t backward = 0;
    uint8_t originalKind = 0;  // the dispatch kind the statement's first position had
    uint32_t start = 0;        // the statement's first position
    uint32_t word = 0;         // the instruction word (variable access, branch); a spill's bytes
    uint32_t operandWord = 0;  // a variable access's operand word; a spill's operand types, 4 bits each
    uint32_t pcAfter = 0;      // just past the instruction: where an error from a getter or setter
                               // points; a spill's instruction not taken
    union {
        double constant = 0.0;
        BuiltinReader reader;
        BuiltinWriter writer;
        VMFusedCallee* called;  // a call's record among the unit's callees
        // A spill's builtin when the statement may call it itself (VM_FusedCallBuiltin): its row
        // as checked when the op was made, at `builtinGeneration`; nullptr when it may not. Read
        // by spill ops alone: a call or ret op that spills writes its operands past that call.
        BuiltinEntry* builtin;
    };
    // The ends of a statement: the position after it and, for a branch, its target, with the
    // first ops of the statements that start there (nullptr: none). A comparison goes to `jump`
    // when it holds and to `next` when not: for bf the two are the other way round.
    uint32_t next = 0;
    union {
        uint32_t jump = 0;
        uint32_t builtinGeneration;  // a spill's (g_BuiltinGeneration), which has no branch
    };
    const VMFusedOp* nextOp = nullptr;
    const VMFusedOp* jumpOp = nullptr;
    // The ops after a TAKE: the bytes it took, given back when the statement declines.
    uint32_t taken = 0;
    union {
        int32_t callee = 0;   // a spill's builtin, else -1 (VM_FUSED_SPILL)
        int32_t fieldOffset;  // LOAD_FIELD's field
    };
    // The run loop's code for the opcode, set when the loop first runs the code unit (and again
    // after an opcode changed): a jump to the next op then takes one load less.
    const void* label = nullptr;
};

// What a call's script resolved to: its code and that code's tables, taken while
// g_VMUnitGeneration stands at `generation` (0: not resolved).
struct VMFusedCallee {
    int32_t script = 0;  // the script index
    uint32_t generation = 0;
    const CCode* code = nullptr;
    const VMUnitView* unit = nullptr;  // what the context holds of the code while it runs
    const uint8_t* kinds = nullptr;    // the code's table of kinds
    VMFusedCode* fused = nullptr;      // its statements, when one starts at its first word
    const VMFusedOp* entry = nullptr;  // ... and that statement's first op
    bool usesLocals = true;            // some instruction of the code may name a local
    // When the callee's first statement returns what it computes from its arguments and constants
    // alone (nothing that can fail, read a variable or call out), that statement over the
    // caller's registers past the call's operands, its arguments read where the call holds them:
    // the call runs it in place of entering the callee, which nothing could tell apart. The same
    // when the first statement compares an argument with a constant and goes on, when that holds,
    // to such a statement (a recursion's base case): the leaf then starts with the comparison as
    // its guard, and the callee is entered when it does not hold. Else empty.
    std::vector<VMFusedOp> leaf;
};

// Resolves the callee of the `call` op again at the running unit generation; false (and left
// unresolved) when its script has no bytecode to enter or no table of kinds can be made for it.
bool VM_FusedResolveCallee(VMFusedCallee* callee, const VMFusedOp& call);

struct VMFusedCode {
    std::vector<VMFusedOp> ops;
    std::vector<VMFusedCallee> callees;  // of the call ops, by their `callee`
    // Per word position of the code: the index of the first op of the statement starting there,
    // or -1.
    std::vector<int32_t> statementAt;
    // The most stack any statement's instructions would use: a run starts only with that room.
    uint32_t stackBytes = 0;
    // Per word position of a statement's start: the branch count at its last decline, and how
    // many declines in a row came within a few branches of the one before.
    std::vector<uint32_t> lastDecline;
    std::vector<uint8_t> declineStreak;
    // Every op's label is set for its opcode.
    bool threaded = false;
    // Some op keeps a variable's place in a slot.
    bool usesSlots = false;
};

// Notes that the statement starting at `start` declined. One that declines on (nearly) every run,
// such as a read of an array of texts, costs more fused than not: after a streak of such
// declines the statement is given up, and its position runs by its own kind again.
void VM_FusedDeclined(VMFusedCode* fused, uint8_t* kinds, uint32_t start);

// Decodes the statements of the code and marks the position where each starts in `kinds` (one
// entry per word position, plus the end's) with the fused kind; empty when it finds none.
VMFusedCode VM_FuseCode(const uint8_t* code, uint32_t length, uint8_t* kinds, uint8_t fusedKind);
