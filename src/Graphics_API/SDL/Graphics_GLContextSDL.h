// The OpenGL context of the game window, made and shown through SDL.
#pragma once

struct SDL_Window;

// What the window's framebuffer is made with, set before the window is created: an offscreen
// window gets an alpha channel, so that its framebuffer can hold a texture target's image whole.
void GLContext_PrepareWindow();
// An OpenGL 4.5 core, double-buffered context for the window; nullptr, with a console line, when
// the driver cannot make one.
void* GLContext_Create(SDL_Window* window);
void GLContext_MakeCurrent(SDL_Window* window, void* context);
// Releases the context from the window and deletes it.
void GLContext_Delete(SDL_Window* window, void* context);
// Waits for the display's refresh on each swap, or not.
void GLContext_SetSwapInterval(bool vsync);
// The window's drawable size in pixels.
void GLContext_GetDrawableSize(SDL_Window* window, int* width, int* height);
// Shows the back buffer of the window's framebuffer.
void GLContext_Swap(SDL_Window* window);
// Whether the window's framebuffer keeps its pixels through a swap: an offscreen window is a
// pixel buffer, which swapping leaves as it is.
bool GLContext_SwapKeepsImage();
