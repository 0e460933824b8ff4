// Running a script with arguments outside the virtual machine's own calls.
#include <string>

#include "Code/Code_Arguments.h"
#include "Code/Code_Error.h"
#include "Code/Code_Stop.h"
#include "Script/Script_Main.h"

bool Script_Execute(int32_t index, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* result,
                    const ScriptValue* args)
{
    CScript* script = Script_GetScript(index);
    if (script == nullptr)
        return false;
    if (argc < 0 || argc > CODE_ARGUMENT_SLOTS) {
        // The argument slots hold 16 values; more cannot be passed.
        Error_RuntimeFatal("Script %s called with %d arguments; a script takes at most %d", Script_GetName(index), argc,
                           CODE_ARGUMENT_SLOTS);
        return false;
    }
    CArgumentScope arguments(argc, args);
    if (!arguments.Entered())
        return false;
    if (script->code != nullptr) {
        if (Code_ExecuteOrErrorText(self, other, script->code, result))
            return true;
        const std::string text = std::string("In script ") + Script_GetName(index) + ":\n" + Error_GetLastText();
        Error_SetLastText(text.c_str());
        return false;
    }
    // As no machine run starts while the game is being ended, no compiled script does.
    if (script->compiledEntry != nullptr && script->compiledEntry->script != nullptr && !Code_StopRequested()) {
        ScriptValue* slots[CODE_ARGUMENT_SLOTS];
        for (int32_t i = 0; i < CODE_ARGUMENT_SLOTS; ++i)
            slots[i] = &g_ArgumentSlots[i];
        // Compiled code may write any slot it is handed.
        Code_NoteArgumentWritten(CODE_ARGUMENT_SLOTS - 1);
        script->compiledEntry->script(self, other, result, argc, slots);
    }
    return true;
}
