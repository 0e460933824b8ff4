// The forms' Dear ImGui context in the game window: made on first use with DejaVu Sans (Latin,
// Greek and Cyrillic), fed the window's input, and drawn through the game's own graphics device
// into the picture the game draws (the back buffer), so a screenshot holds the form. The game's
// render settings, viewport and matrices are put back after each drawing.
#pragma once

#include <cstdint>

struct D3DTexture;

// A copy of the back buffer's picture (width x height at the texture's top left).
struct DialogBackground {
    D3DTexture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// A window and a graphics device to draw forms in.
bool DialogImGui_CanDraw();
// Makes the context when there is none; false (with a console line) when it cannot be made.
bool DialogImGui_Ready();
// Starts an ImGui frame over the back buffer's size; the window's input goes in at its scale.
void DialogImGui_NewFrame();
// Ends the frame and draws it over what the back buffer holds, first copying `background`
// (nullptr: none) onto it whole.
void DialogImGui_Render(const DialogBackground* background);
// Hands an SDL event (an SDL_Event) to the context; true when it is keyboard or mouse input.
bool DialogImGui_TakeEvent(const void* event);
// The back buffer's picture as a texture, to draw a form over it again frame after frame;
// no texture when it cannot be read. Freed with DialogImGui_FreeBackground.
DialogBackground DialogImGui_GrabBackground();
void DialogImGui_FreeBackground(DialogBackground* background);
// Frees the context and its font texture.
void DialogImGui_Shutdown();
