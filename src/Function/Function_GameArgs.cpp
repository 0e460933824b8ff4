// Argument readers and the live and shape tests shared by the "Game.." family handlers.
#include "Function/Function_Game.h"
#include "Object/Instance_Main.h"
#include "Graphics/Graphics_Interface.h"

// Checks script arguments before a handler acts on them: a non-number is reported and the reader
// returns false, on which the caller is expected to stop. The two single-value readers leave their
// output alone on failure, while the array reader may already have filled earlier slots.
bool Function_TruncArg(const ScriptValue* args, int32_t i, int32_t* out)
{
    if (!Function_IsNumber(&args[i])) {
        Function_Real(args, i);  // the type report
        return false;
    }
    *out = Arg_GetInt32(&args[i], i + 1);
    return true;
}

bool Function_FlagArg(const ScriptValue* args, int32_t i, bool* out)
{
    if (!Function_IsNumber(&args[i])) {
        Function_Real(args, i);  // the type report
        return false;
    }
    *out = Function_Float(args, i) >= 0.5f;
    return true;
}

bool Function_IsLive(const CGameInstance* instance)
{
    return instance != nullptr && instance->i_marked == 0 && instance->i_deactivated == 0;
}

bool Function_HasShape(const CGameInstance* instance)
{
    // The instance is dereferenced without a test, so it must not be null here, unlike in
    // Function_IsLive.
    return Sprite_Exists(instance->i_spriteindex) || Sprite_Exists(instance->i_maskindex);
}

bool Function_NumberArgs(int32_t argc, const ScriptValue* args, int32_t count, double* out)
{
    // The count comes first because the loop reads args[0] to args[count - 1].
    if (!Function_ArgCountIs(argc, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!Function_IsNumber(&args[i])) {
            Function_Real(args, i);  // the type report
            return false;
        }
        out[i] = Function_Real(args, i);
    }
    return true;
}
