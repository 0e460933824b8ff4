// Decoding a code unit's fused statements (VM_Fused.h): one walk over the instructions in order,
// which tracks the written type of every operand on the stack as the stack machine will find
// them; a statement ends at a store, a branch, or the first instruction outside the fused shapes.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Code/Code_Arguments.h"
#include "Code/Code_Function.h"
#include "VM/VM_ArgumentRows.h"
#include "VM/VM_FastArray.h"
#include "VM/VM_FastCall.h"
#include "VM/VM_FastPath.h"
#include "VM/VM_Format.h"
#include "VM/VM_Fused.h"

namespace {

using VMFast::kAccessFlags;
using VMFast::kLastBuiltinId;
using VMFast::kPlainAccess;

// Instructions of a statement worth fusing on its own.
constexpr int32_t kLongStatement = 5;

bool IsNumberType(uint8_t type)
{
    return type == VM_TYPE_DOUBLE || type == VM_TYPE_INT || type == VM_TYPE_VAR;
}

// Items on the stack where a statement starts, deepest first: none, or what a script call left
// there (the caller's operands below the call and the call's result).
struct StackItems {
    uint8_t types[VM_FUSED_REGISTERS] = {};
    int32_t count = 0;
};

// The walk over one statement.
class CStatementParser {
public:
    CStatementParser(const uint8_t* code, uint32_t length) : m_code(code), m_length(length) {}

    // The statement's ops from `start`, where the stack holds `incoming`; false when none starts
    // there.
    bool Parse(uint32_t start, const StackItems& incoming, std::vector<VMFusedOp>* ops);
    // What the stack holds after the last statement parsed, when it ended with a script call
    // whose callee returns (none otherwise).
    const StackItems& After() const { return m_after; }
    // The most stack the last statement parsed would use, and its instructions.
    uint32_t StackBytes() const { return m_maxBytes; }
    int32_t Instructions() const { return m_count; }
    // Just past its last instruction taken.
    uint32_t End() const { return m_end; }

private:
    bool Word(uint32_t at, uint32_t* word) const
    {
        if (at > m_length || m_length - at < 4)
            return false;
        memcpy(word, m_code + at, 4);
        return true;
    }
    // The inline operand of `bytes` after the word at `at`.
    bool Operand(uint32_t at, uint32_t bytes, void* out) const
    {
        if (m_length - at - 4 < bytes)
            return false;
        memcpy(out, m_code + at + 4, bytes);
        return true;
    }
    // What one instruction does to the walk: taken and on to the next, taken as the statement's
    // end, or not taken (the walk's state untouched).
    enum class Step { Next, End, Stop };
    Step Instruction(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops);
    Step PushInstruction(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops);
    Step Arithmetic(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops);
    Step Conversion(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops);
    Step Comparison(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops);
    Step Store(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops);
    Step ElementRead(uint32_t operandWord, uint32_t* at, std::vector<VMFusedOp>* ops);
    bool ElementOperands() const;
    Step IndexCheck(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops);
    Step Call(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops);
    Step Return(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops);
    // The end of a statement at an instruction it does not take: its operands so far are
    // written to the stack for that instruction. False when there are none.
    bool Spill(uint32_t at, std::vector<VMFusedOp>* ops) const;
    // The op that writes the operands so far for the instruction at `at`.
    VMFusedOp SpillOp(uint32_t at) const;
    void Take(const StackItems& incoming, std::vector<VMFusedOp>* ops);

    void Push(uint8_t type, VMFusedOp* op);
    void Pop(int32_t count);
    bool Variable(uint32_t word, uint32_t operandWord, bool store, VMFusedOp* op) const;
    bool Branch(uint32_t at, uint32_t word, VMFusedOp* op) const;
    // The two operands of a two-operand word, as its types state them, both numbers.
    bool Pair(uint32_t word) const;
    bool BothIntegers() const { return m_types[m_depth - 1] == VM_TYPE_INT && m_types[m_depth - 2] == VM_TYPE_INT; }
    // When the right operand was just pushed as a constant: that push dropped, its value
    // returned for the op that takes it.
    static bool TakeConstant(std::vector<VMFusedOp>* ops, uint8_t reg, double* constant);

    const uint8_t* m_code;
    uint32_t m_length;
    uint8_t m_types[VM_FUSED_REGISTERS] = {};
    int32_t m_depth = 0;
    uint32_t m_bytes = 0;
    uint32_t m_maxBytes = 0;
    int32_t m_count = 0;
    uint32_t m_end = 0;
    StackItems m_after;
};

void CStatementParser::Push(uint8_t type, VMFusedOp* op)
{
    op->target = static_cast<uint8_t>(m_depth);
    m_types[m_depth++] = type;
    m_bytes += g_VMStackItemSize[type];
    if (m_bytes > m_maxBytes)
        m_maxBytes = m_bytes;
}

void CStatementParser::Pop(int32_t count)
{
    for (; count > 0; --count)
        m_bytes -= g_VMStackItemSize[m_types[--m_depth]];
}

bool CStatementParser::Variable(uint32_t word, uint32_t operandWord, bool store, VMFusedOp* op) const
{
    if ((operandWord & kAccessFlags) != kPlainAccess)
        return false;
    const auto id = static_cast<int32_t>(operandWord & VM_VAR_ID_MASK);
    const int32_t instance = VM_WordImmediate(word);
    op->word = word;
    op->operandWord = operandWord;
    if (id <= kLastBuiltinId) {
        if (instance != VM_INSTANCE_SELF && instance != VM_INSTANCE_NOT_SPECIFIED)
            return false;
        const int32_t argument = store ? -1 : VM_ArgumentSlotOfId(id);
        op->opcode = store ? VM_FUSED_STORE_BUILTIN : argument >= 0 ? VM_FUSED_LOAD_ARGUMENT : VM_FUSED_LOAD_BUILTIN;
        if (argument >= 0)
            op->slot = static_cast<uint8_t>(argument);
        // What the getter or setter does when that is all it does, as the op itself.
        const BuiltinVariable* row = Variable_GetBuiltIn(id);
        if (row == nullptr || argument >= 0)
            return true;
        if (store && row->setter != nullptr && row->writer != nullptr) {
            op->opcode = VM_FUSED_STORE_WRITER;
            op->writer = row->writer;
        } else if (!store && row->floatOffset >= 0) {
            op->opcode = VM_FUSED_LOAD_FIELD;
            op->fieldOffset = row->floatOffset;
        } else if (!store && row->reader != nullptr) {
            op->opcode = VM_FUSED_LOAD_READER;
            op->reader = row->reader;
        }
        return true;
    }
    if (instance != VM_INSTANCE_LOCAL && instance != VM_INSTANCE_SELF && instance != VM_INSTANCE_NOT_SPECIFIED)
        return false;
    op->opcode = store ? VM_FUSED_STORE_USER : VM_FUSED_LOAD_USER;
    return true;
}

bool CStatementParser::Branch(uint32_t at, uint32_t word, VMFusedOp* op) const
{
    const int64_t target = static_cast<int64_t>(at) + static_cast<int64_t>(VM_WordBranchOffset(word)) * 4;
    if (target < 0 || target > static_cast<int64_t>(m_length))
        return false;
    op->word = word;
    op->next = at + 4;
    op->jump = static_cast<uint32_t>(target);
    op->pcAfter = at + 4;
    op->backward = target < at + 4 ? 1 : 0;
    return true;
}

bool CStatementParser::Pair(uint32_t word) const
{
    if (m_depth < 2)
        return false;
    const uint8_t right = m_types[m_depth - 1];
    const uint8_t left = m_types[m_depth - 2];
    return VM_WordFirstType(word) == right && VM_WordSecondType(word) == left && IsNumberType(left) &&
           IsNumberType(right);
}

bool CStatementParser::TakeConstant(std::vector<VMFusedOp>* ops, uint8_t reg, double* constant)
{
    if (ops->empty())
        return false;
    const VMFusedOp& last = ops->back();
    if (last.opcode != VM_FUSED_CONSTANT || last.target != reg)
        return false;
    *constant = last.constant;
    ops->pop_back();
    return true;
}

CStatementParser::Step CStatementParser::PushInstruction(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    if (m_depth == VM_FUSED_REGISTERS)
        return Step::Stop;
    VMFusedOp op;
    uint8_t type = VM_TYPE_VAR;
    uint32_t size = 4;
    switch (VM_WordFirstType(word)) {
    case VM_TYPE_E:
        op.opcode = VM_FUSED_CONSTANT;
        op.constant = VM_WordImmediate(word);
        type = VM_TYPE_INT;
        size = 0;
        break;
    case VM_TYPE_INT: {
        int32_t value;
        if (!Operand(*at, size, &value))
            return Step::Stop;
        op.opcode = VM_FUSED_CONSTANT;
        op.constant = value;
        type = VM_TYPE_INT;
        break;
    }
    case VM_TYPE_DOUBLE:
        size = 8;
        if (!Operand(*at, size, &op.constant))
            return Step::Stop;
        op.opcode = VM_FUSED_CONSTANT;
        type = VM_TYPE_DOUBLE;
        break;
    case VM_TYPE_VAR: {
        uint32_t operandWord;
        if (!Operand(*at, size, &operandWord))
            return Step::Stop;
        if ((operandWord & VMFastArray::kTargetFlags) == 0)
            return ElementRead(operandWord, at, ops);
        if (!Variable(word, operandWord, false, &op))
            return Step::Stop;
        break;
    }
    default:
        return Step::Stop;
    }
    Push(type, &op);
    *at += 4 + size;
    op.pcAfter = *at;
    ops->push_back(op);
    return Step::Next;
}

// add, sub, mul and div: reals when either operand is one; integers (add, sub and mul only) wrap
// at 32 bits.
CStatementParser::Step CStatementParser::Arithmetic(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    const uint8_t opcode = VM_WordOpcode(word);
    if (!Pair(word))
        return Step::Stop;
    const bool integers = BothIntegers();
    if (integers && opcode == VM_OP_DIV)
        return Step::Stop;
    const bool var = m_types[m_depth - 1] == VM_TYPE_VAR || m_types[m_depth - 2] == VM_TYPE_VAR;
    const int32_t arithmetic = opcode == VM_OP_ADD ? 0 : opcode == VM_OP_SUB ? 1 : opcode == VM_OP_MUL ? 2 : 3;
    VMFusedOp op;
    op.left = static_cast<uint8_t>(m_depth - 2);
    op.right = static_cast<uint8_t>(m_depth - 1);
    if (integers) {
        op.opcode = static_cast<uint8_t>(VM_FUSED_INT_ADD + arithmetic);
    } else if (TakeConstant(ops, op.right, &op.constant)) {
        // a - k is a + (-k) to the last bit.
        op.opcode = arithmetic <= 1 ? VM_FUSED_ADD_CONSTANT : arithmetic == 2 ? VM_FUSED_MUL_CONSTANT : VM_FUSED_DIV_CONSTANT;
        if (arithmetic == 1)
            op.constant = -op.constant;
    } else {
        op.opcode = static_cast<uint8_t>(VM_FUSED_ADD + arithmetic);
    }
    Pop(2);
    Push(integers ? VM_TYPE_INT : var ? VM_TYPE_VAR : VM_TYPE_DOUBLE, &op);
    *at += 4;
    op.pcAfter = *at;
    ops->push_back(op);
    return Step::Next;
}

// conv between numbers: to an integer by truncation; to a real or a variable the value stays.
CStatementParser::Step CStatementParser::Conversion(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    const uint8_t from = VM_WordFirstType(word);
    const uint8_t to = VM_WordSecondType(word);
    if (m_depth < 1 || m_types[m_depth - 1] != from || !IsNumberType(from) || !IsNumberType(to) ||
        (from != VM_TYPE_VAR && from == to))
        return Step::Stop;
    VMFusedOp op;
    op.opcode = VM_FUSED_TRUNCATE;
    op.left = static_cast<uint8_t>(m_depth - 1);
    Pop(1);
    Push(to, &op);
    *at += 4;
    op.pcAfter = *at;
    if (to == VM_TYPE_INT)
        ops->push_back(op);
    return Step::Next;
}

// A comparison only as the condition of the branch that follows, on a stack that is then empty.
CStatementParser::Step CStatementParser::Comparison(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    uint32_t branch;
    if (m_depth != 2 || !Pair(word) || BothIntegers() || !Word(*at + 4, &branch))
        return Step::Stop;
    const uint8_t branchOpcode = VM_WordOpcode(branch);
    VMFusedOp op;
    if ((branchOpcode != VM_OP_BT && branchOpcode != VM_OP_BF) || !Branch(*at + 4, branch, &op))
        return Step::Stop;
    op.left = 0;
    op.right = 1;
    const bool constant = TakeConstant(ops, op.right, &op.constant);
    const int32_t compare = VM_WordOpcode(word) - VM_OP_SLT;
    op.opcode = VM_FusedCompareOpcode(compare, constant ? VM_FUSED_FORM_CONSTANT : VM_FUSED_FORM_REGISTERS);
    if (branchOpcode == VM_OP_BF) {
        std::swap(op.next, op.jump);
        op.backward = op.backward != 0 ? 2 : 0;
    }
    Pop(2);
    ops->push_back(op);
    ++m_count;  // the branch
    *at += 8;
    return Step::End;
}

// An element of an array (VMFastArray) whose instance code and packed index are on top of the
// stack as the push and pop handlers take them: two integers.
bool CStatementParser::ElementOperands() const
{
    return m_depth >= 2 && m_types[m_depth - 1] == VM_TYPE_INT && m_types[m_depth - 2] == VM_TYPE_INT;
}

// push.v of an element: the index and instance code replaced by the element.
CStatementParser::Step CStatementParser::ElementRead(uint32_t operandWord, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    if (!ElementOperands())
        return Step::Stop;
    VMFusedOp op;
    op.opcode = VM_FUSED_LOAD_ELEMENT;
    op.operandWord = operandWord;
    op.right = static_cast<uint8_t>(m_depth - 1);
    Pop(2);
    Push(VM_TYPE_VAR, &op);
    *at += 8;
    op.pcAfter = *at;
    ops->push_back(op);
    return Step::Next;
}

// The array check word on an integer on top, which it leaves there (any other break stops). The
// index just made by a conversion is checked by the conversion's op, and a constant in range needs
// no op: the check then costs nothing of its own.
CStatementParser::Step CStatementParser::IndexCheck(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    if (VM_WordImmediate(word) != VM_BREAK_ARRAY_CHECK || m_depth < 1 || m_types[m_depth - 1] != VM_TYPE_INT)
        return Step::Stop;
    *at += 4;
    VMFusedOp* last = ops->empty() ? nullptr : &ops->back();
    if (last != nullptr && last->target == m_depth - 1) {
        if (last->opcode == VM_FUSED_TRUNCATE) {
            last->opcode = VM_FUSED_TRUNCATE_INDEX;
            last->pcAfter = *at;
            return Step::Next;
        }
        if (last->opcode == VM_FUSED_CONSTANT && last->constant >= 0 && last->constant < ARRAY_ROW_STRIDE)
            return Step::Next;
    }
    VMFusedOp op;
    op.opcode = VM_FUSED_CHECK_INDEX;
    op.left = static_cast<uint8_t>(m_depth - 1);
    op.target = op.left;
    op.pcAfter = *at;
    ops->push_back(op);
    return Step::Next;
}

// pop.v of the one operand into a plain variable, or of a value into an element.
CStatementParser::Step CStatementParser::Store(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    uint32_t operandWord;
    VMFusedOp op;
    if (VM_WordFirstType(word) != VM_TYPE_VAR || m_depth < 1 || VM_WordSecondType(word) != m_types[0] ||
        !Operand(*at, 4, &operandWord))
        return Step::Stop;
    if ((operandWord & VMFastArray::kTargetFlags) == 0) {
        if (m_depth != 3 || !ElementOperands())
            return Step::Stop;
        op.opcode = VM_FUSED_STORE_ELEMENT;
        op.operandWord = operandWord;
        op.right = 2;
    } else if (m_depth != 1 || !Variable(word, operandWord, true, &op)) {
        return Step::Stop;
    }
    op.left = 0;
    *at += 8;
    op.pcAfter = *at;
    op.next = *at;
    Pop(m_depth);
    ops->push_back(op);
    return Step::End;
}

CStatementParser::Step CStatementParser::Instruction(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    switch (VM_WordOpcode(word)) {
    case VM_OP_PUSH:
        return PushInstruction(word, at, ops);
    case VM_OP_ADD:
    case VM_OP_SUB:
    case VM_OP_MUL:
    case VM_OP_DIV:
        return Arithmetic(word, at, ops);
    case VM_OP_CONV:
        return Conversion(word, at, ops);
    case VM_OP_SLT:
    case VM_OP_SLE:
    case VM_OP_SEQ:
    case VM_OP_SNE:
    case VM_OP_SGE:
    case VM_OP_SGT:
        return Comparison(word, at, ops);
    case VM_OP_POP:
        return Store(word, at, ops);
    case VM_OP_CALL:
        return Call(word, at, ops);
    case VM_OP_RET:
        return Return(word, at, ops);
    case VM_OP_BREAK:
        return IndexCheck(word, at, ops);
    case VM_OP_B: {
        // Only a jump on its own: not one after a call whose result it would leave in a register.
        VMFusedOp op;
        if (m_count != 0 || m_depth != 0 || !Branch(*at, word, &op))
            return Step::Stop;
        op.opcode = VM_FUSED_JUMP;
        ops->push_back(op);
        *at += 4;
        return Step::End;
    }
    default:
        return Step::Stop;
    }
}

VMFusedOp CStatementParser::SpillOp(uint32_t at) const
{
    VMFusedOp op;
    op.opcode = VM_FUSED_SPILL;
    op.left = static_cast<uint8_t>(m_depth);
    for (int32_t k = 0; k < m_depth; ++k)
        op.operandWord |= static_cast<uint32_t>(m_types[k]) << (4 * k);
    op.word = m_bytes;
    op.pcAfter = at;
    // The builtin the instruction at `at` calls, and with how many arguments (VMFusedCarried).
    op.callee = -1;
    uint32_t word = 0;
    int32_t id = 0;
    if (Word(at, &word) && VM_WordOpcode(word) == VM_OP_CALL && VM_WordFirstType(word) == VM_TYPE_INT &&
        VM_WordImmediate(word) >= 0 && VM_WordImmediate(word) <= CODE_ARGUMENT_SLOTS && Operand(at, 4, &id) &&
        id >= 0 && id < FUNCTION_SCRIPT_BASE) {
        op.callee = id;
        op.slot = static_cast<uint8_t>(VM_WordImmediate(word));
    }
    return op;
}

bool CStatementParser::Spill(uint32_t at, std::vector<VMFusedOp>* ops) const
{
    if (m_depth == 0 || m_count == 0)
        return false;
    ops->push_back(SpillOp(at));
    return true;
}

// call.i of a script with its arguments on top, each a variable. The callee's result takes their
// place; the statement that goes on after the call starts with it.
CStatementParser::Step CStatementParser::Call(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    const int32_t count = VM_WordImmediate(word);
    int32_t id = 0;
    if (VM_WordFirstType(word) != VM_TYPE_INT || count < 0 || count > m_depth || count > CODE_ARGUMENT_SLOTS ||
        !Operand(*at, 4, &id) || id < FUNCTION_SCRIPT_BASE || id >= FUNCTION_EXTENSION_BASE)
        return Step::Stop;
    for (int32_t k = m_depth - count; k < m_depth; ++k) {
        if (m_types[k] != VM_TYPE_VAR)
            return Step::Stop;
    }
    VMFusedOp op = SpillOp(*at);
    op.opcode = VM_FUSED_CALL;
    op.right = static_cast<uint8_t>(count);
    op.callee = id - FUNCTION_SCRIPT_BASE;  // the script, until the call gets its callee's record
    op.next = *at + 8;
    ops->push_back(op);
    const int32_t below = m_depth - count;
    if (below < VM_FUSED_REGISTERS) {
        for (int32_t k = 0; k < below; ++k)
            m_after.types[k] = m_types[k];
        m_after.types[below] = VM_TYPE_VAR;
        m_after.count = below + 1;
    }
    Pop(m_depth);
    *at += 8;
    return Step::End;
}

// ret.v of the one operand, a variable.
CStatementParser::Step CStatementParser::Return(uint32_t word, uint32_t* at, std::vector<VMFusedOp>* ops)
{
    if (VM_WordFirstType(word) != VM_TYPE_VAR || m_depth != 1 || m_types[0] != VM_TYPE_VAR)
        return Step::Stop;
    VMFusedOp op = SpillOp(*at);
    op.opcode = VM_FUSED_RETURN;
    ops->push_back(op);
    Pop(m_depth);
    *at += 4;
    return Step::End;
}

// The items a call left, read into the first registers.
void CStatementParser::Take(const StackItems& incoming, std::vector<VMFusedOp>* ops)
{
    VMFusedOp op;
    op.opcode = VM_FUSED_TAKE;
    op.left = static_cast<uint8_t>(incoming.count);
    for (int32_t k = 0; k < incoming.count; ++k) {
        op.operandWord |= static_cast<uint32_t>(incoming.types[k]) << (4 * k);
        VMFusedOp pushed;
        Push(incoming.types[k], &pushed);
    }
    op.word = m_bytes;
    ops->push_back(op);
}

bool CStatementParser::Parse(uint32_t start, const StackItems& incoming, std::vector<VMFusedOp>* ops)
{
    m_depth = 0;
    m_bytes = 0;
    m_maxBytes = 0;
    m_count = 0;
    m_after = StackItems{};
    ops->clear();
    if (incoming.count > 0)
        Take(incoming, ops);
    const uint32_t taken = m_bytes;
    uint32_t at = start;
    bool ended = false;
    while (!ended && m_count < VM_FUSED_MAX_INSTRUCTIONS) {
        uint32_t word;
        const Step step = Word(at, &word) ? Instruction(word, &at, ops) : Step::Stop;
        if (step == Step::Stop)
            break;
        ++m_count;
        ended = step == Step::End;
    }
    m_end = at;
    if (!ended && !Spill(at, ops))
        return false;
    for (size_t k = 1; k < ops->size(); ++k)
        (*ops)[k].taken = taken;
    return true;
}

// Bytes of the instruction at `at` with its inline operand (at least the word).
uint32_t InstructionBytes(const uint8_t* code, uint32_t at)
{
    uint32_t word;
    memcpy(&word, code + at, 4);
    const uint8_t opcode = VM_WordOpcode(word);
    if ((opcode & VM_OPCODE_HAS_OPERAND) == 0 || opcode == VM_OP_BREAK)
        return 4;
    return 4 + static_cast<uint32_t>(VM_OperandSize(VM_WordFirstType(word)));
}

// The access's slot, shared by every access of the unit to the same variable the same way (its
// id and instance code); none once every slot is given.
void AssignSlot(std::vector<uint64_t>* keys, VMFusedOp* op)
{
    const uint64_t key = static_cast<uint64_t>(op->operandWord & VM_VAR_ID_MASK) << 16 | (op->word & 0xFFFF);
    size_t slot = 0;
    while (slot < keys->size() && (*keys)[slot] != key)
        ++slot;
    if (slot == keys->size()) {
        if (slot == VM_FUSED_SLOTS)
            return;
        keys->push_back(key);
    }
    op->slot = static_cast<uint8_t>(slot);
    op->opcode = op->opcode == VM_FUSED_LOAD_USER ? VM_FUSED_LOAD_SLOT : VM_FUSED_STORE_SLOT;
}

// The positions a statement's last op goes on to; 0 for an op that ends no statement.
int32_t Successors(const VMFusedOp& op, uint32_t successors[2])
{
    switch (op.opcode) {
    case VM_FUSED_STORE_SLOT:
    case VM_FUSED_STORE_SLOT_READ:
    case VM_FUSED_STORE_READ_ADD:
    case VM_FUSED_STORE_READ_SUB:
    case VM_FUSED_STORE_READ_MUL:
    case VM_FUSED_STORE_READ_ADD_CONSTANT:
    case VM_FUSED_STORE_READ_MUL_CONSTANT:
    case VM_FUSED_STORE_USER:
    case VM_FUSED_STORE_BUILTIN:
    case VM_FUSED_STORE_WRITER:
    case VM_FUSED_STORE_ELEMENT:
    case VM_FUSED_STORE_ELEMENT_AT:
    case VM_FUSED_STORE_ELEMENT_SLOT:
    case VM_FUSED_ADD_TO_SLOT:
    case VM_FUSED_SLOT_ADD_INTO:
    case VM_FUSED_SLOT_SUB_INTO:
    case VM_FUSED_SLOT_MUL_INTO:
        successors[0] = op.next;
        return 1;
    case VM_FUSED_JUMP:
        successors[0] = op.jump;
        return 1;
    default:
        if (op.opcode < VM_FUSED_COMPARE_FIRST || op.opcode > VM_FUSED_COMPARE_LAST)
            return 0;
        successors[0] = op.next;
        successors[1] = op.jump;
        return 2;
    }
}

// The whole statement as one op where it has one of the common shapes on a slot: x = x + k
// (x += k, x -= k), and the comparison of x with k.
void Combine(std::vector<VMFusedOp>* ops)
{
    std::vector<VMFusedOp>& s = *ops;
    if (s.size() == 3 && s[0].opcode == VM_FUSED_LOAD_SLOT && s[1].opcode == VM_FUSED_ADD_CONSTANT &&
        s[2].opcode == VM_FUSED_STORE_SLOT && s[0].slot == s[2].slot) {
        VMFusedOp op = s[2];
        op.opcode = VM_FUSED_ADD_TO_SLOT;
        op.constant = s[1].constant;
        s.assign(1, op);
        return;
    }
    if (s.size() == 2 && VM_FusedCompareForm(s[1].opcode) == VM_FUSED_FORM_CONSTANT &&
        s[0].opcode == VM_FUSED_LOAD_SLOT) {
        // The branch's word is done with: the slot's variable is found through the access's.
        VMFusedOp op = s[1];
        op.opcode = static_cast<uint8_t>(op.opcode - VM_FUSED_FORM_CONSTANT + VM_FUSED_FORM_SLOT);
        op.slot = s[0].slot;
        op.word = s[0].word;
        op.operandWord = s[0].operandWord;
        s.assign(1, op);
    } else if (s.size() == 2 && VM_FusedCompareForm(s[1].opcode) == VM_FUSED_FORM_CONSTANT &&
               s[0].opcode == VM_FUSED_LOAD_ARGUMENT) {
        // An argument that is not a real declines the statement (the handlers read it by the
        // getter, as the load would).
        VMFusedOp op = s[1];
        op.opcode = static_cast<uint8_t>(op.opcode - VM_FUSED_FORM_CONSTANT + VM_FUSED_FORM_ARGUMENT);
        op.slot = s[0].slot;
        s.assign(1, op);
    }
}

// A store into a slot that the statement read as a real, with nothing since that calls out (a
// builtin's getter): the read found its place, and the real is still there.
void StoreIntoSlotRead(std::vector<VMFusedOp>* ops)
{
    uint32_t read = 0;  // slots read as reals since the last call out
    for (VMFusedOp& op : *ops) {
        switch (op.opcode) {
        case VM_FUSED_LOAD_SLOT:
            read |= 1u << op.slot;
            break;
        case VM_FUSED_LOAD_BUILTIN:
        case VM_FUSED_LOAD_ARGUMENT:  // a real argument is read in place; anything else by the getter
        case VM_FUSED_ARGUMENT_ADD_CONSTANT:
            read = 0;
            break;
        case VM_FUSED_STORE_SLOT:
            if ((read & (1u << op.slot)) != 0)
                op.opcode = VM_FUSED_STORE_SLOT_READ;
            break;
        default:
            break;
        }
    }
}

// A store into a slot read, of what the arithmetic op just before it computed: one op that
// computes and stores.
void ComputeInStore(std::vector<VMFusedOp>* ops)
{
    std::vector<VMFusedOp>& s = *ops;
    if (s.size() < 2 || s.back().opcode != VM_FUSED_STORE_SLOT_READ)
        return;
    const VMFusedOp& computed = s[s.size() - 2];
    if (computed.target != s.back().left)
        return;
    uint8_t opcode = 0;
    switch (computed.opcode) {
    case VM_FUSED_ADD:
        opcode = VM_FUSED_STORE_READ_ADD;
        break;
    case VM_FUSED_SUB:
        opcode = VM_FUSED_STORE_READ_SUB;
        break;
    case VM_FUSED_MUL:
        opcode = VM_FUSED_STORE_READ_MUL;
        break;
    case VM_FUSED_ADD_CONSTANT:
        opcode = VM_FUSED_STORE_READ_ADD_CONSTANT;
        break;
    case VM_FUSED_MUL_CONSTANT:
        opcode = VM_FUSED_STORE_READ_MUL_CONSTANT;
        break;
    default:
        return;
    }
    VMFusedOp store = s.back();
    store.opcode = opcode;
    store.left = computed.left;
    store.right = computed.right;
    store.constant = computed.constant;
    s.pop_back();
    s.back() = store;
}

// An argument read only to have a constant added to it (n - 1): one op that reads and adds.
void AddToArguments(std::vector<VMFusedOp>* ops)
{
    std::vector<VMFusedOp>& s = *ops;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const VMFusedOp& added = s[i + 1];
        if (s[i].opcode != VM_FUSED_LOAD_ARGUMENT || added.opcode != VM_FUSED_ADD_CONSTANT || added.left != s[i].target)
            continue;
        s[i].opcode = VM_FUSED_ARGUMENT_ADD_CONSTANT;
        s[i].target = added.target;
        s[i].constant = added.constant;
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

// Whether the op only computes its target register from others, ending no statement.
bool WritesOnlyItsTarget(uint8_t opcode)
{
    switch (opcode) {
    case VM_FUSED_CONSTANT:
    case VM_FUSED_LOAD_SLOT:
    case VM_FUSED_LOAD_USER:
    case VM_FUSED_LOAD_ARGUMENT:
    case VM_FUSED_LOAD_FIELD:
    case VM_FUSED_LOAD_READER:
    case VM_FUSED_ARGUMENT_ADD_CONSTANT:
    case VM_FUSED_CHECK_INDEX:
    case VM_FUSED_TRUNCATE_INDEX:
    case VM_FUSED_LOAD_ELEMENT:
    case VM_FUSED_LOAD_ELEMENT_AT:
    case VM_FUSED_LOAD_ELEMENT_SLOT:
    case VM_FUSED_LOAD_SLOT_INDEX:
    case VM_FUSED_LOAD_SLOT_ADD_CONSTANT:
    case VM_FUSED_LOAD_SLOT_MUL_CONSTANT:
    case VM_FUSED_LOAD_SLOT_TRUNCATE:
        return true;
    default:
        return opcode >= VM_FUSED_ADD && opcode <= VM_FUSED_TRUNCATE;
    }
}

// The element accesses of a[row, column] whose index is packed as the compiler packs it (the row,
// then 32000 and mul.i.i, then the column and add.i.i, then the access): the access takes the row
// and the column from their registers, and the packing's three ops go. Between the mul and the
// add only the column's registers are written, so the row stays where the mul left it.
void UnpackedElements(std::vector<VMFusedOp>* ops)
{
    std::vector<VMFusedOp>& s = *ops;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const VMFusedOp& stride = s[i];
        const VMFusedOp& times = s[i + 1];
        if (stride.opcode != VM_FUSED_CONSTANT || stride.constant != ARRAY_ROW_STRIDE ||
            times.opcode != VM_FUSED_INT_MUL || times.right != stride.target || times.left + 1 != stride.target ||
            times.target != times.left)
            continue;
        const uint8_t row = times.left;
        size_t add = i + 2;
        while (add < s.size() && s[add].target > row && WritesOnlyItsTarget(s[add].opcode))
            ++add;
        if (add + 1 >= s.size() || s[add].opcode != VM_FUSED_INT_ADD || s[add].target != row || s[add].left != row ||
            s[add].right != row + 1)
            continue;
        VMFusedOp& access = s[add + 1];
        if ((access.opcode != VM_FUSED_LOAD_ELEMENT && access.opcode != VM_FUSED_STORE_ELEMENT) || access.right != row)
            continue;
        access.opcode = access.opcode == VM_FUSED_LOAD_ELEMENT ? VM_FUSED_LOAD_ELEMENT_AT : VM_FUSED_STORE_ELEMENT_AT;
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(add));
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(i), s.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
}

// The unpacked element accesses, and the reads handed on (LOAD_ELEMENT_VALUE), whose instance
// code is a constant naming a local or self: the array's variable gets the slot a plain access of
// it has (the access's word and operand word made as a plain push's), so that its place is found
// once.
void ElementSlots(std::vector<uint64_t>* keys, std::vector<VMFusedOp>* ops)
{
    std::vector<VMFusedOp>& s = *ops;
    for (size_t i = 0; i < s.size(); ++i) {
        VMFusedOp& access = s[i];
        if ((access.opcode != VM_FUSED_LOAD_ELEMENT_AT && access.opcode != VM_FUSED_STORE_ELEMENT_AT &&
             access.opcode != VM_FUSED_LOAD_ELEMENT_VALUE) ||
            access.right == 0)
            continue;
        const uint8_t holder = static_cast<uint8_t>(access.right - 1);
        size_t k = i;
        while (k > 0 && s[k - 1].target != holder)
            --k;
        if (k == 0 || s[k - 1].opcode != VM_FUSED_CONSTANT)
            continue;
        const double instance = s[k - 1].constant;
        if (instance != static_cast<double>(VM_INSTANCE_LOCAL) && instance != static_cast<double>(VM_INSTANCE_SELF) &&
            instance != static_cast<double>(VM_INSTANCE_NOT_SPECIFIED))
            continue;
        const auto id = static_cast<int32_t>(access.operandWord & VM_VAR_ID_MASK);
        if (id <= kLastBuiltinId)
            continue;
        VMFusedOp probe = access;
        probe.opcode = VM_FUSED_LOAD_USER;
        probe.word = static_cast<uint32_t>(VM_OP_PUSH) << 24 | static_cast<uint32_t>(VM_TYPE_VAR) << 16 |
                     (static_cast<uint32_t>(static_cast<int32_t>(instance)) & 0xFFFFu);
        probe.operandWord = (access.operandWord & VM_VAR_ID_MASK) | kPlainAccess;
        AssignSlot(keys, &probe);
        if (probe.opcode != VM_FUSED_LOAD_SLOT)
            continue;
        access.slot = probe.slot;
        access.word = probe.word;
        access.operandWord = probe.operandWord;
        access.opcode = access.opcode == VM_FUSED_LOAD_ELEMENT_AT     ? VM_FUSED_LOAD_ELEMENT_SLOT
                        : access.opcode == VM_FUSED_STORE_ELEMENT_AT  ? VM_FUSED_STORE_ELEMENT_SLOT
                                                                      : VM_FUSED_LOAD_ELEMENT_VALUE_SLOT;
        // Nothing reads the instance code's register now: the ops between compute the indexes
        // above it, and the access is the only one to take it.
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(k) - 1);
        --i;
    }
}

// A slot read only to become an index (the read, then its conversion and check): one op.
void IndexReads(std::vector<VMFusedOp>* ops)
{
    std::vector<VMFusedOp>& s = *ops;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const VMFusedOp& check = s[i + 1];
        if (s[i].opcode != VM_FUSED_LOAD_SLOT || check.opcode != VM_FUSED_TRUNCATE_INDEX ||
            check.left != s[i].target || check.target != s[i].target)
            continue;
        s[i].opcode = VM_FUSED_LOAD_SLOT_INDEX;
        s[i].pcAfter = check.pcAfter;
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

// A slot read only to have a constant added to it, to be multiplied by one or to be truncated to
// an integer: one op.
void ComputedReads(std::vector<VMFusedOp>* ops)
{
    std::vector<VMFusedOp>& s = *ops;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const VMFusedOp& computed = s[i + 1];
        if (s[i].opcode != VM_FUSED_LOAD_SLOT || computed.left != s[i].target || computed.target != s[i].target)
            continue;
        if (computed.opcode == VM_FUSED_ADD_CONSTANT)
            s[i].opcode = VM_FUSED_LOAD_SLOT_ADD_CONSTANT;
        else if (computed.opcode == VM_FUSED_MUL_CONSTANT)
            s[i].opcode = VM_FUSED_LOAD_SLOT_MUL_CONSTANT;
        else if (computed.opcode == VM_FUSED_TRUNCATE)
            s[i].opcode = VM_FUSED_LOAD_SLOT_TRUNCATE;
        else
            continue;
        s[i].constant = computed.constant;
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

// The registers an op between a load and its statement's spill reads or writes (bit k for
// register k); every register for an op that may call out or end its statement.
uint32_t RegistersTouched(const VMFusedOp& op)
{
    const auto bit = [](int32_t k) { return k >= 0 && k < 32 ? 1u << k : 0u; };
    const uint32_t target = bit(op.target);
    switch (op.opcode) {
    case VM_FUSED_CONSTANT:
    case VM_FUSED_LOAD_SLOT:
    case VM_FUSED_LOAD_USER:
    case VM_FUSED_LOAD_SLOT_INDEX:
    case VM_FUSED_LOAD_SLOT_ADD_CONSTANT:
    case VM_FUSED_LOAD_SLOT_MUL_CONSTANT:
    case VM_FUSED_LOAD_SLOT_TRUNCATE:
        return target;
    case VM_FUSED_ADD:
    case VM_FUSED_SUB:
    case VM_FUSED_MUL:
    case VM_FUSED_DIV:
    case VM_FUSED_INT_ADD:
    case VM_FUSED_INT_SUB:
    case VM_FUSED_INT_MUL:
        return target | bit(op.left) | bit(op.right);
    case VM_FUSED_ADD_CONSTANT:
    case VM_FUSED_MUL_CONSTANT:
    case VM_FUSED_DIV_CONSTANT:
    case VM_FUSED_TRUNCATE:
    case VM_FUSED_TRUNCATE_INDEX:
    case VM_FUSED_CHECK_INDEX:
        return target | bit(op.left);
    case VM_FUSED_LOAD_ELEMENT:
    case VM_FUSED_LOAD_ELEMENT_VALUE:
        return target | bit(op.right - 1) | bit(op.right);
    case VM_FUSED_LOAD_ELEMENT_AT:
        return target | bit(op.right - 1) | bit(op.right) | bit(op.right + 1);
    case VM_FUSED_LOAD_ELEMENT_SLOT:
        return target | bit(op.right) | bit(op.right + 1);
    case VM_FUSED_LOAD_ELEMENT_VALUE_SLOT:
        return target | bit(op.right);
    default:
        return ~0u;
    }
}

// The form of ADD, SUB or MUL that reads one operand from a slot: its right one (reg op slot) or
// its left one (slot op reg); and that of a store into a slot read of what it computes from that
// slot's variable and a register. 0 for any other op.
uint8_t SlotForm(uint8_t opcode, bool slotOnRight)
{
    switch (opcode) {
    case VM_FUSED_STORE_READ_ADD:
        return slotOnRight ? 0 : VM_FUSED_SLOT_ADD_INTO;
    case VM_FUSED_STORE_READ_SUB:
        return slotOnRight ? 0 : VM_FUSED_SLOT_SUB_INTO;
    case VM_FUSED_STORE_READ_MUL:
        return slotOnRight ? 0 : VM_FUSED_SLOT_MUL_INTO;
    case VM_FUSED_ADD:
        return slotOnRight ? VM_FUSED_ADD_SLOT : VM_FUSED_SLOT_ADD;
    case VM_FUSED_SUB:
        return slotOnRight ? VM_FUSED_SUB_SLOT : VM_FUSED_SLOT_SUB;
    case VM_FUSED_MUL:
        return slotOnRight ? VM_FUSED_MUL_SLOT : VM_FUSED_SLOT_MUL;
    default:
        return 0;
    }
}

// A slot read only to be an operand of an ADD, SUB or MUL: the op reads it. Its right operand is
// read just before it; its left one may be read before the ops computing its right one, which
// touch no register at or below the read's: reading it later reads the same, as they only
// compute (or decline, and the statement runs again by the handlers). The same of a store into
// the variable read, of what it computes from it (x = x + ...).
void SlotOperands(std::vector<VMFusedOp>* ops)
{
    std::vector<VMFusedOp>& s = *ops;
    for (size_t i = 0; i + 1 < s.size();) {
        const uint8_t read = s[i].target;
        size_t j = i + 1;
        if (s[i].opcode == VM_FUSED_LOAD_SLOT && read < 31) {
            const uint32_t below = (2u << read) - 1;  // the read's register and those under it
            while (j < s.size() && (RegistersTouched(s[j]) & below) == 0)
                ++j;
        }
        VMFusedOp* op = j < s.size() ? &s[j] : nullptr;
        uint8_t form = 0;
        if (op == nullptr || s[i].opcode != VM_FUSED_LOAD_SLOT)
            form = 0;
        else if (VM_FusedEndsStatement(op->opcode))  // a store into the variable read
            form = j > i + 1 && op->left == read && op->right > read && op->slot == s[i].slot
                       ? SlotForm(op->opcode, false)
                       : 0;
        else if (j == i + 1 && op->right == read && op->left != read && op->target == op->left)
            form = SlotForm(op->opcode, true);
        else if (j > i + 1 && op->left == read && op->target == read && op->right > read)
            form = SlotForm(op->opcode, false);
        if (form == 0) {
            ++i;
            continue;
        }
        op->opcode = form;
        op->slot = s[i].slot;
        op->word = s[i].word;
        op->operandWord = s[i].operandWord;
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Element reads of a statement ending in a spill whose register nothing but the spill touches
// (say an element passed to a builtin): they take an element of any kind, so that a text does not
// decline the statement. The ops between the read and the spill only compute or decline, and the
// decline releases what was carried.
void CarriedElements(std::vector<VMFusedOp>* ops)
{
    std::vector<VMFusedOp>& s = *ops;
    if (s.empty() || s.back().opcode != VM_FUSED_SPILL)
        return;
    const size_t spill = s.size() - 1;
    for (size_t i = 0; i < spill; ++i) {
        if (s[i].opcode != VM_FUSED_LOAD_ELEMENT || s[i].target >= s[spill].left ||
            ((s[spill].operandWord >> (4 * s[i].target)) & 0xF) != VM_TYPE_VAR)
            continue;
        bool alone = true;
        for (size_t j = i + 1; j < spill && alone; ++j)
            alone = (RegistersTouched(s[j]) & (1u << s[i].target)) == 0;
        if (alone)
            s[i].opcode = VM_FUSED_LOAD_ELEMENT_VALUE;
    }
}

// The items on the stack after the builtin call that a spill's instruction makes (its operands
// below the call's arguments, then the result), into `items`; false when the spill is not followed
// by such a call or its arguments reach below the spill's operands.
bool ItemsAfterBuiltin(const VMFusedOp& spill, StackItems* items)
{
    if (spill.opcode != VM_FUSED_SPILL || spill.callee < 0 || spill.slot > spill.left ||
        spill.left - spill.slot + 1 > VM_FUSED_REGISTERS)
        return false;
    const int32_t below = spill.left - spill.slot;
    for (int32_t k = 0; k < below; ++k)
        items->types[k] = static_cast<uint8_t>((spill.operandWord >> (4 * k)) & 0xF);
    items->types[below] = VM_TYPE_VAR;
    items->count = below + 1;
    return true;
}

// A spill before a builtin's call whose arguments are all of its operands' top ones, each a
// variable: the statement may make the call itself (VM_FusedCallBuiltin).
bool PassesArgumentsToBuiltin(const VMFusedOp& op)
{
    if (op.opcode != VM_FUSED_SPILL || op.callee < 0 || op.slot < 1 || op.slot > op.left)
        return false;
    for (int32_t k = op.left - op.slot; k < op.left; ++k) {
        if (((op.operandWord >> (4 * k)) & 0xF) != VM_TYPE_VAR)
            return false;
    }
    return true;
}

// The same for a builtin that only reads its arguments, as registered now (the run checks again).
bool CallsReadingBuiltin(const VMFusedOp& op)
{
    return PassesArgumentsToBuiltin(op) && VM_ReadingBuiltin(op.callee, op.slot) != nullptr;
}

// A spill that passes its arguments to a builtin (PassesArgumentsToBuiltin) whose result the code
// after it takes on at once: by the statement after the call, which starts with a TAKE of the
// items the call leaves, or by a popz.v that drops it when no operand lies below the arguments.
// `first` answers the statement starting at a position.
template <class First> void LinkBuiltinResult(const uint8_t* code, uint32_t length, const First& first, VMFusedOp* op)
{
    if (!PassesArgumentsToBuiltin(*op))
        return;
    const int32_t below = op->left - op->slot;
    const uint32_t after = op->pcAfter + 8;  // past the call.i and its operand
    if (after + 4 > length)
        return;
    const VMFusedOp* taking = first(after);
    uint32_t word = 0;
    memcpy(&word, code + after, 4);
    if (taking != nullptr && taking->opcode == VM_FUSED_TAKE && taking->left == below + 1) {
        op->right = VM_FUSED_BUILTIN_TAKEN;
        op->next = after;
        op->nextOp = taking;
    } else if (below == 0 && VM_WordOpcode(word) == VM_OP_POPZ && VM_WordFirstType(word) == VM_TYPE_VAR) {
        op->right = VM_FUSED_BUILTIN_DROPPED;
        op->next = after + 4;
        op->nextOp = first(after + 4);
    }
    // The row checked once here; the run checks it again only once the rows have changed.
    op->builtin = op->right != 0 ? VM_ReadingBuiltin(op->callee, op->slot) : nullptr;
    op->builtinGeneration = g_BuiltinGeneration;
}

}  // namespace

VMFusedCode VM_FuseCode(const uint8_t* code, uint32_t length, uint8_t* kinds, uint8_t fusedKind)
{
    VMFusedCode fused;
    length &= ~3u;
    if (code == nullptr || length == 0)
        return fused;
    const std::vector<uint8_t> original(kinds, kinds + length / 4 + 1);
    // Every statement, by its first position.
    std::vector<std::vector<VMFusedOp>> statements;
    std::vector<uint32_t> stackBytes;
    std::vector<int32_t> instructions;
    std::vector<int32_t> indexAt(length / 4 + 1, -1);
    CStatementParser parser(code, length);
    std::vector<VMFusedOp> statement;
    // One walk over the instructions in order: a statement starts where the one before it ended
    // (a position inside one is reached only by a branch into an expression, which is rare), with
    // what a call at the end of the one before left on the stack.
    StackItems incoming;
    for (uint32_t at = 0; at < length;) {
        if (!parser.Parse(at, incoming, &statement)) {
            incoming = StackItems{};
            at += InstructionBytes(code, at);
            continue;
        }
        incoming = parser.After();
        for (VMFusedOp& op : statement)
            op.start = at;
        indexAt[at / 4] = static_cast<int32_t>(statements.size());
        statements.push_back(statement);
        stackBytes.push_back(parser.StackBytes());
        instructions.push_back(parser.Instructions());
        at = parser.End();
        // A builtin's call, which runs by its kind, leaves the items below its arguments and its
        // result: the statement after it starts by taking them.
        if (ItemsAfterBuiltin(statement.back(), &incoming))
            at += InstructionBytes(code, at);
    }
    // A short statement on its own is no faster fused than by the dispatch loop's runs, which
    // also spare the call: only longer ones, those that go on to another statement or that
    // another goes on to, those that call or return (a call runs on into its callee's
    // statements, a return into its caller's), and those that call a builtin that only reads its
    // arguments (the statement may make the call itself).
    std::vector<uint8_t> keep(statements.size(), 0);
    for (size_t i = 0; i < statements.size(); ++i) {
        const uint8_t last = statements[i].back().opcode;
        if (instructions[i] >= kLongStatement || last == VM_FUSED_CALL || last == VM_FUSED_RETURN ||
            statements[i][0].opcode == VM_FUSED_TAKE || CallsReadingBuiltin(statements[i].back()))
            keep[i] = 1;
        uint32_t successors[2];
        const int32_t count = Successors(statements[i].back(), successors);
        for (int32_t k = 0; k < count; ++k) {
            const int32_t j = indexAt[successors[k] / 4];
            if (j >= 0)
                keep[i] = keep[static_cast<size_t>(j)] = 1;
        }
    }
    std::vector<uint64_t> slotKeys;
    for (size_t i = 0; i < statements.size(); ++i) {
        if (keep[i] == 0)
            continue;
        if (fused.statementAt.empty()) {
            fused.statementAt.assign(length / 4 + 1, -1);
            fused.lastDecline.assign(length / 4 + 1, 0);
            fused.declineStreak.assign(length / 4 + 1, 0);
        }
        std::vector<VMFusedOp>& ops = statements[i];
        for (VMFusedOp& op : ops) {
            if (op.opcode == VM_FUSED_LOAD_USER || op.opcode == VM_FUSED_STORE_USER)
                AssignSlot(&slotKeys, &op);
        }
        Combine(&ops);
        StoreIntoSlotRead(&ops);
        ComputeInStore(&ops);
        AddToArguments(&ops);
        UnpackedElements(&ops);
        CarriedElements(&ops);
        ElementSlots(&slotKeys, &ops);
        IndexReads(&ops);
        ComputedReads(&ops);
        SlotOperands(&ops);
        const uint32_t at = ops[0].start;
        for (VMFusedOp& op : ops)
            op.originalKind = original[at / 4];
        // A spill goes on by the kind of the instruction it stopped at.
        const uint8_t last = ops.back().opcode;
        if (last == VM_FUSED_SPILL || last == VM_FUSED_CALL || last == VM_FUSED_RETURN)
            ops.back().originalKind = original[ops.back().pcAfter / 4];
        kinds[at / 4] = fusedKind;
        fused.statementAt[at / 4] = static_cast<int32_t>(fused.ops.size());
        fused.ops.insert(fused.ops.end(), ops.begin(), ops.end());
        if (stackBytes[i] > fused.stackBytes)
            fused.stackBytes = stackBytes[i];
    }
    fused.usesSlots = !slotKeys.empty();
    // Each call op gets its record among the unit's callees, reserved first so that none moves. It
    // names no builtin: a call op that spills leaves the call to its kind.
    const auto isCall = [](const VMFusedOp& op) { return op.opcode == VM_FUSED_CALL; };
    fused.callees.reserve(static_cast<size_t>(std::count_if(fused.ops.begin(), fused.ops.end(), isCall)));
    for (VMFusedOp& op : fused.ops) {
        if (!isCall(op))
            continue;
        VMFusedCallee callee;
        callee.script = op.callee;
        fused.callees.push_back(callee);
        op.called = &fused.callees.back();
        op.callee = -1;
    }
    // Each statement's end names the statements it goes on to (the ops no longer move).
    const auto first = [&fused](uint32_t at) -> const VMFusedOp* {
        const int32_t index = fused.statementAt[at / 4];
        return index >= 0 ? &fused.ops[static_cast<size_t>(index)] : nullptr;
    };
    for (VMFusedOp& op : fused.ops) {
        uint32_t successors[2];
        if (op.opcode == VM_FUSED_CALL)
            op.nextOp = first(op.next);  // the statement taking the call's items
        if (Successors(op, successors) == 0)
            continue;
        op.nextOp = first(op.next);
        op.jumpOp = first(op.jump);
    }
    for (VMFusedOp& op : fused.ops)
        LinkBuiltinResult(code, length, first, &op);
    // A step followed by a lone b to another statement (a for loop's x += k; b cond) goes on
    // through the b without running its op; and a step that goes on to compare its own variable
    // with a constant becomes one op with that comparison, whose op it reads for its ends.
    for (VMFusedOp& op : fused.ops) {
        if (op.opcode != VM_FUSED_ADD_TO_SLOT)
            continue;
        const VMFusedOp* after = op.nextOp;
        if (after != nullptr && after->opcode == VM_FUSED_JUMP && after->jumpOp != nullptr) {
            op.opcode = VM_FUSED_ADD_TO_SLOT_JUMP;
            op.jump = after->jump;
            op.jumpOp = after->jumpOp;
            after = after->jumpOp;
        }
        if (after == nullptr || VM_FusedCompareForm(after->opcode) != VM_FUSED_FORM_SLOT || after->slot != op.slot)
            continue;
        const int32_t compare = (after->opcode - VM_FUSED_COMPARE_FIRST) / VM_FUSED_COMPARE_FORMS;
        op.opcode = VM_FusedCompareOpcode(
            compare, op.opcode == VM_FUSED_ADD_TO_SLOT_JUMP ? VM_FUSED_FORM_LOOP : VM_FUSED_FORM_STEP);
    }
    return fused;
}
