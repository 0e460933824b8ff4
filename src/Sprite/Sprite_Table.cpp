/*
 * Holds the program's sprites in one vector of slots, where a slot's position is the sprite's id.
 * Lookups pass through InRange and Sprite_Get, so a bad id and an empty slot both come back as
 * nullptr. Sprites enter through Sprite_Install or, for a whole loaded table, Sprite_ReplaceTable;
 * both give ownership to the slot and then call Bind so that the sprite knows its index and name.
 * Deleting empties a slot in place, while Sprite_RemoveLast shortens the vector, so the next add
 * gets that id again. No lock guards the vector, so calls from several threads must be serialised
 * by the callers.
 */
#include "Sprite/Sprite_Table.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_TableLoad.h"

namespace {

struct SpriteSlot {
    std::unique_ptr<CSprite> sprite;
    std::unique_ptr<char, MemFree> name;
};

// Growth moves the slots but not the heap objects they own, so a CSprite pointer lasts until its
// slot is deleted, replaced or removed.
std::vector<SpriteSlot> s_sprites;

constexpr const char* kUndefined = "<undefined>";

bool InRange(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_sprites.size();
}

char* NewSpriteName(int32_t index)
{
    // The longest result is 11 characters of prefix, 11 for the lowest int32 and the terminator,
    // 23 in all.
    char name[32];
    std::snprintf(name, sizeof name, "__newsprite%d", index);
    return MEM_STRDUP(name);
}

// Gives a slot's sprite its index and name.
void Bind(SpriteSlot& slot, int32_t index)
{
    if (slot.sprite == nullptr)
        return;
    slot.sprite->index = index;
    // The sprite borrows the slot's text, so the name must be stored before Bind, and Bind must
    // run again whenever the name is replaced.
    slot.sprite->name = slot.name.get();
}

}  // namespace

void Sprite_Init()
{
    Sprite_FreeTable();
}

void Sprite_ReplaceTable(std::vector<SpriteLoaded>&& loaded)
{
    Sprite_FreeTable();
    s_sprites.resize(loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i].sprite == nullptr)
            continue;
        s_sprites[i].sprite = std::move(loaded[i].sprite);
        // The text is duplicated, so the caller may free its own copy afterwards.
        s_sprites[i].name.reset(MEM_STRDUP(loaded[i].name != nullptr ? loaded[i].name : ""));
        Bind(s_sprites[i], static_cast<int32_t>(i));
    }
}

int32_t Sprite_Count()
{
    return static_cast<int32_t>(s_sprites.size());
}

bool Sprite_Exists(int32_t index)
{
    return Sprite_Get(index) != nullptr;
}

CSprite* Sprite_Get(int32_t index)
{
    return InRange(index) ? s_sprites[static_cast<size_t>(index)].sprite.get() : nullptr;
}

const char* Sprite_GetName(int32_t index)
{
    if (!Sprite_Exists(index) || s_sprites[static_cast<size_t>(index)].name == nullptr)
        return kUndefined;
    return s_sprites[static_cast<size_t>(index)].name.get();
}

// A case-sensitive search from index 0, so when names repeat the lowest id wins.
int32_t Sprite_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < s_sprites.size(); ++i) {
        const SpriteSlot& slot = s_sprites[i];
        if (slot.sprite != nullptr && slot.name != nullptr && std::strcmp(slot.name.get(), name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CSprite* Sprite_Install(int32_t index, std::unique_ptr<CSprite> sprite, const char* name)
{
    if (index < 0 || sprite == nullptr)
        return nullptr;
    // Installing at 9 in a table of 4 gives 10 slots, with 4 to 8 empty.
    if (static_cast<size_t>(index) >= s_sprites.size())
        s_sprites.resize(static_cast<size_t>(index) + 1);
    SpriteSlot& slot = s_sprites[static_cast<size_t>(index)];
    slot.sprite = std::move(sprite);
    // The duplicate is made before reset frees the old text, so even the slot's current name may
    // be passed in.
    slot.name.reset(name != nullptr ? MEM_STRDUP(name) : NewSpriteName(index));
    Bind(slot, index);
    return slot.sprite.get();
}

int32_t Sprite_AddEmpty()
{
    // The new id is the table's size; empty slots left by deletions are not reused.
    const auto index = static_cast<int32_t>(s_sprites.size());
    Sprite_Install(index, std::make_unique<CSprite>());
    return index;
}

bool Sprite_Delete(int32_t index)
{
    if (!Sprite_Exists(index))
        return false;
    s_sprites[static_cast<size_t>(index)] = SpriteSlot{};
    return true;
}

int32_t Sprite_Duplicate(int32_t index)
{
    const CSprite* source = Sprite_Get(index);
    if (source == nullptr || source->kind != CSprite::kKindBitmap)
        return -1;
    const int32_t copy = Sprite_AddEmpty();
    // Adding may have moved the slots, not the sprites: the source pointer stays valid.
    CSprite* sprite = Sprite_Get(copy);
    sprite->Copy(*source);
    // Frames that are data-file page entries are read back so the copy owns its frames; when
    // that fails the copy keeps sharing the entries.
    if (sprite->frameBitmaps.empty() && sprite->UsesDataFileEntries() && sprite->ExtractFrames()) {
        // The entries can go only once ExtractFrames has read the pixels from them. The two Init
        // calls then set up drawing for the copy's own frames.
        sprite->pageEntries.clear();
        sprite->InitTexture();
        sprite->InitLocalTPE();
    }
    return copy;
}

CSprite* Sprite_GetOrCreate(int32_t index)
{
    if (!InRange(index))
        return nullptr;
    if (CSprite* sprite = Sprite_Get(index))
        return sprite;
    return Sprite_Install(index, std::make_unique<CSprite>());
}

bool Sprite_Assign(int32_t destination, int32_t source)
{
    const CSprite* from = Sprite_Get(source);
    // The source is checked first, so a bad one does not leave a new sprite in an empty
    // destination slot.
    CSprite* to = from != nullptr ? Sprite_GetOrCreate(destination) : nullptr;
    if (to == nullptr)
        return false;
    // Copying keeps the destination's index and name.
    to->Copy(*from);
    to->generation.Renew();
    return true;
}

void Sprite_FreeTextures()
{
    for (SpriteSlot& slot : s_sprites) {
        if (slot.sprite != nullptr)
            slot.sprite->FreeTextures();
    }
}

void Sprite_RemoveLast()
{
    // Undoes an add only while the added sprite is still the last slot.
    if (!s_sprites.empty())
        s_sprites.pop_back();
}

void Sprite_FreeTable()
{
    // Swapping also gives back the vector's storage, which clear() would keep, and the table
    // already reads as empty while the old sprites are destroyed.
    std::vector<SpriteSlot>().swap(s_sprites);
}

void Sprite_InitTextures()
{
    // Data-file sprites draw through their page entries, whose textures the texture chunk makes;
    // run-time frames get their slots and entries again.
    for (SpriteSlot& slot : s_sprites) {
        if (slot.sprite != nullptr) {
            slot.sprite->InitTexture();
            slot.sprite->InitLocalTPE();
        }
    }
}

void Sprite_Shutdown()
{
    // Has to come first, because it finds the textures by walking the sprites that the next call
    // destroys.
    Sprite_FreeTextures();
    Sprite_FreeTable();
}

void Sprite_ClassShutdown() {}
