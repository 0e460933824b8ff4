/*
 * Keeps queue entries unsorted in two parallel blocks, so adding is an append while finding a
 * value or an extreme is a linear scan. Removal by value and by extreme both end in RemoveAt,
 * which keeps the entries gapless in slots 0 to m_count - 1. Each change of position must be made
 * in both blocks alike, or values would pair with the wrong priorities.
 */
#include "Support/Support_DSPriority.h"

#include "Support/Support_DSStore.h"

bool CDS_Priority::Add(const ScriptValue* value, const ScriptValue* priority)
{
    // Leaves room for a whole growth step, so m_count + kGrowth below cannot pass kMaxSlots.
    if (m_count > CDsSlots::kMaxSlots - kGrowth)
        return false;
    // Copied before growing: either argument may be a slot of this queue (of either block), which
    // growth moves.
    ScriptValue valueCopy = ScriptValue::Undefined();
    ScriptValue priorityCopy = ScriptValue::Undefined();
    ScriptValue::Copy(&valueCopy, value);
    ScriptValue::Copy(&priorityCopy, priority);
    if (m_count >= m_values.Capacity() || m_count >= m_priorities.Capacity()) {
        // If only the first block grows, m_count is still unchanged and the capacity test above
        // checks both blocks, so a later Add tries the second again.
        if (!m_values.Reserve(m_count + kGrowth) || !m_priorities.Reserve(m_count + kGrowth)) {
            ScriptValue::Free(&valueCopy);
            ScriptValue::Free(&priorityCopy);
            return false;
        }
    }
    // Slots past the entries hold the real 0, so the copies move in without a release.
    m_values[m_count] = valueCopy;
    m_priorities[m_count] = priorityCopy;
    ++m_count;
    return true;
}

int32_t CDS_Priority::IndexOfValue(const ScriptValue* value) const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (DS_CompareValues(&m_values[i], value) == 0)
            return i;
    }
    return -1;
}

void CDS_Priority::ChangePriority(const ScriptValue* value, const ScriptValue* priority)
{
    const int32_t index = IndexOfValue(value);
    if (index >= 0)
        DS_StoreCopy(&m_priorities[index], priority);
}

const ScriptValue* CDS_Priority::FindPriority(const ScriptValue* value) const
{
    const int32_t index = IndexOfValue(value);
    return index >= 0 ? &m_priorities[index] : nullptr;
}

void CDS_Priority::RemoveAt(int32_t index)
{
    const int32_t last = m_count - 1;
    m_values.Release(index, index + 1);
    m_priorities.Release(index, index + 1);
    // The last entry moves as whole slots; its old slots are left the real 0, never a second
    // reference to the moved text or array.
    if (index != last) {
        // Entry order is not kept: removing index 0 of A, B, C, D gives D, B, C, so D now comes
        // before B in scans and ties.
        m_values.Move(index, last, 1);
        m_priorities.Move(index, last, 1);
        m_values.Zero(last, last + 1);
        m_priorities.Zero(last, last + 1);
    }
    m_count = last;
}

void CDS_Priority::DeleteValue(const ScriptValue* value)
{
    const int32_t index = IndexOfValue(value);
    if (index >= 0)
        RemoveAt(index);
}

int32_t CDS_Priority::ExtremeIndex(int sign) const
{
    if (m_count == 0)
        return -1;
    int32_t best = 0;
    for (int32_t i = 1; i < m_count; ++i) {
        // The sign turns one test into both searches: with -1, priority 3 against a best of 5
        // compares negative, the product is positive and 3 becomes the best. Equal priorities give
        // 0, which keeps the earlier entry.
        if (DS_CompareValues(&m_priorities[i], &m_priorities[best]) * sign > 0)
            best = i;
    }
    return best;
}

void CDS_Priority::DeleteExtreme(ScriptValue* destination, int sign)
{
    const int32_t best = ExtremeIndex(sign);
    if (best < 0) {
        DS_StoreZero(destination);
        return;
    }
    // Must come before RemoveAt, which releases this slot and may fill it with the last entry.
    m_values.MoveOut(best, destination);
    RemoveAt(best);
}

void CDS_Priority::DeleteMin(ScriptValue* destination)
{
    DeleteExtreme(destination, -1);
}

void CDS_Priority::DeleteMax(ScriptValue* destination)
{
    DeleteExtreme(destination, 1);
}

const ScriptValue* CDS_Priority::FindMin() const
{
    const int32_t best = ExtremeIndex(-1);
    return best >= 0 ? &m_values[best] : nullptr;
}

const ScriptValue* CDS_Priority::FindMax() const
{
    const int32_t best = ExtremeIndex(1);
    return best >= 0 ? &m_values[best] : nullptr;
}

void CDS_Priority::Clear()
{
    m_values.Release(0, m_values.Capacity());
    m_priorities.Release(0, m_priorities.Capacity());
    m_count = 0;
}

void CDS_Priority::CopyFrom(const CDS_Priority* other)
{
    // Clear would otherwise empty the source before it is copied.
    if (other == this)
        return;
    Clear();
    // When either block cannot grow, the queue stays empty, as Clear has already run.
    if (other == nullptr || !m_values.Reserve(other->m_count) || !m_priorities.Reserve(other->m_count))
        return;
    for (int32_t i = 0; i < other->m_count; ++i) {
        DS_StoreCopy(&m_values[i], &other->m_values[i]);
        DS_StoreCopy(&m_priorities[i], &other->m_priorities[i]);
    }
    m_count = other->m_count;
}

bool CDS_Priority::ReplaceValueAt(int32_t index, const ScriptValue* value)
{
    if (index < 0 || index >= m_count)
        return false;
    const CDsSource source(m_values, value);
    ScriptValue::Set(&m_values[index], source.Get());
    return true;
}

const ScriptValue* CDS_Priority::ValueAt(int32_t index) const
{
    // The pointer leads into the block itself, so it must not be kept across an Add or a removal,
    // which can move entries.
    return index >= 0 && index < m_count ? &m_values[index] : nullptr;
}

const ScriptValue* CDS_Priority::PriorityAt(int32_t index) const
{
    return index >= 0 && index < m_count ? &m_priorities[index] : nullptr;
}
