// The heap's huge-page marking: heap grown after a call is marked on the next one, as the system's
// own map of the process shows, and a call with nothing grown since changes nothing.
#include "Platform/Platform_Heap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool SystemHasHugePages()
{
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    return std::getline(file, modes) && modes.find("[never]") == std::string::npos;
}

// The flags the system's map of this process gives the mapping that holds `address`.
std::string MappingFlags(uintptr_t address)
{
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= address && address < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line + " ";
    }
    return "";
}

TEST(PlatformHeap, HeapGrownSinceTheLastCallIsMarkedForHugePages)
{
    if (!SystemHasHugePages())
        GTEST_SKIP() << "the system offers no huge pages";
    Platform_AdviseHeap();  // the first call only records where the heap ends
    constexpr intptr_t kGrowth = 8 * 1024 * 1024;
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    ASSERT_NE(sbrk(kGrowth), reinterpret_cast<void*>(-1));
    const uintptr_t marked = Platform_AdviseHeap();
    EXPECT_GE(marked, before + kGrowth - 4096);
    EXPECT_NE(MappingFlags(before + kGrowth / 2).find(" hg "), std::string::npos);
    // Nothing grown since: the same end, no new mark.
    EXPECT_EQ(Platform_AdviseHeap(), marked);
    sbrk(-kGrowth);
}

}  // namespace
