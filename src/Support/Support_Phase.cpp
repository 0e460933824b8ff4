/*
 * Holds the shared phase pointer, constant-initialised so readers find a text even before main
 * runs.
 */
#include "Support/Support_Phase.h"

std::atomic<const char*> g_SupportPhase{"start"};
