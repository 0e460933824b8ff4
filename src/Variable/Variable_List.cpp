/*
 * Stores variables as nodes that are linked both in one chain of the whole list and in a chain per
 * bucket. Up to four variables are found through slots in the list itself; the fifth brings the
 * bucket array, which then stays, even through Clear. GetVar and SetVar reset the array-bounds
 * flag, find the node and leave element access to ScriptValue.
 */
#include "Variable/Variable_Main.h"

#include <algorithm>

#include "Script/Script_Host.h"
#include "Variable/Variable_NodePool.h"

bool Variable_ReadUnset(ScriptValue* out)
{
    if (g_ScriptGameEnd->reportUnsetVariables()) {
        *out = ScriptValue::Real(VARIABLE_UNSET_VALUE);
        return false;
    }
    *out = ScriptValue::Real(0.0);
    return true;
}

CVariableList::CVariableList() : m_count(0), m_firstIds{}, m_first{}, m_all(nullptr) {}

CVariableList::~CVariableList()
{
    Clear();
}

VariableNode* CVariableList::BucketHead(int32_t bucket) const
{
    if (m_buckets != nullptr)
        return m_buckets[bucket];
    // Runs from the newest slot down, so the first match is the head of the chain.
    for (int32_t i = std::min(m_count, FIRST) - 1; i >= 0; --i) {
        if (BucketOf(m_firstIds[i]) == bucket)
            return m_first[i];
    }
    return nullptr;
}

VariableNode* CVariableList::AddNode(int32_t id)
{
    if (m_count == FIRST && m_buckets == nullptr) {
        m_buckets = std::make_unique<VariableNode*[]>(BUCKETS);
        // Oldest first, so the newest node of a shared bucket ends up as its head: 100000 and
        // 100064 both fall in bucket 32.
        for (int32_t i = 0; i < FIRST; ++i)
            m_buckets[BucketOf(m_firstIds[i])] = m_first[i];
    }
    VariableNode* node = VariableNode_Take(id);
    // The old head must be read before the node is entered and counted, or the node could be
    // linked to itself.
    node->bucketNext = BucketHead(BucketOf(id));
    if (m_buckets != nullptr)
        m_buckets[BucketOf(id)] = node;
    if (m_count < FIRST) {
        m_firstIds[m_count] = id;
        m_first[m_count] = node;
    }
    node->allNext = m_all;
    m_all = node;
    ++m_count;
    return node;
}

VariableNode* CVariableList::FindOrAdd(int32_t id)
{
    VariableNode* node = Find(id);
    return node != nullptr ? node : AddNode(id);
}

bool CVariableList::GetVar(int32_t id, int32_t index, ScriptValue* out)
{
    g_ArrayBoundsError.flag = false;
    VariableNode* node = Find(id);
    if (node == nullptr)
        return Variable_ReadUnset(out);
    return ScriptValue::GetElement(out, &node->value, index);
}

void CVariableList::SetVar(int32_t id, int32_t index, const ScriptValue* value)
{
    g_ArrayBoundsError.flag = false;
    ScriptValue::SetElement(&FindOrAdd(id)->value, value, index);
}

void CVariableList::Clear()
{
    VariableNode* node = m_all;
    while (node != nullptr) {
        // Read before the node is given back, as VariableNode_Give reuses allNext for the spare
        // chain.
        VariableNode* next = node->allNext;
        ScriptValue::Free(&node->value);
        VariableNode_Give(node);
        node = next;
    }
    if (m_buckets != nullptr)
        std::fill_n(m_buckets.get(), BUCKETS, nullptr);
    // The ids stay behind, but Find then answers a stale match with nullptr from its emptied slot.
    std::fill_n(m_first, FIRST, nullptr);
    m_all = nullptr;
    m_count = 0;
}

void CVariableList::CopyFrom(const CVariableList& source)
{
    if (&source == this)
        return;
    Clear();
    for (int32_t bucket = 0; bucket < BUCKETS; ++bucket) {
        // AddNode needs no search here: the list is empty and the source holds each id once.
        // Adding at the front reverses each bucket's order.
        for (const VariableNode* from = source.BucketHead(bucket); from != nullptr; from = from->bucketNext)
            ScriptValue::Assign(&AddNode(from->id)->value, &from->value);
    }
}
