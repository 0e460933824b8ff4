/*
 * Defines the one options object, which Corvantix_Main reads after ParseCommandLine.
 */
#include "Corvantix/Corvantix_Options.h"

CommandLineOptions g_Options;
