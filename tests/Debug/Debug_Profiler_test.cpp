// The remote debugger's profiler: call trees per root, the growth of its tables, roots outside the
// slot table, the report block and its reset, and the measurement points reaching it through the
// debugger's table.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Debug/Debug_Driver.h"
#include "Debug/Debug_FrameRate.h"
#include "Debug/Debug_Profiler.h"

namespace {

// A clock that moves 10 microseconds each time it is read.
int64_t s_profilerNow = 0;
int64_t SteppingClock()
{
    s_profilerNow += 10;
    return s_profilerNow;
}

std::vector<uint32_t> ReportWords(CProfiler& profiler)
{
    Buffer_Standard packet;
    profiler.WriteReport(&packet);
    std::vector<uint32_t> words(static_cast<size_t>(packet.used) / 4);
    memcpy(words.data(), packet.data, words.size() * 4);
    return words;
}

class DebugProfilerTest : public testing::Test {
protected:
    void SetUp() override
    {
        s_profilerNow = 0;
        m_profiler.SetClock(SteppingClock);
        m_profiler.Init(10);
        m_profiler.SetEnabled(true);
    }

    CProfiler m_profiler;
};

TEST_F(DebugProfilerTest, OneBuiltinUnderTwoScriptsGivesTwoItems)
{
    m_profiler.BeginFrame();
    for (int32_t script : {3, 4}) {
        m_profiler.Enter(kProfilerCode, script);
        m_profiler.Enter(kProfilerBuiltin, 77);
        m_profiler.Leave();
        m_profiler.Enter(kProfilerBuiltin, 77);  // the same call again: the same item
        m_profiler.Leave();
        m_profiler.Leave();
    }
    m_profiler.EndFrame();

    ASSERT_EQ(m_profiler.ItemCount(), 4);
    const std::vector<int32_t> roots = m_profiler.Roots();
    ASSERT_EQ(roots.size(), 2u);
    for (int32_t root : roots) {
        const ProfilerItem& script = m_profiler.Item(root);
        EXPECT_EQ(script.calls, 1u);
        EXPECT_EQ(script.childCount, 1u);
        ASSERT_GE(script.firstChild, 0);
        const ProfilerItem& builtin = m_profiler.Item(script.firstChild);
        EXPECT_EQ(builtin.key, 77u);
        EXPECT_EQ(builtin.calls, 2u);
        EXPECT_EQ(builtin.nextSibling, -1);
        EXPECT_GT(builtin.time, 0u);
        EXPECT_LE(builtin.time, script.time);
    }
    EXPECT_NE(m_profiler.Item(roots[0]).firstChild, m_profiler.Item(roots[1]).firstChild);
}

TEST_F(DebugProfilerTest, TablesGrowAsTheyFill)
{
    m_profiler.BeginFrame();
    EXPECT_EQ(m_profiler.ItemCapacity(), 32);
    m_profiler.Enter(kProfilerPhase, 3);
    for (int32_t i = 0; i < 30; ++i) {  // 31 items
        m_profiler.Enter(kProfilerBuiltin, i);
        m_profiler.Leave();
    }
    EXPECT_EQ(m_profiler.ItemCount(), 31);
    EXPECT_EQ(m_profiler.ItemCapacity(), 32);
    m_profiler.Enter(kProfilerBuiltin, 1000);  // the 32nd
    m_profiler.Leave();
    EXPECT_EQ(m_profiler.ItemCapacity(), 64);
    m_profiler.Leave();

    EXPECT_EQ(m_profiler.StackCapacity(), 10);
    for (int32_t depth = 0; depth < 10; ++depth)
        m_profiler.Enter(kProfilerCode, depth);
    EXPECT_EQ(m_profiler.StackCapacity(), 10);
    m_profiler.Enter(kProfilerCode, 10);  // the 11th nested scope
    EXPECT_EQ(m_profiler.StackCapacity(), 20);
    EXPECT_EQ(m_profiler.StackDepth(), 11);
    for (int32_t depth = 0; depth < 11; ++depth)
        m_profiler.Leave();
    m_profiler.Leave();  // one too many: nothing happens
    m_profiler.EndFrame();
}

TEST_F(DebugProfilerTest, RootsOutsideTheSlotTableAreKept)
{
    m_profiler.BeginFrame();
    const struct {
        int32_t category;
        int32_t index;
    } roots[] = {
        {kProfilerBuiltin, 5},     // a builtin at root
        {kProfilerCode, 10},       // a code unit made after Init
        {kProfilerCode, 5000000},  // far past the table
        {kProfilerPhase, 16},      // not a phase
        {kProfilerCode, 2},        // inside the table
    };
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (const auto& root : roots) {
            m_profiler.Enter(root.category, root.index);
            m_profiler.Leave();
        }
    }
    m_profiler.EndFrame();
    EXPECT_EQ(m_profiler.ItemCount(), 5);
    const std::vector<int32_t> kept = m_profiler.Roots();
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(m_profiler.Item(kept[0]).key, 1u << 28 | 2u);  // the slot first
    for (int32_t item : kept)
        EXPECT_EQ(m_profiler.Item(item).calls, 2u);
}

TEST_F(DebugProfilerTest, ReportCarriesTheTreeAndStartsOver)
{
    // Nothing measured yet: a single 0.
    EXPECT_EQ(ReportWords(m_profiler), std::vector<uint32_t>{0});

    m_profiler.BeginFrame();
    m_profiler.Enter(kProfilerPhase, 11);
    m_profiler.Enter(kProfilerCode, 4);
    m_profiler.Leave();
    m_profiler.Leave();
    // Inside a frame the report is a single 0 and the data stay.
    EXPECT_EQ(ReportWords(m_profiler), std::vector<uint32_t>{0});
    m_profiler.EndFrame();

    const std::vector<uint32_t> words = ReportWords(m_profiler);
    ASSERT_EQ(words.size(), 3u + 1u + 1u + 2u * 5u);
    EXPECT_EQ(words[0], 1u);  // frames
    float total;
    memcpy(&total, &words[1], 4);
    EXPECT_GT(total, 0.0f);
    EXPECT_EQ(words[2], 1u);  // one root
    EXPECT_EQ(words[3], 0u);  // item 0
    EXPECT_EQ(words[4], 2u);  // items
    EXPECT_EQ(words[5], 600011u);
    EXPECT_EQ(words[6], 1u);
    EXPECT_EQ(words[8], 1u);  // first child
    EXPECT_EQ(static_cast<int32_t>(words[9]), -1);
    EXPECT_EQ(words[10], 100004u);
    EXPECT_EQ(static_cast<int32_t>(words[13]), -1);
    EXPECT_EQ(static_cast<int32_t>(words[14]), -1);

    // Started over: the next report has only what came since.
    EXPECT_EQ(m_profiler.ItemCount(), 0);
    EXPECT_EQ(ReportWords(m_profiler), std::vector<uint32_t>{0});
}

TEST_F(DebugProfilerTest, PausedOrSwitchedOffMeasuresNothing)
{
    m_profiler.SetPaused(true);
    m_profiler.BeginFrame();
    EXPECT_FALSE(m_profiler.IsActive());
    m_profiler.Enter(kProfilerCode, 1);
    m_profiler.Leave();
    m_profiler.EndFrame();
    EXPECT_EQ(m_profiler.FrameCount(), 0);
    EXPECT_EQ(m_profiler.ItemCount(), 0);

    m_profiler.SetPaused(false);
    m_profiler.BeginFrame();
    m_profiler.Enter(kProfilerCode, 1);
    m_profiler.SetEnabled(false);  // mid-frame: the frame is not counted
    m_profiler.Leave();
    m_profiler.EndFrame();
    EXPECT_EQ(m_profiler.FrameCount(), 0);

    // A scope a pause left open is dropped by the next frame.
    m_profiler.SetEnabled(true);
    m_profiler.BeginFrame();
    m_profiler.Enter(kProfilerCode, 1);
    m_profiler.SetPaused(true);
    s_profilerNow += 40000000;  // stopped in the debugger: not the game's time
    m_profiler.SetPaused(false);
    m_profiler.Leave();  // the scope's own end, after the stop
    ASSERT_EQ(m_profiler.ItemCount(), 1);
    EXPECT_EQ(m_profiler.Item(0).calls, 0u);
    EXPECT_EQ(m_profiler.Item(0).time, 0u);
    m_profiler.BeginFrame();
    EXPECT_EQ(m_profiler.StackDepth(), 0);
    m_profiler.EndFrame();
    EXPECT_EQ(m_profiler.FrameCount(), 1);
}

// The measurement points of the engine reach the run's profiler once the debugger's table is in.
TEST(DebugDriverProfiler, ScopesReachTheProfilerThroughTheTable)
{
    ASSERT_FALSE(Debug_Profiler().IsInitialised());
    const DebugDriver* previous = g_DebugDriver.Install(Debug_Driver());
    Profiler::Init();
    EXPECT_FALSE(Profiler::IsEnabled());
    Debug_Profiler().SetEnabled(true);
    Profiler::BeginFrame();
    EXPECT_TRUE(Profiler::IsEnabled());
    {
        ProfilerScope phase(kProfilerPhase, 3);
        ProfilerScope builtin(kProfilerBuiltin, 9);
    }
    Profiler::EndFrame();
    EXPECT_EQ(Debug_Profiler().ItemCount(), 2);
    EXPECT_EQ(Debug_Profiler().FrameCount(), 1);
    Profiler::SetPaused(true);
    Profiler::BeginFrame();
    EXPECT_FALSE(Profiler::IsEnabled());
    Profiler::EndFrame();
    Profiler::Free();
    EXPECT_FALSE(Debug_Profiler().IsInitialised());
    Debug_Profiler().SetPaused(false);
    g_DebugDriver.Install(previous);
}

}  // namespace

namespace {

TEST(DebugFrameRate, AverageSinceTheLastReplyAndZeroWithoutFrames)
{
    CFrameRateAverage average;
    EXPECT_EQ(average.Take(), 0);  // no frame: 0, not a division of 0 by 0
    average.Count(59.9);
    average.Count(60.0);
    average.Count(59.0);
    EXPECT_EQ(average.Take(), 59);  // 59.63 truncated
    EXPECT_EQ(average.Take(), 0);
    average.Count(1e300);
    EXPECT_EQ(average.Take(), INT32_MAX);
    average.Count(-1e300);
    EXPECT_EQ(average.Take(), INT32_MIN);
    average.Count(std::nan(""));
    EXPECT_EQ(average.Take(), 0);
}

}  // namespace
