/*
 * Keeps a script list in m_slots, where the first m_count slots are the elements and the rest is
 * spare room. Methods given a value to store wrap it in a CDsSource before the slots grow or move,
 * and read it back only afterwards. Methods that may release owned containers hold a CDsBusy on
 * m_busy while they do so. Add and Insert get their space from RoomForOneMore, while Set can also
 * stretch the list to reach a far index.
 */
#include "Support/Support_DSList.h"

#include "Support/Support_DSOwnership.h"
#include "Support/Support_Random.h"

#include <algorithm>

CDS_List::~CDS_List()
{
    Clear();
}

bool CDS_List::RoomForOneMore(int32_t growth)
{
    if (m_count < m_slots.Capacity())
        return true;
    const int64_t wanted = static_cast<int64_t>(m_count) + growth;
    return wanted <= CDsSlots::kMaxSlots && m_slots.Reserve(static_cast<int32_t>(wanted));
}

bool CDS_List::Add(const ScriptValue* value)
{
    const CDsSource source(m_slots, value);
    // Growing by an eighth of a large capacity keeps reallocation rare: a full list of 8000 asks
    // for at least 1000 more.
    if (!RoomForOneMore(std::max(kGrowth, m_slots.Capacity() / 8)))
        return false;
    ScriptValue::Set(&m_slots[m_count], source.Get());
    ++m_count;
    return true;
}

bool CDS_List::Insert(int32_t index, const ScriptValue* value)
{
    const CDsSource source(m_slots, value);
    if (index < 0 || index > m_count || !RoomForOneMore(kGrowth))
        return false;
    // The slot past the end holds the real 0 or undefined: nothing is lost by moving over it.
    ScriptValue::Free(&m_slots[m_count]);
    m_slots.Move(index + 1, index, m_count - index);
    // The slot still has the bits of the element just moved up, so it is blanked, not freed;
    // otherwise that element's text would have two owners.
    m_slots.Zero(index, index + 1);
    ScriptValue::Copy(&m_slots[index], source.Get());
    ++m_count;
    return true;
}

bool CDS_List::Set(int32_t index, const ScriptValue* value, ScriptValue* previous)
{
    if (index < 0 || index >= CDsSlots::kMaxSlots)
        return false;
    CDsBusy busy(m_busy);
    const CDsSource source(m_slots, value);
    if (index >= m_count) {
        if (index >= m_slots.Capacity() && !m_slots.Reserve(std::min(index + 1 + kGrowth, CDsSlots::kMaxSlots)))
            return false;
        // The slots the list grows by hold the real 0, also where a Clear left undefined values.
        m_slots.Release(m_count, index + 1);
        m_count = index + 1;
    }
    ScriptValue& slot = m_slots[index];
    if (previous != nullptr) {
        ScriptValue::Free(previous);
        // Taken before the store below replaces the element. For a slot the list has just grown
        // by, this is the real 0.
        DS_CopyUnowned(previous, &slot);
    }
    DS_StoreOwned(&slot, source.Get());
    return true;
}

bool CDS_List::Replace(int32_t index, const ScriptValue* value)
{
    if (index < 0 || index >= m_count)
        return false;
    CDsBusy busy(m_busy);
    const CDsSource source(m_slots, value);
    DS_StoreOwned(&m_slots[index], source.Get());
    return true;
}

bool CDS_List::Delete(int32_t index)
{
    if (index < 0 || index >= m_count)
        return false;
    CDsBusy busy(m_busy);
    DS_ReleaseOwned(&m_slots[index]);
    m_slots.Move(index, index + 1, m_count - 1 - index);
    // After a move the last slot duplicates the element below it, so it is blanked without a free.
    m_slots.Zero(m_count - 1, m_count);
    --m_count;
    return true;
}

int32_t CDS_List::FindIndex(const ScriptValue* value) const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (DS_CompareValues(&m_slots[i], value) == 0)
            return i;
    }
    return -1;
}

const ScriptValue* CDS_List::Get(int32_t index) const
{
    return index >= 0 && index < m_count ? &m_slots[index] : nullptr;
}

void CDS_List::Sort(bool ascending)
{
    for (int32_t i = 1; i < m_count; ++i) {
        for (int32_t j = i; j > 0; --j) {
            const int order = DS_CompareValues(&m_slots[j - 1], &m_slots[j]);
            // Ascending moves only past greater elements, so equal ones keep their order;
            // descending also passes equal ones, which reverses them. Ascending, 3, 1, 2 becomes
            // 1, 3, 2 and then 1, 2, 3.
            const bool moveLeft = ascending ? order > 0 : order <= 0;
            if (!moveLeft)
                break;
            m_slots.Swap(j - 1, j);
        }
    }
}

void CDS_List::Shuffle()
{
    if (m_count == 0)
        return;
    const int64_t exchanges = static_cast<int64_t>(m_count) * 8;
    for (int64_t n = 0; n < exchanges; ++n) {
        const int32_t a = Random_Int(m_count);
        const int32_t b = Random_Int(m_count);
        m_slots.Swap(a, b);
    }
}

bool CDS_List::MarkOwner(int32_t index, uint32_t tag)
{
    if (index < 0 || index >= m_count || (tag != VALUE_TAG_MAP && tag != VALUE_TAG_LIST))
        return false;
    ScriptValue& slot = m_slots[index];
    if (slot.Kind() != VALUE_REAL)
        return false;
    // Overwrites the whole kind word, so a tag is never combined with an earlier one.
    slot.kind = VALUE_REAL | tag;
    return true;
}

void CDS_List::Clear()
{
    CDsBusy busy(m_busy);
    for (int32_t i = 0; i < m_count; ++i)
        DS_ReleaseOwned(&m_slots[i]);
    m_count = 0;
}

void CDS_List::CopyFrom(const CDS_List* other)
{
    if (other == this)
        return;
    // Clearing may destroy what this list owns; `other` must survive that even when owned here.
    CDsBusy busyOther(other != nullptr ? other->m_busy : m_busy);
    Clear();
    // Without a source or enough room the list stays empty, as its old elements are already gone.
    if (other == nullptr || !m_slots.Reserve(other->m_count))
        return;
    for (int32_t i = 0; i < other->m_count; ++i) {
        ScriptValue::Free(&m_slots[i]);
        DS_CopyUnowned(&m_slots[i], &other->m_slots[i]);
    }
    m_count = other->m_count;
}
