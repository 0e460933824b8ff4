#include "Dialog/SDL/Dialog_PumpSDL.h"

#include <SDL.h>

#include <vector>

namespace {

constexpr uint64_t kFrameMilliseconds = 16;
// Events kept for the game while a form is up; beyond this many the oldest window events are
// dropped (a long-open form must not grow without bound).
constexpr size_t kMostKept = 1024;

std::vector<SDL_Event> s_kept;

}  // namespace

bool DialogPump_Events(bool (*take)(const SDL_Event* event))
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            s_kept.push_back(event);
            return true;
        }
        if (take != nullptr && take(&event))
            continue;
        if (s_kept.size() >= kMostKept)
            s_kept.erase(s_kept.begin());
        s_kept.push_back(event);
    }
    return false;
}

void DialogPump_PutBack()
{
    for (SDL_Event& event : s_kept)
        SDL_PushEvent(&event);
    s_kept.clear();
}

void DialogPump_WaitFrame(uint64_t frameStart)
{
    const uint64_t spent = DialogPump_Now() - frameStart;
    if (spent < kFrameMilliseconds)
        SDL_Delay(static_cast<uint32_t>(kFrameMilliseconds - spent));
}

uint64_t DialogPump_Now()
{
    return SDL_GetTicks64();
}
