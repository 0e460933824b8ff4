/*
 * Makes, binds, swaps and deletes the window's OpenGL context through SDL. GLContext_PrepareWindow
 * runs before the window exists and GLContext_Create after it. One test for SDL's offscreen driver
 * decides both the alpha request and whether a swap is said to keep the pixels.
 */
#include "Graphics_API/SDL/Graphics_GLContextSDL.h"

#include "Base/Base_Console.h"

#include <SDL.h>

#include <cstring>

void GLContext_PrepareWindow()
{
    if (GLContext_SwapKeepsImage())
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

void* GLContext_Create(SDL_Window* window)
{
    // SDL_GL_CreateContext reads the version and profile, so they are set before it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        DebugConsole.Output("Cannot create an OpenGL 4.5 context: %s\n", SDL_GetError());
    return context;
}

void GLContext_MakeCurrent(SDL_Window* window, void* context)
{
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
}

void GLContext_Delete(SDL_Window* window, void* context)
{
    // Unbinds first, so that the context is no longer current on this thread when it is deleted.
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void GLContext_SetSwapInterval(bool vsync)
{
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void GLContext_GetDrawableSize(SDL_Window* window, int* width, int* height)
{
    SDL_GL_GetDrawableSize(window, width, height);
}

void GLContext_Swap(SDL_Window* window)
{
    SDL_GL_SwapWindow(window);
}

bool GLContext_SwapKeepsImage()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // There is no driver name until SDL video has started; the answer is then false.
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}
