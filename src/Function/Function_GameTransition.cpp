// Room transitions are drawn by the graphics layer; the builtins here keep what it needs: the
// script bound to a transition kind. The kind and the number of steps of the next room change are
// the builtin variables transition_kind and transition_steps.
#include <map>

#include "Base/Base_Console.h"
#include "Function/Function_Game.h"
#include "Function/Function_GameTransition.h"

namespace {

constexpr int32_t kFirstBuiltInKind = 1;
constexpr int32_t kLastBuiltInKind = 21;

std::map<int32_t, int32_t>& Defined()
{
    static std::map<int32_t, int32_t> defined;
    return defined;
}

}  // namespace

int32_t Game_TransitionFunction(int32_t kind)
{
    const auto found = Defined().find(kind);
    return found != Defined().end() ? found->second : -1;
}

void Game_TransitionClear()
{
    Defined().clear();
}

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
    int32_t function = -1;
    if (name == nullptr || !Code_Function_Find(name, &function))
        return;
    Defined()[Game_Round(kind)] = function;
    Function_SetReal(result, 1);
}

void F_TransitionExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    const int32_t kind = Game_Round(a[0]);
    if (kind >= kFirstBuiltInKind && kind <= kLastBuiltInKind) {
        Function_SetReal(result, 1);
        return;
    }
    DebugConsole.Output("TransFunctionExists()\n");
}
