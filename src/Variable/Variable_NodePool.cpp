/*
 * Recycles variable nodes through one spare chain linked by allNext, so nodes freed by one list
 * serve the next that grows. VariableNode_Take goes to the record pool when no spare is left, and
 * Variable_FreeNodePool hands the spares back to it.
 */
#include "Variable/Variable_NodePool.h"

#include "Support/Support_RecordPool.h"
#include "Variable/Variable_Main.h"

namespace {

VariableNode* s_spare = nullptr;
int32_t s_spareCount = 0;
// Set once the pool has been emptied at process end: lists destroyed after that hand their nodes
// straight back to the block pool.
bool s_closed = false;

struct PoolCloser {
    ~PoolCloser()
    {
        Variable_FreeNodePool();
        s_closed = true;
    }
} s_closer;

}  // namespace

void* VariableNode::operator new(std::size_t size)
{
    return RecordPool_Of<VariableNode>().Take(size);
}

void VariableNode::operator delete(void* record, std::size_t size)
{
    RecordPool_Of<VariableNode>().Give(record, size);
}

VariableNode* VariableNode_Take(int32_t id)
{
    VariableNode* node = s_spare;
    if (node != nullptr) {
        s_spare = node->allNext;
        --s_spareCount;
    } else {
        node = new VariableNode;
    }
    node->bucketNext = nullptr;
    node->allNext = nullptr;
    // A spare still carries fields from its last use, so each is set again; zero bits read as real
    // 0.0.
    node->value.bits = 0;
    node->value.flags = 0;
    node->value.kind = VALUE_REAL;
    node->id = id;
    return node;
}

void VariableNode_Give(VariableNode* node)
{
    if (s_closed) {
        delete node;
        return;
    }
    node->bucketNext = nullptr;
    node->allNext = s_spare;
    s_spare = node;
    ++s_spareCount;
}

int32_t Variable_NodePoolCount()
{
    return s_spareCount;
}

void Variable_FreeNodePool()
{
    while (s_spare != nullptr) {
        // The link lies inside the node, so it is read before the delete.
        VariableNode* next = s_spare->allNext;
        delete s_spare;
        s_spare = next;
    }
    s_spareCount = 0;
}
