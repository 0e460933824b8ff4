/*
 * Raises glibc's trim threshold through mallopt, so that free memory at the heap's top stays
 * mapped.
 */
#include "Graphics_API/Posix/Graphics_DriverHeapPosix.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void GLDriver_KeepHeapTop()
{
#if defined(__GLIBC__) && defined(M_TRIM_THRESHOLD)
    constexpr int kKeptBytes = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
}
