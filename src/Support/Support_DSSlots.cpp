/*
 * Manages raw storage for script values, where ownership follows the record bytes. Release frees
 * what the slots own, while Zero merely wipes them, for slots that are new or whose values have
 * gone elsewhere. CDsSource protects a store from its own source: built before Reserve, it stays
 * readable when the block moves.
 */
#include "Support/Support_DSSlots.h"

#include "Platform/MemoryManager.h"

#include <cstring>

CDsSlots::~CDsSlots()
{
    Release(0, m_capacity);
    MEM_FREE(m_items);
}

bool CDsSlots::Reserve(int32_t capacity)
{
    if (capacity <= m_capacity)
        return true;
    if (capacity > kMaxSlots)
        return false;
    void* block = m_items;
    MemoryManager::SetLength(&block, static_cast<size_t>(capacity) * sizeof(ScriptValue), __FILE__, __LINE__);
    m_items = static_cast<ScriptValue*>(block);
    // Must run before m_capacity changes, since the old capacity marks where the new slots start:
    // growing from 16 to 32 clears slots 16 to 31.
    Zero(m_capacity, capacity);  // the real 0 in every new slot
    m_capacity = capacity;
    return true;
}

void CDsSlots::Release(int32_t from, int32_t to)
{
    for (int32_t i = from; i < to; ++i)
        ScriptValue::Free(&m_items[i]);
    Zero(from, to);
}

void CDsSlots::MoveOut(int32_t i, ScriptValue* out)
{
    ScriptValue::Free(out);
    out->bits = m_items[i].bits;
    out->kind = m_items[i].kind;
    // Wiped, not released: `out` now owns the text or array through the copied bits.
    Zero(i, i + 1);
}

void CDsSlots::Move(int32_t to, int32_t from, int32_t n)
{
    if (n > 0)
        std::memmove(static_cast<void*>(m_items + to), m_items + from, static_cast<size_t>(n) * sizeof(ScriptValue));
}

void CDsSlots::Zero(int32_t from, int32_t to)
{
    if (to > from)
        std::memset(static_cast<void*>(m_items + from), 0, static_cast<size_t>(to - from) * sizeof(ScriptValue));
}

void CDsSlots::Swap(int32_t a, int32_t b)
{
    const ScriptValue held = m_items[a];
    m_items[a] = m_items[b];
    m_items[b] = held;
}

CDsSource::CDsSource(const CDsSlots& slots, const ScriptValue* value) : m_copy(ScriptValue::Undefined()), m_value(value)
{
    if (slots.Holds(value)) {
        ScriptValue::Copy(&m_copy, value);
        m_value = &m_copy;
    }
}

CDsSource::~CDsSource()
{
    ScriptValue::Free(&m_copy);
}
