// What both audio engines share: the audio-off flag (AudioDisabled, set from "-noaudio"), the
// new-audio flag (the game options' newAudio), the fade length rule, the OpenAL error line and the
// text of a refused sound image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Option/Option_Main.h"
#include "Sound/Sound_Interface.h"

struct SoundCheck;

// The game's options select the new (positional) engine.
inline bool Audio_UseNewAudio()
{
    return g_GameOptions.newAudio != 0;
}
// Audio is on and the new engine is selected.
inline bool Audio_NewEngineOn()
{
    return AudioDisabled == 0 && g_GameOptions.newAudio != 0;
}

// Frames a fade of timeMs lasts: the frame time is 1000 / the current room's speed (30 without a
// room or with a speed below 1), at least 1 ms; the frames are timeMs / frame time, at least 1.
int32_t Audio_FadeFrames(int32_t timeMs);
// The same rule for a room speed (0 or less: no room).
int32_t Audio_FadeFramesAt(int32_t timeMs, int32_t roomSpeed);

// Takes a pending OpenAL error and prints "OpenAL error: %d (%s)\n" with `where`; false when none.
bool Audio_LogError(const char* where);

// Why our reader refused a sound image, as a console line shows it.
void Audio_RefusalText(const SoundCheck& check, char* out, size_t size);
