/*
 * Hands packgame's grace time and stop messages to the shared signal handling, then starts its
 * handlers and watchdog.
 */
#include "packgame/Pack_Stop.h"

#include <csignal>

#include "Corvantix/Corvantix_Signals.h"

namespace packgame {

void Pack_InstallStopHandlers()
{
    SCorvantixStopTerms terms;
    terms.graceMilliseconds = kPackStopGraceMilliseconds;
    terms.line = Pack_StopLine;
    // The terms are set before the handlers and watchdog start, so both find them in place.
    Corvantix_SetStopTerms(terms);
    Corvantix_InstallStopHandlers();
    Corvantix_StartStopWatchdog();
}

// Returns string literals, so nothing is allocated and the pointer stays valid.
const char* Pack_StopLine(int signal)
{
    return signal == SIGINT    ? "packgame: stopped by SIGINT; no data file was written\n"
           : signal == SIGTERM ? "packgame: stopped by SIGTERM; no data file was written\n"
           : signal == SIGHUP  ? "packgame: stopped by SIGHUP; no data file was written\n"
                               : "packgame: stopped by a signal; no data file was written\n";
}

}  // namespace packgame
