// The time-line actions: which time line self runs, where it stands, how fast it goes, and
// whether it runs and loops. Positions are rounded; a relative position or speed is added.
#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"

// Choosing a time line also starts it, while its speed and looping stay as they were. Self is
// tested first, so without an instance the arguments are not even checked.
void F_ActionSetTimeline(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    if (self == nullptr || !ActionGame_NumbersAt(args, {0, 1}))
        return;
    self->i_timelineindex = ActionGame_RoundArg(args, 0);
    self->i_timelineposition = static_cast<float>(ActionGame_RoundArg(args, 1));
    self->i_timelinerunning = 1;
}

void F_ActionSetTimelinePosition(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    if (self == nullptr || !ActionGame_NumbersAt(args, {0}))
        return;
    const float position = static_cast<float>(ActionGame_RoundArg(args, 0));
    // A relative argument of -4 at position 10 gives 6. The sum is not clamped here, so it can
    // fall below 0.
    self->i_timelineposition = g_ActionRelative != 0 ? self->i_timelineposition + position : position;
}

void F_ActionSetTimelineSpeed(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    if (self == nullptr || !ActionGame_NumbersAt(args, {0}))
        return;
    // Unlike a position, the speed is not rounded, so 0.5 stays 0.5.
    const float speed = static_cast<float>(Function_Real(args, 0));
    self->i_timelinespeed = g_ActionRelative != 0 ? self->i_timelinespeed + speed : speed;
}

// Start 0 means "start at once"; any other value leaves the time line paused.
void F_ActionTimelineSet(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args)
{
    if (self == nullptr || !ActionGame_NumbersAt(args, {0, 1, 2, 3}))
        return;
    self->i_timelineindex = ActionGame_RoundArg(args, 0);
    self->i_timelineposition = static_cast<float>(ActionGame_RoundArg(args, 1));
    // The test is on the rounded argument, so 0.3 also starts the time line.
    self->i_timelinerunning = ActionGame_RoundArg(args, 2) == 0 ? 1 : 0;
    // Only a value that rounds to 1 turns looping on; 2 turns it off.
    self->i_timelineloop = ActionGame_RoundArg(args, 3) == 1 ? 1 : 0;
}

void F_ActionTimelineStart(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue*)
{
    // The position is left alone, so a paused time line goes on from where it stood.
    if (self != nullptr)
        self->i_timelinerunning = 1;
}

void F_ActionTimelinePause(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue*)
{
    if (self != nullptr)
        self->i_timelinerunning = 0;
}

void F_ActionTimelineStop(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue*)
{
    if (self == nullptr)
        return;
    // Stopping also rewinds, which pausing does not: a later start begins at position 0. The time
    // line's index and speed are kept.
    self->i_timelinerunning = 0;
    self->i_timelineposition = 0;
}
