// Statements: blocks, calls, assignments, if and the loops; the dispatch over statement kinds.
#include "Code/Code_Phase1.h"
#include "Code/Code_Tree.h"
#include "Code/VM_GenEmit.h"
#include "Variable/Variable_Main.h"

namespace {

void EmitCondition(VMGen* gen, const CodeNode& condition)
{
    VMGen_EmitExpression(gen, condition);
    VMGen_Convert(gen, VM_TYPE_BOOL);
}

// bt / bf to a label, taking the truth value.
void BranchIf(VMGen* gen, uint8_t opcode, int32_t label)
{
    VMGen_Branch(gen, opcode, label);
    // The branch takes the value at run time; dropping its type here keeps the type stack right
    // for both the jump and the fall-through.
    VMGen_PopType(gen);
}

// A call leaves its result on the stack even when nothing uses it. Without the popz, a call in a
// loop body would leave one more item on each pass.
void EmitCallStatement(VMGen* gen, const CodeNode& node)
{
    VMGen_EmitExpression(gen, node);
    VMGen_Emit(gen, VM_OP_POPZ, VMGen_PopType(gen));
}

// `bitwise` makes EmitAssign bring both operands to integers; the other operators take the target
// as the variable it was read as.
struct CompoundOperator {
    int32_t token;
    uint8_t opcode;
    bool bitwise;
};

constexpr CompoundOperator kCompound[] = {
    {TOKEN_ADD_ASSIGN, VM_OP_ADD, false}, {TOKEN_SUB_ASSIGN, VM_OP_SUB, false}, {TOKEN_MUL_ASSIGN, VM_OP_MUL, false},
    {TOKEN_DIV_ASSIGN, VM_OP_DIV, false}, {TOKEN_OR_ASSIGN, VM_OP_OR, true},    {TOKEN_AND_ASSIGN, VM_OP_AND, true},
    {TOKEN_XOR_ASSIGN, VM_OP_XOR, true},
};

// The value is emitted before the store because the store takes its target and index from above
// the value. A compound assignment reads the target, emits the value, combines the two and stores,
// so the target's own expressions are emitted for the read and again for the store.
void EmitAssign(VMGen* gen, const CodeNode& node)
{
    const CodeNode& target = node.children[0];
    const CodeNode& value = node.children[1];
    if (node.id == TOKEN_ASSIGN) {
        VMGen_EmitExpression(gen, value);
        VMGen_EmitVariableStore(gen, target);
        return;
    }
    const CompoundOperator* op = nullptr;
    for (const CompoundOperator& candidate : kCompound) {
        if (candidate.token == node.id)
            op = &candidate;
    }
    if (op == nullptr) {
        VMGen_Fail(gen, node.position, "Assignment operator expected.");
        return;
    }
    VMGen_EmitVariableRead(gen, target);
    // A bitwise one takes both sides as 32-bit integers, as the operator in an expression does.
    if (op->bitwise)
        VMGen_Convert(gen, VM_TYPE_INT);
    const uint8_t left = VMGen_TopType(gen);
    VMGen_EmitExpression(gen, value);
    const uint8_t type = VMGen_TopType(gen);
    // In `x += (a < b)` the truth value becomes 0 or 1, while a string or a real stays as it is.
    // In `x |= 2.5` the real is converted to an integer.
    if (op->bitwise ? type != VM_TYPE_INT : type == VM_TYPE_BOOL)
        VMGen_Convert(gen, VM_TYPE_INT);
    VMGen_Emit(gen, op->opcode, VMGen_PopType(gen), left);
    // The left operand stays below as the result's type.
    VMGen_EmitVariableStore(gen, target);
}

void EmitIf(VMGen* gen, const CodeNode& node)
{
    const int32_t elseLabel = VMGen_NewLabel(gen, "Else");
    EmitCondition(gen, node.children[0]);
    BranchIf(gen, VM_OP_BF, elseLabel);
    VMGen_EmitStatement(gen, node.children[1]);
    // With no else part the Else label is simply the end of the statement, and no jump over
    // anything is needed.
    if (node.ChildCount() < 3) {
        VMGen_Resolve(gen, elseLabel);
        return;
    }
    const int32_t end = VMGen_NewLabel(gen, "End");
    VMGen_Branch(gen, VM_OP_B, end);
    VMGen_Resolve(gen, elseLabel);
    VMGen_EmitStatement(gen, node.children[2]);
    VMGen_Resolve(gen, end);
}

// The test stands at the top, so a condition that is false at the start skips the body. A continue
// goes to Repeat and tests again; a break goes to End.
void EmitWhile(VMGen* gen, const CodeNode& node)
{
    const int32_t repeat = VMGen_NewLabel(gen, "Repeat");
    const int32_t end = VMGen_NewLabel(gen, "End");
    VMGen_Resolve(gen, repeat);
    EmitCondition(gen, node.children[0]);
    BranchIf(gen, VM_OP_BF, end);
    VMGen_EmitScoped(gen, {VMGenScopeKind::Loop, end, repeat, VM_TYPE_E}, node.children[1]);
    VMGen_Branch(gen, VM_OP_B, repeat);
    VMGen_Resolve(gen, end);
}

// The loop ends when the condition is true: bf jumps back while it is false, and the body runs at
// least once. A continue lands on Until so that the condition is still tested.
void EmitDo(VMGen* gen, const CodeNode& node)
{
    const int32_t repeat = VMGen_NewLabel(gen, "Repeat");
    const int32_t condition = VMGen_NewLabel(gen, "Until");
    const int32_t end = VMGen_NewLabel(gen, "End");
    VMGen_Resolve(gen, repeat);
    VMGen_EmitScoped(gen, {VMGenScopeKind::Loop, end, condition, VM_TYPE_E}, node.children[0]);
    VMGen_Resolve(gen, condition);
    EmitCondition(gen, node.children[1]);
    BranchIf(gen, VM_OP_BF, repeat);
    VMGen_Resolve(gen, end);
}

// The children are the initial statement, condition, step and body, but the body is emitted before
// the step. A continue jumps to Repeat, where the step runs; a jump straight to Start would skip
// it.
void EmitFor(VMGen* gen, const CodeNode& node)
{
    const int32_t start = VMGen_NewLabel(gen, "Start");
    const int32_t repeat = VMGen_NewLabel(gen, "Repeat");
    const int32_t end = VMGen_NewLabel(gen, "End");
    VMGen_EmitStatement(gen, node.children[0]);
    VMGen_Resolve(gen, start);
    EmitCondition(gen, node.children[1]);
    BranchIf(gen, VM_OP_BF, end);
    VMGen_EmitScoped(gen, {VMGenScopeKind::Loop, end, repeat, VM_TYPE_E}, node.children[3]);
    VMGen_Resolve(gen, repeat);
    VMGen_EmitStatement(gen, node.children[2]);
    VMGen_Branch(gen, VM_OP_B, start);
    VMGen_Resolve(gen, end);
}

void EmitPushInt(VMGen* gen, int32_t value)
{
    VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_INT);
    VMGen_EmitOperand32(gen, static_cast<uint32_t>(value));
    VMGen_PushType(gen, VM_TYPE_INT);
}

// An instruction on the two integers on top that leaves one item of `result`.
void EmitIntegerPair(VMGen* gen, uint8_t opcode, uint8_t result)
{
    VMGen_Emit(gen, opcode, VM_TYPE_INT, VM_TYPE_INT);
    VMGen_PopType(gen);
    VMGen_PopType(gen);
    VMGen_PushType(gen, result);
}

// The copy's type is recorded too, so that the instruction taking the copy leaves the counter's
// own type in place below.
void EmitDupInt(VMGen* gen)
{
    VMGen_Emit(gen, VM_OP_DUP, VM_TYPE_INT);
    VMGen_PushType(gen, VM_TYPE_INT);
}

// The counter stays on the stack while the body runs; every path out of the loop drops it at
// End.
void EmitRepeat(VMGen* gen, const CodeNode& node)
{
    const int32_t repeat = VMGen_NewLabel(gen, "Repeat");
    const int32_t step = VMGen_NewLabel(gen, "Step");
    const int32_t end = VMGen_NewLabel(gen, "End");
    VMGen_EmitExpression(gen, node.children[0]);
    VMGen_Convert(gen, VM_TYPE_INT);
    // A count of 0 or less skips the body. The compare takes only the copy, so the counter is
    // still there for the popz at End.
    EmitDupInt(gen);
    EmitPushInt(gen, 0);
    EmitIntegerPair(gen, VM_OP_SLE, VM_TYPE_BOOL);
    BranchIf(gen, VM_OP_BT, end);
    VMGen_Resolve(gen, repeat);
    // The integer item type lets EmitUnwind drop the counter for an exit or a return. A break
    // drops nothing itself, since it jumps to the popz at End.
    VMGen_EmitScoped(gen, {VMGenScopeKind::Repeat, end, step, VM_TYPE_INT}, node.children[1]);
    VMGen_Resolve(gen, step);
    // From a count of 3 the counter goes to 2 and 1, each true, and the body runs again; at 0 the
    // branch falls through after three runs.
    EmitPushInt(gen, 1);
    EmitIntegerPair(gen, VM_OP_SUB, VM_TYPE_INT);
    EmitDupInt(gen);
    VMGen_Convert(gen, VM_TYPE_BOOL);
    BranchIf(gen, VM_OP_BT, repeat);
    VMGen_Resolve(gen, end);
    VMGen_Emit(gen, VM_OP_POPZ, VMGen_PopType(gen));
}

// Acts while compiling and emits no instruction: the names are registered even if the statement
// stands in a branch that is not taken at run time.
void EmitGlobalVar(const CodeNode& node)
{
    for (const CodeNode& name : node.children)
        Variable_AddGlobal(name.id);
}

void EmitBlock(VMGen* gen, const CodeNode& node)
{
    for (const CodeNode& statement : node.children)
        VMGen_EmitStatement(gen, statement);
}

}  // namespace

// The scope is open for the body alone, so conditions and a for loop's step lie outside it. Push
// and pop stay paired even when the body fails.
void VMGen_EmitScoped(VMGen* gen, const VMGenScope& scope, const CodeNode& body)
{
    gen->scopes.push_back(scope);
    VMGen_EmitStatement(gen, body);
    gen->scopes.pop_back();
}

void VMGen_EmitStatement(VMGen* gen, const CodeNode& node)
{
    // After a failure nested statements return at once, so the emitters that recurse need no
    // checks of their own.
    if (gen->failed)
        return;
    // A block marks no line; the statements in it mark theirs.
    if (node.kind != NODE_BLOCK)
        VMGen_MarkLine(gen, node.position);
    switch (node.kind) {
    case NODE_BLOCK:
        EmitBlock(gen, node);
        return;
    case NODE_CALL:
        EmitCallStatement(gen, node);
        return;
    case NODE_ASSIGN:
        EmitAssign(gen, node);
        return;
    case NODE_IF:
        EmitIf(gen, node);
        return;
    case NODE_WHILE:
        EmitWhile(gen, node);
        return;
    case NODE_DO:
        EmitDo(gen, node);
        return;
    case NODE_FOR:
        EmitFor(gen, node);
        return;
    case NODE_REPEAT:
        EmitRepeat(gen, node);
        return;
    case NODE_WITH:
        VMGen_EmitWith(gen, node);
        return;
    case NODE_SWITCH:
        VMGen_EmitSwitch(gen, node);
        return;
    case NODE_BREAK:
        VMGen_EmitBreak(gen);
        return;
    case NODE_CONTINUE:
        VMGen_EmitContinue(gen);
        return;
    case NODE_EXIT:
        VMGen_EmitExit(gen);
        return;
    case NODE_RETURN:
        VMGen_EmitReturn(gen, node);
        return;
    case NODE_GLOBALVAR:
        EmitGlobalVar(node);
        return;
    default:
        // Empty statements, var declarations and labels outside a switch body make no code.
        return;
    }
}
