// The dispatch loop's fused append: the four instructions of `s = s + t` on a plain local or self
// variable holding a text,
//     push.v X;  push.s K (or push.v Y, another text variable);  add.s.v (add.v.v);  pop.v.v X
// run as one. The variable's text grows in place inside a block with room to spare (doubling), so
// a string built by appending is no longer copied whole three times at every step. The result is
// the one the four instructions give; any other case (a debugger attached, a value that is not a
// text, a text over the length limit) runs them one by one.
#pragma once

#include <cstdint>
#include <cstring>

#include "VM/VM_Debug.h"
#include "VM/VM_FastPath.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_GameString.h"

namespace VMFast {

// Bytes of the three words that follow the push.v: push (word and operand), add, pop (word and
// operand).
constexpr uint32_t kAppendTail = 8 + 4 + 8;

// The text the second push pushes, when it is a text; `left` is the variable appended to.
inline bool AppendedText(uint32_t push, uint32_t operandWord, const ScriptValue* left, const VMRegisters& r,
                         const char** text)
{
    if (VM_WordOpcode(push) != VM_OP_PUSH)
        return false;
    if (VM_WordFirstType(push) == VM_TYPE_STRING) {
        *text = Script_GameString(static_cast<int32_t>(operandWord));
        return true;
    }
    if (VM_WordFirstType(push) != VM_TYPE_VAR)
        return false;
    const ScriptValue* right = PlainUserVariable(push, operandWord, r);
    if (right == nullptr || right == left || right->Kind() != VALUE_STRING)
        return false;
    *text = right->text;
    return true;
}

// At push.v X (the pc in the registers past it): answers sp with the pc past the pop, or nullptr.
inline uint8_t* AppendToText(uint32_t word, uint8_t* sp, const uint8_t* operand, VMRegisters& r)
{
    if (VM_WordFirstType(word) != VM_TYPE_VAR || g_VMDebugActive || r.codeLength - r.pc < kAppendTail)
        return nullptr;
    const uint32_t operandWord = VM_Load<uint32_t>(operand);
    ScriptValue* target = PlainUserVariable(word, operandWord, r);
    if (target == nullptr || target->Kind() != VALUE_STRING)
        return nullptr;
    const uint8_t* next = r.code + r.pc;
    const auto push = VM_Load<uint32_t>(next);
    const auto add = VM_Load<uint32_t>(next + 8);
    const auto pop = VM_Load<uint32_t>(next + 12);
    const char* appended = nullptr;
    if (!AppendedText(push, VM_Load<uint32_t>(next + 4), target, r, &appended))
        return nullptr;
    if (VM_WordOpcode(add) != VM_OP_ADD || VM_WordFirstType(add) != VM_WordFirstType(push) ||
        VM_WordSecondType(add) != VM_TYPE_VAR)
        return nullptr;
    if (pop != VM_MakeWord(VM_OP_POP, VM_TYPE_VAR, VM_TYPE_VAR, VM_WordImmediate(word)) ||
        VM_Load<uint32_t>(next + 16) != operandWord)
        return nullptr;
    const size_t leftLength = target->text != nullptr ? strlen(target->text) : 0;
    const size_t rightLength = appended != nullptr ? strlen(appended) : 0;
    if (leftLength + rightLength > VALUE_TEXT_LIMIT)
        return nullptr;
    const size_t needed = leftLength + rightLength + 1;
    const size_t capacity = target->text != nullptr ? MemoryManager::GetSize(target->text) : 0;
    if (needed > capacity) {
        auto* grown = static_cast<char*>(MEM_ALLOC(needed > 2 * capacity ? needed : 2 * capacity));
        if (leftLength != 0)
            memcpy(grown, target->text, leftLength);
        MEM_FREE(target->text);
        target->text = grown;
    }
    if (rightLength != 0)
        memcpy(target->text + leftLength, appended, rightLength);
    target->text[leftLength + rightLength] = '\0';
    r.pc += kAppendTail;
    return sp;
}

}  // namespace VMFast
