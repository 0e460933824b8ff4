/*
 * Keeps one process-wide list of argument copies, which the setter builds aside and then moves in
 * whole, and which the two getters read without a lock.
 */
#include "Support/Support_ProcessArguments.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>& ProcessArguments()
{
    static std::vector<std::string> s_arguments;
    return s_arguments;
}

}  // namespace

void Support_SetProcessArguments(int argc, const char* const* argv)
{
    std::vector<std::string> kept;
    for (int i = 0; argv != nullptr && i < argc; ++i)
        kept.emplace_back(argv[i] != nullptr ? argv[i] : "");
    ProcessArguments() = std::move(kept);
}

int32_t Support_ProcessArgumentCount()
{
    return static_cast<int32_t>(ProcessArguments().size());
}

const char* Support_ProcessArgument(int32_t i)
{
    const std::vector<std::string>& arguments = ProcessArguments();
    if (i < 0 || static_cast<size_t>(i) >= arguments.size())
        return nullptr;
    // The pointer leads into the stored string, so it is good only until the next
    // Support_SetProcessArguments.
    return arguments[static_cast<size_t>(i)].c_str();
}
