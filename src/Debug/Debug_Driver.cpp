#include "Debug/Debug_Driver.h"

#include "Code/Code_DataFile.h"
#include "Code/Code_Function.h"
#include "Debug/Debug_FormEntries.h"
#include "Debug/Debug_Profiler.h"
#include "VM/VM_Debug.h"
#include "VM/VM_DebugWrite.h"

namespace {

void ProfilerInit()
{
    Debug_Profiler().Init(Code_Function_Count(), Code_EntryCount());
}

void ProfilerFree()
{
    Debug_Profiler().Free();
}

void ProfilerBeginFrame()
{
    Debug_Profiler().BeginFrame();
}

void ProfilerEndFrame()
{
    Debug_Profiler().EndFrame();
}

bool ProfilerIsActive()
{
    return Debug_Profiler().IsActive();
}

void ProfilerEnter(int32_t category, int32_t id)
{
    Debug_Profiler().Enter(category, id);
}

void ProfilerLeave()
{
    Debug_Profiler().Leave();
}

void ProfilerSetPaused(bool paused)
{
    Debug_Profiler().SetPaused(paused);
}

void StepCommand(int32_t kind)
{
    if (kind >= VM_STEP_INTO && kind <= VM_STEP_OUT)
        VM_SetStepMode(kind);
}

DebugDriver MakeDriver()
{
    DebugDriver driver = *g_DebugDriver.StandIn();
    driver.writeString = VM_DebugWriteText;
    driver.stepCommand = StepCommand;
    driver.profilerInit = ProfilerInit;
    driver.profilerFree = ProfilerFree;
    driver.profilerBeginFrame = ProfilerBeginFrame;
    driver.profilerEndFrame = ProfilerEndFrame;
    driver.profilerIsEnabled = ProfilerIsActive;
    driver.profilerEnter = ProfilerEnter;
    driver.profilerLeave = ProfilerLeave;
    driver.profilerSetPaused = ProfilerSetPaused;
    if (const DebugFormEntries* form = DebugForm_Entries()) {
        driver.formCreate = form->create;
        driver.formUpdate = form->update;
        driver.formClose = form->close;
        driver.formHide = form->hide;
        driver.formUpdateWatches = form->updateWatches;
        driver.formFilterMessage = form->filterMessage;
        driver.formExists = form->exists;
        driver.echoToForm = form->echo;
    }
    return driver;
}

}  // namespace

const DebugDriver* Debug_Driver()
{
    static const DebugDriver driver = MakeDriver();
    return &driver;
}
