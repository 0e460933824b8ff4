/*
 * Holds the process-wide settings and the game file path.
 */
#include "Base/Base_CommandLineOptions.h"

#include "Platform/MemoryManager.h"

CommandLineOptions g_Options;

char* g_GameFilePath = nullptr;

void Runner_SetGameFilePath(const char* path)
{
    // Copied before the free, since path may be g_GameFilePath itself.
    char* copy = MEM_STRDUP(path);
    MEM_FREE(g_GameFilePath);
    g_GameFilePath = copy;
}
