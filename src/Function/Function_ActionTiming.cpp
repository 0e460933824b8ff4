// action_set_alarm and action_sleep.
#include <algorithm>

#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Function/Function_Game.h"
#include "Graphics/Graphics_Interface.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Room/Room_Draw.h"

void F_ActionSetAlarm(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    if (ActionGame_NumbersAt(args, {0, 1}))
        Fast_ActionSetAlarm(self, ActionGame_RoundArg(args, 0), ActionGame_RoundArg(args, 1));
}

void Fast_ActionSetAlarm(CGameInstance* instance, int32_t steps, int32_t alarm)
{
    if (instance == nullptr)
        return;
    int64_t value = steps;
    const int32_t current = instance->GetAlarm(alarm);
    // Relative adds only to a running alarm; a stopped one (-1) starts from the steps.
    if (g_ActionRelative != 0 && current >= 0)
        value += current;
    instance->SetAlarm(alarm, static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
}

// With redraw, the room is drawn and shown first, so that the player sees the state the game
// waits in; then the wait of sleep (at most 3 seconds).
void F_ActionSleep(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {0, 1}))
        return;
    if (ActionGame_FlagArg(args, 1)) {
        Room_Draw();
        GR_D3D_Finish_Frame(true);
        GR_D3D_Start_Frame();
    }
    F_Sleep(result, self, other, 1, args);
}
