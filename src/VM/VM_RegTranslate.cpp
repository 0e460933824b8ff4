// The translation of stack bytecode into the register form: the items on the stack at every
// instruction come from the walk of VM_StackShape.h, which fixes each operand's slot; each
// instruction becomes one register instruction; then the joins of VM_RegJoin.h, and the jumps'
// targets and the variables' places are resolved.
#include <algorithm>
#include <utility>

#include "VM/VM_Format.h"
#include "VM/VM_RegForm.h"
#include "VM/VM_RegJoin.h"
#include "VM/VM_Stack.h"
#include "VM/VM_StackShape.h"

namespace {

// Builds the register form in passes over one code unit. The first decodes each bytecode
// instruction with the stack depth found by the shape walk and picks a fast form, leaving
// VMR_HANDLERS wherever a type, a variable access or a depth rules one out. Jump targets stay byte
// offsets through the joins, because joining changes instruction indexes; only the finished list
// gets its places, its offset map and, last, its target indexes. The helpers only decide or fill
// in one instruction, so the passes share nothing but the instruction lists and the set of
// targeted words.
constexpr int32_t kLastBuiltinVariable = 9999;
constexpr uint32_t kAccessFlags = VM_VAR_NO_INDEX | VM_VAR_IMMEDIATE_INSTANCE | VM_VAR_INSTANCE_ID;
// Compared under kAccessFlags, this demands the first two flags set and VM_VAR_INSTANCE_ID clear,
// so an access with any other mix of the three is not plain.
constexpr uint32_t kPlainAccess = VM_VAR_NO_INDEX | VM_VAR_IMMEDIATE_INSTANCE;

// VM_TYPE_E and everything else not listed become VMR_TYPE_OTHER, which leaves an operator or a
// store to its handlers.
uint8_t RegTypeOf(uint8_t stackType)
{
    switch (stackType) {
    case VM_TYPE_DOUBLE:
        return VMR_TYPE_REAL;
    case VM_TYPE_INT:
        return VMR_TYPE_INT;
    case VM_TYPE_VAR:
        return VMR_TYPE_VAR;
    default:
        return VMR_TYPE_OTHER;
    }
}

// Bytes of the items above the innermost with state, or -1 when items of unknown size lie there.
int32_t DepthOf(const VMStackShape& shape)
{
    int32_t bytes = 0;
    // Counts from the top of the stack down, and a with state ends the count because the floor of
    // the running block lies there. Items of unknown size below that state therefore do no harm;
    // they matter only when the walk reaches the bottom without meeting one.
    for (auto it = shape.items.rbegin(); it != shape.items.rend(); ++it) {
        if ((*it & 0x7F) == VM_SHAPE_WITH)
            return bytes;
        bytes += static_cast<int32_t>(VM_ShapeItemBytes(*it));
    }
    return shape.open ? -1 : bytes;
}

// Whether a plain access names a user variable of the running call's locals or of self.
bool IsPlainLocalAccess(uint32_t word, uint32_t operandWord)
{
    if ((operandWord & kAccessFlags) != kPlainAccess)
        return false;
    // Ids up to 9999 are refused here, so those variables are always reached through the handlers.
    if (static_cast<int32_t>(operandWord & VM_VAR_ID_MASK) <= kLastBuiltinVariable)
        return false;
    const int32_t instance = VM_WordImmediate(word);
    return instance == VM_INSTANCE_SELF || instance == VM_INSTANCE_LOCAL || instance == VM_INSTANCE_NOT_SPECIFIED;
}

bool IsArithmetic(uint8_t opcode)
{
    return opcode == VM_OP_ADD || opcode == VM_OP_SUB || opcode == VM_OP_MUL || opcode == VM_OP_DIV;
}

bool IsComparison(uint8_t opcode)
{
    return opcode >= VM_OP_SLT && opcode <= VM_OP_SGT;
}

// Wider than the jumps that get a fast form: branches left to the handlers also name targets, and
// the joins must know of them. The opcode 0xBA lies inside the range but is not taken as a branch.
bool RegIsBranch(uint8_t opcode)
{
    return opcode >= VM_OP_B && opcode <= VM_OP_POPENV && opcode != 0xBA;
}

// Two numeric operands (the right one on top at slot `entry`): their slots and types, and the
// slot of a result of `resultBytes`. False when a type has no fast path.
bool TwoOperands(VMRegInstr* in, int32_t resultBytes)
{
    in->right = RegTypeOf(VM_WordFirstType(in->word));
    in->left = RegTypeOf(VM_WordSecondType(in->word));
    if (in->left == VMR_TYPE_OTHER || in->right == VMR_TYPE_OTHER)
        return false;
    // The result takes the place where the left operand began. Taking slots of 8 bytes and
    // variable items of 16, an entry of 24 with a variable on the left and an integer on the right
    // gives c = 24 and b = 24 - 8 = 16; a variable result lands at a = 16 - 16 + 16 = 16, a
    // comparison's boolean at a = 8.
    in->c = in->entry;
    in->b = in->entry - VM_RegItemBytes(in->right);
    in->a = in->b - VM_RegItemBytes(in->left) + resultBytes;
    // A slot of zero or less would lie at or above the floor, outside the items of the running
    // call.
    return in->a > 0 && in->b > 0;
}

// The fast form of one bytecode instruction whose items are known, or VMR_HANDLERS.
void RegClassify(VMRegInstr* in, const uint8_t* operand)
{
    const uint8_t opcode = VM_WordOpcode(in->word);
    const uint8_t first = VM_WordFirstType(in->word);
    // Without a known depth no slot can be fixed, so the instruction keeps VMR_HANDLERS.
    if (in->entry < 0)
        return;
    if (opcode == VM_OP_PUSH) {
        if (first == VM_TYPE_E || first == VM_TYPE_INT) {
            in->op = VMR_PUSH_INT;
            // The short form carries its value in the instruction word itself, the other in the
            // operand after it.
            in->whole = first == VM_TYPE_E ? VM_WordImmediate(in->word) : VM_Load<int32_t>(operand);
            in->result = VMR_TYPE_INT;
            in->a = in->entry + static_cast<int32_t>(VM_SLOT_SIZE);
        } else if (first == VM_TYPE_DOUBLE) {
            in->op = VMR_PUSH_REAL;
            in->real = VM_Load<double>(operand);
            in->result = VMR_TYPE_REAL;
            in->a = in->entry + static_cast<int32_t>(VM_SLOT_SIZE);
        } else if (first == VM_TYPE_VAR && IsPlainLocalAccess(in->word, VM_Load<uint32_t>(operand))) {
            in->op = VMR_PUSH_LOCAL;
            in->operandWord = VM_Load<uint32_t>(operand);
            in->result = VMR_TYPE_VAR;
            in->a = in->entry + static_cast<int32_t>(VM_VAR_ITEM_SIZE);
        }
        // A pushed item becomes the top, so its slot equals the new depth. For a push that found
        // no fast form this value means nothing, and the caller resets it to -1.
        in->exit = in->a;
        return;
    }
    if (opcode == VM_OP_POP) {
        const uint8_t stored = RegTypeOf(VM_WordSecondType(in->word));
        // The second type names the item being stored. The depth check makes sure that the whole
        // item lies above the floor before its slot is used.
        if (first == VM_TYPE_VAR && stored != VMR_TYPE_OTHER &&
            IsPlainLocalAccess(in->word, VM_Load<uint32_t>(operand)) && in->entry >= VM_RegItemBytes(stored)) {
            in->op = VMR_STORE_LOCAL;
            in->operandWord = VM_Load<uint32_t>(operand);
            in->left = stored;
            in->b = in->entry;
            in->exit = in->entry - VM_RegItemBytes(stored);
        }
        return;
    }
    if (IsArithmetic(opcode)) {
        const bool asVar = VM_WordFirstType(in->word) == VM_TYPE_VAR || VM_WordSecondType(in->word) == VM_TYPE_VAR;
        if (TwoOperands(in, asVar ? static_cast<int32_t>(VM_VAR_ITEM_SIZE) : static_cast<int32_t>(VM_SLOT_SIZE))) {
            in->op = VMR_ARITH;
            in->opcode = opcode;
            // A variable on either side makes the result a variable. Two integers stay an integer
            // except under division, so 7 / 2 is computed as the real 3.5.
            in->result = asVar                                                                          ? VMR_TYPE_VAR
                         : in->left == VMR_TYPE_INT && in->right == VMR_TYPE_INT && opcode != VM_OP_DIV ? VMR_TYPE_INT
                                                                                                        : VMR_TYPE_REAL;
            in->exit = in->a;
        }
        return;
    }
    if (IsComparison(opcode)) {
        if (TwoOperands(in, static_cast<int32_t>(VM_SLOT_SIZE))) {
            in->op = VMR_COMPARE;
            in->opcode = opcode;
            in->result = VMR_TYPE_INT;
            in->exit = in->a;
        }
        return;
    }
    if (opcode == VM_OP_B) {
        in->op = VMR_JUMP;
        in->exit = in->entry;
    } else if ((opcode == VM_OP_BT || opcode == VM_OP_BF) && in->entry >= static_cast<int32_t>(VM_SLOT_SIZE)) {
        in->op = VMR_JUMP_IF;
        in->sense = opcode == VM_OP_BT;
        in->b = in->entry;
        in->exit = in->entry - static_cast<int32_t>(VM_SLOT_SIZE);
    }
}

}  // namespace

void VM_RegTranslate(const uint8_t* code, uint32_t length, VMRegCode* out)
{
    *out = VMRegCode{};
    // Trailing bytes that make no whole word are dropped: 10 becomes 8. VM_RegRun rounds the
    // buffer's size the same way before it asks for the form.
    length &= ~3u;
    if (code == nullptr)
        length = 0;
    out->length = length;
    VMRegInstr end;
    end.op = VMR_END;
    end.offset = end.end = length;
    end.count = 0;
    if (length == 0) {
        out->code.push_back(end);
        out->at.assign(1, 0);
        return;
    }
    const CVMStackShapes shapes(code, static_cast<int32_t>(length));
    std::vector<VMRegInstr> decoded;
    // One element more than there are words, since a jump may name the very end of the code.
    std::vector<bool> targeted(length / 4 + 1, false);
    VMStackShape before;
    std::vector<VMStackShape> after;
    for (uint32_t pc = 0; pc < length;) {
        VMRegInstr in;
        in.offset = pc;
        in.word = VM_Load<uint32_t>(code + pc);
        const uint8_t opcode = VM_WordOpcode(in.word);
        const uint32_t operandBytes = VM_WordOperandBytes(in.word);
        // An operand that would run past the end makes the instruction incomplete: with length 12,
        // a word at 8 that wants 8 more bytes has none. It is left to its handler, covers the rest
        // of the code and ends the decoding, and its operand is never read.
        const bool whole = operandBytes <= length - pc - 4;
        in.end = whole ? pc + 4 + operandBytes : length;
        if (whole && shapes.Around(pc, &before, &after)) {
            in.entry = DepthOf(before);
            // After a branch the two ways on may differ in depth; the exit is kept only when they
            // agree.
            if (after.size() == 1 || (after.size() == 2 && DepthOf(after[0]) == DepthOf(after[1])))
                in.exit = DepthOf(after[0]);
            RegClassify(&in, code + pc + 4);
        }
        // A depth of -1 lets RunForm continue here at any stack depth, while VM_RegRun does not
        // enter the form at such an instruction but steps its handler.
        if (in.op == VMR_HANDLERS)
            in.entry = in.exit = -1;
        if (RegIsBranch(opcode)) {
            // Offsets count words from the branch itself: -5 at byte 40 gives 40 - 20 = 20, which
            // marks word 5. The sum is taken in 64 bits so that it cannot wrap before the range
            // check.
            const int64_t target = static_cast<int64_t>(pc) + static_cast<int64_t>(VM_WordBranchOffset(in.word)) * 4;
            if (target >= 0 && target <= static_cast<int64_t>(length)) {
                targeted[static_cast<size_t>(target) / 4] = true;
                in.target = static_cast<int32_t>(target);  // an offset until the indexes are known
            } else if (in.op != VMR_HANDLERS) {
                in.op = VMR_HANDLERS;  // the handler reports the jump out of the code
                in.entry = in.exit = -1;
            }
        }
        decoded.push_back(in);
        if (!whole)
            break;
        pc = in.end;
    }
    VM_RegJoin(decoded, targeted, &out->code);
    out->code.push_back(end);
    // One place per variable that fast accesses name, while there are places.
    std::vector<std::pair<int32_t, uint32_t>> named;
    const auto placeOf = [&named](uint32_t word, uint32_t operandWord) -> int8_t {
        // The instance is part of the key, so the same id in locals and in self gets two places.
        const std::pair<int32_t, uint32_t> key(VM_WordImmediate(word), operandWord & VM_VAR_ID_MASK);
        const auto known = std::find(named.begin(), named.end(), key);
        if (known != named.end())
            return static_cast<int8_t>(known - named.begin());
        // RunForm keeps one bit per place in a 32-bit mask. A variable beyond the limit gets -1
        // and is looked up again at each access.
        if (named.size() >= static_cast<size_t>(VM_REG_PLACES))
            return -1;
        named.push_back(key);
        return static_cast<int8_t>(named.size() - 1);
    };
    for (VMRegInstr& in : out->code) {
        if (in.op == VMR_PUSH_LOCAL || in.op == VMR_STORE_LOCAL || in.op == VMR_UPDATE_LOCAL ||
            in.op == VMR_COMPARE_LOCAL_JUMP || in.op == VMR_UPDATE_BY_LOCAL)
            in.place = placeOf(in.word, in.operandWord);
        if (in.op == VMR_UPDATE_BY_LOCAL)
            in.place2 = placeOf(in.word2, in.operandWord2);
    }
    out->places = static_cast<int32_t>(named.size());
    // Operand words and bytecode swallowed by a join stay -1. When a handler stops at such an
    // offset, RunForm returns and VM_RegRun steps handlers until an instruction starts again.
    out->at.assign(length / 4 + 1, -1);
    for (size_t k = 0; k < out->code.size(); ++k)
        out->at[out->code[k].offset / 4] = static_cast<int32_t>(k);
    out->at[length / 4] = static_cast<int32_t>(out->code.size()) - 1;
    for (VMRegInstr& in : out->code) {
        if (in.op == VMR_JUMP || in.op == VMR_JUMP_IF || in.op == VMR_COMPARE_JUMP || in.op == VMR_COMPARE_LOCAL_JUMP) {
            // Must be read before the target turns into an index, as both sides are byte offsets
            // here. A jump to itself counts as backward, so even the tightest loop checks for a
            // stop request and the message pump.
            in.backward = static_cast<uint32_t>(in.target) <= in.offset;
            in.target = out->IndexAt(static_cast<uint32_t>(in.target));
            // The target lies where no instruction starts, such as inside an operand. The handlers
            // then run all the bytecode that this instruction covers.
            if (in.target < 0) {
                in.op = VMR_HANDLERS;
                in.entry = in.exit = -1;
            }
        }
        // Joined instructions count in full: x += 1, joined from push, constant, add and pop, adds
        // 4. VMR_END adds 0.
        if (in.op != VMR_HANDLERS)
            out->translated += in.count;
        // VM_RegRun reserves stack room from this once, before it enters the form, so the fast
        // paths write their slots without checking for space.
        out->deepest = std::max({out->deepest, in.entry, in.exit, in.a});
    }
}
