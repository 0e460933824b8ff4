/*
 * Walks the text once, collecting characters into one pending argument that is pushed when an
 * unquoted blank or the end of the text closes it. A flag kept apart from the collected characters
 * decides whether there is anything to push.
 */
#include "Support/Support_Arguments.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::vector<std::string> Support_SplitArguments(const char* text)
{
    std::vector<std::string> arguments;
    if (!text)
        return arguments;

    std::string current;
    bool inArgument = false;  // something (even only quotes) was seen since the last blank
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        // Tested before the plain quote, so an escaped quote does not toggle quoting. At the end
        // of the text p[1] is the terminator.
        if (*p == '\\' && p[1] == '"') {
            current += '"';
            inArgument = true;
            ++p;
        } else if (*p == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (IsBlank(*p) && !quoted) {
            if (inArgument)
                arguments.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before reuse.
            current.clear();
            inArgument = false;
        } else {
            current += *p;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}
