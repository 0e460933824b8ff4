/*
 * Releases a counted text array, texts before the array block, because their pointers are stored
 * in that block.
 */
#include "Support/Support_StringArray.h"

#include "Platform/MemoryManager.h"

void StringArray_Clear(char*** strings, int32_t* count)
{
    if (*strings != nullptr) {
        for (int32_t i = 0; i < *count; ++i)
            MemoryManager::Free((*strings)[i]);
        MemoryManager::Free(*strings);
    }
    *strings = nullptr;
    *count = 0;
}
