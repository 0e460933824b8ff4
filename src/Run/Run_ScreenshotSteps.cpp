/*
 * Takes screenshots at listed steps of the frame loop. Run_ScreenshotStepsStart fills the list
 * from the environment and sets the count to 0, so it must run before the first frame.
 * Run_ScreenshotStepsAfterFrame then has to be called once per frame, shown or not, because it
 * advances the count that the entries are compared with.
 */
#include "Run/Run_ScreenshotSteps.h"

#include <cerrno>
#include <cstdlib>

#include "Base/Base_Console.h"
#include "Run/Run_Commands.h"
#include "Support/Support_ShownText.h"

namespace {

std::vector<RunScreenshotStep> s_steps;
int64_t s_stepCount = 0;

// One "step:file" entry; false when it is not of that form.
bool ParseEntry(const std::string& entry, RunScreenshotStep* step)
{
    const size_t colon = entry.find(':');
    // Only the first colon divides the entry: "5:a:b.png" is step 5 and file "a:b.png".
    if (colon == std::string::npos || colon == 0 || colon + 1 == entry.size())
        return false;
    const std::string number = entry.substr(0, colon);
    // strtoll would accept leading spaces and a sign, so only digits are let through to it.
    if (number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(number.c_str(), &end, 10);
    // errno catches a number too large for long long, and the last test refuses step 0.
    if (errno != 0 || *end != '\0' || value < 1)
        return false;
    step->step = value;
    step->file = entry.substr(colon + 1);
    return true;
}

}  // namespace

bool Run_ParseScreenshotSteps(const char* text, std::vector<RunScreenshotStep>* steps, std::string* error)
{
    steps->clear();
    error->clear();
    if (text == nullptr || *text == '\0')
        return true;
    const std::string list = text;
    // With <= a trailing comma still yields an empty entry, which is refused: in "5:a.png," start
    // reaches 8, the size of the list. After a last entry start is size + 1 and the loop ends.
    for (size_t start = 0; start <= list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string entry = list.substr(start, comma - start);
        RunScreenshotStep step;
        if (!ParseEntry(entry, &step)) {
            steps->clear();
            *error = "\"" + Support_ShownText(entry) + "\" is not step:file";
            return false;
        }
        steps->push_back(std::move(step));
        start = comma + 1;
    }
    return true;
}

void Run_ScreenshotStepsStart()
{
    s_stepCount = 0;
    std::string error;
    if (!Run_ParseScreenshotSteps(std::getenv("CX_SCREENSHOT_STEPS"), &s_steps, &error))
        DebugConsole.Output("CX_SCREENSHOT_STEPS: %s; no screenshots are taken\n", error.c_str());
}

void Run_ScreenshotStepsAfterFrame(bool shown)
{
    ++s_stepCount;
    // The search goes on after a match, since several entries may name the same step.
    for (const RunScreenshotStep& step : s_steps) {
        if (step.step != s_stepCount)
            continue;
        if (shown)
            Run_SaveScreenshot(step.file.c_str());
        else
            DebugConsole.Output("CX_SCREENSHOT_STEPS: step %lld showed nothing, %s is not written\n",
                                static_cast<long long>(s_stepCount), Support_ShownText(step.file).c_str());
    }
}
