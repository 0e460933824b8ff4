// Stand-ins for the audio subsystem until it exists; each definition moves to the audio
// component when that is built. No sound is loaded or played.
#include "Services/Audio.h"

uint8_t Audio_NoAudio = 0;

void SoundDriver_Startup() {}
bool SoundDriver_Init()
{
    return true;
}
void SoundDriver_Tick() {}
bool SoundDriver_Quit()
{
    return true;
}
bool Sound_Prepare()
{
    return true;
}
bool Audio_Prepare()
{
    return true;
}
void Sound_Free() {}
void Sound_Clear() {}
void Sound_GameLoadHook() {}
bool Audio_Load(uint8_t*, size_t, uint8_t*)
{
    return true;
}
bool Sound_Init(uint8_t*, size_t, uint8_t*)
{
    return true;
}
bool Audio_WAVs(uint8_t*, size_t, uint8_t*)
{
    return true;
}
bool Wave_Init(uint8_t*, size_t, uint8_t*)
{
    return true;
}
int32_t Sound_Find(const char*)
{
    return -1;
}
int32_t Audio_FindByName(const char*)
{
    return -1;
}

bool Sound_Exists(int32_t)
{
    return false;
}
const char* Sound_GetName(int32_t)
{
    return "<undefined>";
}
int32_t Sound_GetKind(int32_t)
{
    return -1;
}
int32_t Sound_GetPreload(int32_t)
{
    return -1;
}
void Sound_Discard(int32_t) {}
void Sound_Restore(int32_t) {}
int32_t Sound_Add(const char*, int32_t, bool)
{
    return -1;
}
bool Sound_Replace(int32_t, const char*, int32_t, bool)
{
    return false;
}
bool Sound_Delete(int32_t)
{
    return false;
}
bool Audio_Exists(int32_t)
{
    return false;
}
