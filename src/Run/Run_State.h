// The run state shared by the program entry, the frame loop and the window: the run flag, the
// paused and draw-enable bytes and the pending room.
#pragma once

#include <cstdint>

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
};

extern RunState g_Run;

// Starts the game (first call) or resumes it: sets the run flag, clears paused and the pending
// room, and pauses while the debugger is awaited.
void Run_Start();
// One game frame: waits out the rest of the frame budget. The game's own passes join here.
void Run_Frame();
// Ends the running game.
void Run_EndGame();
// Frees the run strings of a cycle, the game file path among them.
void Run_FreeGlobals();
