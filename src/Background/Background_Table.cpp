/*
 * Keeps the backgrounds in one vector whose index is the id, each slot holding an image record and
 * its name. Chunk loading fills a separate vector and moves it in at the end, while run-time
 * additions append a slot and pop it again when filling it fails. Deletion empties a slot but
 * leaves it in place, so a valid index can hold a null record, which replacing or assigning
 * creates anew. Replacing or assigning content also renews the record's generation, which ties a
 * web download to the content it was started for.
 */
#include "Background/Background_Table.h"

#include "Background/Background_Web.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Graphics/Graphics_Interface.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Both pointers are null for a deleted id or a zero chunk entry. The name comes from MEM_STRDUP,
// so MemFree releases it.
struct BackgroundSlot {
    std::unique_ptr<CBackgroundImage> record;
    std::unique_ptr<char, MemFree> name;
};

std::vector<BackgroundSlot> s_backgrounds;

// True only says that the slot exists; its record may still be null.
bool InRange(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_backgrounds.size();
}

char* NewName(int32_t index)
{
    // The prefix has 15 characters and an int32_t at most 11 with its sign, so 27 bytes with the
    // terminator fit.
    char name[40];
    std::snprintf(name, sizeof name, "__newbackground%d", index);
    return MEM_STRDUP(name);
}

bool IsWebAddress(const char* name)
{
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

bool FileExists(const char* name)
{
    return LoadSave_SaveFileExists(name) || LoadSave_BundleFileExists(name);
}

// The record at an index, made when the slot is empty; nullptr out of range.
CBackgroundImage* RecordAt(int32_t index)
{
    if (!InRange(index))
        return nullptr;
    BackgroundSlot& slot = s_backgrounds[static_cast<size_t>(index)];
    if (slot.record == nullptr) {
        slot.record = std::make_unique<CBackgroundImage>();
        // Deletion clears the name too, so reviving id 5 names it "__newbackground5".
        if (slot.name == nullptr)
            slot.name.reset(NewName(index));
    }
    return slot.record.get();
}

// Appends a background, loads it from a file and drops it again when that fails.
int32_t AddFromFile(const char* name, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    // Tested before anything is appended, so a refusal here leaves the table untouched.
    if (name == nullptr || IsWebAddress(name) || !FileExists(name))
        return -1;
    const int32_t index = Background_AddEmpty();
    if (!Background_Get(index)->LoadFromFile(name, transparent, smooth, preload, keepAlpha)) {
        // The failed background is the last slot, so popping it restores the old count and frees
        // its id for the next addition.
        s_backgrounds.pop_back();
        return -1;
    }
    return index;
}

bool ReplaceFromFile(int32_t index, const char* name, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    if (name == nullptr || IsWebAddress(name) || !InRange(index) || !FileExists(name))
        return false;
    CBackgroundImage* record = RecordAt(index);
    // Renewed before loading, so a download still under way for the old content no longer matches,
    // even when the file then fails to decode.
    record->generation.Renew();
    return record->LoadFromFile(name, transparent, smooth, preload, keepAlpha);
}

}  // namespace

void Background_Init()
{
    Background_FreeAll();
}

bool Background_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size)
{
    reader.SetChunk(ChunkId("BGND"));
    if (payload == nullptr || payload < reader.Base())
        return reader.Fail("the chunk lies outside the file");
    // Offsets count from the reader's base, which is why a payload below the base is refused
    // first.
    const uint64_t first = reader.OffsetOf(payload);
    const uint64_t end = first + size;
    uint32_t count = 0;
    if (!reader.Check(first, size, "backgrounds") || !reader.List(first, end, 4, &count, "background list"))
        return false;
    // Built aside, so an early return drops the partly filled vector and leaves the current table
    // as it was.
    std::vector<BackgroundSlot> loaded(count);
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        // The list is a 32-bit count followed by 32-bit offsets: with first = 1000, the offset of
        // entry 2 is read at 1000 + 4 + 8 = 1012.
        const uint32_t entry = reader.U32At(static_cast<size_t>(first + 4 + 4 * static_cast<uint64_t>(i)));
        // A zero offset leaves an empty slot, so the entries after it keep their ids.
        if (entry == 0)
            continue;
        auto record = std::make_unique<CBackgroundImage>();
        const char* name = nullptr;
        // The entry's first 32-bit word is the offset of its name; it is read only after
        // LoadFromChunk has accepted the entry.
        if (!record->LoadFromChunk(reader, entry, first, end) ||
            !reader.String(reader.U32At(entry), &name, "background name"))
            return false;
        loaded[i].record = std::move(record);
        loaded[i].name.reset(MEM_STRDUP(name != nullptr ? name : ""));
    }
    reader.ClearChunk();
    // The old records are destroyed here, so pointers obtained earlier from Background_Get become
    // invalid.
    s_backgrounds = std::move(loaded);
    return true;
}

bool Background_Load(uint8_t* payload, size_t size, uint8_t*)
{
    CImageReader reader = Runner_ImageReader();
    return Background_LoadChunk(reader, payload, size);
}

void Background_InitTextures()
{
    for (BackgroundSlot& slot : s_backgrounds) {
        // Only images with a bitmap of their own need a slot made; those on a texture page are
        // passed over.
        if (slot.record != nullptr && slot.record->GetBitmap() != nullptr)
            slot.record->CreateTexture();
    }
}

void Background_FreeTextures()
{
    // Records and bitmaps stay, so Background_InitTextures can make the slots again.
    for (BackgroundSlot& slot : s_backgrounds) {
        if (slot.record != nullptr)
            slot.record->FreeTexture();
    }
}

void Background_FreeAll()
{
    // Swapping with a temporary releases the vector's storage as well, which clear() would keep.
    std::vector<BackgroundSlot>().swap(s_backgrounds);
}

void Background_Shutdown()
{
    // Needs the records, so it must run before the table is emptied.
    Background_FreeTextures();
    Background_FreeAll();
}

int32_t Background_Count()
{
    return static_cast<int32_t>(s_backgrounds.size());
}

bool Background_Exists(int32_t index)
{
    return Background_Get(index) != nullptr;
}

CBackgroundImage* Background_Get(int32_t index)
{
    return InRange(index) ? s_backgrounds[static_cast<size_t>(index)].record.get() : nullptr;
}

const char* Background_GetName(int32_t index)
{
    if (!Background_Exists(index) || s_backgrounds[static_cast<size_t>(index)].name == nullptr)
        return "<undefined>";
    return s_backgrounds[static_cast<size_t>(index)].name.get();
}

int32_t Background_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    // A linear search: among equal names the lowest id wins, and deleted slots are skipped.
    for (size_t i = 0; i < s_backgrounds.size(); ++i) {
        const BackgroundSlot& slot = s_backgrounds[i];
        if (slot.record != nullptr && slot.name != nullptr && std::strcmp(slot.name.get(), name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Background_AddEmpty()
{
    // The size before appending is the new id.
    const auto index = static_cast<int32_t>(s_backgrounds.size());
    s_backgrounds.emplace_back();
    RecordAt(index);
    return index;
}

int32_t Background_Add(const char* name, bool transparent, bool smooth, bool preload)
{
    if (name != nullptr && IsWebAddress(name)) {
        // The background stays empty until the download's completion fills it.
        const int32_t index = Background_AddEmpty();
        if (!Background_StartWebLoad(index, name, transparent, smooth, preload)) {
            s_backgrounds.pop_back();
            return -1;
        }
        return index;
    }
    // The file's alpha is kept exactly when no transparency is asked for.
    return AddFromFile(name, transparent, smooth, preload, !transparent);
}

bool Background_Replace(int32_t index, const char* name, bool transparent, bool smooth, bool preload)
{
    if (name != nullptr && IsWebAddress(name) && InRange(index)) {
        // Background_StartWebLoad refuses a null record, so an empty slot gets one first.
        RecordAt(index);
        Background_StartWebLoad(index, name, transparent, smooth, preload);
        return false;
    }
    // A web address with an id out of range also ends here and is refused.
    return ReplaceFromFile(index, name, transparent, smooth, preload, !transparent);
}

int32_t Background_AddAlpha(const char* name, bool preload)
{
    return AddFromFile(name, true, false, preload, true);
}

bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload)
{
    return ReplaceFromFile(index, name, true, false, preload, true);
}

bool Background_Delete(int32_t index)
{
    if (!Background_Exists(index))
        return false;
    // Overwriting the slot frees record and name without shifting the ids behind it.
    s_backgrounds[static_cast<size_t>(index)] = BackgroundSlot{};
    return true;
}

int32_t Background_Duplicate(int32_t index)
{
    const CBackgroundImage* source = Background_Get(index);
    if (source == nullptr)
        return -1;
    // Appending may move the slots, but source points at a separately allocated record and stays
    // valid.
    const int32_t copy = Background_AddEmpty();
    CBackgroundImage* record = Background_Get(copy);
    record->Assign(*source);
    // Gives a copy of a texture-page image its own bitmap. The result is ignored: the copy's id is
    // answered either way.
    record->MakeBitmapFromPage();
    return copy;
}

bool Background_Assign(int32_t destination, int32_t source)
{
    const CBackgroundImage* from = Background_Get(source);
    if (from == nullptr || !InRange(destination))
        return false;
    CBackgroundImage* to = RecordAt(destination);
    to->Assign(*from);
    // Drops a download still under way for the destination, which would otherwise overwrite the
    // assigned image.
    to->generation.Renew();
    return true;
}
