// The texture table: every image the engine draws lives in a slot that wraps one device texture,
// the size of the image it holds and the scale from image pixels to texture coordinates. The
// slot index is the texture id; freed slots keep their index and are handed out again first.
//
// Texture values from scripts are handles, never addresses: a slot id, -1 for none, or a tagged
// page-entry handle (kTextureEntryHandleTag | index) into a table of every texture-page entry the
// data file and run-time images hold. Anything else names nothing.
#pragma once

#include "Graphics/Graphics_Interface.h"

#include <cstddef>
#include <cstdint>

class CBitmap32;
class TBitmap;

struct TextureSlot {
    D3DTexture* device = nullptr;  // may be null: drawn untextured
    int32_t width = 0;             // image held, in pixels
    int32_t height = 0;
    float texelU = 1.0f;  // image pixels to texture coordinates
    float texelV = 1.0f;
    bool valid = false;
};

// Index of the first free slot (a new one appended when every slot is in use); it stays free until
// a texture is made in it.
int32_t GR_Texture_AllocSlot();
// An encoded image (or "RAW " block) of `length` bytes (GR_Texture_CreateFromPage is declared
// with the services); texel = 1 / decoded size.
int32_t GR_Texture_CreateFromImage(const void* data, size_t length);
// Raw 32-bit pixels when size == width * height * 4 (uploaded into a power-of-two texture, texel =
// 1 / allocated size), otherwise an encoded image; the slot's size is the given one either way.
int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const void* data, size_t size);
// -1 for none or an invalid bitmap.
int32_t GR_Texture_CreateFromBitmap32(const CBitmap32* bitmap);
int32_t GR_Texture_CreateFromTBitmap(TBitmap* bitmap, bool transparent, bool smooth);
// A blank texture: with `renderTarget` exactly width x height, else of power-of-two size.
int32_t GR_Texture_CreateRenderTarget(int32_t width, int32_t height, bool renderTarget);
// Wraps a device texture the table then owns.
int32_t GR_Texture_CreateFromDevice(D3DTexture* texture, int32_t width, int32_t height);
// White texels with the image's bytes as alpha; -1 (nothing kept) when the upload fails.
int32_t GR_Texture_CreateFromAlpha8(int32_t width, int32_t height, const uint8_t* alpha);
// Copies slot width x height pixels into the slot's texture.
void GR_Texture_Update(int32_t slot, const uint32_t* pixels);

// The slot of a valid id, nullptr otherwise.
TextureSlot* GR_Texture_GetSlot(int32_t slot);
// Fraction of the device texture the image covers; 1 for a bad id.
float GR_Texture_GetWidth(int32_t slot);
float GR_Texture_GetHeight(int32_t slot);
void GR_Texture_SetCurrent(int32_t slot);
void GR_Texture_Preload(int32_t slot);
void GR_Texture_SetPriority(int32_t slot, int32_t priority);
// Releases the device texture and frees the slot; nothing for a bad or free id.
void GR_Texture_Free(int32_t slot);
void GR_Texture_Flush();
// Slots in the table, free ones included.
int32_t GR_Texture_Count();
// Frees the records without releasing device textures (start-up, when the table is empty).
void GR_Texture_FreeTable();
// Releases every device texture and empties the table and the page-entry handles.
void GR_Texture_FreeAll();

// Page-entry handles.
constexpr int64_t kTextureEntryHandleTag = 0x40000000;
// Replaces the data file's page entries (the run-time ones are kept).
void GR_Texture_SetDataPageEntries(TexturePageEntry* const* entries, size_t count);
// Forgets every entry, the data file's and the run-time ones, and hands indices out from the first
// again: for when every texture has gone (GR_Texture_FreeAll), so that reloading a data file does
// not grow the table.
void GR_Texture_ForgetEntries();
// Registers an entry a run-time image owns; answers its handle.
int64_t GR_Texture_RegisterEntry(TexturePageEntry* entry);
// Forgets an entry about to be freed: its handle names nothing from then on.
void GR_Texture_UnregisterEntry(const TexturePageEntry* entry);
// The handle of a registered entry, -1 for any other.
int64_t GR_Texture_EntryHandle(const TexturePageEntry* entry);

// A copy of an entry (entries lie in the data image at any offset); all zero for nullptr.
TexturePageEntry GR_Texture_ReadEntry(const TexturePageEntry* entry);
// Writes one field of an entry in place (wherever the entry lies).
void GR_Texture_WriteEntryField(TexturePageEntry* entry, TexturePageField field, int16_t value);

// What a texture value from a script names.
struct TextureRef {
    int32_t slot = -1;                        // slot id, when the value is one
    const TexturePageEntry* entry = nullptr;  // page entry, when the value is a handle of one
};
// True for -1 (nothing), a valid slot id or a live entry handle; false for anything else.
bool GR_Texture_Resolve(int64_t value, TextureRef* out);
