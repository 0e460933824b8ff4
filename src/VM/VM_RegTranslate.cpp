// The translation of stack bytecode into the register form: the items on the stack at every
// instruction come from the walk of VM_StackShape.h, which fixes each operand's slot; each
// instruction becomes one register instruction, and then a pass joins a constant with the
// operator that takes it and a comparison with the conditional jump that takes its result.
#include <algorithm>
#include <utility>

#include "VM/VM_Format.h"
#include "VM/VM_RegForm.h"
#include "VM/VM_Stack.h"
#include "VM/VM_StackShape.h"

namespace {

constexpr int32_t kLastBuiltinVariable = 9999;
constexpr uint32_t kAccessFlags = VM_VAR_NO_INDEX | VM_VAR_IMMEDIATE_INSTANCE | VM_VAR_INSTANCE_ID;
constexpr uint32_t kPlainAccess = VM_VAR_NO_INDEX | VM_VAR_IMMEDIATE_INSTANCE;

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

int32_t ItemBytes(uint8_t regType)
{
    return regType == VMR_TYPE_VAR ? static_cast<int32_t>(VM_VAR_ITEM_SIZE) : static_cast<int32_t>(VM_SLOT_SIZE);
}

// Bytes of the items above the innermost with state, or -1 when items of unknown size lie there.
int32_t DepthOf(const VMStackShape& shape)
{
    int32_t bytes = 0;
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
    in->c = in->entry;
    in->b = in->entry - ItemBytes(in->right);
    in->a = in->b - ItemBytes(in->left) + resultBytes;
    return in->a > 0 && in->b > 0;
}

// The fast form of one bytecode instruction whose items are known, or VMR_HANDLERS.
void RegClassify(VMRegInstr* in, const uint8_t* operand)
{
    const uint8_t opcode = VM_WordOpcode(in->word);
    const uint8_t first = VM_WordFirstType(in->word);
    if (in->entry < 0)
        return;
    if (opcode == VM_OP_PUSH) {
        if (first == VM_TYPE_E || first == VM_TYPE_INT) {
            in->op = VMR_PUSH_INT;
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
        in->exit = in->a;
        return;
    }
    if (opcode == VM_OP_POP) {
        const uint8_t stored = RegTypeOf(VM_WordSecondType(in->word));
        if (first == VM_TYPE_VAR && stored != VMR_TYPE_OTHER &&
            IsPlainLocalAccess(in->word, VM_Load<uint32_t>(operand)) && in->entry >= ItemBytes(stored)) {
            in->op = VMR_STORE_LOCAL;
            in->operandWord = VM_Load<uint32_t>(operand);
            in->left = stored;
            in->b = in->entry;
            in->exit = in->entry - ItemBytes(stored);
        }
        return;
    }
    if (IsArithmetic(opcode)) {
        const bool asVar = VM_WordFirstType(in->word) == VM_TYPE_VAR || VM_WordSecondType(in->word) == VM_TYPE_VAR;
        if (TwoOperands(in, asVar ? static_cast<int32_t>(VM_VAR_ITEM_SIZE) : static_cast<int32_t>(VM_SLOT_SIZE))) {
            in->op = VMR_ARITH;
            in->opcode = opcode;
            in->result = asVar ? VMR_TYPE_VAR
                         : in->left == VMR_TYPE_INT && in->right == VMR_TYPE_INT && opcode != VM_OP_DIV
                             ? VMR_TYPE_INT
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

// Joins `second` into `first` when they make one of the joined forms.
bool Join(VMRegInstr* first, const VMRegInstr& second)
{
    if ((first->op == VMR_PUSH_INT || first->op == VMR_PUSH_REAL) && second.op == VMR_ARITH &&
        second.c == first->a) {
        const VMRegInstr push = *first;
        *first = second;
        first->op = VMR_ARITH_K;
        first->offset = push.offset;
        first->entry = push.entry;
        first->word = second.word;
        first->whole = push.whole;
        first->real = push.op == VMR_PUSH_INT ? static_cast<double>(push.whole) : push.real;
        first->right = push.op == VMR_PUSH_INT ? VMR_TYPE_INT : VMR_TYPE_REAL;
        first->count = 2;
        return true;
    }
    if (first->op == VMR_COMPARE && second.op == VMR_JUMP_IF && second.b == first->a) {
        first->op = VMR_COMPARE_JUMP;
        first->sense = second.sense;
        first->target = second.target;
        first->exit = first->b - ItemBytes(first->left);
        first->end = second.end;
        first->count = 2;
        first->a = 0;
        return true;
    }
    return false;
}

// A variable read, changed by a constant and stored back into the same variable (x = x + k,
// x += k) becomes one update of the variable; false when the three are not that.
// Whether `store` puts a whole variable back into the variable `read` pushed, from slot `from`.
bool StoresBack(const VMRegInstr& read, const VMRegInstr& store, int32_t from)
{
    return store.op == VMR_STORE_LOCAL && store.b == from && store.left == VMR_TYPE_VAR &&
           store.word == ((read.word & 0xFFFFu) | static_cast<uint32_t>(VM_OP_POP) << 24 | 0x55u << 16) &&
           (store.operandWord & VM_VAR_ID_MASK) == (read.operandWord & VM_VAR_ID_MASK);
}

bool JoinUpdate(VMRegInstr* read, const VMRegInstr& change, const VMRegInstr& store)
{
    if (read->op != VMR_PUSH_LOCAL || change.op != VMR_ARITH_K || change.b != read->a ||
        change.left != VMR_TYPE_VAR || !StoresBack(*read, store, change.a))
        return false;
    const VMRegInstr first = *read;
    *read = change;
    read->op = VMR_UPDATE_LOCAL;
    read->offset = first.offset;
    read->entry = first.entry;
    read->exit = store.exit;
    read->end = store.end;
    read->count = static_cast<uint16_t>(first.count + change.count + store.count);
    read->word = first.word;
    read->operandWord = first.operandWord;
    return true;
}

// A variable compared with a constant, and the jump on the outcome (i < 10): one instruction.
bool JoinCompareLocal(VMRegInstr* read, const VMRegInstr& constant, const VMRegInstr& test)
{
    if (read->op != VMR_PUSH_LOCAL || (constant.op != VMR_PUSH_INT && constant.op != VMR_PUSH_REAL) ||
        test.op != VMR_COMPARE_JUMP || test.b != read->a || test.c != constant.a || test.left != VMR_TYPE_VAR)
        return false;
    const VMRegInstr first = *read;
    *read = test;
    read->op = VMR_COMPARE_LOCAL_JUMP;
    read->offset = first.offset;
    read->entry = first.entry;
    read->count = static_cast<uint16_t>(first.count + constant.count + test.count);
    read->word = first.word;
    read->operandWord = first.operandWord;
    read->real = constant.op == VMR_PUSH_INT ? static_cast<double>(constant.whole) : constant.real;
    return true;
}

// A variable changed by another and stored back (x = x + y, x += y): one instruction.
bool JoinUpdateByLocal(VMRegInstr* read, const VMRegInstr& other, const VMRegInstr& change, const VMRegInstr& store)
{
    if (read->op != VMR_PUSH_LOCAL || other.op != VMR_PUSH_LOCAL || change.op != VMR_ARITH ||
        change.b != read->a || change.c != other.a || change.left != VMR_TYPE_VAR ||
        change.right != VMR_TYPE_VAR || !StoresBack(*read, store, change.a))
        return false;
    const VMRegInstr first = *read;
    *read = change;
    read->op = VMR_UPDATE_BY_LOCAL;
    read->offset = first.offset;
    read->entry = first.entry;
    read->exit = store.exit;
    read->end = store.end;
    read->count = static_cast<uint16_t>(first.count + other.count + change.count + store.count);
    read->word = first.word;
    read->operandWord = first.operandWord;
    read->word2 = other.word;
    read->operandWord2 = other.operandWord;
    return true;
}

}  // namespace

void VM_RegTranslate(const uint8_t* code, uint32_t length, VMRegCode* out)
{
    *out = VMRegCode{};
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
    std::vector<bool> targeted(length / 4 + 1, false);
    VMStackShape before;
    std::vector<VMStackShape> after;
    for (uint32_t pc = 0; pc < length;) {
        VMRegInstr in;
        in.offset = pc;
        in.word = VM_Load<uint32_t>(code + pc);
        const uint8_t opcode = VM_WordOpcode(in.word);
        uint32_t operandBytes = 0;
        if ((opcode & VM_OPCODE_HAS_OPERAND) != 0 && opcode != VM_OP_BREAK)
            operandBytes = g_VMInlineOperandSize[VM_WordFirstType(in.word)];
        const bool whole = operandBytes <= length - pc - 4;
        in.end = whole ? pc + 4 + operandBytes : length;
        if (whole && shapes.Around(pc, &before, &after)) {
            in.entry = DepthOf(before);
            if (after.size() == 1 || (after.size() == 2 && DepthOf(after[0]) == DepthOf(after[1])))
                in.exit = DepthOf(after[0]);
            RegClassify(&in, code + pc + 4);
        }
        if (in.op == VMR_HANDLERS)
            in.entry = in.exit = -1;
        if (RegIsBranch(opcode)) {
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
    // Join pairs that nothing jumps between.
    for (size_t k = 0; k < decoded.size(); ++k) {
        VMRegInstr in = decoded[k];
        if (k + 1 < decoded.size() && !targeted[decoded[k + 1].offset / 4] && Join(&in, decoded[k + 1]))
            ++k;
        out->code.push_back(in);
    }
    // Join the statements of a variable that nothing jumps into.
    std::vector<VMRegInstr> joined;
    const std::vector<VMRegInstr>& c = out->code;
    const auto free = [&](size_t k, size_t n) {
        for (size_t i = 1; i < n; ++i) {
            if (k + i >= c.size() || targeted[c[k + i].offset / 4])
                return false;
        }
        return true;
    };
    for (size_t k = 0; k < c.size(); ++k) {
        VMRegInstr in = c[k];
        if (free(k, 4) && JoinUpdateByLocal(&in, c[k + 1], c[k + 2], c[k + 3]))
            k += 3;
        else if (free(k, 3) && (JoinUpdate(&in, c[k + 1], c[k + 2]) || JoinCompareLocal(&in, c[k + 1], c[k + 2])))
            k += 2;
        joined.push_back(in);
    }
    out->code = std::move(joined);
    out->code.push_back(end);
    // One place per variable that fast accesses name, while there are places.
    std::vector<std::pair<int32_t, uint32_t>> named;
    const auto placeOf = [&named](uint32_t word, uint32_t operandWord) -> int8_t {
        const std::pair<int32_t, uint32_t> key(VM_WordImmediate(word), operandWord & VM_VAR_ID_MASK);
        const auto known = std::find(named.begin(), named.end(), key);
        if (known != named.end())
            return static_cast<int8_t>(known - named.begin());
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
    out->at.assign(length / 4 + 1, -1);
    for (size_t k = 0; k < out->code.size(); ++k)
        out->at[out->code[k].offset / 4] = static_cast<int32_t>(k);
    out->at[length / 4] = static_cast<int32_t>(out->code.size()) - 1;
    for (VMRegInstr& in : out->code) {
        if (in.op == VMR_JUMP || in.op == VMR_JUMP_IF || in.op == VMR_COMPARE_JUMP || in.op == VMR_COMPARE_LOCAL_JUMP) {
            in.backward = static_cast<uint32_t>(in.target) <= in.offset;
            in.target = out->IndexAt(static_cast<uint32_t>(in.target));
            if (in.target < 0) {
                in.op = VMR_HANDLERS;
                in.entry = in.exit = -1;
            }
        }
        if (in.op != VMR_HANDLERS)
            out->translated += in.count;
        out->deepest = std::max({out->deepest, in.entry, in.exit, in.a});
    }
}
