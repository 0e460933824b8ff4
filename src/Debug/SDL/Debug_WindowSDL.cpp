/*
 * Keeps a second SDL window and its own OpenGL context in s_form, and lends that context out one
 * frame at a time. A successful DebugWindow_Open comes first; until then the handles are null and
 * the event tests answer false. Drawing goes between DebugWindow_Enter, which notes what was
 * current, and DebugWindow_Leave, which shows the frame and puts that back. The key, wheel and
 * close tests go through DebugWindow_OwnsEvent, so input for another window is not taken.
 */
#include "Debug/SDL/Debug_WindowSDL.h"

#include <SDL.h>

#include "Base/Base_Console.h"
#include "Platform/SDL/Platform_EventWindowSDL.h"

namespace {

struct FormWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // What was current before Enter.
    SDL_Window* previousWindow = nullptr;
    SDL_GLContext previousContext = nullptr;
};
FormWindow s_form;

}  // namespace

bool DebugWindow_Open(const char* title, int32_t width, int32_t height)
{
    if (s_form.window != nullptr)
        return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    // SDL applies these attributes to windows and contexts made after they are set, so they
    // precede both creations. The form's shaders ask for GLSL 150, the version that goes with
    // OpenGL 3.2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    s_form.window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (s_form.window == nullptr) {
        DebugConsole.Output("The debug form's window cannot be made: %s\n", SDL_GetError());
        return false;
    }
    s_form.context = SDL_GL_CreateContext(s_form.window);
    if (s_form.context == nullptr) {
        DebugConsole.Output("The debug form's OpenGL context cannot be made: %s\n", SDL_GetError());
        // A window without a context is not kept: clearing the pointer makes the final test return
        // false and lets a later call try again.
        SDL_DestroyWindow(s_form.window);
        s_form.window = nullptr;
    }
    // Making the context made it current: the game's goes back.
    SDL_GL_MakeCurrent(previousWindow, previousContext);
    return s_form.window != nullptr;
}

void DebugWindow_Close()
{
    if (s_form.window == nullptr)
        return;
    SDL_Window* currentWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext currentContext = SDL_GL_GetCurrentContext();
    SDL_GL_DeleteContext(s_form.context);
    SDL_DestroyWindow(s_form.window);
    // If the form's own context was current, it has just been deleted and must not be made current
    // again.
    if (currentContext != s_form.context)
        SDL_GL_MakeCurrent(currentWindow, currentContext);
    s_form = FormWindow{};
}

bool DebugWindow_IsOpen()
{
    return s_form.window != nullptr;
}

void* DebugWindow_Handle()
{
    return s_form.window;
}

void* DebugWindow_Context()
{
    return s_form.context;
}

bool DebugWindow_OwnsEvent(const SDL_Event* event)
{
    return s_form.window != nullptr && event != nullptr &&
           Platform_EventWindowId(*event) == SDL_GetWindowID(s_form.window);
}

bool DebugWindow_IsCloseRequest(const SDL_Event* event)
{
    return DebugWindow_OwnsEvent(event) && event->type == SDL_WINDOWEVENT &&
           event->window.event == SDL_WINDOWEVENT_CLOSE;
}

void DebugWindow_Show(bool visible)
{
    if (s_form.window == nullptr)
        return;
    if (visible)
        SDL_ShowWindow(s_form.window);
    else
        SDL_HideWindow(s_form.window);
}

bool DebugWindow_Enter()
{
    if (s_form.window == nullptr)
        return false;
    // There is one slot for the previous context, so Enter and Leave must not nest: a second Enter
    // would record the form's context over the game's.
    s_form.previousWindow = SDL_GL_GetCurrentWindow();
    s_form.previousContext = SDL_GL_GetCurrentContext();
    return SDL_GL_MakeCurrent(s_form.window, s_form.context) == 0;
}

void DebugWindow_Leave()
{
    if (s_form.window == nullptr)
        return;
    // The swap comes while the form's context is still current, before the switch back.
    SDL_GL_SwapWindow(s_form.window);
    SDL_GL_MakeCurrent(s_form.previousWindow, s_form.previousContext);
    s_form.previousWindow = nullptr;
    s_form.previousContext = nullptr;
}

bool DebugWindow_IsCopyKey(const SDL_Event* event)
{
    // Either Ctrl key counts, and so do the repeats of a held key, unlike Delete below.
    return DebugWindow_OwnsEvent(event) && event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_c &&
           (event->key.keysym.mod & KMOD_CTRL) != 0;
}

bool DebugWindow_IsDeleteKey(const SDL_Event* event)
{
    return DebugWindow_OwnsEvent(event) && event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_DELETE &&
           event->key.repeat == 0;
}

bool DebugWindow_WheelValue(const SDL_Event* event, int32_t* wheel)
{
    // *wheel is written only on true. A flipped event with y = -2 gives 2, an ordinary one keeps
    // -2.
    if (!DebugWindow_OwnsEvent(event) || event->type != SDL_MOUSEWHEEL || event->wheel.y == 0)
        return false;
    *wheel = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
    return true;
}

void DebugWindow_SetClipboard(const char* text)
{
    if (text != nullptr)
        SDL_SetClipboardText(text);
}

void DebugWindow_RaiseGame(SDL_Window* window)
{
    if (window != nullptr)
        SDL_RaiseWindow(window);
}
