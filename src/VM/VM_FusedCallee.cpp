// What the script of a fused call resolves to, looked up once and kept until a code unit's tables
// or the script table change (g_VMUnitGeneration).
#include "VM/VM_Fused.h"

#include "VM/VM_CodeKinds.h"
#include "VM/VM_FastCall.h"
#include "VM/VM_Format.h"
#include "Script/Script_Main.h"

namespace {

// An op reading argument `copy->slot` (plus `added`) as the leaf reads it: by `passed` from the
// register where the call holds it, or as a constant for one not passed (its slot holds real 0).
void ReadArgument(const VMFusedOp& call, int32_t base, uint8_t passed, double added, VMFusedOp* copy)
{
    if (copy->slot < call.right) {
        copy->opcode = passed;
        copy->left = static_cast<uint8_t>(base - 1 - copy->slot);
    } else {
        copy->opcode = VM_FUSED_CONSTANT;
        copy->constant = 0.0 + added;
    }
}

// The callee's first statement as VMFusedCallee::leaf has it for `call`, into `leaf`; false when
// it is not such a statement or its registers do not fit past the call's.
bool MakeLeaf(const VMFusedCode& fused, const VMFusedOp* entry, const VMFusedOp& call, std::vector<VMFusedOp>* leaf)
{
    // The call's operands are all variables, as the items the statement after it takes are.
    const int32_t base = call.left;
    const int32_t below = call.left - call.right;
    const VMFusedOp* take = call.nextOp;
    if (call.word != static_cast<uint32_t>(call.left) * VM_VAR_ITEM_SIZE || take == nullptr ||
        take->opcode != VM_FUSED_TAKE || take->left != below + 1 ||
        take->word != static_cast<uint32_t>(below + 1) * VM_VAR_ITEM_SIZE)
        return false;
    const auto fits = [base](int32_t reg) { return base + reg < VM_FUSED_REGISTERS; };
    const VMFusedOp* end = fused.ops.data() + fused.ops.size();
    for (const VMFusedOp* op = entry; op < end; ++op) {
        VMFusedOp copy = *op;
        copy.target = static_cast<uint8_t>(base + op->target);
        switch (op->opcode) {
        case VM_FUSED_CONSTANT:
            break;
        case VM_FUSED_LOAD_ARGUMENT:
            ReadArgument(call, base, VM_FUSED_MOVE, 0.0, &copy);
            break;
        case VM_FUSED_ARGUMENT_ADD_CONSTANT:
            ReadArgument(call, base, VM_FUSED_ADD_CONSTANT, op->constant, &copy);
            break;
        case VM_FUSED_ADD:
        case VM_FUSED_SUB:
        case VM_FUSED_MUL:
        case VM_FUSED_INT_ADD:
        case VM_FUSED_INT_SUB:
        case VM_FUSED_INT_MUL:
            if (!fits(op->right))
                return false;
            copy.right = static_cast<uint8_t>(base + op->right);
            [[fallthrough]];
        case VM_FUSED_ADD_CONSTANT:
        case VM_FUSED_MUL_CONSTANT:
        case VM_FUSED_TRUNCATE:
            if (!fits(op->left))
                return false;
            copy.left = static_cast<uint8_t>(base + op->left);
            break;
        case VM_FUSED_RETURN:
            // ret's operand is the statement's one register left.
            copy.opcode = VM_FUSED_LEAF_RETURN;
            copy.left = static_cast<uint8_t>(base);
            copy.target = static_cast<uint8_t>(below);
            copy.nextOp = take;
            copy.next = call.next;
            leaf->push_back(copy);
            return true;
        default:
            return false;
        }
        if (!fits(op->target))
            return false;
        leaf->push_back(copy);
    }
    return false;
}

// A first statement that compares an argument the call passes with a constant and, when that
// holds, goes on forward to a statement MakeLeaf takes: the comparison as the leaf's guard, then
// that statement, into `leaf`.
bool MakeGuardedLeaf(const VMFusedCode& fused, const VMFusedOp* entry, const VMFusedOp& call,
                     std::vector<VMFusedOp>* leaf)
{
    if (VM_FusedCompareForm(entry->opcode) != VM_FUSED_FORM_ARGUMENT || entry->slot >= call.right ||
        (entry->backward & 1) != 0 || entry->jumpOp == nullptr)
        return false;
    VMFusedOp guard = *entry;
    guard.opcode = static_cast<uint8_t>(entry->opcode - VM_FUSED_FORM_ARGUMENT + VM_FUSED_FORM_GUARD);
    guard.left = static_cast<uint8_t>(call.left - 1 - entry->slot);
    guard.nextOp = &call;
    // The callee's statement when the comparison does not hold, unless that lies behind it.
    guard.jumpOp = (entry->backward & 2) == 0 ? entry->nextOp : nullptr;
    leaf->push_back(guard);
    return MakeLeaf(fused, entry->jumpOp, call, leaf);
}

}  // namespace

bool VM_FusedResolveCallee(VMFusedCallee* callee, const VMFusedOp& call)
{
    callee->generation = 0;
    const CScript* script = Script_GetScript(callee->script);
    CCode* code = script != nullptr ? VM_EnterableCode(script) : nullptr;
    if (code == nullptr)
        return false;
    VMBuffer* buffer = code->bytecode;
    const uint8_t* kinds = VM_MadeCodeKinds(buffer);
    if (kinds == nullptr)
        kinds = VM_MakeCodeKinds(buffer);
    if (kinds == nullptr)
        return false;
    callee->code = code;
    callee->unit = &VM_UnitOf(code);
    callee->kinds = kinds;
    callee->usesLocals = buffer->kinds.usesLocals;
    callee->fused = nullptr;
    callee->entry = nullptr;
    callee->leaf.clear();
    VMFusedCode* fused = buffer->kinds.fused.get();
    if (kinds[0] == VM_FAST_FUSED && fused != nullptr && fused->statementAt[0] >= 0) {
        callee->fused = fused;
        callee->entry = &fused->ops[static_cast<size_t>(fused->statementAt[0])];
        if (!MakeLeaf(*fused, callee->entry, call, &callee->leaf)) {
            callee->leaf.clear();
            if (!MakeGuardedLeaf(*fused, callee->entry, call, &callee->leaf))
                callee->leaf.clear();
        }
    }
    // Made tables moved the generation on: the resolution is as of now.
    callee->generation = g_VMUnitGeneration;
    return true;
}
