// The window's event handler, called by the message pump for every SDL event but quitting.
#pragma once

#include <SDL2/SDL_events.h>

void Window_Proc(const SDL_Event& event);
