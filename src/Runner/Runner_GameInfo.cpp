/*
 * Holds the one game-information record, which the header pass resets before reading.
 */
#include "Runner/Runner_GameInfo.h"

GameInfo g_GameInfo;
