/*
 * Holds one process-wide report function that starts as the standard error writer and is never
 * null, so reporting calls it without a test.
 */
#include "Value/Value_Errors.h"

#include <cstdio>

namespace {

void ReportToStandardError(const char* message)
{
    std::fprintf(stderr, "ERROR!!! :: %s\n", message);
}

ValueErrorReport s_report = ReportToStandardError;

}  // namespace

ValueErrorReport Value_SetErrorReport(ValueErrorReport report)
{
    const ValueErrorReport previous = s_report;
    s_report = report != nullptr ? report : ReportToStandardError;
    return previous;
}

void Value_ReportError(const char* message)
{
    s_report(message);
}
