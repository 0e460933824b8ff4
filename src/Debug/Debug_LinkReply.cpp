/*
 * Grows a reply's buffer: asked for 1001 bytes at 1000, it takes 2000.
 */
#include "Debug/Debug_LinkReply.h"

#include <algorithm>

bool CDebugReplyBuffer::Resize(int32_t newSize)
{
    if (newSize > size)
        newSize = static_cast<int32_t>(std::clamp<int64_t>(2 * static_cast<int64_t>(size), newSize, kBufferMaxSize));
    return Buffer_Standard::Resize(newSize);
}
