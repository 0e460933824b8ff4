// Reading a saved game: every section is read into new objects and checked (the tag, the game id,
// every count against the bytes left, the current room and the pending room) before anything of
// the running game is replaced.
#include <algorithm>
#include <utility>

#include "Base/Base_Console.h"
#include "Buffer/Buffer_Record.h"
#include "IO/IO_VirtualButtons.h"
#include "Object/Instance_Room.h"
#include "Run/Run_Save.h"
#include "Run/Run_State.h"
#include "Runner/Runner_GameInfo.h"
#include "Variable/Variable_Globals.h"
#include "Variable/Variable_Main.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

// A pending room a saved game may hold: a request code or a room index.
bool ValidPendingRoom(int32_t pending, int32_t roomCount)
{
    // The request codes pass whatever the room count is; any other value has to be a room index,
    // so with 5 rooms 4 passes and 5 does not.
    switch (pending) {
    case ROOM_NONE:
    case ROOM_END_GAME:
    case ROOM_RESTART_GAME:
    case ROOM_LOAD_GAME:
    case ROOM_END_RUN:
        return true;
    default:
        return pending >= 0 && pending < roomCount;
    }
}

// Copies only, with no checks, so it must run after validation. The saved room index is not
// installed here; Run_LoadGame hands it to Run_ReplaceRoomStates.
void InstallRunState(const RunSavedState& saved)
{
    g_Run.pendingRoom = saved.pendingRoom;
    g_Run.transitionKind = saved.transitionKind;
    g_Run.score = saved.score;
    g_VariableRun.showScore = saved.showScore;
    g_VariableRun.scoreDisplayAssigned = saved.scoreDisplayAssigned;
    g_VariableRun.captionScore = saved.captionScore;
    g_Run.lives = saved.lives;
    g_VariableRun.showLives = saved.showLives;
    g_VariableRun.captionLives = saved.captionLives;
    g_VariableRun.health = saved.health;
    g_VariableRun.showHealth = saved.showHealth;
    g_VariableRun.captionHealth = saved.captionHealth;
    g_Run.cursorSprite = saved.cursorSprite;
    g_Run.stepCount = saved.stepCount;
    g_Run.drawEnable = saved.drawEnable;
}

// Answers false every time, so a caller can report the section and fail in one return.
bool Damaged(const char* section)
{
    DebugConsole.Output("WARNING: Game load failed, the saved game is damaged (%s)\n", section);
    return false;
}

}  // namespace

// Answers RUN_SAVE_TAG only for a complete record, 0 when a read fails, and a foreign tag as it
// was found. The fields have no names in the data, so the order of the reads is the format.
int32_t Run_LoadGlobals(IBuffer* buffer, RunSavedState* out)
{
    BufferRecordReader r{buffer};
    out->tag = r.Int();
    if (!r.ok)
        return 0;
    // With another tag the layout that follows is unknown, so nothing more is read and only the
    // tag in out is set.
    if (out->tag != RUN_SAVE_TAG)
        return out->tag;
    out->gameId = r.Int();
    out->roomIndex = r.Int();
    out->pendingRoom = r.Int();
    out->transitionKind = r.Int();
    out->score = r.Int();
    out->showScore = r.Flag();
    out->scoreDisplayAssigned = r.Flag();
    out->captionScore = r.Text();
    out->lives = r.Int();
    out->showLives = r.Flag();
    out->captionLives = r.Text();
    out->health = r.Double();
    out->showHealth = r.Flag();
    out->captionHealth = r.Text();
    out->cursorSprite = r.Int();
    out->stepCount = r.Int();
    out->drawEnable = r.Flag();
    // A whole record is the tag; a cut one is as good as none.
    return r.ok ? out->tag : 0;
}

// On failure out may be partly filled; Run_LoadGame reads into a local and drops it.
bool Run_RestoreRooms(IBuffer* buffer, RunSavedRooms* out)
{
    BufferRecordReader r{buffer};
    // Every entry holds at least its present flag.
    const int32_t count = r.Count(4);
    out->lastInstanceId = r.Int();
    out->lastTileId = r.Int();
    // Checked before the count is used, so a failed read never sizes the vector.
    if (!r.ok)
        return false;
    // The position in the vector is the room index, and a room without saved state keeps a null
    // slot. Present flags 1, 0, 1 fill slots 0 and 2 and leave 1 null.
    out->states.clear();
    out->states.resize(static_cast<size_t>(count));
    for (std::unique_ptr<CGameRoom>& state : out->states) {
        // Should a failed read yield 0, the loop moves on, but the final r.ok still refuses the
        // section.
        if (r.Int() == 0)
            continue;
        if (!r.ok)
            return false;
        state = std::make_unique<CGameRoom>();
        // Restore reads from the buffer directly, not through r, so its failure does not show in
        // r.ok and needs its own check.
        if (!state->Restore(buffer, false))
            return false;
    }
    return r.ok;
}

// Reads the sections in the order they lie in the buffer, each into a local, and installs them
// only after the last check. A false answer therefore leaves the run state, globals, rooms and
// buttons as they were.
bool Run_LoadGame(IBuffer* buffer)
{
    if (buffer == nullptr)
        return false;
    RunSavedState state;
    const int32_t tag = Run_LoadGlobals(buffer, &state);
    if (tag != RUN_SAVE_TAG) {
        DebugConsole.Output("WARNING: Game load failed, not a saved game\n");
        return false;
    }
    const auto gameId = static_cast<int32_t>(g_GameInfo.gameId);
    if (state.gameId != gameId) {
        DebugConsole.Output("WARNING: Game load failed, the saved game belongs to another game (id %d, this game %d)\n",
                            state.gameId, gameId);
        return false;
    }
    VariableSavedGlobals globals;
    if (!Variable_ReadGlobals(buffer, &globals))
        return Damaged("global variables");
    RunSavedRooms rooms;
    if (!Run_RestoreRooms(buffer, &rooms))
        return Damaged("rooms");
    const auto roomCount = static_cast<int32_t>(rooms.states.size());
    // The range is tested before the slot is read. A null slot is refused too, because the current
    // room must have a saved state.
    if (state.roomIndex < 0 || state.roomIndex >= roomCount || !rooms.states[static_cast<size_t>(state.roomIndex)])
        return Damaged("current room");
    // The larger of the saved and the running room count applies: with 3 saved and 5 running
    // rooms, a pending room of 4 is accepted.
    if (!ValidPendingRoom(state.pendingRoom, std::max(roomCount, Room_Count())))
        return Damaged("pending room");
    std::vector<VirtualButton> buttons;
    if (!IO_ReadSavedVirtualButtons(buffer, &buttons))
        return Damaged("virtual buttons");

    // Everything was read: the running game is replaced.
    InstallRunState(state);
    Variable_InstallGlobals(std::move(globals));
    Run_ReplaceRoomStates(std::move(rooms.states), state.roomIndex);
    // The last ids were saved in the same section as the rooms and are installed with them, so
    // that the two stay matched.
    Instance_SetLastId(rooms.lastInstanceId);
    Room_SetLastTileId(rooms.lastTileId);
    IO_ReplaceVirtualButtons(std::move(buttons));
    return true;
}
