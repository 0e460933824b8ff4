// What Base asks of the graphics layer above it, which defines these: textures of the embedded
// images, the window caption that message boxes show, and leaving full screen for a dialog.
#pragma once

#include <cstddef>
#include <cstdint>

// The kept caption ("" before any); message boxes use it as their caption.
const char* GR_Window_GetCaption();

namespace Graphics {
// Texture from an encoded image or a "RAW " record in memory; -1 on failure.
int32_t CreateTextureFromMemory(const void* data, size_t size, int32_t formatCode, bool flag);
// In full screen, switches to windowed mode so a dialog can be seen; otherwise nothing.
void LeaveFullscreenForDialog();
}  // namespace Graphics
