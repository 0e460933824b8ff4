/*
 * Rewrites a parsed tree in place from the leaves up, so a node is handled only once its children
 * have their final form. One walk therefore folds a whole chain: 2 * 3 + 1 becomes 6 + 1 and then
 * 7. The set of declared names belongs to the pass object and grows as the walk goes on, which
 * makes the order of the visit part of the result. The first node that fails ends the walk.
 */
#include "Code/Code_Phase4.h"

#include <unordered_set>

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Code/Code_Operator.h"

namespace {

class CPostPass {
public:
    explicit CPostPass(const CCode* unit) : m_unit(unit) {}

    bool Visit(CodeNode* node)
    {
        for (CodeNode& child : node->children) {
            if (!Visit(&child))
                return false;
        }
        switch (node->kind) {
        case NODE_VAR:
            // A name counts from here to the end of the unit, whatever block declares it; a use
            // visited earlier keeps its target.
            for (const CodeNode& name : node->children)
                m_locals.insert(name.id);
            return true;
        case NODE_VARIABLE:
            return BindVariable(node);
        case NODE_UNARY:
            return FoldUnary(node);
        case NODE_BINARY:
            return FoldBinary(node);
        case NODE_CASE:
            if (node->children[0].IsConstant())
                node->kind = NODE_CASE_CONSTANT;
            return true;
        default:
            return true;
        }
    }

private:
    bool BindVariable(CodeNode* node)
    {
        CodeNode& target = node->children[0];
        const bool indexed = node->ChildCount() > 1;
        if (target.IsRealConstant()) {
            // Only the unwritten target is rebound, so self.x stays -1 even when x is declared.
            // This comes before the copy into `instance` below, which must see -7.
            if (target.value.real == static_cast<double>(INSTANCE_NOT_SPECIFIED) && m_locals.count(node->id) != 0)
                target.value.real = INSTANCE_LOCAL;
            // An indexed variable keeps its kind, yet its target child has already been rebound.
            if (!indexed) {
                node->kind = NODE_PLAIN_VARIABLE;
                node->instance = Code_RoundToInt32(target.value.real);
            }
        } else if (target.IsConstant() && target.value.Kind() == VALUE_STRING && !indexed) {
            Error_CompileError(m_unit->source, m_unit->kind, node->position, "Left hand side must be a real value.");
            return false;
        }
        return true;
    }

    bool FoldUnary(CodeNode* node)
    {
        CodeNode& operand = node->children[0];
        if (!operand.IsConstant())
            return true;
        if (!Code_UnaryOperation(m_unit, operand.position, node->id, &operand.value))
            return false;
        ScriptValue folded = operand.value;
        // The folded value now owns any text; the operand is emptied first because BecomeConstant
        // frees the children, which would free that text too.
        operand.value = ScriptValue::Real(0);
        node->BecomeConstant(folded);
        return true;
    }

    bool FoldBinary(CodeNode* node)
    {
        CodeNode& left = node->children[0];
        const CodeNode& right = node->children[1];
        if (!left.IsConstant() || !right.IsConstant())
            return true;
        // Measured before the operation runs, so an overlong string is never built; the node stays
        // a binary operation.
        if (Code_OperationTextLength(node->id, &left.value, &right.value) > CODE_MAX_FOLDED_TEXT)
            return true;
        if (!Code_BinaryOperation(m_unit, right.position, node->id, &left.value, &right.value))
            return false;
        ScriptValue folded = left.value;
        left.value = ScriptValue::Real(0);
        node->BecomeConstant(folded);
        return true;
    }

    const CCode* m_unit;
    std::unordered_set<int32_t> m_locals;
};

}  // namespace

bool Code_PostPass(const CCode* unit, CodeNode* root)
{
    Error_ClearFlag();
    CPostPass pass(unit);
    // The flag is read as well, so an error raised without a false return still fails the pass.
    return pass.Visit(root) && !Error_FlagIsSet();
}
