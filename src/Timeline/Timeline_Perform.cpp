// Running one timeline moment.
#include "Value/Code_Value.h"
#include "Object/Event_Main.h"
#include "Run/Run_State.h"
#include "Script/Script_Main.h"
#include "Object/Instance_World.h"
#include "Timeline/Timeline_Class.h"
#include "Timeline/Timeline_Main.h"

void Event_PerformTimelineMoment(CGameInstance* self, CGameInstance* other, int32_t index, int32_t moment)
{
    if (g_Run.pendingRoom != ROOM_NONE)
        return;
    const CTimeLine* timeline = TimeLine_Get(index);
    if (timeline == nullptr)
        return;
    // A copy, taken before the run, as the moment's code may change or delete the timeline.
    // Nothing below the run uses `timeline` again.
    const TimeLineAction action = timeline->GetMomentEvent(moment);
    if (action.IsEmpty())
        return;
    const CurrentEventState saved = g_CurrentEvent;
    g_CurrentEvent.object = index;
    g_CurrentEvent.type = EVENT_TYPE_TIMELINE;
    g_CurrentEvent.number = timeline->GetMomentTime(moment);
    g_CurrentEvent.place = nullptr;
    // From here until the matching end, an event taken out of its timeline stays allocated, so
    // Execute can finish even if its code clears this very moment.
    TimeLine_BeginMomentRun();
    if (action.event != nullptr) {
        action.event->Execute(self, other);
    } else {
        ScriptValue result = ScriptValue::Real(0);
        Script_Execute(action.script, self, other, 0, &result, nullptr);
        ScriptValue::Free(&result);
    }
    TimeLine_EndMomentRun();
    // Put back from the local copy, so a moment performed inside another returns the outer one's
    // event state to it.
    g_CurrentEvent.object = saved.object;
    g_CurrentEvent.type = saved.type;
    g_CurrentEvent.number = saved.number;
    g_CurrentEvent.place = saved.place;
}
