// The with statement of the tree interpreter: the body runs with self set to each instance the
// value names and other set to the self of the code around it.
#include <vector>

#include "Code/Code_Operator.h"
#include "TreeRun/Code_TreeRun.h"
#include "Script/Script_Host.h"

namespace {

constexpr int32_t kFirstInstanceId = 100000;

// Self and other of the code around the with, put back however the body ends.
class CWithScope {
public:
    explicit CWithScope(CodeRunContext* ctx) : m_ctx(ctx), m_self(ctx->self), m_other(ctx->other) {}
    ~CWithScope()
    {
        m_ctx->self = m_self;
        m_ctx->other = m_other;
    }
    CWithScope(const CWithScope&) = delete;
    CWithScope& operator=(const CWithScope&) = delete;

    void Enter(CGameInstance* instance)
    {
        m_ctx->self = instance;
        m_ctx->other = m_self;
    }

private:
    CodeRunContext* m_ctx;
    CGameInstance* m_self;
    CGameInstance* m_other;
};

bool Collect(CGameInstance* instance, void* user)
{
    static_cast<std::vector<CGameInstance*>*>(user)->push_back(instance);
    return true;
}

// One instance: the body's result as it is, except that continue ends only the with (a break
// passes on to an enclosing loop).
int32_t RunOnce(CodeRunContext* ctx, CGameInstance* instance, const CodeNode& body, ScriptValue* result)
{
    CWithScope scope(ctx);
    scope.Enter(instance);
    const int32_t outcome = Code_ExecStatement(ctx, body, result);
    return outcome == CODE_RUN_CONTINUE ? CODE_RUN_NORMAL : outcome;
}

// The live instances of all or of an object, listed before the body first runs so that the body
// may create and destroy instances: continue goes to the next one, break ends the with.
int32_t RunEach(CodeRunContext* ctx, int32_t target, const CodeNode& body, ScriptValue* result)
{
    std::vector<CGameInstance*> instances;
    g_ScriptInstances->forEachTarget(target, WORLD_LISTS_WITH, Collect, &instances);
    CWithScope scope(ctx);
    for (CGameInstance* instance : instances) {
        scope.Enter(instance);
        const int32_t outcome = Code_ExecStatement(ctx, body, result);
        if (outcome == CODE_RUN_BREAK)
            return CODE_RUN_NORMAL;
        if (outcome != CODE_RUN_NORMAL && outcome != CODE_RUN_CONTINUE)
            return outcome;
    }
    return CODE_RUN_NORMAL;
}

}  // namespace

int32_t Code_ExecWith(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    double value = 0;
    if (Code_EvalReal(ctx, node.children[0], "Object id expected", &value) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    const int32_t target = Code_RoundToInt32(value);
    const CodeNode& body = node.children[1];
    switch (target) {
    case INSTANCE_SELF:
    case INSTANCE_NOT_SPECIFIED:
        return RunOnce(ctx, ctx->self, body, result);
    case INSTANCE_OTHER:
        return RunOnce(ctx, ctx->other, body, result);
    case INSTANCE_GLOBAL:
        return Code_RunError(ctx, node.children[0].position, "Cannot use global in with statement.");
    case INSTANCE_LOCAL:
        return Code_RunError(ctx, node.children[0].position, "Cannot use local in with statement.");
    default:
        break;
    }
    if (target >= kFirstInstanceId) {
        // Only a live instance: not one marked for destruction or deactivated.
        std::vector<CGameInstance*> found;
        g_ScriptInstances->forEachTarget(target, WORLD_LISTS_OBJECT_ONLY, Collect, &found);
        return found.empty() ? CODE_RUN_NORMAL : RunOnce(ctx, found.front(), body, result);
    }
    if (target == INSTANCE_ALL || target >= 0)
        return RunEach(ctx, target, body, result);
    return CODE_RUN_NORMAL;  // noone, or a value that names nothing
}
