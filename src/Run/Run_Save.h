// Saved games: the whole run state of the game (the run-state record, the global variables, every
// room state with its tiles and instances, the virtual buttons) as the bytes of a buffer, written
// to a file in the save folder or into a script's buffer, and read back. A load is never applied
// in the middle of a step: it is queued and applied at the start of the next step. Loading reads
// and checks every section into new objects first and replaces the running game only when all of
// them were read, so a damaged, truncated or foreign saved game changes nothing. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Room/Room_Main.h"

class IBuffer;

// The first value of a saved game and of its virtual-button section.
constexpr int32_t RUN_SAVE_TAG = 851;

// The run-state record.
struct RunSavedState {
    int32_t tag = 0;
    int32_t gameId = 0;
    int32_t roomIndex = -1;
    int32_t pendingRoom = -1;
    int32_t transitionKind = 0;
    int32_t score = 0;
    uint8_t showScore = 0;
    uint8_t scoreDisplayAssigned = 0;
    std::string captionScore;
    int32_t lives = 0;
    uint8_t showLives = 0;
    std::string captionLives;
    double health = 0;
    uint8_t showHealth = 0;
    std::string captionHealth;
    int32_t cursorSprite = -1;
    int32_t stepCount = 0;
    uint8_t drawEnable = 1;
};

// The rooms section: the room-state table (null where no state is kept) and the id counters.
struct RunSavedRooms {
    std::vector<std::unique_ptr<CGameRoom>> states;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
};

// Writes the game to the file `name` in the save folder with its checksum file beside it (see
// Run_SaveSum.h); false (with a warning) when it could not be written.
bool Run_SaveGameFile(const char* name);
// Writes the game into the buffer of that id at its position; false when the id names no buffer.
bool Run_SaveGameBuffer(int32_t bufferId);
// The four sections, written at the buffer's position.
void Run_SaveGame(IBuffer* buffer);

// Reads the saved game `name` (save folder first, then the game folder) and queues it; a missing
// file is reported and nothing is queued. One that its checksum file does not list, or whose
// checksum file is damaged, is reported and queued as no bytes: it is refused as a file that is
// not a saved game.
void Run_LoadGameFile(const char* name);
// Queues a copy of the buffer's bytes from its position on (the script keeps its buffer). False
// when the id names no buffer or a load is already queued (both reported).
bool Run_QueueGameLoad(int32_t bufferId);
// Applies the queued load, if any, and empties the queue: true when a saved game was read whole
// and replaced the running game. Called first thing in every step.
bool Run_ApplyQueuedLoad();
// Pending room -300 asks for the saved game named by Run_RequestGameLoad: the pending room is
// cleared, input is cleared and that file is read and queued.
void Run_RequestGameLoad(const char* name);
void Run_PerformQueuedLoad();
// True while a load waits in the queue.
bool Run_GameLoadQueued();
// Forgets the queued load and the requested file name (end of a program cycle).
void Run_ClearGameLoadQueue();

// The sections, for the writer and the reader above.
void Run_SaveGlobals(IBuffer* buffer);
// Reads the run-state record; answers the tag read (RUN_SAVE_TAG for a whole record of a saved
// game; the rest is not read under another tag; 0 when even the tag is missing).
int32_t Run_LoadGlobals(IBuffer* buffer, RunSavedState* out);
void Run_SaveRooms(IBuffer* buffer);
// Reads the rooms section into `out` (nothing of the running game changes); false when it is
// damaged or truncated.
bool Run_RestoreRooms(IBuffer* buffer, RunSavedRooms* out);
// Reads a whole saved game and, when every section was read and belongs to this game, replaces
// the running game with it; otherwise reports and changes nothing.
bool Run_LoadGame(IBuffer* buffer);
