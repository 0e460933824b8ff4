// Where the values and arrays report a run-time error that ends the game (an array access on a
// value that is not an array). The script engine above installs its report at start; until then
// the message goes to the standard error. Either way the caller goes on to its end without doing
// more.
#pragma once

using ValueErrorReport = void (*)(const char* message);

// Installs `report` (nullptr puts the stand-in back) and answers the one it replaced.
ValueErrorReport Value_SetErrorReport(ValueErrorReport report);
void Value_ReportError(const char* message);
