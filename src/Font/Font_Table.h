// The font table: fonts by id (ids are never reused; a deleted font leaves an empty slot), each
// with its name. Font_Init, Font_Load, Font_Find, Font_InitTextures and Font_Shutdown are declared
// with the graphics services (Graphics/Graphics_Interface.h).
#pragma once

#include <cstddef>
#include <cstdint>

class CFontCX;
class CImageReader;

// Reads the "FONT" chunk [payload, payload + size) into a new table (replacing the old one only
// when the whole chunk is sound); false, with a failure line, for a damaged chunk.
bool Font_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size);

int32_t Font_Count();
bool Font_Exists(int32_t id);
// nullptr when out of range or deleted.
CFontCX* Font_Get(int32_t id);
// "<undefined>" for an id that names no font.
const char* Font_GetName(int32_t id);
// Entry i of the chunk's character map; i itself outside the map or without one.
uint32_t Font_MapCharacter(int32_t i);
// A FreeType font from a file of the save area or the game folder, named "__newfont" + id. The id
// is answered also when the file could not be used (the font then has no glyphs).
int32_t Font_Add(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
// False for an id outside the table; else a new FreeType font takes the slot (the name is kept, or
// made "__newfont" + id when the slot had none).
bool Font_Replace(int32_t id, const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
// Sprite fonts named "__newfont" + id: one character per frame, frame i drawing map entry first + i
// (Font_AddSprite), or the characters of a UTF-8 text (Font_AddSpriteExt).
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation);
// As Font_Replace with a sprite font; Font_ReplaceSprite takes the characters first, first + 1, ...
bool Font_ReplaceSprite(int32_t id, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t id, int32_t sprite, const char* characters, bool proportional, int32_t separation);
// False when the font does not exist; else the slot is emptied.
bool Font_Delete(int32_t id);
