// Timeline builtins of the "Resource..": moments run scripts; operations on an index that names no
// timeline do nothing.
#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Script/Script_Main.h"
#include "Object/Instance_World.h"
#include "Timeline/Timeline_Class.h"
#include "Timeline/Timeline_Main.h"

namespace {

// Serves the timeline builtins: TimeLineArg turns the first argument into a timeline, and the
// operation is then called on it. Adding, deleting, naming and testing existence go to the
// timeline table by index instead. A failed deletion and a moment with an unknown script are
// reported as non-fatal errors.
CTimeLine* TimeLineArg(const ScriptValue* args)
{
    return TimeLine_Get(Resource_Int(args, 0));
}

}  // namespace

FUNCTION_BUILTIN(F_TimelineExists)
{
    Function_SetReal(result, TimeLine_Exists(Resource_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_TimelineName)
{
    Resource_SetName(result, TimeLine_GetName(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_TimelineAdd)
{
    Function_SetReal(result, TimeLine_Add());
}
FUNCTION_BUILTIN(F_TimelineDelete)
{
    if (!TimeLine_Delete(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to delete non-existing timeline.", false);
        return;
    }
    Function_SetReal(result, 1);
}
FUNCTION_BUILTIN(F_TimelineMomentClear)
{
    if (CTimeLine* timeline = TimeLineArg(args))
        timeline->ClearMoment(Resource_Int(args, 1));
}
FUNCTION_BUILTIN(F_TimelineClear)
{
    if (CTimeLine* timeline = TimeLineArg(args))
        timeline->Clear();
}
FUNCTION_BUILTIN(F_TimelineMomentAdd)
{
    // Only writes a console line: no timeline is looked up and no result is set.
    DebugConsole.Output("timeline_moment_add :: deprecated function\n");
}
// A moment may only run a script that exists: any other index is refused with a report.
FUNCTION_BUILTIN(F_TimelineMomentAddScript)
{
    CTimeLine* timeline = TimeLineArg(args);
    // The timeline is tested before the script, so a bad timeline stays silent even if the script
    // is bad too.
    if (timeline == nullptr)
        return;
    const int32_t script = Resource_Int(args, 2);
    if (!Script_Exists(script)) {
        Error_ShowAction("timeline_moment_add_script: script does not exist", false);
        return;
    }
    timeline->AddMomentScript(Resource_Int(args, 1), script);
}
FUNCTION_BUILTIN(F_TimelineSize)
{
    const CTimeLine* timeline = TimeLineArg(args);
    // A missing timeline answers 0, the same as an empty one.
    Function_SetReal(result, timeline != nullptr ? timeline->GetMomentCount() : 0);
}
FUNCTION_BUILTIN(F_TimelineMaxMoment)
{
    const CTimeLine* timeline = TimeLineArg(args);
    const int32_t count = timeline != nullptr ? timeline->GetMomentCount() : 0;
    // The last entry is taken as the latest, which relies on moments being kept in time order.
    // With 3 moments entry 2 is read; with none, the test avoids asking for entry -1.
    Function_SetReal(result, count > 0 ? timeline->GetMomentTime(count - 1) : 0);
}
