/*
 * Measures how often and how long scopes of the game's code run and reports them as a call tree.
 * Within a frame, entering a scope moves to an item below the scope around it, and leaving adds
 * the time and moves back. Items name one another by their index in one growing array, and the
 * root tables hold such indices too. Init must come before the first measured frame; a report is
 * given between frames and starts the counts afresh.
 */
#include "Debug/Debug_Profiler.h"

#include "Support/Support_Timing.h"
#include "VM/VM_DebugWrite.h"

namespace {

constexpr uint32_t kIndexMask = 0x0FFFFFFFu;
constexpr uint32_t kReportCategoryStep = 100000;

// The category takes the top four bits and the index the other 28, so an index of -1 is kept as
// 0x0FFFFFFF.
uint32_t KeyOf(int32_t category, int32_t index)
{
    return static_cast<uint32_t>(category) << 28 | (static_cast<uint32_t>(index) & kIndexMask);
}

}  // namespace

void CProfiler::Init(int32_t codeCount)
{
    m_initialised = true;
    m_enabled = false;
    m_paused = false;
    m_collecting = false;
    m_active = false;
    m_codeCount = codeCount > 0 ? codeCount : 0;
    // One slot for each code entry, then one for each phase: phase p is at m_codeCount + p. -1
    // marks a root not met yet.
    m_slots.assign(static_cast<size_t>(m_codeCount + kProfilerPhaseCount), -1);
    Reset();
}

void CProfiler::Free()
{
    if (!m_initialised)
        return;
    m_initialised = false;
    m_enabled = false;
    m_active = false;
    m_collecting = false;
    Reset();
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_stack.shrink_to_fit();
    m_items.shrink_to_fit();
}

// The slots, the outside roots and the open scopes all hold indices into m_items, so they must be
// emptied together with it.
void CProfiler::Reset()
{
    m_frameCount = 0;
    m_total = 0;
    m_current = -1;
    m_overhead = 0;
    for (int32_t& slot : m_slots)
        slot = -1;
    m_outsideRoots.clear();
    m_stack.clear();
    m_items.clear();
    m_stackCapacity = kFirstStackCapacity;
    m_itemCapacity = kFirstItemCapacity;
    m_stack.reserve(static_cast<size_t>(m_stackCapacity));
    m_items.reserve(static_cast<size_t>(m_itemCapacity));
}

void CProfiler::SetClock(Clock clock)
{
    m_clock = clock;
}

int64_t CProfiler::Now() const
{
    return m_clock != nullptr ? m_clock() : Timing_Time();
}

void CProfiler::SetEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        m_active = false;
}

void CProfiler::SetPaused(bool paused)
{
    m_paused = paused;
    if (paused)
        m_active = false;
}

void CProfiler::BeginFrame()
{
    if (!m_initialised || !m_enabled || m_paused) {
        m_active = false;
        return;
    }
    m_active = true;
    m_collecting = true;
    m_overhead = 0;
    m_stack.clear();  // scopes a pause left open
    m_current = -1;
    m_frameStart = Now();
}

void CProfiler::EndFrame()
{
    // Cleared before the early return, so that a frame cut short by a pause does not hold back
    // later reports. Such a frame adds nothing to the frame count or the total.
    m_collecting = false;
    if (!m_active)
        return;
    ++m_frameCount;
    m_total += Now() - m_frameStart - m_overhead;
}

int32_t CProfiler::AddItem(uint32_t key)
{
    if (static_cast<int32_t>(m_items.size()) >= m_itemCapacity - 1) {
        m_itemCapacity *= 2;
        m_items.reserve(static_cast<size_t>(m_itemCapacity));
    }
    m_items.push_back(ProfilerItem{key, 0, 0, -1, -1, 0});
    return static_cast<int32_t>(m_items.size() - 1);
}

// Finds the item for a scope under the current one, or among the roots when none is open. The same
// code called from two places therefore has two items, and code that calls itself gets a new item
// one level deeper.
int32_t CProfiler::FindOrAdd(int32_t category, int32_t index)
{
    const uint32_t key = KeyOf(category, index);
    if (m_current < 0) {
        int64_t slot = -1;
        if (category == kProfilerCode && index >= 0 && index < m_codeCount)
            slot = index;
        else if (category == kProfilerPhase && index >= 0 && index < kProfilerPhaseCount)
            slot = static_cast<int64_t>(m_codeCount) + index;
        if (slot >= 0) {
            // This reference stays good across AddItem, which grows m_items and not m_slots.
            int32_t& held = m_slots[static_cast<size_t>(slot)];
            if (held < 0)
                held = AddItem(key);
            return held;
        }
        // Roots of another category, or with an index outside the table, are found by key instead.
        auto found = m_outsideRoots.find(key);
        if (found != m_outsideRoots.end())
            return found->second;
        const int32_t item = AddItem(key);
        m_outsideRoots.emplace(key, item);
        return item;
    }
    // The last child met is kept so that a new one is linked at the end, which leaves siblings in
    // the order they were first entered.
    int32_t last = -1;
    for (int32_t child = m_items[static_cast<size_t>(m_current)].firstChild; child >= 0;
         child = m_items[static_cast<size_t>(child)].nextSibling) {
        if (m_items[static_cast<size_t>(child)].key == key)
            return child;
        last = child;
    }
    const int32_t parent = m_current;
    const int32_t item = AddItem(key);  // may move the items: indices only from here
    if (last < 0)
        m_items[static_cast<size_t>(parent)].firstChild = item;
    else
        m_items[static_cast<size_t>(last)].nextSibling = item;
    ++m_items[static_cast<size_t>(parent)].childCount;
    return item;
}

// The profiler's own time here is added to m_overhead and taken off every scope still open. With
// no overhead before, t0 = 100 and t1 = 103 give an overhead of 3 and a start of 100; leaving at
// 150 gives 150 - 3 - 100 = 47, the time since 103.
void CProfiler::Enter(int32_t category, int32_t index)
{
    if (!m_active)
        return;
    const int64_t t0 = Now();
    const int32_t item = FindOrAdd(category, index);
    m_current = item;
    if (static_cast<int32_t>(m_stack.size()) >= m_stackCapacity) {
        m_stackCapacity += kFirstStackCapacity;
        m_stack.reserve(static_cast<size_t>(m_stackCapacity));
    }
    // Pushed with a start of 0 first, so that t1 also covers the cost of the push.
    m_stack.push_back(Scope{static_cast<uint64_t>(item), 0});
    const int64_t t1 = Now();
    m_overhead += t1 - t0;
    m_stack.back().start = static_cast<uint64_t>(t1 - m_overhead);
}

void CProfiler::Leave()
{
    // A pause (a breakpoint, a step, a modal dialog) ends the frame's measuring: the scopes it
    // left open are not closed with the time spent stopped, and the next frame discards them.
    if (!m_active || m_stack.empty())
        return;
    const int64_t t = Now();
    const Scope scope = m_stack.back();
    m_stack.pop_back();
    if (scope.item < m_items.size()) {
        ProfilerItem& item = m_items[static_cast<size_t>(scope.item)];
        ++item.calls;
        // The time includes that of the scopes called inside, less the overhead their Enter calls
        // added.
        item.time += static_cast<uint32_t>(static_cast<uint64_t>(t - m_overhead) - scope.start);
    }
    m_current = m_stack.empty() ? -1 : static_cast<int32_t>(m_stack.back().item);
}

std::vector<int32_t> CProfiler::Roots() const
{
    std::vector<int32_t> roots;
    for (int32_t slot : m_slots) {
        if (slot >= 0)
            roots.push_back(slot);
    }
    for (const auto& [key, item] : m_outsideRoots)
        roots.push_back(item);
    return roots;
}

void CProfiler::WriteReport(IBuffer* packet)
{
    // Inside a frame the open scopes still hold item indices that the Reset below would make
    // stale. A single 0 is sent instead and the data is kept for a later report.
    if (m_collecting || m_frameCount == 0) {
        VM_DebugWriteS32(packet, 0);
        return;
    }
    VM_DebugWriteS32(packet, m_frameCount);
    VM_DebugWriteF32(packet, static_cast<float>(static_cast<double>(m_total) / 1000.0));
    const std::vector<int32_t> roots = Roots();
    VM_DebugWriteU32(packet, static_cast<uint32_t>(roots.size()));
    for (int32_t root : roots)
        VM_DebugWriteS32(packet, root);
    // Without roots the report ends at the root count of 0, with no item count after it.
    if (!roots.empty()) {
        VM_DebugWriteS32(packet, ItemCount());
        for (const ProfilerItem& item : m_items) {
            const uint32_t category = item.key >> 28;
            // Category 1 with index 5 goes out as 100005.
            VM_DebugWriteU32(packet, category * kReportCategoryStep + (item.key & kIndexMask));
            VM_DebugWriteU32(packet, item.calls);
            VM_DebugWriteU32(packet, item.time);
            VM_DebugWriteS32(packet, item.firstChild);
            VM_DebugWriteS32(packet, item.nextSibling);
        }
    }
    Reset();
}

namespace {

// A plain global: every builtin call asks whether it is measured, with no guard to pass.
CProfiler s_profiler;

}  // namespace

CProfiler& Debug_Profiler()
{
    return s_profiler;
}
