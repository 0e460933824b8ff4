// What the rest of the engine uses of the audio subsystem: driver start and stop, the per-frame
// tick, the sound chunks of the game data and name lookups. The audio subsystem owns all of it.
#pragma once

#include "Object/Object_ResourceFind.h"
#include <cstddef>
#include <cstdint>

void SoundDriver_Startup();
// Creates and starts the sound hardware object and the audio engine; the answer is not used.
bool SoundDriver_Init();
// Once a frame, also while paused; nothing while audio is off.
void SoundDriver_Tick();
// Stops what SoundDriver_Init started; true.
bool SoundDriver_Quit();

// Prepares every legacy sound; true.
bool Sound_Prepare();
// Prepares every audio asset of the audio engine; the answer is not used.
bool Audio_Prepare();
// Deletes every legacy sound.
void Sound_Free();
// Empties the legacy sound list (before the chunks are read).
void Sound_Clear();
void Sound_GameLoadHook();

// Chunk readers: the chunk payload, its size and the whole data image the payload lies in.
// "SOND" goes to Audio_Load with the new-audio option, else to Sound_Init; "AUDO" to Audio_WAVs
// with the option, else to Wave_Init.
bool Audio_Load(uint8_t* payload, size_t size, uint8_t* image);
bool Sound_Init(uint8_t* payload, size_t size, uint8_t* image);
bool Audio_WAVs(uint8_t* payload, size_t size, uint8_t* image);
bool Wave_Init(uint8_t* payload, size_t size, uint8_t* image);

// The audio-off flag: set from "-noaudio" when the sound driver starts; the audio engine and its
// builtins do nothing while it is set.
extern uint8_t AudioDisabled;


// The legacy sound list as the sound resource builtins use it (indices from scripts; nothing
// exists until the audio subsystem loads sounds).
bool Sound_Exists(int32_t index);
// A new copy (memory manager) of the name; nullptr for a sound without a name; "<undefined>" for
// an index that names no sound.
char* Sound_GetName(int32_t index);
// -1 for an index that names no sound.
int32_t Sound_GetKind(int32_t index);
int32_t Sound_GetPreload(int32_t index);
void Sound_Discard(int32_t index);
void Sound_Restore(int32_t index);
// A sound from a file of the save folder or the game folder; -1 when none could be made.
int32_t Sound_Add(const char* name, int32_t kind, bool preload);
bool Sound_Replace(int32_t index, const char* name, int32_t kind, bool preload);
bool Sound_Delete(int32_t index);
// A playing voice id (200000 and above) or an audio asset index with a record.
bool Audio_Exists(int32_t id);
