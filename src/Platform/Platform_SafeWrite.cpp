/*
 * Pushes bytes to a descriptor with bare write calls, looping because one call may accept only
 * part of the text.
 */
#include "Platform/Platform_SafeWrite.h"

#include <unistd.h>

#include <cstring>

void Platform_WriteAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void Platform_WriteText(int fd, const char* text)
{
    Platform_WriteAll(fd, text, strlen(text));
}
