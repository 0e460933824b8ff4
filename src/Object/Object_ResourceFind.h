// The name lookups of the world's resource tables (objects, paths, timelines, rooms, sprites,
// backgrounds, fonts, sounds). Each answers the index of the first present resource whose name
// equals the text exactly (case-sensitive), or -1.
#pragma once

#include <cstdint>

int32_t Object_Find(const char* name);
int32_t Path_Find(const char* name);
int32_t TimeLine_Find(const char* name);
int32_t Room_Find(const char* name);
// Index of the sprite, background or font with exactly that name, or -1.
int32_t Sprite_Find(const char* name);
int32_t Background_Find(const char* name);
int32_t Font_Find(const char* name);
// Index of the legacy sound / audio asset with exactly that name, or -1.
int32_t Sound_Find(const char* name);
int32_t Audio_FindByName(const char* name);
