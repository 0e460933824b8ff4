// The transition builtins: transition_define binds a script to a kind, transition_exists answers
// for the built-in kinds. The kinds, the script table and the drawing are the room transitions'.
#include "Function/Function_Game.h"
#include "Graphics/Graphics_Interface.h"

void F_TransitionDefine(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    if (!Function_IsNumber(&args[0])) {
        Function_Real(args, 0);  // the type report
        return;
    }
    const double kind = Function_Real(args, 0);
    const char* name = Arg_GetString(&args[1], 2);  // a name that is not a string is reported
    if (name != nullptr && GR_Transition_Define(Game_Round(kind), name))
        Function_SetReal(result, 1);
}

void F_TransitionExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    if (TransFunctionExists(Game_Round(a[0])))
        Function_SetReal(result, 1);
}
