// action_execute_script and action_inherited.
#include <string>

#include "Code/Code_Error.h"
#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Function/Function_Misc.h"
#include "Script/Script_Main.h"

namespace {

constexpr int32_t kScriptArguments = 5;

}  // namespace

// The five arguments after the script become its arguments 0 to 4 (the other slots are cleared);
// an error inside the script is reported without ending the game. A number that names no script
// does nothing and answers 0.
void F_ActionExecuteScript(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {0}))
        return;
    const int32_t script = ActionGame_RoundArg(args, 0);
    if (Script_GetScript(script) == nullptr)
        return;
    ScriptValue value = ScriptValue::Real(0);
    if (!Script_Execute(script, self, other, kScriptArguments, &value, args + 1)) {
        const std::string text = Error_GetLastText();  // the report replaces the last text
        Error_ShowAction(text.c_str(), false);
    }
    *result = value;
}

void F_ActionInherited(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    F_EventInherited(result, self, other, argc, args);
}
