// Writing a saved game: the run-state record, the globals, the rooms and the virtual buttons.
#include <algorithm>

#include "Base/Base_Console.h"
#include "Buffer/Buffer_Record.h"
#include "Buffer/Buffer_Standard.h"
#include "Buffer/Buffer_Table.h"
#include "IO/IO_VirtualButtons.h"
#include "Object/Instance_Room.h"
#include "Run/Run_Save.h"
#include "Run/Run_SaveSum.h"
#include "Run/Run_State.h"
#include "Runner/Runner_GameInfo.h"
#include "Support/Support_ShownText.h"
#include "Variable/Variable_Main.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

// The buffer a saved-game file is written through; it grows as needed.
constexpr int32_t kFileBufferSize = 0x20000;

}  // namespace

// The order of the writes is the format. It follows the fields of RunSavedState with the tag
// first, so a reader can stop before the rest under another tag. Moving a line here means the same
// move in Run_LoadGlobals.
void Run_SaveGlobals(IBuffer* buffer)
{
    BufferRecordWriter w{buffer};
    w.Int(RUN_SAVE_TAG);
    w.Int(static_cast<int32_t>(g_GameInfo.gameId));
    w.Int(Run_CurrentRoomIndex());
    w.Int(g_Run.pendingRoom);
    w.Int(g_Run.transitionKind);
    w.Int(g_Run.score);
    // Flags are written as 0 or 1 whatever nonzero value they hold.
    w.Int(g_VariableRun.showScore != 0);
    w.Int(g_VariableRun.scoreDisplayAssigned != 0);
    w.Text(g_VariableRun.captionScore.c_str());
    w.Int(g_Run.lives);
    w.Int(g_VariableRun.showLives != 0);
    w.Text(g_VariableRun.captionLives.c_str());
    w.Double(g_VariableRun.health);
    w.Int(g_VariableRun.showHealth != 0);
    w.Text(g_VariableRun.captionHealth.c_str());
    w.Int(g_Run.cursorSprite);
    w.Int(g_Run.stepCount);
    w.Int(g_Run.drawEnable != 0);
}

void Run_SaveRooms(IBuffer* buffer)
{
    BufferRecordWriter w{buffer};
    // The table covers every room of the game even where no room was entered yet.
    const int32_t count = std::max(Run_RoomStateCount(), Room_Count());
    // With 2 room states and 5 rooms the count is 5, and five presence flags follow.
    w.Int(count);
    w.Int(Instance_GetLastId());
    w.Int(Room_GetLastTileId());
    for (int32_t i = 0; i < count; ++i) {
        const CGameRoom* state = Run_RoomState(i);
        // A 1 is followed by that room's own data, a 0 by nothing. The index is not written, so
        // the position in the sequence tells which room it is.
        w.Int(state != nullptr ? 1 : 0);
        if (state != nullptr)
            state->Save(buffer);
    }
}

// The sections follow one another from the buffer's current position, and Run_SaveGlobals must
// stay first because its tag opens the saved game.
void Run_SaveGame(IBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    Run_SaveGlobals(buffer);
    Variable_SaveGlobals(buffer);
    Run_SaveRooms(buffer);
    IO_SaveVirtualButtons(buffer);
}

bool Run_SaveGameFile(const char* name)
{
    if (name == nullptr)
        return false;
    Buffer_Standard buffer(kFileBufferSize, BUFFER_GROW, 1);
    Run_SaveGame(&buffer);
    RunSaveFileWrite write;
    // The length is the position reached by the writing, not the allocated size. `write` keeps
    // only a pointer to the bytes, so `buffer` has to live until the steps are done.
    Run_PrepareSaveFileWrite(name, buffer.data, static_cast<size_t>(buffer.position), &write);
    if (Run_WriteSaveFileSteps(write, RUN_SAVE_FILE_STEPS))
        return true;
    DebugConsole.Output("WARNING: Game save failed, %s could not be written\n", Support_ShownText(name).c_str());
    return false;
}

bool Run_SaveGameBuffer(int32_t bufferId)
{
    IBuffer* buffer = Buffer_Get(bufferId);
    if (buffer == nullptr)
        return false;
    Run_SaveGame(buffer);
    return true;
}
