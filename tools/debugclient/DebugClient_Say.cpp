#include "DebugClient_Say.h"

#include <cstdio>
#include <string_view>

#include "Support/Support_ShownText.h"

void DebugClient_Say(const std::string& line)
{
    // The whole line: what is cut short was cut where the line was made.
    const std::string shown = Support_ShownText(line, std::string_view::npos);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
}

bool DebugClient_Answer(const std::string& line)
{
    DebugClient_Say(line);
    return true;
}
