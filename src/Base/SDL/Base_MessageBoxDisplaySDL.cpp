/*
 * Decides whether SDL can put a box on a real screen, and pairs any start of the video subsystem
 * with its shutdown.
 */
#include "Base/SDL/Base_MessageBoxDisplaySDL.h"

#include <SDL.h>
#include <strings.h>

namespace {

// Drivers that have no screen to show a box on.
bool IsHeadlessVideoDriver(const char* name)
{
    return name != nullptr && (strcasecmp(name, "offscreen") == 0 || strcasecmp(name, "dummy") == 0);
}

}  // namespace

bool MessageBox_CanShow(bool& startedVideo)
{
    startedVideo = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return !IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
    if (IsHeadlessVideoDriver(SDL_GetHint(SDL_HINT_VIDEODRIVER)))
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Set before the last driver check: if SDL itself picked a headless driver, the answer is
    // false but the subsystem still has to be shut down.
    startedVideo = true;
    return !IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
}

// m_startedVideo must stay declared before m_canShow: members initialise in that order, and the
// other way round its default would overwrite the flag set by this call.
CMessageBoxDisplay::CMessageBoxDisplay() : m_canShow(MessageBox_CanShow(m_startedVideo)) {}

CMessageBoxDisplay::~CMessageBoxDisplay()
{
    if (m_startedVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
