// The free list of variable nodes shared by every variable list.
#pragma once

#include <cstdint>

struct VariableNode;

// A spare node (the last given back first) or a new one from the heap, holding real 0 and the id;
// its links are cleared.
VariableNode* VariableNode_Take(int32_t id);
// Takes back a node whose value has been released.
void VariableNode_Give(VariableNode* node);
