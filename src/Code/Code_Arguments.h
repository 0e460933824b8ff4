// The argument slots of the running script call: 16 values and the current argument count. The
// virtual machine, the tree interpreter, Script_Execute and the argument builtins share them;
// every script call saves the caller's slots and restores them when the call returns.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

constexpr int32_t CODE_ARGUMENT_SLOTS = 16;

// Slots past the current count hold real 0.
extern ScriptValue g_ArgumentSlots[CODE_ARGUMENT_SLOTS];
extern int32_t g_ArgumentCount;

// The caller's slots while a call runs. They are moved, not copied: the saved values keep their
// texts and array references until they are moved back.
struct CodeArgumentSave {
    ScriptValue slots[CODE_ARGUMENT_SLOTS];
    int32_t count;
};

// Starts a call of `count` arguments: the current slots and count move into `save`, the slots
// receive copies of the arguments and real 0 after them. `arguments` may point into the slots
// themselves. False, with nothing changed, when count is outside 0..16.
bool Code_EnterArguments(CodeArgumentSave* save, int32_t count, const ScriptValue* arguments);
// Ends a call: releases the current slots and moves the saved ones (and their count) back.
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
