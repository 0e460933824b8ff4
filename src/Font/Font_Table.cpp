// The font table, the FONT chunk's list of entries and its character map.
#include "Font/Font_Table.h"

#include "Font/Font_Class.h"
#include "Font/Font_FreeType.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Utf8.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kMapEntries = 256;
// The map is 256 two-byte entries, so it takes the last 512 bytes of the chunk.
constexpr uint64_t kMapBytes = kMapEntries * 2;

struct FontSlot {
    std::unique_ptr<CFontCX> font;
    std::unique_ptr<std::string> name;  // null: no name
};

// The index is the font id, so slots are emptied but not erased. The pointers in a slot keep fonts
// and names at a fixed address when the vector grows.
std::vector<FontSlot> s_fonts;
std::vector<uint16_t> s_characterMap;  // empty without a FONT chunk

// Tests the range only: an emptied slot still has a valid id, which is why the Replace functions
// can fill it again while Font_Exists answers false for it.
bool ValidId(int32_t id)
{
    return id >= 0 && static_cast<size_t>(id) < s_fonts.size();
}

std::string NewFontName(size_t id)
{
    return "__newfont" + std::to_string(id);
}

}  // namespace

void Font_Init()
{
    Font_InitFreeType();
    s_fonts.clear();
    s_fonts.shrink_to_fit();
    s_characterMap.clear();
}

// The chunk is a font count, that many 4-byte entry offsets, the entries, and the character map at
// the very end. Everything is read into local tables first, so each early return leaves the
// current fonts and map as they were.
bool Font_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size)
{
    reader.SetChunk(ChunkId("FONT"));
    if (payload == nullptr || payload < reader.Base())
        return reader.Fail("the chunk lies outside the file");
    const uint64_t first = reader.OffsetOf(payload);
    const uint64_t end = first + size;
    uint32_t count = 0;
    if (!reader.Check(first, size, "fonts") || !reader.List(first, end, 4, &count, "font list"))
        return false;
    // Three fonts put the end of the list 4 + 12 = 16 bytes into the chunk. The subtraction below
    // is unsigned and needs listEnd to be no greater than end, so it must follow the List check.
    const uint64_t listEnd = first + 4 + 4 * static_cast<uint64_t>(count);
    if (end - listEnd < kMapBytes)
        return reader.Fail("no room for the character map after the font list");
    // Entries are checked against this limit rather than the chunk's end, so a font entry cannot
    // reach into the map.
    const uint64_t entriesEnd = end - kMapBytes;

    std::vector<FontSlot> fonts(count);
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        const uint32_t entry = reader.U32At(static_cast<size_t>(first + 4 + 4 * static_cast<uint64_t>(i)));
        // A zero offset leaves the slot empty instead of skipping it, so the fonts after it keep
        // their ids.
        if (entry == 0)
            continue;
        auto font = std::make_unique<CFontCX>();
        const char* name = nullptr;
        // The order matters: LoadFromChunk checks the entry's header against the chunk, and only
        // then is the name offset read from its first word.
        if (!font->LoadFromChunk(reader, entry, first, entriesEnd) ||
            !reader.String(reader.U32At(entry), &name, "font name"))
            return false;
        fonts[i].font = std::move(font);
        if (name != nullptr)
            fonts[i].name = std::make_unique<std::string>(name);
    }
    reader.ClearChunk();
    std::vector<uint16_t> map(kMapEntries);
    std::memcpy(map.data(), reader.Base() + entriesEnd, kMapBytes);
    // Nothing can fail from here on. Moving the new table in destroys the old fonts, so pointers
    // from Font_Get are invalid after a successful load.
    s_fonts = std::move(fonts);
    s_characterMap = std::move(map);
    return true;
}

bool Font_Load(uint8_t* payload, size_t size, uint8_t*)
{
    CImageReader reader = Runner_ImageReader();
    return Font_LoadChunk(reader, payload, size);
}

int32_t Font_Count()
{
    return static_cast<int32_t>(s_fonts.size());
}

bool Font_Exists(int32_t id)
{
    return Font_Get(id) != nullptr;
}

CFontCX* Font_Get(int32_t id)
{
    return ValidId(id) ? s_fonts[static_cast<size_t>(id)].font.get() : nullptr;
}

// The text belongs to the slot: it survives a font being replaced or added, but not Font_Delete,
// Font_Init or a new chunk.
const char* Font_GetName(int32_t id)
{
    if (!Font_Exists(id) || s_fonts[static_cast<size_t>(id)].name == nullptr)
        return "<undefined>";
    return s_fonts[static_cast<size_t>(id)].name->c_str();
}

int32_t Font_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    // The comparison is exact, including case, and the lowest id wins when two fonts share a name.
    // Deleted fonts and those without a name are passed over.
    for (size_t i = 0; i < s_fonts.size(); ++i) {
        if (s_fonts[i].font != nullptr && s_fonts[i].name != nullptr && *s_fonts[i].name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

uint32_t Font_MapCharacter(int32_t i)
{
    if (i >= 0 && static_cast<size_t>(i) < s_characterMap.size())
        return s_characterMap[static_cast<size_t>(i)];
    // Characters beyond the map stand for themselves, so 300 stays 300.
    return static_cast<uint32_t>(i);
}

namespace {

// UTF-8 of one character per sprite frame: character(i) for frame i.
template <typename Character> std::string FrameCharacters(int32_t sprite, Character character)
{
    // A missing sprite or one without frames gives an empty text.
    const CSprite* source = Sprite_Get(sprite);
    const int32_t frames = source != nullptr ? source->frameCount : 0;
    std::string text;
    for (int32_t i = 0; i < frames; ++i) {
        char bytes[kUtf8MaxPutBytes + 1] = {};
        char* cursor = bytes;
        Utf8PutCodepoint(&cursor, character(i));
        text.append(bytes, static_cast<size_t>(cursor - bytes));
    }
    return text;
}

int32_t Append(std::unique_ptr<CFontCX> font)
{
    // The size before the push is the new id, so the fourth font gets id 3 and the name
    // "__newfont3".
    const size_t id = s_fonts.size();
    s_fonts.push_back(FontSlot{std::move(font), std::make_unique<std::string>(NewFontName(id))});
    return static_cast<int32_t>(id);
}

bool Put(int32_t id, std::unique_ptr<CFontCX> font)
{
    if (!ValidId(id))
        return false;
    FontSlot& slot = s_fonts[static_cast<size_t>(id)];
    // The former font is destroyed here, so pointers to it must not be kept across a replacement.
    slot.font = std::move(font);
    if (slot.name == nullptr)
        slot.name = std::make_unique<std::string>(NewFontName(static_cast<size_t>(id)));
    return true;
}

std::unique_ptr<CFontCX> SpriteFont(int32_t sprite, const std::string& characters, bool proportional,
                                    int32_t separation)
{
    auto font = std::make_unique<CFontCX>();
    // CreateFromSprite reports no failure: an unknown sprite yields a font without glyphs, which
    // is still stored and takes an id.
    font->CreateFromSprite(sprite, characters.c_str(), proportional, separation);
    return font;
}

std::unique_ptr<CFontCX> FileFont(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last)
{
    auto font = std::make_unique<CFontCX>();
    font->CreateFromFile(file, size, bold, italic, first, last);
    return font;
}

}  // namespace

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    // With first 32, frame 0 gets map entry 32 and frame 1 entry 33. Without a map these are the
    // characters 32 and 33 themselves.
    const std::string characters = FrameCharacters(sprite, [&](int32_t i) { return Font_MapCharacter(first + i); });
    return Append(SpriteFont(sprite, characters, proportional, separation));
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation)
{
    // A null text must become an empty one, since a std::string cannot be built from null. For an
    // existing sprite the font then holds only the space that CreateFromSprite adds, with an
    // advance of 0.
    return Append(SpriteFont(sprite, characters != nullptr ? characters : "", proportional, separation));
}

bool Font_ReplaceSprite(int32_t id, int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    // Checked before the font is built, so a bad id does no work. Put checks again because it
    // indexes the table itself.
    if (!ValidId(id))
        return false;
    // Unlike Font_AddSprite, this does not go through the character map: frame i gets the
    // character first + i directly.
    const std::string characters = FrameCharacters(sprite, [&](int32_t i) { return static_cast<uint32_t>(first + i); });
    return Put(id, SpriteFont(sprite, characters, proportional, separation));
}

bool Font_ReplaceSpriteExt(int32_t id, int32_t sprite, const char* characters, bool proportional, int32_t separation)
{
    if (!ValidId(id))
        return false;
    return Put(id, SpriteFont(sprite, characters != nullptr ? characters : "", proportional, separation));
}

int32_t Font_Add(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last)
{
    return Append(FileFont(file, size, bold, italic, first, last));
}

bool Font_Replace(int32_t id, const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last)
{
    if (!ValidId(id))
        return false;
    return Put(id, FileFont(file, size, bold, italic, first, last));
}

bool Font_Delete(int32_t id)
{
    if (!Font_Exists(id))
        return false;
    // Assigning an empty slot destroys the font and its name but keeps the later ids in place. A
    // font put here afterwards gets a fresh "__newfont" name.
    s_fonts[static_cast<size_t>(id)] = FontSlot{};
    return true;
}

// No font keeps a texture of its own: data-file fonts draw from their texture page and FreeType
// fonts make their glyph cache's texture with the font, so the start has nothing to make here.
void Font_InitTextures() {}

void Font_Shutdown()
{
    // Clearing the table destroys the fonts, and with them their glyph caches and textures.
    // Font_Init also calls Font_InitFreeType, so the library is not released here.
    Font_Init();
}
