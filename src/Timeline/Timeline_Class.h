// A timeline: moments, each a step number with its action (an event's code, or a script run in
// its place). The moments are kept in strictly ascending step order, one moment per step, so that
// every search below is a binary search. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CEvent;

// A moment's action: its event (owned by the timeline), or a script index; neither is no action.
struct TimeLineAction {
    CEvent* event = nullptr;
    int32_t script = -1;

    bool IsEmpty() const { return event == nullptr && script < 0; }
};

class CTimeLine {
public:
    // One moment as the reader hands it in: the step and its event (nullptr: no action).
    struct LoadedMoment {
        int32_t step;
        std::unique_ptr<CEvent> event;
    };

    CTimeLine();
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // Replaces every moment with `moments`, put in step order. Two moments at one step are
    // refused (false, no moments kept, the step in `repeatedStep`): the second could never be
    // found, changed or cleared.
    bool Load(std::vector<LoadedMoment> moments, int32_t* repeatedStep = nullptr);
    // timeline_clear: every moment goes, its event deleted.
    void Clear();

    int32_t GetMomentCount() const { return static_cast<int32_t>(m_moments.size()); }
    // The moment's step; 0 outside 0..count-1.
    int32_t GetMomentTime(int32_t i) const;
    // The moment's action; no action outside 0..count-1.
    TimeLineAction GetMomentEvent(int32_t i) const;

    // The index of the moment at exactly `step`; -1 when none.
    int32_t FindMoment(int32_t step) const;
    // The index of the first moment whose step is >= position; the count when none is.
    int32_t FirstMomentAtOrAfter(double position) const;
    // The index of the last moment whose step is <= position; -1 when none is.
    int32_t LastMomentAtOrBefore(double position) const;

    // A new moment at `step` running `script`, between the smaller and the greater steps; nothing
    // when a moment at that step exists.
    void InsertMomentScript(int32_t step, int32_t script);
    // The moment at `step` runs `script` in place of its action (its event is deleted); nothing
    // when no moment has that step.
    void SetMomentScript(int32_t step, int32_t script);
    // timeline_moment_add_script: SetMomentScript for an existing step, else InsertMomentScript.
    void AddMomentScript(int32_t step, int32_t script);
    // timeline_moment_clear: removes the moment at exactly `step` (its event deleted); the later
    // moments move down by one. Nothing when no moment has that step.
    void ClearMoment(int32_t step);

    // Compiles every moment's event in order as "Timeline.<name>.<step>", with the current event
    // type the timeline type and the number the moment's step; false at the first failure
    // (already reported).
    bool CompileMoments(const char* name);

private:
    struct Moment {
        int32_t step;
        std::unique_ptr<CEvent> event;
        int32_t script;
    };

    // Deletes the moment's event now, or when the running moments are done.
    static void Retire(Moment& moment);

    std::vector<Moment> m_moments;
};

// A moment's code may clear or replace its own moment, or delete its timeline, while it runs:
// between these two calls (nested as moments nest) the events taken out of timelines are kept
// and deleted when the outermost run ends.
void TimeLine_BeginMomentRun();
void TimeLine_EndMomentRun();
