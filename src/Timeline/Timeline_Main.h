// The timeline table: timelines by index with their names. Indexes never move: a deleted
// timeline leaves its slot empty. The table is emptied before the chunks are read, filled by the
// "TMLN" reader, compiled when the game is prepared, changed by scripts while the game runs and
// freed with the game data. Main thread only. (TimeLine_GetName is in Object/Instance_World.h,
// TimeLine_Find in Object/Object_ResourceFind.h.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CTimeLine;

// Deletes every timeline and leaves the table empty (before the chunks are read).
void TimeLine_InitTable();
// The same at shutdown and whenever the game data goes.
void TimeLine_FreeAll();

// Reads a "TMLN" payload lying in an image of `imageSize` bytes: u32 count, count u32 entry
// offsets (0: empty index); an entry is {name, n, n x {step, offset of the moment's action
// list}}. Everything is checked first: a damaged entry (outside the image, a count that does not
// fit, a step above 2^31 - 1, two moments at one step, an action list without an action or with
// a code id the code chunk lacks) refuses the whole chunk with a line naming the chunk and the
// entry, and the table is left as it was. Moments in any order are put in step order.
bool TimeLine_LoadChunk(uint8_t* payload, size_t size, uint8_t* image, size_t imageSize);
// The chunk reader form, for the registered game image.
bool ReadTimelineChunk(uint8_t* payload, size_t size, uint8_t* image);

// Compiles every timeline's moments in index order, with the current event object the timeline's
// index; false at the first failure (already reported by the event's compilation).
bool TimeLine_Prepare();

// timeline_add: appends an empty timeline named "__newtimeline<index>" and answers its index (-1
// when the table cannot grow).
int32_t TimeLine_Add();
// timeline_delete: deletes the timeline and empties its slot; false for an index outside the
// table or an empty slot.
bool TimeLine_Delete(int32_t index);
bool TimeLine_Exists(int32_t index);
// The timeline, or nullptr for an index outside the table or an empty slot.
CTimeLine* TimeLine_Get(int32_t index);
int32_t TimeLine_Count();

// Puts `timeline` under `name` at the end of the table (tests and tools); answers its index, or
// -1 when the table cannot grow.
int32_t TimeLine_Append(std::unique_ptr<CTimeLine> timeline, const std::string& name);

// Which moments one step of the timeline pass runs: `count` moments from `first` on, each the
// next in `direction` (+1 ascending, -1 descending).
struct TimeLineMomentRange {
    int32_t first = 0;
    int32_t count = 0;
    int32_t direction = 1;

    int32_t Moment(int32_t k) const { return first + k * direction; }
};
// The moments the position passed moving from `from` to `to`: moving forward (direction > 0)
// every moment with from <= step < to, ascending; backward (direction < 0) every moment with
// to < step <= from, descending. Nothing for direction 0, a missing timeline or one without
// moments, or a move the other way.
TimeLineMomentRange TimeLine_MomentsToRun(int32_t index, double from, double to, int32_t direction);
// The position after the loop check of a looping timeline: forward, past the last moment's step
// it becomes 0; backward, below 0 it becomes the last moment's step. Otherwise unchanged.
double TimeLine_LoopPosition(int32_t index, double position, int32_t direction);

class CGameInstance;

// Runs moment `moment` of timeline `index` for (self, other): a script moment runs its script, an
// event moment its event, with the current event type the timeline type, the number the moment's
// step and the object the timeline's index (restored afterwards). Nothing while a room change is
// pending, for a missing timeline or moment, or a moment without action.
void Event_PerformTimelineMoment(CGameInstance* self, CGameInstance* other, int32_t index, int32_t moment);
