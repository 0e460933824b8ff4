// The line of code that a message about code shows below its first line: the line as it stands
// when it is short, the characters around the column when it is long, so that an error or a warning
// about a script written on one long line stays short however long the line is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace packgame {

// Characters of a line that a message shows at most.
constexpr size_t kPackQuotedCharacters = 80;

// "\n    <line>": the line of `source` that holds the byte `position` (clamped to the text), without
// its line end, with control characters shown as escapes as in names (Support_ShownText) and tabs
// as tabs. A line of more than 80 characters is shown as the 80 around `position` (40 on each side,
// more on one side when the other ends sooner), cut on whole characters with "..." where it is cut,
// and a third line sets a caret under the character at `position`. The work does not depend on the
// line's length.
std::string Pack_QuotedCodeLine(const std::string& source, int32_t position);

}  // namespace packgame
