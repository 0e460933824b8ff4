// Texture values from scripts: slot ids and handles of registered texture-page entries. A handle
// is an index into the table of entries, tagged so it never looks like a slot id; indices are not
// handed out twice, so the handle of a freed entry names nothing.
#include "Graphics/Graphics_Texture.h"

#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// The two vectors run in parallel and are indexed by the number inside a handle. The map is the
// way back and holds live entries only, so whoever sets an entry to null must erase it from the
// map too.
struct EntryTable {
    std::vector<TexturePageEntry*> entries;  // null: freed
    std::vector<bool> fromData;
    std::unordered_map<const TexturePageEntry*, int64_t> index;
};
EntryTable s_table;

// Serves both as the limit on entries and as the mask that takes the index out of a handle, so an
// index always fits below the tag.
constexpr int64_t kMostEntries = 0x3FFFFFFF;

int64_t Add(TexturePageEntry* entry, bool fromData)
{
    if (entry == nullptr || static_cast<int64_t>(s_table.entries.size()) >= kMostEntries)
        return -1;
    // An entry already in the table keeps its handle and its first fromData mark; registering it
    // twice adds nothing.
    const auto found = s_table.index.find(entry);
    if (found != s_table.index.end())
        return kTextureEntryHandleTag | found->second;
    const auto at = static_cast<int64_t>(s_table.entries.size());
    s_table.entries.push_back(entry);
    s_table.fromData.push_back(fromData);
    s_table.index.emplace(entry, at);
    return kTextureEntryHandleTag | at;
}

}  // namespace

void GR_Texture_SetDataPageEntries(TexturePageEntry* const* entries, size_t count)
{
    // Entries from an earlier call are set to null rather than removed, which keeps the index of
    // every other entry. Entries registered by GR_Texture_RegisterEntry stay.
    for (size_t i = 0; i < s_table.entries.size(); ++i) {
        if (s_table.fromData[i] && s_table.entries[i] != nullptr) {
            s_table.index.erase(s_table.entries[i]);
            s_table.entries[i] = nullptr;
        }
    }
    for (size_t i = 0; i < count; ++i)
        Add(entries[i], true);
}

void GR_Texture_ForgetEntries()
{
    s_table = EntryTable{};
}

int64_t GR_Texture_RegisterEntry(TexturePageEntry* entry)
{
    return Add(entry, false);
}

void GR_Texture_UnregisterEntry(const TexturePageEntry* entry)
{
    // Only the pointer value is looked up; the entry itself is not read. An unknown one is
    // ignored.
    const auto found = s_table.index.find(entry);
    if (found == s_table.index.end())
        return;
    s_table.entries[static_cast<size_t>(found->second)] = nullptr;
    s_table.index.erase(found);
}

int64_t GR_Texture_EntryHandle(const TexturePageEntry* entry)
{
    const auto found = s_table.index.find(entry);
    return found != s_table.index.end() ? (kTextureEntryHandleTag | found->second) : -1;
}

bool GR_Texture_Resolve(int64_t value, TextureRef* out)
{
    TextureRef ref;
    bool ok = false;
    // -1 is a valid value meaning no texture, so it succeeds, while other negative values fail.
    if (value == -1) {
        ok = true;
    } else if (value >= 0 && value < kTextureEntryHandleTag) {
        ok = GR_Texture_Exists(static_cast<int32_t>(value));
        ref.slot = ok ? static_cast<int32_t>(value) : -1;
    } else if ((value & ~kMostEntries) == kTextureEntryHandleTag) {
        const auto at = static_cast<size_t>(value & kMostEntries);
        ref.entry = at < s_table.entries.size() ? s_table.entries[at] : nullptr;
        ok = ref.entry != nullptr;
        // The texture id is copied from the entry without a check that its slot exists, so a
        // resolved handle can still name a bad slot. GR_TextureMapping::Set copes by testing for a
        // null device texture.
        if (ok)
            ref.slot = GR_Texture_ReadEntry(ref.entry).texture;
    }
    if (out != nullptr)
        *out = ok ? ref : TextureRef{};
    return ok;
}

TexturePageEntry GR_Texture_ReadEntry(const TexturePageEntry* entry)
{
    TexturePageEntry copy{};
    // Copying bytes puts no alignment demand on the entry. Null gives a value-initialised copy
    // that looks like any other, so test for null first where it matters.
    if (entry != nullptr)
        std::memcpy(&copy, entry, sizeof copy);
    return copy;
}

void GR_Texture_WriteEntryField(TexturePageEntry* entry, TexturePageField field, int16_t value)
{
    // The field is used as an index into placement with no check: entry must not be null and field
    // must lie inside the array.
    const size_t at = offsetof(TexturePageEntry, placement) + sizeof(entry->placement[0]) * static_cast<size_t>(field);
    std::memcpy(reinterpret_cast<unsigned char*>(entry) + at, &value, sizeof value);
}
