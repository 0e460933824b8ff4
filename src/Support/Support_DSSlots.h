// The slot block of the stack, queue and list containers: `capacity` 16-byte values in one block
// of the memory manager. Slots a growth adds are the real 0; values move inside the block as whole
// records (no text or array is duplicated), and a slot a value leaves is cleared to the real 0, so
// no slot outside a container's live range ever holds a text or an array.
#pragma once

#include "Value/Code_Value.h"

#include <cstdint>
#include <utility>

class CDsSlots {
public:
    // The most slots a block may hold (the memory manager's largest block).
    static constexpr int32_t kMaxSlots = 0x7FFFFFFF / static_cast<int32_t>(sizeof(ScriptValue));

    CDsSlots() = default;
    // Releases every slot and frees the block.
    ~CDsSlots();
    CDsSlots(const CDsSlots&) = delete;
    CDsSlots& operator=(const CDsSlots&) = delete;

    int32_t Capacity() const { return m_capacity; }
    ScriptValue* Items() { return m_items; }
    const ScriptValue* Items() const { return m_items; }
    ScriptValue& operator[](int32_t i) { return m_items[i]; }
    const ScriptValue& operator[](int32_t i) const { return m_items[i]; }

    // Grows the block to at least `capacity` slots; false (nothing changed) above kMaxSlots.
    bool Reserve(int32_t capacity);
    // Releases slots [from, to) and leaves them the real 0.
    void Release(int32_t from, int32_t to);
    // Hands slot i's value to `out` (a valid value, released first; its flags word is kept) and
    // leaves the slot the real 0.
    void MoveOut(int32_t i, ScriptValue* out);
    // Moves `n` records from slot `from` to slot `to` (ranges may overlap). The caller clears the
    // source slots that are not overwritten.
    void Move(int32_t to, int32_t from, int32_t n);
    // Sets slots [from, to) to the real 0 without releasing them (their values moved elsewhere).
    void Zero(int32_t from, int32_t to);
    void Swap(int32_t a, int32_t b);
    // Exchanges the whole block (and its capacity) with `other`'s.
    void SwapBlocks(CDsSlots& other)
    {
        std::swap(m_items, other.m_items);
        std::swap(m_capacity, other.m_capacity);
    }
    // True when `value` points into the block.
    bool Holds(const ScriptValue* value) const { return value >= m_items && value < m_items + m_capacity; }

private:
    ScriptValue* m_items = nullptr;
    int32_t m_capacity = 0;
};

// The value an operation is about to store. When it points into the container's own block (which
// a growth may move, or the store may overwrite), a private copy is taken first.
class CDsSource {
public:
    CDsSource(const CDsSlots& slots, const ScriptValue* value);
    ~CDsSource();
    CDsSource(const CDsSource&) = delete;
    CDsSource& operator=(const CDsSource&) = delete;

    const ScriptValue* Get() const { return m_value; }

private:
    ScriptValue m_copy;
    const ScriptValue* m_value;
};
