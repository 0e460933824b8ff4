/*
 * Walks bytecode once from front to back, checking opcodes, operand sizes and operand values, and
 * noting where instructions start and where branches lead. Branch targets are compared with those
 * starts after the walk, since a forward branch points at words not yet read. Code that gets
 * through goes to the shuffle resolver, and the results are recorded under the code's own
 * addresses. The first fault writes its message and ends the check.
 */
#include "VM/VM_Verify.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "VM/VM_Format.h"
#include "VM/VM_Shuffle.h"

namespace {

// Ids from 10000 to 99999 belong to no kind of variable and are refused even when the counts are
// left unchecked.
constexpr int32_t kFirstUserVariable = 100000;
constexpr int32_t kBuiltinVariableLimit = 10000;
constexpr int32_t kFirstScript = 100000;
constexpr int32_t kFirstExtension = 500000;

class CVerifier {
public:
    CVerifier(const uint8_t* code, int32_t length, const VMVerifyLimits& limits, char* error, size_t errorSize)
        : m_code(code), m_length(length), m_limits(limits), m_error(error), m_errorSize(errorSize)
    {
    }

    bool Run();

private:
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool CheckInstruction(int32_t pc, uint32_t word, const uint8_t* operand);
    bool CheckVariable(int32_t pc, uint32_t operandWord);
    bool CheckCall(int32_t pc, uint32_t word, int32_t id);
    bool CheckBranchTargets();

    // A negative count accepts any value, a count of 0 none. The lower bound is tested first, so
    // the subtraction cannot overflow. With first 100000 and count 3, 100002 passes and 100003
    // does not.
    static bool InRange(int32_t value, int32_t first, int32_t count)
    {
        return count < 0 || (value >= first && value - first < count);
    }

    const uint8_t* m_code;
    int32_t m_length;
    const VMVerifyLimits& m_limits;
    char* m_error;
    size_t m_errorSize;
    std::vector<uint8_t> m_starts;  // per word: an instruction starts there
    // The target has 64 bits so that a far offset cannot wrap round into the code before it is
    // range-checked.
    struct Branch {
        int32_t at;
        int64_t target;
    };
    std::vector<Branch> m_branches;
};

bool CVerifier::Fail(const char* format, ...)
{
    if (m_error != nullptr && m_errorSize > 0) {
        va_list args;
        va_start(args, format);
        vsnprintf(m_error, m_errorSize, format, args);
        va_end(args);
    }
    return false;
}

bool CVerifier::CheckVariable(int32_t pc, uint32_t operandWord)
{
    const auto id = static_cast<int32_t>(operandWord & VM_VAR_ID_MASK);
    if (id < kBuiltinVariableLimit) {
        if (InRange(id, 0, m_limits.builtinVariableCount))
            return true;
    } else if (id >= kFirstUserVariable && InRange(id, kFirstUserVariable, m_limits.userVariableCount)) {
        return true;
    }
    return Fail("variable id %d at %d names no variable", id, pc);
}

bool CVerifier::CheckCall(int32_t pc, uint32_t word, int32_t id)
{
    if (VM_WordFirstType(word) != VM_TYPE_INT)
        return Fail("call at %d is not of type i", pc);
    const int32_t count = VM_WordImmediate(word);
    int32_t maxArguments = VM_MAX_CALL_ARGUMENTS;
    bool known = false;
    // Tested from the highest range down, because the tests give no upper bound: 500000 is an
    // extension, 499999 a script. A negative id matches no range and stays unknown even with
    // unchecked counts.
    if (id >= kFirstExtension) {
        known = InRange(id, kFirstExtension, m_limits.extensionCount);
    } else if (id >= kFirstScript) {
        known = InRange(id, kFirstScript, m_limits.scriptCount);
    } else if (id >= 0) {
        known = InRange(id, 0, m_limits.builtinCount);
        maxArguments = m_limits.maxBuiltinArguments;
    }
    if (!known)
        return Fail("call at %d names no function (%d)", pc, id);
    if (count < 0 || count > maxArguments)
        return Fail("call at %d passes %d arguments (at most %d)", pc, count, maxArguments);
    return true;
}

bool CVerifier::CheckInstruction(int32_t pc, uint32_t word, const uint8_t* operand)
{
    const uint8_t opcode = VM_WordOpcode(word);
    const uint8_t first = VM_WordFirstType(word);
    int32_t value = 0;
    // Other operand sizes leave value at 0. Run has already made sure that the operand's bytes lie
    // inside the code.
    if ((opcode & VM_OPCODE_HAS_OPERAND) != 0 && g_VMInlineOperandSize[first] == 4)
        memcpy(&value, operand, 4);
    switch (opcode) {
    case VM_OP_PUSH:
        if (first == VM_TYPE_STRING && !InRange(value, 0, m_limits.stringCount))
            return Fail("push.s at %d names no string (%d)", pc, value);
        if (first == VM_TYPE_WATCH && !InRange(value, 0, m_limits.watchStringCount))
            return Fail("push at %d names no watch string (%d)", pc, value);
        if (first == VM_TYPE_VAR)
            return CheckVariable(pc, static_cast<uint32_t>(value));
        return true;
    case VM_OP_POP:
        if (first == VM_TYPE_VAR || first == VM_TYPE_INT)
            return CheckVariable(pc, static_cast<uint32_t>(value));
        if (first == VM_TYPE_E) {
            // Both low bytes are read as signed, so 0xFF counts as -1 and is refused.
            if (static_cast<int8_t>(word & 0xFF) < 0 || static_cast<int8_t>((word >> 8) & 0xFF) < 0)
                return Fail("stack shuffle at %d moves outside the stack", pc);
            return true;
        }
        return Fail("pop at %d has no known form", pc);
    case VM_OP_DUP: {
        // The immediate is one less than the items copied: 0 copies one, 255 copies the permitted
        // 256, and -1 would copy none and is refused.
        const int32_t count = VM_WordImmediate(word) + 1;
        if (count < 1 || count > VM_MAX_DUP_COUNT)
            return Fail("dup at %d copies %d items", pc, count);
        return true;
    }
    case VM_OP_CALL:
        return CheckCall(pc, word, value);
    case VM_OP_B:
    case VM_OP_BT:
    case VM_OP_BF:
    case VM_OP_PUSHENV:
    case VM_OP_POPENV:
        if (opcode == VM_OP_POPENV && ((word >> 16) & 0xFF) == VM_POPENV_BREAK_TYPES)
            return true;  // ends its block without jumping
        // The offset counts words from the branch itself, not from the next instruction: at 20, an
        // offset of -3 leads to 8.
        m_branches.push_back({pc, static_cast<int64_t>(pc) + static_cast<int64_t>(VM_WordBranchOffset(word)) * 4});
        return true;
    default:
        return true;
    }
}

bool CVerifier::CheckBranchTargets()
{
    for (const Branch& branch : m_branches) {
        // A target just past the last word is allowed. It has no entry in m_starts, so it must be
        // accepted before the lookup.
        if (branch.target == m_length)
            continue;
        // The bounds come first and guard the index. An operand's words stay 0 in m_starts, so a
        // jump into one is refused.
        if (branch.target < 0 || branch.target > m_length || m_starts[static_cast<size_t>(branch.target / 4)] == 0)
            return Fail("branch at %d goes to %lld, which is no instruction of the code", branch.at,
                        static_cast<long long>(branch.target));
    }
    return true;
}

bool CVerifier::Run()
{
    if (m_length < 0 || (m_length & 3) != 0 || (m_length > 0 && m_code == nullptr))
        return Fail("the code's length %d is not a whole number of words", m_length);
    m_starts.assign(static_cast<size_t>(m_length / 4), 0);
    int32_t pc = 0;
    while (pc < m_length) {
        uint32_t word;
        memcpy(&word, m_code + pc, 4);
        m_starts[static_cast<size_t>(pc / 4)] = 1;
        const uint8_t opcode = VM_WordOpcode(word);
        if (opcode == VM_OP_BREAK) {
            pc += 4;
            continue;
        }
        if (!VM_IsKnownOpcode(opcode))
            return Fail("unknown opcode 0x%02x at %d", opcode, pc);
        const int32_t operandSize =
            (opcode & VM_OPCODE_HAS_OPERAND) != 0 ? g_VMInlineOperandSize[VM_WordFirstType(word)] : 0;
        // Compares with the room left instead of adding to pc, which could overflow for very long
        // code. With length 12 and pc 4, 4 bytes are left, so an 8-byte operand fails.
        if (operandSize > m_length - pc - 4)
            return Fail("the operand of the instruction at %d lies past the end of the code", pc);
        if (!CheckInstruction(pc, word, m_code + pc + 4))
            return false;
        pc += 4 + operandSize;
    }
    return CheckBranchTargets();
}

void CollectShuffle(uint32_t offset, const VMShuffle& shuffle, void* user)
{
    static_cast<std::vector<std::pair<uint32_t, VMShuffle>>*>(user)->push_back({offset, shuffle});
}

}  // namespace

bool VM_VerifyCode(const uint8_t* code, int32_t length, const VMVerifyLimits& limits, char* error, size_t errorSize)
{
    if (error != nullptr && errorSize > 0)
        error[0] = '\0';
    CVerifier verifier(code, length, limits, error, errorSize);
    if (!verifier.Run())
        return false;
    // Gathered first and recorded once the whole code has resolved, so this function records
    // nothing for code that fails.
    std::vector<std::pair<uint32_t, VMShuffle>> shuffles;
    if (!VM_ResolveShuffles(code, length, CollectShuffle, &shuffles, error, errorSize))
        return false;
    for (const auto& [offset, shuffle] : shuffles) {
        uint32_t word;
        memcpy(&word, code + offset, 4);
        VM_RecordShuffle(code + offset, word, shuffle);
    }
    return true;
}
