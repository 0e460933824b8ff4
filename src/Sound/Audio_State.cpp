/*
 * Turns fade times into frame counts and puts OpenAL errors and refused sound images into words.
 */
#include "Sound/Audio_State.h"

#include <cstdio>

#include "Base/Base_Console.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Sound/Sound_Check.h"

uint8_t AudioDisabled = 0;

int32_t Audio_FadeFrames(int32_t timeMs)
{
    const CGameRoom* room = Run_CurrentRoom();
    return Audio_FadeFramesAt(timeMs, room != nullptr ? room->speed : 0);
}

int32_t Audio_FadeFramesAt(int32_t timeMs, int32_t roomSpeed)
{
    // A speed below 1 counts as no room (and never divides by zero).
    const int32_t speed = roomSpeed >= 1 ? roomSpeed : 30;
    // Whole milliseconds only: speed 60 gives 16 ms, so a 1000 ms fade lasts 1000 / 16 = 62
    // frames. Above speed 1000 the quotient is 0, which the next test raises to 1 before it
    // divides.
    int32_t frameTime = 1000 / speed;
    if (frameTime < 1)
        frameTime = 1;
    const int32_t frames = timeMs / frameTime;
    return frames < 1 ? 1 : frames;
}

bool Audio_LogError(const char* where)
{
    const int32_t error = SoundAL_TakeError();
    if (error == 0)
        return false;
    DebugConsole.Output("OpenAL error: %d (%s)\n", error, where);
    return true;
}

void Audio_RefusalText(const SoundCheck& check, char* out, size_t size)
{
    std::snprintf(out, size, SoundCheck_FaultFormat(check.fault), check.value);
}
