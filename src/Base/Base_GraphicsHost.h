// What Base asks of the graphics layer above it: the window caption that message boxes show,
// leaving full screen so that a dialog can be seen, and textures of the embedded images. The
// program installs the graphics layer's table at start; until then Base works as if there were no
// graphics: the caption is "", there is no full screen to leave and no texture can be made.
#pragma once

#include "Services/Services_Socket.h"

#include <cstddef>
#include <cstdint>

struct BaseGraphicsHost {
    // The kept window caption ("" before any).
    const char* (*windowCaption)();
    // In full screen, switches to windowed mode; otherwise nothing.
    void (*leaveFullscreenForDialog)();
    // A texture from an encoded image or a "RAW " record in memory; -1 on failure.
    int32_t (*createTextureFromMemory)(const void* data, size_t size, int32_t formatCode, bool flag);
};

extern CSocket<BaseGraphicsHost> g_BaseGraphicsHost;

// Called before any dialog or message box is shown (also by the script engine's error dialog).
inline void Base_LeaveFullscreenForDialog()
{
    g_BaseGraphicsHost->leaveFullscreenForDialog();
}
