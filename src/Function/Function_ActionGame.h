// The sound, room, timing, message, game, question and script actions: what their files share,
// and the entry points that compiled scripts call with native arguments instead of an argument
// block.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Function/Function_Args.h"

class CGameInstance;

// An action's flag argument: set from 0.5 on.
inline bool ActionGame_FlagArg(const ScriptValue* args, int32_t i)
{
    return Function_Real(args, i) >= 0.5;
}
// An action's rounded argument (halves to even; out of range or NaN gives INT32_MIN).
inline int32_t ActionGame_RoundArg(const ScriptValue* args, int32_t i)
{
    return Function_RoundInt32(Function_Real(args, i));
}

// True when the arguments at these positions are numbers. Otherwise the fatal type report of the
// first that is not, and false: the action then does nothing.
bool ActionGame_NumbersAt(const ScriptValue* args, std::initializer_list<int32_t> positions);

// The comparison of the question actions on the sign of a - b (-1, 0, 1): operation 1 smaller,
// 2 larger, 3 smaller or equal, 4 larger or equal, any other number equal.
bool ActionGame_CompareSign(int32_t sign, int32_t operation);

// action_next_room, action_end_game, action_restart_game.
void Fast_ActionNextRoom();
void Fast_ActionEndGame();
void Fast_ActionRestartGame();
// action_set_alarm for an instance (nothing for none), read with the relative flag: relative and
// the alarm running adds the steps to it.
void Fast_ActionSetAlarm(CGameInstance* instance, int32_t steps, int32_t alarm);
// action_if_number: the object's live instances compared with the number (operation 1 fewer,
// 2 more, any other number as many).
bool Fast_ActionIfNumber(int32_t object, double number, int32_t operation);
