// Sprites added to the table at run time: from image files, vector files and pixels.
#include "Sprite/Sprite_Table.h"

#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Sprite/Sprite_Vector.h"
#include "Sprite/Sprite_Web.h"
#include "Support/Support_Files.h"

#include <strings.h>

#include <cstring>

namespace {

bool IsWebAddress(const char* name)
{
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

bool FileExists(const char* name)
{
    return LoadSave_SaveFileExists(name) || LoadSave_BundleFileExists(name);
}

bool IsVectorFile(const char* name)
{
    // The extension is compared with its dot and without regard to case. The string belongs to
    // this function, which frees it after the comparison.
    char* extension = Support_ExtractFileExt(name);
    const bool vector = extension != nullptr && strcasecmp(extension, ".zks") == 0;
    MEM_FREE(extension);
    return vector;
}

// Parses into a separate object and clears the sprite only once that has worked, so a damaged file
// leaves the sprite as it was. The file bytes are freed before the data is handed over, so the
// parsed data must not point into them.
bool LoadVectorFile(CSprite* sprite, const char* name, int32_t xorigin, int32_t yorigin)
{
    size_t size = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(name, &size);
    if (bytes == nullptr)
        return false;
    auto data = std::make_unique<CVectorSprite>();
    const char* reason = "";
    const bool ok = VectorSprite_Parse(static_cast<const uint8_t*>(bytes), size, data.get(), &reason);
    MEM_FREE(bytes);
    if (!ok)
        return false;
    sprite->Clear();
    sprite->TakeVectorData(std::move(data), xorigin, yorigin);
    return true;
}

// Appends a sprite and loads it; the entry goes again when the load fails.
template <typename Load> int32_t AddWith(Load load)
{
    // Removal takes off the last entry, so `load` must not append sprites of its own, or the wrong
    // one would go.
    const int32_t index = Sprite_AddEmpty();
    if (!load(Sprite_Get(index))) {
        Sprite_RemoveLast();
        return -1;
    }
    return index;
}

}  // namespace

// Tries a web address first, then a vector file, then an image. The result is the new index or -1;
// for a web address an index means only that the download has started.
int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xorigin, int32_t yorigin)
{
    if (name == nullptr)
        return -1;
    if (IsWebAddress(name)) {
        // The sprite stays empty until the download's completion fills it.
        const int32_t index = Sprite_AddEmpty();
        if (!Sprite_StartWebLoad(index, name, frames, precise, transparent, smooth, preload, xorigin, yorigin)) {
            Sprite_RemoveLast();
            return -1;
        }
        return index;
    }
    // Checked before anything is appended, so a missing file leaves the table untouched.
    if (!FileExists(name))
        return -1;
    if (IsVectorFile(name))
        return AddWith([&](CSprite* s) { return LoadVectorFile(s, name, xorigin, yorigin); });
    return AddWith([&](CSprite* s) {
        // The last argument keeps the image's alpha, which is done here only when `transparent` is
        // off.
        return s->LoadFromFile(name, frames, precise, transparent, smooth, preload, xorigin, yorigin, !transparent);
    });
}

// Unlike Sprite_Add, this keeps the image's alpha with `transparent` on, and smoothing is off.
int32_t Sprite_AddAlpha(const char* name, int32_t frames, bool precise, bool preload, int32_t xorigin, int32_t yorigin)
{
    if (name == nullptr || !FileExists(name))
        return -1;
    return AddWith([&](CSprite* s) {
        return s->LoadFromFile(name, frames, precise, true, false, preload, xorigin, yorigin, true);
    });
}

bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xorigin, int32_t yorigin)
{
    // Only existing entries can be replaced: with three sprites, indices 0 to 2 pass and 3 is
    // refused.
    if (name == nullptr || index < 0 || index >= Sprite_Count())
        return false;
    if (IsWebAddress(name)) {
        // Filled when the download completes; nothing is answered true before that.
        Sprite_GetOrCreate(index);
        // The result is not needed, since the answer is false whether or not the download starts.
        Sprite_StartWebLoad(index, name, frames, precise, transparent, smooth, preload, xorigin, yorigin);
        return false;
    }
    if (!FileExists(name))
        return false;
    // New content: a web load still under way for the old one is dropped.
    CSprite* sprite = Sprite_GetOrCreate(index);
    // Reached only once the file is known to exist, so a wrong name leaves a running download in
    // force. A file that exists but fails to load has already cancelled it.
    sprite->generation.Renew();
    return sprite->LoadFromFile(name, frames, precise, transparent, smooth, preload, xorigin, yorigin, !transparent);
}

bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t frames, bool precise, bool preload, int32_t xorigin,
                         int32_t yorigin)
{
    if (name == nullptr || index < 0 || index >= Sprite_Count() || !FileExists(name))
        return false;
    CSprite* sprite = Sprite_GetOrCreate(index);
    // As in Sprite_Replace, renewing comes after the checks and before the load.
    sprite->generation.Renew();
    return sprite->LoadFromFile(name, frames, precise, true, false, preload, xorigin, yorigin, true);
}

int32_t Sprite_AddFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                             bool smooth, int32_t xorigin, int32_t yorigin)
{
    if (pixels == nullptr)
        return -1;
    return AddWith([&](CSprite* s) {
        // `transparent` is off while alpha is kept. With that flag off, CSprite takes the whole
        // frame as its computed box and CreateMask builds no masks.
        return s->LoadFromPixels(pixels, width, height, frames, precise, false, smooth, xorigin, yorigin, true);
    });
}
