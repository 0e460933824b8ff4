// Creating, changing and destroying instances through the instance commands, which run the
// Create and Destroy events and report missing objects and sprites.
#include "Code/Code_Error.h"
#include "Function/Function_Game.h"
#include "Object/Instance_Main.h"
#include "Run/Run_Commands.h"

void F_InstanceCreate(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // Set before any check, so each early return answers -1.
    Function_SetReal(result, -1);
    if (!Function_ArgCountIs(argc, 3))
        return;
    // Text in any of the three arguments raises this error before a conversion is tried.
    // Coordinates of other wrong kinds get the type report below.
    for (int32_t i = 0; i < 3; ++i) {
        if (args[i].Kind() == VALUE_STRING) {
            Error_ShowAction("instance_create( ) error: Illegal type", false);
            return;
        }
    }
    int32_t object = 0;
    if (!Function_IsNumber(&args[0]) || !Function_IsNumber(&args[1])) {
        // Names the first bad coordinate: index 1 when x is a number, else index 0, also when both
        // are bad.
        Function_Real(args, Function_IsNumber(&args[0]) ? 1 : 0);  // the type report
        return;
    }
    const float x = Function_Float(args, 0);
    const float y = Function_Float(args, 1);
    if (Function_TruncArg(args, 2, &object))
        Function_SetReal(result, Game_InstanceCreate(x, y, object));
}

// Turns the created instance into its id, or -1 when the command made none.
int32_t Game_InstanceCreate(float x, float y, int32_t object)
{
    const CGameInstance* created = Run_CreateInstance(object, x, y);
    return created != nullptr ? created->i_id : -1;
}

void F_InstanceChange(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t object = 0;
    bool performEvents = false;
    // The count is tested first because the conversions read args[0] and args[1]. Both must
    // succeed before anything changes.
    if (Function_ArgCountIs(argc, 2) && Function_TruncArg(args, 0, &object) &&
        Function_FlagArg(args, 1, &performEvents))
        Game_InstanceChange(self, object, performEvents);
}

// A null instance is ignored, so the builtin can pass self on without a test of its own.
void Game_InstanceChange(CGameInstance* instance, int32_t object, bool performEvents)
{
    if (instance != nullptr)
        Run_ChangeInstance(instance, object, performEvents);
}

// Destroys self only. The call takes no arguments, and one that passes some does nothing.
void F_InstanceDestroy(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Game_InstanceDestroy(self);
}

void Game_InstanceDestroy(CGameInstance* instance)
{
    if (instance != nullptr)
        Run_DestroyInstance(instance);
}

void F_InstanceSprite(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t sprite = 0;
    // Self is tested last, so the argument checks run even when there is no instance to change.
    if (!Function_ArgCountIs(argc, 1) || !Function_TruncArg(args, 0, &sprite) || self == nullptr)
        return;
    Run_SetInstanceSprite(self, sprite);
}

void F_PositionDestroy(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    // Both coordinates are converted before their kinds are tested, so Function_Float also sees
    // one that is not a number. The test after it then keeps the command from running with that
    // value.
    const float x = Function_Float(args, 0);
    const float y = Function_Float(args, 1);
    if (!Function_IsNumber(&args[0]) || !Function_IsNumber(&args[1]))
        return;
    Run_DestroyAtPosition(x, y);
}

void F_PositionChange(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t object = 0;
    bool performEvents = false;
    if (!Function_ArgCountIs(argc, 4) || !Function_IsNumber(&args[0]) || !Function_IsNumber(&args[1])) {
        // A wrong count also lands here, and then args may hold fewer than two values; only the
        // right count may go on to the type report.
        if (argc == 4)
            Function_Real(args, Function_IsNumber(&args[0]) ? 1 : 0);  // the type report
        return;
    }
    const float x = Function_Float(args, 0);
    const float y = Function_Float(args, 1);
    // Object and flag are both converted before the command runs, so one bad argument leaves the
    // instances at the position unchanged.
    if (!Function_TruncArg(args, 2, &object) || !Function_FlagArg(args, 3, &performEvents))
        return;
    Run_ChangeAtPosition(x, y, object, performEvents);
}
