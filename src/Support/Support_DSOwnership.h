// Ownership tags of the script containers. A real in a ds_list or ds_map slot whose kind word has
// its low 16 bits clear and is above 0x3FFFFFFF owns the container whose id is the real: bit 31 a
// ds_map, otherwise (bit 30) a ds_list. The slot destroys what it owns when it is cleared,
// destroyed or overwritten; copies handed out of a slot never carry the tag.
#pragma once

#include "Value/Code_Value.h"

#include <cstdint>

// True when the value is a tagged real that owns a map or a list.
bool DS_IsOwnerTag(const ScriptValue* value);

// Destroys the container the value owns (when tagged, its id within the table of its kind and that
// entry live), then releases the value, which ends undefined. A container that is in the middle of
// an operation of its own (a cycle of ownership leads back to it) is not destroyed, only disowned.
// Nested destructions run one after the other, never as a deep recursion.
void DS_ReleaseOwned(ScriptValue* value);

// Overwrites a slot with a copy of `value` (tags included). What the slot owned is destroyed
// unless `value` carries the very same ownership.
void DS_StoreOwned(ScriptValue* slot, const ScriptValue* value);

// Copies `src` into `dst` (which must be released or undefined) without the tag bits: a copy never
// owns.
void DS_CopyUnowned(ScriptValue* dst, const ScriptValue* src);

// Marks a container as in the middle of an operation for as long as the guard lives, so that a
// destruction reached through a cycle of ownership tags leaves it alone.
class CDsBusy {
public:
    explicit CDsBusy(int32_t& depth) : m_depth(depth) { ++m_depth; }
    ~CDsBusy() { --m_depth; }
    CDsBusy(const CDsBusy&) = delete;
    CDsBusy& operator=(const CDsBusy&) = delete;

private:
    int32_t& m_depth;
};
