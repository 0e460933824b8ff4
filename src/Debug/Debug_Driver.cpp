#include "Debug/Debug_Driver.h"

#include "Base/Base_CommandLineOptions.h"
#include "Buffer/Buffer_Interface.h"
#include "Code/Code_DataFile.h"
#include "Debug/Debug_FormEntries.h"
#include "Debug/Debug_Link.h"
#include "Debug/Debug_Request.h"
#include "Debug/Debug_Profiler.h"
#include "Run/Run_State.h"
#include "VM/VM_Debug.h"
#include "VM/VM_DebugWrite.h"

namespace {

void ProfilerInit()
{
    // The count is read at this call, so the profiler is given the entries known by then.
    Debug_Profiler().Init(Code_EntryCount());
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
    // A kind outside the range from VM_STEP_INTO to VM_STEP_OUT is dropped and the step mode stays
    // as it was.
    if (kind >= VM_STEP_INTO && kind <= VM_STEP_OUT)
        VM_SetStepMode(kind);
}

// A breakpoint request whole, its 16-byte head first.
void SetBreakpoints(const uint8_t* message, size_t size)
{
    CDebugRequest request(message, size);
    request.Skip(16);
    DebugLink_SetBreakpoints(&request);
}

// The payload replies over a request buffer, read from its position.
template <void (*Handler)(CDebugRequest*, IBuffer*)>
void FromBuffer(IBuffer* request, IBuffer* reply)
{
    // Clamped so that the length below can't go negative and turn huge as a size_t. With size 100,
    // position 120 gives at 100 and 0 bytes to read, and position -4 gives at 0 and all 100. The
    // request's own position isn't moved.
    const int32_t at = request->position < 0 ? 0 : (request->position > request->size ? request->size : request->position);
    CDebugRequest read(request->data + at, static_cast<size_t>(request->size - at));
    Handler(&read, reply);
}

void RunWatchCode(const char*, VMBuffer* code, ScriptValue* result)
{
    DebugLink_RunWatchCode(code, result);
}

// Once a frame: the link's turn and, while the game is paused (no step runs to refresh it), the
// local debug form's, so that its commands still answer.
void Tick()
{
    DebugLink_Tick();
    const DebugFormEntries* form = DebugForm_Entries();
    // Tested after the link's turn, so a pause or resume made there counts in this same frame.
    if (g_Run.paused != 0 && g_Options.debugMode != 0 && form != nullptr && form->exists())
        form->update();
}

bool OpenServer()
{
    return DebugLink_Open();
}

DebugDriver MakeDriver()
{
    DebugDriver driver = *g_DebugDriver.StandIn();
    driver.serverCreate = DebugLink_Create;
    driver.serverOpen = OpenServer;
    driver.serverDestroy = DebugLink_Destroy;
    driver.serverIsPresent = DebugLink_IsPresent;
    driver.createPingSocket = DebugLink_CreatePingSocket;
    driver.tick = Tick;
    driver.isConnected = DebugLink_IsConnected;
    driver.pausedLoop = DebugLink_PausedLoop;
    driver.setBreakpoints = SetBreakpoints;
    driver.writeFunctions = DebugLink_WriteFunctions;
    driver.sendInstances = FromBuffer<DebugLink_SendInstances>;
    driver.sendDataStructures = FromBuffer<DebugLink_SendDataStructures>;
    driver.setValue = FromBuffer<DebugLink_SetValue>;
    driver.runWatchCode = RunWatchCode;
    driver.writeString = VM_DebugWriteText;
    driver.stepCommand = StepCommand;
    driver.profilerInit = ProfilerInit;
    driver.profilerFree = ProfilerFree;
    driver.profilerBeginFrame = ProfilerBeginFrame;
    driver.profilerEndFrame = ProfilerEndFrame;
    // Fetched once as the table is built, while the profiler wrappers look the profiler up at each
    // call.
    driver.profilerActive = Debug_Profiler().ActiveFlag();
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
