// Script builtins of the "Resource..": names, source texts and running a script by index.
#include <algorithm>
#include <string>

#include "Code/Code_Arguments.h"
#include "Code/Code_Error.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Script/Script_Main.h"

FUNCTION_BUILTIN(F_ScriptExists)
{
    Function_SetReal(result, Script_Exists(Resource_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_ScriptName)
{
    Resource_SetName(result, Script_GetName(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_ScriptGetText)
{
    const CScript* script = Script_GetScript(Resource_Int(args, 0));
    const char* text = script != nullptr ? script->GetText() : nullptr;
    Function_SetText(result, text != nullptr ? text : "");
}

// script_execute(s, arguments...): at most 15 arguments are passed on; an error inside the script
// is reported here as a non-fatal run-time error.
FUNCTION_BUILTIN(F_ScriptExecute)
{
    if (argc < 1 || args[0].Kind() != VALUE_REAL || !Script_Exists(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to execute non-existing script.", false);
        return;
    }
    const int32_t passed = std::min(argc, CODE_ARGUMENT_SLOTS) - 1;
    ScriptValue block[CODE_ARGUMENT_SLOTS];
    for (int32_t i = 0; i < CODE_ARGUMENT_SLOTS; ++i) {
        block[i] = ScriptValue::Real(0);
        if (i < passed) {
            block[i] = ScriptValue::Undefined();
            ScriptValue::Copy(&block[i], &args[i + 1]);
        }
    }
    ScriptValue value = ScriptValue::Real(0);
    if (!Script_Execute(Resource_Int(args, 0), self, other, passed, &value, block)) {
        const std::string text = Error_GetLastText();
        Error_ShowAction(text.c_str(), false);
    }
    for (ScriptValue& slot : block)
        ScriptValue::Free(&slot);
    *result = value;
}
