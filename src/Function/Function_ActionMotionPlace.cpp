// The motion actions that place self by the room and its neighbours: a random free place, the
// grid, wrapping around the room, moving to contact and bouncing.
#include "Function/Function_Action.h"
#include "Function/Function_ActionMotion.h"
#include "Object/Instance_Main.h"
#include "Run/Run_Commands.h"

namespace {

// One try fewer than move_random makes.
constexpr int32_t kActionRandomTries = 99;

enum WrapDirection : int32_t { WRAP_HORIZONTAL = 0, WRAP_VERTICAL = 1, WRAP_BOTH = 2 };

}  // namespace

void F_ActionMoveRandom(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        Game_MoveRandom(i, Game_Round(a[0]), Game_Round(a[1]), kActionRandomTries);
    });
}

void F_ActionSnap(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        Game_MoveSnap(i, Game_Float(a[0]), Game_Float(a[1]));
    });
}

// Any direction other than the three wraps nothing.
void F_ActionWrap(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<1>(self, argc, args, [](CGameInstance* i, const double* a) {
        const int32_t direction = Game_Round(a[0]);
        Run_WrapInstance(i, direction == WRAP_HORIZONTAL || direction == WRAP_BOTH,
                         direction == WRAP_VERTICAL || direction == WRAP_BOTH);
    });
}

void F_ActionMoveContact(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<3>(self, argc, args, [](CGameInstance* i, const double* a) {
        Run_MoveContact(i, Game_Float(a[0]), Game_Float(a[1]), Game_Flag(a[2]));
    });
}

// Against 1 bounces off every instance, anything else off the solid ones.
void F_ActionBounce(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        Run_Bounce(i, Game_Flag(a[0]), Game_Round(a[1]) == 1);
    });
}
