/*
 * Runs the queue over one slot block in which stores advance tail and removals advance head, with
 * compaction bringing the live values back to slot 0. Enqueue and ReplaceAt wrap their source in
 * CDsSource before the block can grow or a slot is overwritten. Slots behind head hold the real 0,
 * so compaction can write over them without releasing anything.
 */
#include "Support/Support_DSQueue.h"

bool CDS_Queue::Enqueue(const ScriptValue* value)
{
    const CDsSource source(m_slots, value);
    if (m_tail >= m_slots.Capacity() && !m_slots.Reserve(m_tail + kGrowth))
        return false;
    ScriptValue::Set(&m_slots[m_tail], source.Get());
    ++m_tail;
    return true;
}

bool CDS_Queue::Dequeue(ScriptValue* out)
{
    if (m_head == m_tail)
        return false;
    m_slots.MoveOut(m_head, out);
    ++m_head;
    if (m_head > kCompactAfter && m_head > m_tail / 2) {
        const int32_t live = m_tail - m_head;
        // With head 17 and tail 20, slots 17 to 19 move to 0 to 2 and slots 3 to 19 are wiped;
        // releasing those instead would free what the moved records still own.
        m_slots.Move(0, m_head, live);
        m_slots.Zero(live, m_tail);
        m_tail = live;
        m_head = 0;
    }
    return true;
}

bool CDS_Queue::ReplaceAt(int32_t fromHead, const ScriptValue* value)
{
    if (fromHead < 0 || fromHead >= m_tail - m_head)
        return false;
    const CDsSource source(m_slots, value);
    ScriptValue::Set(&m_slots[m_head + fromHead], source.Get());
    return true;
}

const ScriptValue* CDS_Queue::Head() const
{
    return m_head < m_tail ? &m_slots[m_head] : nullptr;
}

const ScriptValue* CDS_Queue::Tail() const
{
    return m_head < m_tail ? &m_slots[m_tail - 1] : nullptr;
}

void CDS_Queue::Clear()
{
    m_slots.Release(m_head, m_tail);
    m_head = 0;
    m_tail = 0;
}

void CDS_Queue::CopyFrom(const CDS_Queue* other)
{
    if (other == this)
        return;
    Clear();
    // Values keep their slot indexes from the other queue, so its whole capacity is reserved; if
    // that fails, this queue stays empty.
    if (other == nullptr || !m_slots.Reserve(other->m_slots.Capacity()))
        return;
    for (int32_t i = other->m_head; i < other->m_tail; ++i)
        ScriptValue::Copy(&m_slots[i], &other->m_slots[i]);
    m_head = other->m_head;
    m_tail = other->m_tail;
}
