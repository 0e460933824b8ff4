/*
 * Keeps resolved shuffles by instruction address, so that finding one takes a lookup and no walk
 * of the code.
 */
#include "VM/VM_Shuffle.h"

#include <unordered_map>
#include <utility>

namespace {

std::unordered_map<const uint8_t*, std::pair<uint32_t, VMShuffle>> s_recorded;

}  // namespace

void VM_RecordShuffle(const uint8_t* address, uint32_t word, const VMShuffle& shuffle)
{
    s_recorded[address] = {word, shuffle};
}

bool VM_FindShuffle(const uint8_t* address, uint32_t word, VMShuffle* shuffle)
{
    const auto found = s_recorded.find(address);
    // The address alone is no match; on a miss `shuffle` stays unwritten.
    if (found == s_recorded.end() || found->second.first != word)
        return false;
    *shuffle = found->second.second;
    return true;
}

void VM_ForgetShuffles()
{
    s_recorded.clear();
}
