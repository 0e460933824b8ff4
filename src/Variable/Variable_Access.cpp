/*
 * Routes a variable access by its id, either to the instance's own variable list or to the getter
 * or setter in the builtin's table row.
 */
#include "Script/Script_Object.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

namespace {

// Ids above this are user variables.
constexpr int32_t kLastBuiltinId = 9999;

}  // namespace

bool Variable_GetValue(CGameInstance* instance, int32_t id, int32_t index, ScriptValue* out)
{
    if (id > kLastBuiltinId) {
        CVariableList* variables = Instance_VariablesOf(instance);
        // An instance without a list has no variables set, so the read takes the unset path.
        if (variables == nullptr)
            return Variable_ReadUnset(out);
        return variables->GetVar(id, index, out);
    }
    const BuiltinVariable* row = Variable_GetBuiltIn(id);
    // An unknown id or a builtin without a getter still fills the output with real 0, so the
    // caller holds a valid value despite the false.
    if (row == nullptr || row->getter == nullptr) {
        *out = ScriptValue::Real(0.0);
        return false;
    }
    return row->getter(instance, index, out);
}

bool Variable_SetValue(CGameInstance* instance, int32_t id, int32_t index, const ScriptValue* value)
{
    if (id > kLastBuiltinId) {
        CVariableList* variables = Instance_VariablesOf(instance);
        if (variables != nullptr)
            variables->SetVar(id, index, value);
        return true;
    }
    const BuiltinVariable* row = Variable_GetBuiltIn(id);
    // A builtin without a setter is refused before anything changes.
    if (row == nullptr || row->setter == nullptr)
        return false;
    return row->setter(instance, index, value);
}
