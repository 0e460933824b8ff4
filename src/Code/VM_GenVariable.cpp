// Variable reads and stores: the instance code in the word's immediate when it fits there, else
// on the stack with the target and index expressions of a variable node.
#include "Code/Code_Tree.h"
#include "Code/VM_GenEmit.h"
#include "Variable/Variable_Main.h"

namespace {

constexpr int32_t kPackedRow = 32000;

bool FitsImmediate(int64_t value)
{
    return value >= kImmediateMin && value <= kImmediateMax;
}

// The instance code a plain access uses.
int32_t InstanceOf(const VMGen* gen, int32_t id, int32_t instance)
{
    if (gen->declaredGlobalsAsGlobal && instance == VM_INSTANCE_NOT_SPECIFIED && Variable_GlobalExists(id))
        return VM_INSTANCE_GLOBAL;
    return instance;
}

struct PlainAccess {
    int32_t immediate = 0;
    uint32_t flags = VM_VAR_NO_INDEX;
};

// The immediate and operand flags of a plain access. An instance id names itself less 100000; a
// code that does not fit the 16-bit immediate either way is pushed (an i) for the access to take.
PlainAccess PrepareInstance(VMGen* gen, int32_t instance)
{
    PlainAccess access;
    const int64_t idOffset = static_cast<int64_t>(instance) - VM_INSTANCE_ID_BASE;
    if (instance >= VM_INSTANCE_ID_BASE && FitsImmediate(idOffset)) {
        access.immediate = static_cast<int32_t>(idOffset);
        access.flags |= VM_VAR_IMMEDIATE_INSTANCE | VM_VAR_INSTANCE_ID;
    } else if (instance < VM_INSTANCE_ID_BASE && FitsImmediate(instance)) {
        access.immediate = instance;
        access.flags |= VM_VAR_IMMEDIATE_INSTANCE;
    } else {
        VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_INT);
        VMGen_EmitOperand32(gen, static_cast<uint32_t>(instance));
        VMGen_PushType(gen, VM_TYPE_INT);
    }
    return access;
}

// The word that stops the run unless the integer on top is an index from 0 to 31999, leaving it
// there.
void EmitIndexCheck(VMGen* gen)
{
    VMGen_Emit(gen, VM_OP_BREAK, VM_TYPE_E, 0, VM_BREAK_ARRAY_CHECK);
}

// The target (an i) and the packed index (an i) of a variable node with expressions; answers
// the operand flags.
uint32_t EmitTargetAndIndex(VMGen* gen, const CodeNode& variable)
{
    const CodeNode& target = variable.children[0];
    if (gen->declaredGlobalsAsGlobal && target.IsRealConstant() &&
        target.value.real == static_cast<double>(VM_INSTANCE_NOT_SPECIFIED) && Variable_GlobalExists(variable.id)) {
        VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_E, 0, VM_INSTANCE_GLOBAL);
        VMGen_PushType(gen, VM_TYPE_INT);
    } else {
        VMGen_EmitExpression(gen, target);
        VMGen_Convert(gen, VM_TYPE_INT);
    }
    if (variable.ChildCount() < 2)
        return VM_VAR_NO_INDEX;
    VMGen_EmitExpression(gen, variable.children[1]);
    VMGen_Convert(gen, VM_TYPE_INT);
    if (variable.ChildCount() > 2) {
        // Each of two indices is checked on its own before they are packed: a negative one would
        // reach into the row before, one past 31999 into the next row. A single index is taken
        // as it is (a one-dimensional array may run past 31999 into the rows the packing gives
        // it); the access itself refuses a negative one.
        EmitIndexCheck(gen);
        // Both operands and the result of mul.i.i and add.i.i are integers: each leaves one of
        // its two types.
        VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_INT);
        VMGen_EmitOperand32(gen, kPackedRow);
        VMGen_PushType(gen, VM_TYPE_INT);
        VMGen_Emit(gen, VM_OP_MUL, VM_TYPE_INT, VM_TYPE_INT);
        VMGen_PopType(gen);
        VMGen_EmitExpression(gen, variable.children[2]);
        VMGen_Convert(gen, VM_TYPE_INT);
        EmitIndexCheck(gen);
        VMGen_Emit(gen, VM_OP_ADD, VM_TYPE_INT, VM_TYPE_INT);
        VMGen_PopType(gen);
    }
    return 0;
}

// Drops the types of the target items an access takes (the index, then the instance code).
void TakeTargetTypes(VMGen* gen, uint32_t flags)
{
    if ((flags & VM_VAR_NO_INDEX) == 0)
        VMGen_PopType(gen);
    if ((flags & VM_VAR_IMMEDIATE_INSTANCE) == 0)
        VMGen_PopType(gen);
}

void EmitAccess(VMGen* gen, bool store, int32_t id, int32_t immediate, uint32_t flags)
{
    TakeTargetTypes(gen, flags);
    if (store) {
        const uint8_t value = VMGen_PopType(gen);
        VMGen_Emit(gen, VM_OP_POP, VM_TYPE_VAR, value, immediate);
    } else {
        VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_VAR, 0, immediate);
    }
    VMGen_EmitOperand32(gen, (static_cast<uint32_t>(id) & VM_VAR_ID_MASK) | flags);
    if (!store)
        VMGen_PushType(gen, VM_TYPE_VAR);
}

void EmitPlain(VMGen* gen, bool store, int32_t id, int32_t instance)
{
    const PlainAccess access = PrepareInstance(gen, InstanceOf(gen, id, instance));
    EmitAccess(gen, store, id, access.immediate, access.flags);
}

void EmitNode(VMGen* gen, bool store, const CodeNode& variable)
{
    if (variable.kind == NODE_PLAIN_VARIABLE) {
        EmitPlain(gen, store, variable.id, variable.instance);
        return;
    }
    if (variable.kind != NODE_VARIABLE || variable.ChildCount() < 1) {
        VMGen_Fail(gen, variable.position, "Variable name expected.");
        return;
    }
    const uint32_t flags = EmitTargetAndIndex(gen, variable);
    EmitAccess(gen, store, variable.id, 0, flags);
}

}  // namespace

void VMGen_EmitPlainRead(VMGen* gen, int32_t id, int32_t instance)
{
    EmitPlain(gen, false, id, instance);
}

void VMGen_EmitPlainStore(VMGen* gen, int32_t id, int32_t instance)
{
    EmitPlain(gen, true, id, instance);
}

void VMGen_EmitVariableRead(VMGen* gen, const CodeNode& variable)
{
    EmitNode(gen, false, variable);
}

void VMGen_EmitVariableStore(VMGen* gen, const CodeNode& variable)
{
    EmitNode(gen, true, variable);
}
