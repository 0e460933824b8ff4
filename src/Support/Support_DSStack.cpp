/*
 * Keeps values packed from slot 0, with m_count as both the size and the next free slot. Push and
 * ReplaceAt hold their source in CDsSource, so a value already in this stack can be stored again.
 * Pop and Clear leave the real 0 in the slots they empty, so later pushes write over nothing
 * owned.
 */
#include "Support/Support_DSStack.h"

bool CDS_Stack::Push(const ScriptValue* value)
{
    const CDsSource source(m_slots, value);
    if (m_count >= m_slots.Capacity() && !m_slots.Reserve(m_count + kGrowth))
        return false;
    ScriptValue::Set(&m_slots[m_count], source.Get());
    ++m_count;
    return true;
}

bool CDS_Stack::Pop(ScriptValue* out)
{
    if (m_count == 0)
        return false;
    --m_count;
    m_slots.MoveOut(m_count, out);
    return true;
}

bool CDS_Stack::ReplaceAt(int32_t fromTop, const ScriptValue* value)
{
    if (fromTop < 0 || fromTop >= m_count)
        return false;
    const CDsSource source(m_slots, value);
    // With 5 values, fromTop 1 gives slot 3.
    ScriptValue::Set(&m_slots[m_count - 1 - fromTop], source.Get());
    return true;
}

const ScriptValue* CDS_Stack::Top() const
{
    return m_count > 0 ? &m_slots[m_count - 1] : nullptr;
}

void CDS_Stack::Clear()
{
    m_slots.Release(0, m_count);
    m_count = 0;
}

void CDS_Stack::CopyFrom(const CDS_Stack* other)
{
    if (other == this)
        return;
    Clear();
    // Reserves for the other stack's count, not its capacity; on failure this stack stays cleared.
    if (other == nullptr || !m_slots.Reserve(other->m_count))
        return;
    for (int32_t i = 0; i < other->m_count; ++i)
        ScriptValue::Copy(&m_slots[i], &other->m_slots[i]);
    m_count = other->m_count;
}
