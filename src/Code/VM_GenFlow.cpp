// with blocks, switch, and the statements that leave loops, blocks and code: break, continue,
// exit and return. Whatever a scope keeps on the stack (a repeat counter, a switched value, a
// with block's state) is given back on every path that leaves it.
#include "Code/Code_Tree.h"
#include "Code/Code_Variable.h"
#include "Code/VM_GenEmit.h"

namespace {

// popenv with the type byte 0xF0 ends the innermost with block at once.
constexpr uint32_t kPopEnvBreak = static_cast<uint32_t>(VM_OP_POPENV) << 24 | VM_POPENV_BREAK_TYPES << 16;

// The local that carries a returned value past the with blocks it leaves. Its name cannot be
// written in source text, so no script can meet it.
constexpr const char* kReturnTemporary = "$return";

// Gives back what the scopes [outermost, below) keep on the stack, innermost first. The static
// type stack is left as it is: the code after a jump still sees those items.
void EmitUnwind(VMGen* gen, size_t outermost, size_t below)
{
    for (size_t i = below; i > outermost; --i) {
        const VMGenScope& scope = gen->scopes[i - 1];
        switch (scope.kind) {
        case VMGenScopeKind::Repeat:
        case VMGenScopeKind::Switch:
            VMGen_Emit(gen, VM_OP_POPZ, scope.itemType);
            break;
        case VMGenScopeKind::With:
            VMGen_EmitWord(gen, kPopEnvBreak);
            break;
        case VMGenScopeKind::Loop:
            break;
        }
    }
}

// The innermost with scope's index + 1, or 0 when no with block is open.
size_t AboveInnermostWith(const VMGen* gen)
{
    for (size_t i = gen->scopes.size(); i > 0; --i) {
        if (gen->scopes[i - 1].kind == VMGenScopeKind::With)
            return i;
    }
    return 0;
}

}  // namespace

void VMGen_EmitWith(VMGen* gen, const CodeNode& node)
{
    const int32_t start = VMGen_NewLabel(gen, "Start");
    const int32_t popEnv = VMGen_NewLabel(gen, "PopEnv");
    const int32_t end = VMGen_NewLabel(gen, "End");
    VMGen_EmitExpression(gen, node.children[0]);
    VMGen_Convert(gen, VM_TYPE_INT);
    VMGen_Branch(gen, VM_OP_PUSHENV, popEnv);
    VMGen_PopType(gen);
    VMGen_Resolve(gen, start);
    VMGen_EmitScoped(gen, {VMGenScopeKind::With, end, popEnv, VM_TYPE_E}, node.children[1]);
    VMGen_Resolve(gen, popEnv);
    VMGen_Branch(gen, VM_OP_POPENV, start);
    if (gen->labels[static_cast<size_t>(end)].breakUses == 0)
        return;
    const int32_t cleanUp = VMGen_NewLabel(gen, "CleanUpEnd");
    VMGen_Branch(gen, VM_OP_B, cleanUp);
    VMGen_Resolve(gen, end);
    VMGen_EmitWord(gen, kPopEnvBreak);
    VMGen_Resolve(gen, cleanUp);
}

// The switched value stays on the stack: each case compares a copy of it, and End drops it.
void VMGen_EmitSwitch(VMGen* gen, const CodeNode& node)
{
    const int32_t end = VMGen_NewLabel(gen, "End");
    VMGen_EmitExpression(gen, node.children[0]);
    const uint8_t type = VMGen_TopType(gen);

    // One clause label per case or default label, by child index.
    std::vector<int32_t> clauses(node.children.size(), -1);
    for (size_t i = 1; i < node.children.size() && !gen->failed; ++i) {
        const CodeNode& child = node.children[i];
        if (child.kind == NODE_CASE || child.kind == NODE_CASE_CONSTANT) {
            clauses[i] = VMGen_NewLabel(gen, "Switch Clause");
            VMGen_Emit(gen, VM_OP_DUP, type);
            VMGen_PushType(gen, type);
            VMGen_EmitExpression(gen, child.children[0]);
            // A case compares with the switched value as a comparison does (a 64-bit case with a
            // truth value or a 64-bit value through a real).
            VMGen_AdjustCompared(gen, type);
            const uint8_t caseType = VMGen_PopType(gen);
            VMGen_PopType(gen);
            VMGen_Emit(gen, VM_OP_SEQ, caseType, type);
            VMGen_Branch(gen, VM_OP_BT, clauses[i]);
        } else if (child.kind == NODE_DEFAULT) {
            clauses[i] = VMGen_NewLabel(gen, "Switch Default");
            VMGen_Branch(gen, VM_OP_B, clauses[i]);
        }
    }
    VMGen_Branch(gen, VM_OP_B, end);

    gen->scopes.push_back({VMGenScopeKind::Switch, end, -1, type});
    std::vector<int32_t> pending;
    for (size_t i = 1; i < node.children.size(); ++i) {
        if (clauses[i] >= 0) {
            pending.push_back(clauses[i]);
            continue;
        }
        for (const int32_t clause : pending)
            VMGen_Resolve(gen, clause);
        pending.clear();
        VMGen_EmitStatement(gen, node.children[i]);
    }
    gen->scopes.pop_back();
    for (const int32_t clause : pending)
        VMGen_Resolve(gen, clause);
    VMGen_Resolve(gen, end);
    VMGen_Emit(gen, VM_OP_POPZ, VMGen_PopType(gen));
}

void VMGen_EmitBreak(VMGen* gen)
{
    if (gen->scopes.empty())
        return;
    const int32_t label = gen->scopes.back().breakLabel;
    ++gen->labels[static_cast<size_t>(label)].breakUses;
    VMGen_Branch(gen, VM_OP_B, label);
}

// A continue passes out of the switches around it to the loop or with block they stand in;
// their values are dropped on the way.
void VMGen_EmitContinue(VMGen* gen)
{
    for (size_t i = gen->scopes.size(); i > 0; --i) {
        const VMGenScope& scope = gen->scopes[i - 1];
        if (scope.continueLabel < 0)
            continue;
        EmitUnwind(gen, i, gen->scopes.size());
        VMGen_Branch(gen, VM_OP_B, scope.continueLabel);
        return;
    }
}

void VMGen_EmitExit(VMGen* gen)
{
    EmitUnwind(gen, 0, gen->scopes.size());
    VMGen_Emit(gen, VM_OP_EXIT, VM_TYPE_INT);
}

// The value is computed inside the innermost with block (it may read that block's instance).
// What lies above that block's state is dropped first; the blocks themselves can only be ended
// once the value is out of the way, so it waits in a local meanwhile.
void VMGen_EmitReturn(VMGen* gen, const CodeNode& node)
{
    const size_t innermostWith = AboveInnermostWith(gen);
    EmitUnwind(gen, innermostWith, gen->scopes.size());
    VMGen_EmitExpression(gen, node.children[0]);
    VMGen_Convert(gen, VM_TYPE_VAR);
    if (innermostWith > 0) {
        const int32_t temporary = Code_Variable_FindOrAdd(kReturnTemporary);
        VMGen_EmitPlainStore(gen, temporary, VM_INSTANCE_LOCAL);
        EmitUnwind(gen, 0, innermostWith);
        VMGen_EmitPlainRead(gen, temporary, VM_INSTANCE_LOCAL);
    }
    VMGen_Emit(gen, VM_OP_RET, VMGen_PopType(gen));
}
