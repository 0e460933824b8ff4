// Room change, restart and end requests: they set the pending room, which the frame loop acts on
// at the end of the frame. A request for a room that does not exist is fatal and ends the run.
#include <cstdio>

#include "Code/Code_Error.h"
#include "Room/Room_Main.h"
#include "Run/Run_Commands.h"
#include "Run/Run_State.h"

namespace {

void EndRun(const char* message)
{
    Error_ShowAction(message, true);
    g_Run.pendingRoom = ROOM_END_RUN;
}

}  // namespace

void Run_RoomGoto(int32_t room, const char* builtin, double requested)
{
    g_Run.pendingRoom = room;
    g_Run.transitionKind = 0;
    if (Room_Exists(room))
        return;
    char message[512];
    if (builtin != nullptr)
        std::snprintf(message, sizeof message, "%s: Unexisting room number: %.15g", builtin, requested);
    else
        std::snprintf(message, sizeof message, "Unexisting room number: %d", room);
    EndRun(message);
}

void Run_RoomGotoPrevious()
{
    const int32_t current = Run_CurrentRoomIndex();
    if (current == Room_First()) {
        EndRun("Moving to previous room before the first room.");
        return;
    }
    Run_RoomGoto(Room_Previous(current));
}

void Run_RoomGotoNext()
{
    const int32_t current = Run_CurrentRoomIndex();
    if (current == Room_Last()) {
        EndRun("Moving to next room after the last room.");
        return;
    }
    Run_RoomGoto(Room_Next(current));
}

void Run_RoomRestart()
{
    Run_RoomGoto(Run_CurrentRoomIndex());
}

void Run_RequestGameEnd()
{
    g_Run.pendingRoom = ROOM_END_GAME;
}

void Run_GameRestart()
{
    g_Run.pendingRoom = ROOM_RESTART_GAME;
}
