/*
 * Joins the finished chunks into one file image. The distinct strings are gathered into STRG
 * first, since that settles the chunk's size, and only then is each chunk given its place. The
 * last loop copies headers and payloads and patches every reference, turning positions within a
 * chunk into absolute ones.
 */
#include "packgame/Pack_Layout.h"

#include <cstring>
#include <map>
#include <string>

#include "packgame/Pack_Context.h"

namespace packgame {

namespace {

constexpr uint32_t kChunkHeader = 8;

// "STRG": a resource list of entries {u32 length, text, 0}; references point at the text. The
// texts of compiled code come first, in their own order: push.s names them by index.
void BuildStringChunk(CPackContext& ctx, std::map<std::string, uint32_t>& textPos)
{
    // Points at the map's own keys, which stay put as a std::map grows. A text is listed only when
    // its emplace succeeds, so repeats share one entry.
    std::vector<const std::string*> texts;
    for (const std::string& text : ctx.CodeStrings()) {
        if (textPos.emplace(text, 0).second)
            texts.push_back(&textPos.find(text)->first);
    }
    for (const CPackChunk* chunk : ctx.OrderedChunks()) {
        for (const auto& ref : chunk->StringRefs()) {
            if (textPos.emplace(ref.text, 0).second)
                texts.push_back(&textPos.find(ref.text)->first);
        }
    }
    CPackChunk& strg = ctx.Chunk("STRG");
    const uint32_t first = strg.BeginList(static_cast<uint32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = *texts[i];
        strg.SetListEntry(first, static_cast<uint32_t>(i));
        strg.U32(static_cast<uint32_t>(text.size()));
        // Taken after the length field, so it is the position of the first character within the
        // STRG payload; it replaces the 0 put in while gathering.
        textPos[text] = strg.Size();
        strg.Bytes(text.data(), text.size());
        strg.U8(0);
        strg.Align(4);
    }
}

void Put32(std::vector<uint8_t>& image, size_t pos, uint32_t value)
{
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        image[pos + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool Pack_BuildImage(CPackContext& ctx, std::vector<uint8_t>& image)
{
    std::map<std::string, uint32_t> textPos;
    BuildStringChunk(ctx, textPos);
    if (ctx.Failed())
        return false;

    const std::vector<const CPackChunk*> chunks = ctx.OrderedChunks();
    std::map<const CPackChunk*, uint64_t> payloadPos;
    // The first chunk follows the 8 bytes of "FORM" and the file's size field.
    uint64_t pos = 8;
    for (const CPackChunk* chunk : chunks) {
        payloadPos[chunk] = pos + kChunkHeader;
        // Rounds the payload up to a multiple of 4, so 5 bytes take 8. The sum is 64-bit, so an
        // oversized file reaches the check below instead of wrapping.
        pos += kChunkHeader + ((chunk->Size() + 3ull) & ~3ull);
    }
    if (pos > UINT32_MAX)
        return ctx.FailText("the data file would be larger than 4 GiB");

    image.assign(static_cast<size_t>(pos), 0);
    std::memcpy(image.data(), "FORM", 4);
    Put32(image, 4, static_cast<uint32_t>(pos - 8));
    const CPackChunk* strg = &ctx.Chunk("STRG");
    for (const CPackChunk* chunk : chunks) {
        const size_t at = static_cast<size_t>(payloadPos[chunk]);
        const uint32_t padded = (chunk->Size() + 3u) & ~3u;
        std::memcpy(image.data() + at - kChunkHeader, chunk->Id(), 4);
        Put32(image, at - 4, padded);
        if (chunk->Size() > 0)
            std::memcpy(image.data() + at, chunk->Data().data(), chunk->Size());
        for (const auto& ref : chunk->StringRefs())
            Put32(image, at + ref.pos, static_cast<uint32_t>(payloadPos[strg] + textPos[ref.text]));
        for (const auto& ref : chunk->OffsetRefs()) {
            auto target = payloadPos.find(ref.target.chunk);
            // A target may sit exactly at its chunk's end. The four patched bytes must lie inside
            // the payload: with size 16, position 12 passes and 13 fails.
            if (target == payloadPos.end() || ref.target.pos > ref.target.chunk->Size() ||
                static_cast<uint64_t>(ref.pos) + 4 > chunk->Size())
                return ctx.FailText(std::string("internal error: bad offset in chunk '") + chunk->Id() + "'");
            Put32(image, at + ref.pos, static_cast<uint32_t>(target->second + ref.target.pos));
        }
    }
    return true;
}

}  // namespace packgame
