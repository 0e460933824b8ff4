// The saved-game builtins.
#include "Function/Function_Game.h"
#include "Run/Run_Save.h"

namespace {

// The one text argument of a file form; nullptr for any other call.
const char* FileNameArg(int32_t argc, const ScriptValue* args)
{
    if (argc != 1 || args[0].Kind() != VALUE_STRING)
        return nullptr;
    return args[0].text != nullptr ? args[0].text : "";
}

// The one number argument of a buffer form, rounded; false for any other call.
bool BufferArg(int32_t argc, const ScriptValue* args, int32_t* id)
{
    if (argc != 1 || !Function_IsNumber(&args[0]))
        return false;
    *id = Function_RoundInt32(Function_Real(args, 0));
    return true;
}

}  // namespace

void F_GameSave(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    if (const char* name = FileNameArg(argc, args))
        Run_SaveGameFile(name);
}

void F_GameLoad(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    if (const char* name = FileNameArg(argc, args))
        Run_LoadGameFile(name);
}

void F_GameSaveBuffer(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    int32_t id = -1;
    if (BufferArg(argc, args, &id))
        Run_SaveGameBuffer(id);
}

void F_GameLoadBuffer(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Function_SetReal(result, -1);
    int32_t id = -1;
    if (BufferArg(argc, args, &id))
        Run_QueueGameLoad(id);
}
