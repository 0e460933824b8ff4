// The run state shared by the program entry, the frame loop and the window: the run flag, the
// paused and draw-enable bytes, the pending room, and the frame loop's entries (start, one frame,
// one step, room entry and exit, the end of the game). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CGameRoom;
struct PhysicsWorldHandle;
class CGameInstance;
struct HTTP_REQ_CONTEXT;

// Pending-room values.
constexpr int32_t ROOM_NONE = -1;
constexpr int32_t ROOM_END_GAME = -100;
constexpr int32_t ROOM_RESTART_GAME = -200;
constexpr int32_t ROOM_LOAD_GAME = -300;
constexpr int32_t ROOM_END_RUN = -400;

struct RunState {
    uint8_t runFlag = 0;  // 1 while the frame loop runs
    uint8_t paused = 0;
    uint8_t drawEnable = 1;
    int32_t pendingRoom = ROOM_NONE;
    // Set when the debugger server started: the first room waits for the debugger.
    uint8_t waitingForDebugger = 0;
    int32_t stepCount = 0;
    int32_t fps = 0;
    int64_t deltaTime = 0;  // microseconds between the last two steps
    int32_t score = 0;
    int32_t lives = -1;
    int32_t cursorSprite = -1;
    int32_t transitionKind = 0;
    // The mouse pass runs only while this switch is on.
    uint8_t mouseEvents = 1;
    // Device 0's mouse point in the room at the last mouse pass and at the one before.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t mousePreviousX = 0;
    int32_t mousePreviousY = 0;
    // Bit 0: joystick 1 present, bit 1: joystick 2 present, bit 16: presence still to be detected.
    uint32_t joystickPresence = 0x10000;
    // The ds_map id of the asynchronous event being performed (async_load); -1 outside one.
    int32_t asyncLoad = -1;
    // The natively built game's pending other event (other event 66), see Run_AsyncEvents.
    uint8_t otherEventPending = 0;
};

extern RunState g_Run;

// The clock the frame loop paces on: the time in microseconds and the wait. Tests install a fake;
// nullptr restores the platform clock (Timing_Time, Timing_Wait).
struct RunClock {
    std::function<int64_t()> now;
    std::function<void(int64_t)> wait;
};
void Run_SetClock(const RunClock* clock);

// Starts the game (first call) or resumes it: sets the run flag, clears paused and the pending
// room, and pauses while the debugger is awaited.
void Run_Start();
// Starts (or restarts) the game: event lists, library code, the first room with Game Start.
bool Run_StartGame();
// Resets the frame timers before the first frame.
void Run_EnterMainLoop();
// One frame: waits out the rest of the frame budget of the room speed, runs a step unless paused
// and acts on the pending room. Answers the room speed (60 without a room).
int32_t Run_Frame();
// One game step: animation, the event passes in their order, the purge, drawing, scrolling (the
// table in Run_Step.cpp).
void Run_StepFrame();
// delta_time becomes the time since the last step, which is now.
void Run_TakeStepTime();
// The debugger's and the local debug form's commands: one step outside the pacing with the
// pending room acted on; that step only while the run is paused; pausing; quitting (outside debug
// mode the game ends and the window is asked to close).
void Run_SingleStep();
void Run_StepWhilePaused();
void Run_Pause();
void Run_Quit();
// Ends the game once: Room End and Game End, every room state freed. A second call does nothing.
void Run_EndGame();
// Frees the run strings of a cycle, the game file path among them.
void Run_FreeGlobals();

// Room entry and exit.
void Run_RoomStart(int32_t index, bool starting);
void Run_RoomEnd(bool ending);
void Run_ChangeRoom(int32_t index);
// The room state being run (nullptr: none) and its index (-1: none). Inline: the builtin room
// variables read it at every access.
extern CGameRoom* g_RunCurrentRoom;
inline CGameRoom* Run_CurrentRoom()
{
    return g_RunCurrentRoom;
}
// The current room's physics world; null without a room or a world.
PhysicsWorldHandle* Run_CurrentPhysicsWorld();
int32_t Run_CurrentRoomIndex();
// The kept state of a room (nullptr when none is kept).
CGameRoom* Run_RoomState(int32_t index);
// Frees every room state (the current one included).
void Run_FreeRoomStates();
// The size of the room-state table.
int32_t Run_RoomStateCount();
// A loaded saved game: every room state, the carried copies and the instances are freed, the
// given table takes the place of the room-state table and its entry `current` becomes the current
// room, whose instances enter the id table (the active ones joining their object lists). The entry
// must hold a state.
void Run_ReplaceRoomStates(std::vector<std::unique_ptr<CGameRoom>> states, int32_t current);
// Deletes every carried copy of persistent instances.
void Run_FreePersistentCopies();
// Appends the ids of every instance that a room template places or that a room state or the
// carried copies hold, in any order, repeats included (the instance id counter passes over them).
void Run_CollectHeldInstanceIds(std::vector<int32_t>* ids);

// Applies the changes deferred by a pass (object, depth, activation).
void Run_ApplyDeferredChanges();
// The per-instance animation step: image_index advances and wraps with Animation End. Answers
// whether it raised that event (which may have changed any instance).
bool Run_AnimateInstance(CGameInstance* instance);

// The event passes.
void Run_StepEvents(int32_t subtype);
void Run_AlarmEvents();
// Advances every running timeline of the current room and runs the moments it passed.
void Run_TimelineStep();
void Run_KeyboardEvents();
// Joystick 1 (events 16..28) and 2 (31..43): stick directions and buttons 1..8.
void Run_JoystickEvents();
// Updates the joystick presence bits from the joysticks attached now.
void Run_JoystickDetect();
// Performs the joystick mouse event (6, subtype) for every listed instance.
void Run_JoystickEvent(int32_t subtype);
// Instance events at the mouse point (buttons, presses, releases, Mouse Enter and Leave) and the
// global ones (buttons, presses, releases, wheel) of device 0; only while the switch is on.
void Run_MouseEvents();
// Performs (6, subtype) for the listed instances that contain the current mouse point.
void Run_MouseInstanceEvent(int32_t subtype);
// Performs the global mouse event (6, subtype) for every listed instance.
void Run_MouseEvent(int32_t subtype);
// Mouse Enter for instances the point moved onto, Mouse Leave for those it moved off.
void Run_MouseEnterLeaveEvents();
// Friction, gravity and speed move every instance; a room with a physics world steps the world
// instead and the answer is true (the collision pass is then skipped).
bool Run_MotionStep();
void Run_OtherEvents();
// In compiled mode first the pending other event when g_Run.otherEventPending is set (once, for
// every qualifying instance of the objects listed for other event 66; the flag is then lowered;
// nothing in the engine raises it yet). Then store, push and queued-callback events, then the HTTP
// requests: progress events of requests still receiving and the completion events of finished
// ones, each with its map in async_load.
void Run_AsyncEvents();
// Performs the asynchronous event (7, subtype) for every listed instance; only the subtypes 60 to
// 64, 67 and 69 to 71 are performed.
void Run_AsyncEvent(int32_t subtype);
// The progress map of a request still receiving ("id", "status" 1, "url", "contentLength",
// "sizeDownloaded") in *map (-1 when the map table is full); answers its event, 62.
int32_t Run_MakeHttpAsyncMap(const HTTP_REQ_CONTEXT* request, int32_t* map);
void Run_CollisionEvents();
// Draws the room: the Draw event of every visible instance, highest depth first.
void Run_DrawRoom();

// Whether the frame loop runs; asks the loop to end the game after the current event.
bool Run_IsRunning();
void Run_RequestEnd();
