/*
 * Reads the desktop-wide mouse position, answering (0, 0) while SDL video is down.
 */
#include <SDL2/SDL.h>

#include "IO/IO_Cursor.h"

void IO_ReadCursorPoint(int32_t* x, int32_t* y)
{
    int cx = 0, cy = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_GetGlobalMouseState(&cx, &cy);
    *x = cx;
    *y = cy;
}
