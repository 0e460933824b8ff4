// The instance actions: destroying self, creating instances (still, moving or of a random one of
// four objects), changing self into another object and destroying the instances at a point.
#include <iterator>

#include "Function/Function_Action.h"
#include "Function/Function_ActionMotion.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Run/Run_Commands.h"
#include "Support/Support_Random.h"

namespace {

// Arguments (object, x, y, ...): the object truncated, the numbers after it as reals.
template <int32_t count, typename Create>
void CreateCall(CGameInstance* self, int32_t argc, const ScriptValue* args, Create create)
{
    // The callback runs only when all the numbers were read and self is present, so a call without
    // a self creates nothing. It reads a[0] to a[2], so count must be at least 3. The whole array
    // goes on to create, which lets a caller with a larger count read the numbers after the
    // position.
    Action_WithNumbers<count>(self, argc, args, [create](CGameInstance* i, const double* a) {
        // With the relative flag set, a self at (100, 50) and arguments (10, -5) give (110, 45);
        // without it the point is (10, -5).
        const ActionPoint at = Action_Point(i, Game_Float(a[1]), Game_Float(a[2]));
        create(Game_Trunc(a[0]), at, a);
    });
}

}  // namespace

void Fast_ActionKillObject(CGameInstance* instance)
{
    Run_DestroyInstance(instance);
}

void F_ActionKillObject(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Fast_ActionKillObject(self);
}

void F_ActionCreateObject(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CreateCall<3>(self, argc, args,
                  [](int32_t object, ActionPoint at, const double*) { Run_CreateInstance(object, at.x, at.y); });
}

void F_ActionCreateObjectMotion(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // The relative flag shifts only the position; a[3] and a[4] are passed on as given.
    CreateCall<5>(self, argc, args, [](int32_t object, ActionPoint at, const double* a) {
        Run_CreateInstanceMoving(object, at.x, at.y, Game_Float(a[3]), Game_Float(a[4]));
    });
}

// (object1 .. object4, x, y): one of the existing objects among the four, drawn at random.
void F_ActionCreateObjectRandom(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // CreateCall does not fit here, because the position comes after four objects, at a[4] and
    // a[5].
    Action_WithNumbers<6>(self, argc, args, [](CGameInstance* i, const double* a) {
        int32_t objects[4];
        bool any = false;
        for (int32_t k = 0; k < 4; ++k) {
            objects[k] = Game_Trunc(a[k]);
            any = any || Object_Exists(objects[k]);
        }
        // With no existing object among the four, the redraw loop below would never end.
        if (!any)
            return;
        int32_t drawn = objects[Random_Int(4)];
        // Drawing again until an object exists gives each existing entry the same chance. If only
        // entries 0 and 2 exist, each is picked half the time, and an object listed twice counts
        // twice.
        while (!Object_Exists(drawn))
            drawn = objects[Random_Int(4)];
        const ActionPoint at = Action_Point(i, Game_Float(a[4]), Game_Float(a[5]));
        Run_CreateInstance(drawn, at.x, at.y);
    });
}

void Fast_ActionChangeObject(CGameInstance* instance, int32_t object, bool performEvents)
{
    Game_InstanceChange(instance, object, performEvents);
}

void F_ActionChangeObject(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        Fast_ActionChangeObject(i, Game_Trunc(a[0]), Game_Flag(a[1]));
    });
}

void F_ActionKillPosition(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        // The point follows the relative flag, so (0, 0) then means self's own position.
        const ActionPoint at = Action_Point(i, Game_Float(a[0]), Game_Float(a[1]));
        Run_DestroyAtPosition(at.x, at.y);
    });
}
