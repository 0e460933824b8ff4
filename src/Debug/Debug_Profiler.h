// The remote debugger's profiler: while the debugger has it switched on, every unpaused frame is
// measured as a call tree of scopes (engine phases, code units, builtins and scripts), summed over
// the frames until the next status reply carries the tree and starts it over. Times are
// microseconds of the profiler's clock, less the time spent inside the profiler itself.
//
// A root scope's item is found through a slot table: one slot per code unit known at Init, then
// the 16 engine phases. Roots outside that table (a builtin called at root, a code unit made after
// Init) are kept in a map by their key. Below a root, an item is found among its parent's children,
// so the same function called from two places gives two items. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class IBuffer;

constexpr int32_t kProfilerBuiltin = 0;
constexpr int32_t kProfilerCode = 1;
constexpr int32_t kProfilerPhase = 6;
constexpr int32_t kProfilerPhaseCount = 16;

struct ProfilerItem {
    uint32_t key;  // category in the top 4 bits, index in the low 28
    uint32_t calls;
    uint32_t time;  // microseconds, wrapping at 32 bits
    int32_t firstChild;
    int32_t nextSibling;
    uint32_t childCount;
};

class CProfiler {
public:
    using Clock = int64_t (*)();

    static constexpr int32_t kFirstStackCapacity = 10;
    static constexpr int32_t kFirstItemCapacity = 32;

    // Ready for a run of `codeCount` code units; profiling stays off until SetEnabled.
    void Init(int32_t codeCount);
    void Free();
    bool IsInitialised() const { return m_initialised; }

    // Whether scopes are measured now: enabled, not paused and inside a frame.
    bool IsActive() const { return m_active; }
    const bool* ActiveFlag() const { return &m_active; }
    void SetEnabled(bool on);
    void SetPaused(bool paused);
    void BeginFrame();
    void EndFrame();
    void Enter(int32_t category, int32_t index);
    void Leave();

    // The profiler block of a status reply; after a full block the data start over.
    void WriteReport(IBuffer* packet);

    // The clock (Timing_Time unless replaced; nullptr restores it).
    void SetClock(Clock clock);

    // What the data hold so far.
    int32_t ItemCount() const { return static_cast<int32_t>(m_items.size()); }
    int32_t ItemCapacity() const { return m_itemCapacity; }
    int32_t StackCapacity() const { return m_stackCapacity; }
    int32_t StackDepth() const { return static_cast<int32_t>(m_stack.size()); }
    const ProfilerItem& Item(int32_t index) const { return m_items[static_cast<size_t>(index)]; }
    int32_t FrameCount() const { return m_frameCount; }
    // The root item indices in report order: the slots, then the roots outside them by key.
    std::vector<int32_t> Roots() const;

private:
    struct Scope {
        uint64_t item;
        uint64_t start;
    };

    int64_t Now() const;
    int32_t FindOrAdd(int32_t category, int32_t index);
    int32_t AddItem(uint32_t key);
    void Reset();

    std::vector<Scope> m_stack;
    int32_t m_stackCapacity = 0;
    std::vector<int32_t> m_slots;
    std::map<uint32_t, int32_t> m_outsideRoots;  // item key -> item
    std::vector<ProfilerItem> m_items;
    int32_t m_itemCapacity = 0;
    bool m_initialised = false;
    bool m_enabled = false;
    bool m_paused = false;
    bool m_collecting = false;
    bool m_active = false;
    int32_t m_frameCount = 0;
    int32_t m_codeCount = 0;
    int64_t m_overhead = 0;
    int64_t m_frameStart = 0;
    int64_t m_total = 0;
    int32_t m_current = -1;
    Clock m_clock = nullptr;
};

// The profiler of the run.
CProfiler& Debug_Profiler();
