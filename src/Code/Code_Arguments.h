// The argument slots of the running script call: 16 values and the current argument count. The
// virtual machine, the tree interpreter, Script_Execute and the argument builtins share them;
// every script call saves the caller's slots and restores them when the call returns.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

constexpr int32_t CODE_ARGUMENT_SLOTS = 16;

// Slots at and past g_ArgumentsInUse hold real 0. A call saves, clears and restores only the
// slots below that mark, so every writer of a slot raises it (Code_NoteArgumentWritten).
extern ScriptValue g_ArgumentSlots[CODE_ARGUMENT_SLOTS];
extern int32_t g_ArgumentCount;
extern int32_t g_ArgumentsInUse;

// The slot (0..15) may now hold something other than real 0.
inline void Code_NoteArgumentWritten(int32_t slot)
{
    if (slot >= g_ArgumentsInUse)
        g_ArgumentsInUse = slot < CODE_ARGUMENT_SLOTS ? slot + 1 : CODE_ARGUMENT_SLOTS;
}

// Real 0 into a slot whose value was moved out or released (no call: calls pass through here).
inline void Code_ResetArgument(ScriptValue* slot)
{
    slot->bits = 0;
    slot->flags = 0;
    slot->kind = VALUE_REAL;
}

// Moves an argument value into `to`, without the ownership tags (a script never sees them). Field
// by field: a few arguments are copied faster in place than by a library copy.
inline void Code_TakeArgument(ScriptValue* to, const ScriptValue* from)
{
    to->bits = from->bits;
    to->flags = from->flags;
    to->kind = from->kind & VALUE_KIND_MASK;
}

// The caller's slots while a call runs. They are moved, not copied: the saved values keep their
// texts and array references until they are moved back. Only the first `inUse` are kept.
struct CodeArgumentSave {
    ScriptValue slots[CODE_ARGUMENT_SLOTS];
    int32_t count;
    int32_t inUse;
};

// The two halves of starting a call around filling the first `count` slots: the first `kept`
// slots (at least those in use) move into `save`; then the slots from `count` to `kept` become
// real 0, and the count and the in-use mark move into `save` too. The call's arguments may lie
// where the save's count goes: it is written only once they are in the slots.
inline void Code_SaveArguments(CodeArgumentSave* save, int32_t kept)
{
    for (int32_t i = 0; i < kept; ++i)
        save->slots[i] = g_ArgumentSlots[i];
}
inline void Code_StartArguments(CodeArgumentSave* save, int32_t count, int32_t kept)
{
    for (int32_t i = count; i < kept; ++i)
        Code_ResetArgument(&g_ArgumentSlots[i]);
    save->inUse = g_ArgumentsInUse;
    save->count = g_ArgumentCount;
    g_ArgumentCount = count;
    g_ArgumentsInUse = count;
}

// Starts a call whose `count` (0..16) argument values move into the slots (their ownership tags
// dropped: a script never sees them), keeping the first `kept` slots in `save`.
inline void Code_MoveInArguments(CodeArgumentSave* save, int32_t count, const ScriptValue* arguments, int32_t kept)
{
    Code_SaveArguments(save, kept);
    for (int32_t i = 0; i < count; ++i)
        Code_TakeArgument(&g_ArgumentSlots[i], &arguments[i]);
    Code_StartArguments(save, count, kept);
}

// The same for `count` arguments that are reals, given last first (as a stack holds them).
[[gnu::always_inline]] inline void Code_MoveInReals(CodeArgumentSave* save, int32_t count, const double* lastFirst, int32_t kept)
{
    if (count == 1 && kept <= 1) {
        // One argument into a caller using at most the first slot (a recursive call of a
        // one-argument script): the loops' set-up would cost more than the moves.
        if (kept == 1)
            save->slots[0] = g_ArgumentSlots[0];
        ScriptValue& slot = g_ArgumentSlots[0];
        slot.real = lastFirst[0];
        slot.flags = 0;
        slot.kind = VALUE_REAL;
        Code_StartArguments(save, 1, 1);
        return;
    }
    Code_SaveArguments(save, kept);
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue& slot = g_ArgumentSlots[i];
        slot.real = lastFirst[count - 1 - i];
        slot.flags = 0;
        slot.kind = VALUE_REAL;
    }
    Code_StartArguments(save, count, kept);
}
// Ends a call started with Code_MoveInArguments: releases the slots in use (at least the first
// `restored`), moves the first `restored` saved slots back and resets the others to real 0. The
// saved slots are left as they were: their values belong to the slots again. Inline: every
// script call returns through here.
inline void Code_MoveOutArguments(const CodeArgumentSave* save, int32_t restored)
{
    const int32_t inUse = g_ArgumentsInUse;
    if (inUse <= 1 && restored == 1) [[likely]] {
        // The first slot alone, as the loop below would take it.
        ScriptValue& slot = g_ArgumentSlots[0];
        if (slot.Kind() == VALUE_STRING || slot.Kind() == VALUE_ARRAY)
            ScriptValue::Free(&slot);
        slot = save->slots[0];
        g_ArgumentCount = save->count;
        g_ArgumentsInUse = save->inUse;
        return;
    }
    int32_t end = inUse > restored ? inUse : restored;
    // Both marks are at most the slot count; said here so that no slot past the end is touched.
    if (end > CODE_ARGUMENT_SLOTS)
        end = CODE_ARGUMENT_SLOTS;
    for (int32_t i = 0; i < end; ++i) {
        ScriptValue& slot = g_ArgumentSlots[i];
        // Only texts and arrays own anything (a call returns through here: no call per slot).
        if (slot.Kind() == VALUE_STRING || slot.Kind() == VALUE_ARRAY)
            ScriptValue::Free(&slot);
        if (i < restored)
            slot = save->slots[i];
        else
            Code_ResetArgument(&slot);
    }
    g_ArgumentCount = save->count;
    g_ArgumentsInUse = save->inUse;
}

// Starts a call of `count` arguments: the current slots and count move into `save`, the slots
// receive copies of the arguments and real 0 after them. `arguments` may point into the slots
// themselves. False, with nothing changed, when count is outside 0..16.
bool Code_EnterArguments(CodeArgumentSave* save, int32_t count, const ScriptValue* arguments);
// Ends a call: releases all 16 slots and moves the saved ones (and their count) back.
void Code_LeaveArguments(CodeArgumentSave* save);
// Releases every slot (shutdown); all become real 0 and the count 0.
void Code_ClearArguments();

// Enter on construction, leave on destruction.
class CArgumentScope {
public:
    CArgumentScope(int32_t count, const ScriptValue* arguments)
        : m_entered(Code_EnterArguments(&m_save, count, arguments))
    {
    }
    ~CArgumentScope()
    {
        if (m_entered)
            Code_LeaveArguments(&m_save);
    }
    CArgumentScope(const CArgumentScope&) = delete;
    CArgumentScope& operator=(const CArgumentScope&) = delete;

    // False when the count was refused; the slots are then untouched.
    bool Entered() const { return m_entered; }

private:
    CodeArgumentSave m_save;
    bool m_entered;
};
