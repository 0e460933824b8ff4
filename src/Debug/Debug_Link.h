// The remote debugger's link: a one-client TCP server on the loopback address (every address when
// "debugIP" names a debugger on another machine), its connection notices, the requests it cuts
// from what the debugger sends and the replies, the per-frame tick and the loop that serves the
// debugger while the game is held inside its code. Main thread, or the dialogs' keep-alive thread
// while a modal dialog holds the main thread (one lock around every poll).
#pragma once

#include <cstddef>
#include <cstdint>

class IBuffer;
class CDebugRequest;

// The default port, used when "options.ini" gives no "DebugPort".
constexpr int32_t kDebugDefaultPort = 6502;
// The command words of the requests.
enum DebugCommand : uint32_t {
    DEBUG_STATUS = 1,
    DEBUG_GAME_STRUCTURE = 2,
    DEBUG_PAUSE = 3,
    DEBUG_RUN = 4,
    DEBUG_STEP = 6,
    DEBUG_INSTANCES = 7,
    DEBUG_BREAKPOINTS = 8,
    DEBUG_WATCHES = 9,
    DEBUG_UPDATE = 10,
    DEBUG_ARRAYS = 11,
    DEBUG_DATA_STRUCTURES = 12,
    DEBUG_RESTART = 13,
    DEBUG_PICKED_INSTANCE = 14,
    DEBUG_BUFFERS = 15,
    DEBUG_SET_VALUE = 16,
};
// The section tags of the game-structure reply (four letters read as a big-endian number).
constexpr uint32_t kDebugTagVersion = 0x5645525F;       // VER_
constexpr uint32_t kDebugTagCode = 0x434F4445;          // CODE
constexpr uint32_t kDebugTagObjects = 0x4F424A5F;       // OBJ_
constexpr uint32_t kDebugTagScripts = 0x53435254;       // SCRT
constexpr uint32_t kDebugTagFunctions = 0x46554E43;     // FUNC
constexpr uint32_t kDebugTagCreationCode = 0x43434F44;  // CCOD
constexpr uint32_t kDebugTagTimelines = 0x544D4C4E;     // TMLN
// Event types the game structure lists per object.
constexpr int32_t kDebugSentEventTypes = 11;
constexpr uint32_t kDebugPlainRequestSize = 44;
// A payload request's total size, header included.
constexpr uint32_t kDebugMinPayloadRequest = 20;
constexpr uint32_t kDebugMaxPayloadRequest = 16u << 20;
// Whether a request carries a payload after its 16-byte head, its total size in the fourth word.
bool DebugLink_IsPayloadCommand(uint32_t command);

void DebugLink_Create();
// Starts listening (port and address from "options.ini"); the listening line on success.
bool DebugLink_Open();
// Ends the link: its connection, its announcement and its breakpoints.
void DebugLink_Destroy();
bool DebugLink_IsPresent();
// The port listened on, -1 without a server.
int32_t DebugLink_Port();
void DebugLink_CreatePingSocket();
void DebugLink_Tick();
bool DebugLink_IsConnected();
int32_t DebugLink_PausedLoop();
void DebugLink_StepCommand(int32_t kind);
void DebugLink_SetPaused(bool paused);

// The status reply's frame rate (the average since the last one) and memory in use (the memory
// manager's count less the link's own buffers).
int32_t DebugLink_TakeFrameRate();
uint32_t DebugLink_MemoryInUse();

// The instance the picked-instance request answers (-1: none).
void DebugLink_SetPickedInstance(int32_t id);

// Handles one whole request (header included); false when a field ran past it.
bool DebugLink_HandleRequest(const uint8_t* bytes, size_t size, IBuffer* reply, bool* replied);

// The payload replies and the breakpoint request (the request positioned after its 16-byte head).
void DebugLink_SendInstances(CDebugRequest* request, IBuffer* reply);
void DebugLink_SendArrays(CDebugRequest* request, IBuffer* reply);
void DebugLink_SendDataStructures(CDebugRequest* request, IBuffer* reply);
void DebugLink_SendBuffers(CDebugRequest* request, IBuffer* reply);
void DebugLink_SetValue(CDebugRequest* request, IBuffer* reply);
void DebugLink_SetBreakpoints(CDebugRequest* request);
void DebugLink_EvaluateWatches(CDebugRequest* request, IBuffer* reply);
// The game-structure packet's body, and its function section alone.
void DebugLink_WriteGameStructure(IBuffer* reply);
void DebugLink_WriteFunctions(IBuffer* reply);
struct ScriptValue;
struct VMBuffer;
// Runs watch bytecode (already patched and checked) on the stopped code's instance and locals,
// else a scratch instance; "Unable to evaluate" when it raised an error or ran past what is left of
// the link's turn (Debug_LinkTurn.h).
void DebugLink_RunWatchCode(VMBuffer* code, ScriptValue* result);
