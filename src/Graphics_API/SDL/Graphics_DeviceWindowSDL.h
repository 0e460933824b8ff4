// The game window as the device sizes, switches and shows it. Every call takes the window the
// device was made for and does nothing for nullptr.
#pragma once

struct SDL_Window;

// The window's size in screen pixels (unchanged for nullptr).
void DeviceWindow_GetSize(SDL_Window* window, int* width, int* height);
// Full screen at the desktop's resolution.
void DeviceWindow_SetFullscreen(SDL_Window* window);
// Windowed, with a border, resizable by the player or not.
void DeviceWindow_SetWindowed(SDL_Window* window, bool resizable);
// Sizes the window, and centres it on its display when asked.
void DeviceWindow_SetSize(SDL_Window* window, int width, int height, bool centre);
void DeviceWindow_Show(SDL_Window* window);
