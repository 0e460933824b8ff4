// The dispatch of one whole debugger request by its command word, and the replies written here.
#include "Base/Base_DebugOutput.h"
#include "Buffer/Buffer_Interface.h"
#include "Code/Code_DataFile.h"
#include "Debug/Debug_Link.h"
#include "Debug/Debug_Profiler.h"
#include "Debug/Debug_Request.h"
#include "Debug/Debug_VMState.h"
#include "Networking/Networking_Framing.h"
#include "Run/Run_Commands.h"
#include "Run/Run_State.h"
#include "VM/VM_DebugWrite.h"

namespace {

// Stays -1 until DebugLink_SetPickedInstance is called; reading it for the debugger does not clear
// it.
int32_t s_pickedInstance = -1;

// A status request also drives the profiler: the first one sizes its tables by the number of code
// entries, and each one switches measuring on or off before taking the report.
void WriteStatus(IBuffer* reply, uint32_t echoed, bool profiling)
{
    VM_DebugWriteU32(reply, g_Run.paused != 0 ? 1 : 0);
    VM_DebugWriteU32(reply, echoed);
    VM_DebugWriteS32(reply, DebugLink_TakeFrameRate());
    VM_DebugWriteU32(reply, DebugLink_MemoryInUse());
    Debug_WriteOutput(reply);
    CProfiler& profiler = Debug_Profiler();
    if (!profiler.IsInitialised())
        profiler.Init(Code_EntryCount());
    // Comes after Init, which leaves the profiler off; the other way round the first status
    // request could not turn measuring on.
    profiler.SetEnabled(profiling);
    profiler.WriteReport(reply);
}

// The instance and VM state follow only while the game is paused, so the reader must look at the
// first word to know whether the reply goes on after the memory figure.
void WriteUpdate(IBuffer* reply, bool withInstances)
{
    VM_DebugWriteU32(reply, g_Run.paused != 0 ? 1 : 0);
    VM_DebugWriteU32(reply, DebugLink_MemoryInUse());
    if (g_Run.paused != 0)
        VM_DebugWriteState(reply, withInstances);
}

// The body of a payload command; false when one of its fields ran past the request.
bool WritePayloadReply(uint32_t command, CDebugRequest* request, IBuffer* reply)
{
    switch (command) {
    case DEBUG_INSTANCES:
        DebugLink_SendInstances(request, reply);
        break;
    case DEBUG_WATCHES:
        DebugLink_EvaluateWatches(request, reply);
        break;
    case DEBUG_ARRAYS:
        DebugLink_SendArrays(request, reply);
        break;
    case DEBUG_DATA_STRUCTURES:
        DebugLink_SendDataStructures(request, reply);
        break;
    case DEBUG_BUFFERS:
        DebugLink_SendBuffers(request, reply);
        break;
    case DEBUG_SET_VALUE:
        DebugLink_SetValue(request, reply);
        break;
    default:
        break;
    }
    // The handlers return nothing, so a request that ran short shows only here, after they have
    // written what they could.
    return !request->Failed();
}

}  // namespace

void DebugLink_SetPickedInstance(int32_t id)
{
    s_pickedInstance = id;
}

// Answers false only when the fields of a payload or breakpoint command ran short; an unknown
// command is no failure, it just leaves `replied` false.
bool DebugLink_HandleRequest(const uint8_t* bytes, size_t size, IBuffer* reply, bool* replied)
{
    CDebugRequest request(bytes, size);
    request.Skip(8);
    const uint32_t command = request.U32();
    const uint32_t argument1 = request.U32();
    const uint32_t argument2 = request.U32();
    CDebugRequest payload(bytes, size);
    // The command is the word at byte 8 and the arguments are at 12 and 16. A payload starts at
    // byte 16 as well, over what a plain command reads as its second argument, hence a second
    // reader.
    payload.Skip(16);

    // The size patched in at the end is the buffer's position, so it is right only if the reply
    // starts at 0.
    reply->position = 0;
    VM_DebugWriteU32(reply, kNetDebugMagic);
    const int32_t sizeAt = VM_DebugReserveU32(reply);
    VM_DebugWriteU32(reply, command);
    *replied = true;
    bool ok = true;
    switch (command) {
    case DEBUG_STATUS:
        WriteStatus(reply, argument1, argument2 != 0);
        break;
    case DEBUG_GAME_STRUCTURE:
        DebugLink_WriteGameStructure(reply);
        break;
    case DEBUG_UPDATE:
        // Only the low byte of the argument counts: 0x100 asks for no instances, 0x101 for them.
        WriteUpdate(reply, (argument1 & 0xFF) != 0);
        break;
    case DEBUG_PICKED_INSTANCE:
        VM_DebugWriteS32(reply, s_pickedInstance);
        break;
    case DEBUG_PAUSE:
    case DEBUG_RUN:
        DebugLink_SetPaused(command == DEBUG_PAUSE);
        *replied = false;
        break;
    case DEBUG_STEP:
        DebugLink_StepCommand(static_cast<int32_t>(argument1));
        *replied = false;
        break;
    case DEBUG_RESTART:
        Run_GameRestart();
        *replied = false;
        break;
    case DEBUG_BREAKPOINTS:
        // Breakpoints are applied as they are read, so those before the point where a request runs
        // short stay changed.
        DebugLink_SetBreakpoints(&payload);
        ok = !payload.Failed();
        *replied = false;
        break;
    default:
        if (DebugLink_IsPayloadCommand(command)) {
            ok = WritePayloadReply(command, &payload, reply);
            break;
        }
        *replied = false;  // an unknown command: no reply
        break;
    }
    // The size covers the whole message with its three header words: 16 bytes for a picked
    // instance.
    VM_DebugPatchU32(reply, sizeAt, static_cast<uint32_t>(reply->position));
    return ok;
}
