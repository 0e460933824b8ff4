// The joins of the register form: instructions that nothing jumps between, of the shapes the
// compiler emits for common statements, become one instruction that covers their bytecode.
#include "VM/VM_RegJoin.h"

#include <utility>

#include "VM/VM_Format.h"

namespace {

// Joins `second` into `first` when they make one of the joined forms.
bool Join(VMRegInstr* first, const VMRegInstr& second)
{
    if ((first->op == VMR_PUSH_INT || first->op == VMR_PUSH_REAL) && second.op == VMR_ARITH && second.c == first->a) {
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
        first->exit = first->b - VM_RegItemBytes(first->left);
        first->end = second.end;
        first->count = 2;
        first->a = 0;
        return true;
    }
    return false;
}

// `read` (a variable's push) becomes `last` as the joined instruction `op` covering `count`
// bytecode instructions from the push's: it keeps the push's offset, stack depth and variable.
void Absorb(VMRegInstr* read, const VMRegInstr& last, uint8_t op, int32_t count)
{
    const VMRegInstr first = *read;
    *read = last;
    read->op = op;
    read->offset = first.offset;
    read->entry = first.entry;
    read->count = static_cast<uint16_t>(count);
    read->word = first.word;
    read->operandWord = first.operandWord;
}

// Whether `store` puts a whole variable back into the variable `read` pushed, from slot `from`.
bool StoresBack(const VMRegInstr& read, const VMRegInstr& store, int32_t from)
{
    return store.op == VMR_STORE_LOCAL && store.b == from && store.left == VMR_TYPE_VAR &&
           store.word == ((read.word & 0xFFFFu) | static_cast<uint32_t>(VM_OP_POP) << 24 | 0x55u << 16) &&
           (store.operandWord & VM_VAR_ID_MASK) == (read.operandWord & VM_VAR_ID_MASK);
}

// A variable read, changed by a constant and stored back into the same variable (x = x + k,
// x += k) becomes one update of the variable; false when the three are not that.
bool JoinUpdate(VMRegInstr* read, const VMRegInstr& change, const VMRegInstr& store)
{
    if (read->op != VMR_PUSH_LOCAL || change.op != VMR_ARITH_K || change.b != read->a || change.left != VMR_TYPE_VAR ||
        !StoresBack(*read, store, change.a))
        return false;
    Absorb(read, change, VMR_UPDATE_LOCAL, read->count + change.count + store.count);
    read->exit = store.exit;
    read->end = store.end;
    return true;
}

// A variable compared with a constant, and the jump on the outcome (i < 10): one instruction.
bool JoinCompareLocal(VMRegInstr* read, const VMRegInstr& constant, const VMRegInstr& test)
{
    if (read->op != VMR_PUSH_LOCAL || (constant.op != VMR_PUSH_INT && constant.op != VMR_PUSH_REAL) ||
        test.op != VMR_COMPARE_JUMP || test.b != read->a || test.c != constant.a || test.left != VMR_TYPE_VAR)
        return false;
    Absorb(read, test, VMR_COMPARE_LOCAL_JUMP, read->count + constant.count + test.count);
    read->real = constant.op == VMR_PUSH_INT ? static_cast<double>(constant.whole) : constant.real;
    return true;
}

// A variable changed by another and stored back (x = x + y, x += y): one instruction.
bool JoinUpdateByLocal(VMRegInstr* read, const VMRegInstr& other, const VMRegInstr& change, const VMRegInstr& store)
{
    if (read->op != VMR_PUSH_LOCAL || other.op != VMR_PUSH_LOCAL || change.op != VMR_ARITH || change.b != read->a ||
        change.c != other.a || change.left != VMR_TYPE_VAR || change.right != VMR_TYPE_VAR ||
        !StoresBack(*read, store, change.a))
        return false;
    Absorb(read, change, VMR_UPDATE_BY_LOCAL, read->count + other.count + change.count + store.count);
    read->exit = store.exit;
    read->end = store.end;
    read->word2 = other.word;
    read->operandWord2 = other.operandWord;
    return true;
}

}  // namespace

void VM_RegJoin(const std::vector<VMRegInstr>& decoded, const std::vector<bool>& targeted, std::vector<VMRegInstr>* out)
{
    out->clear();
    // Join pairs that nothing jumps between.
    for (size_t k = 0; k < decoded.size(); ++k) {
        VMRegInstr in = decoded[k];
        if (k + 1 < decoded.size() && !targeted[decoded[k + 1].offset / 4] && Join(&in, decoded[k + 1]))
            ++k;
        out->push_back(in);
    }
    // Join the statements of a variable that nothing jumps into.
    std::vector<VMRegInstr> joined;
    const std::vector<VMRegInstr>& c = *out;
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
    *out = std::move(joined);
}
