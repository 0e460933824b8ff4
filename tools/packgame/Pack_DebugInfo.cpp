/*
 * Builds the debug-information file in memory as one growing byte image. Each of its three chunks
 * begins with a count and a list of zeroed slots; as an entry is appended, its position is written
 * back into its slot. Chunk sizes and the container's size are filled in the same way once their
 * ends are known. Slots are kept as offsets and not pointers, because the vector moves as it
 * grows.
 */
#include "packgame/Pack_DebugInfo.h"

#include <cstring>

#include "Runner/Runner_GameFile.h"
#include "packgame/Pack_Context.h"

namespace packgame {

namespace {

class CDebugImage {
public:
    CDebugImage() { m_bytes = {'F', 'O', 'R', 'M', 0, 0, 0, 0}; }

    uint32_t Here() const { return static_cast<uint32_t>(m_bytes.size()); }
    void U32(uint32_t value)
    {
        // Low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Set32(uint32_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    void Text(const std::string& text)
    {
        // The zero byte is always added, then padding to a multiple of 4: "abc" takes 4 bytes and
        // "abcd" takes 8.
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }
    // Starts a chunk; answers the position of its first list slot (u32 count, then `count` slots).
    uint32_t BeginChunkList(const char* id, uint32_t count)
    {
        m_bytes.insert(m_bytes.end(), id, id + 4);
        // One size position is remembered, so a chunk must be ended before the next begins.
        m_sizeAt = Here();
        U32(0);
        U32(count);
        const uint32_t first = Here();
        for (uint32_t i = 0; i < count; ++i)
            U32(0);
        return first;
    }
    // The size leaves out the id and the size word itself: a list of two slots without entries
    // gives 4 + 8 = 12.
    void EndChunk() { Set32(m_sizeAt, Here() - m_sizeAt - 4); }
    std::vector<uint8_t> Finish()
    {
        Set32(4, Here() - 8);
        // Moves the bytes out, so this is the last call on an image.
        return std::move(m_bytes);
    }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_sizeAt = 0;
};

}  // namespace

std::vector<uint8_t> Pack_BuildDebugInfo(const CPackContext& ctx)
{
    const std::vector<CPackContext::SCodePiece>& pieces = ctx.CodePieces();
    const auto count = static_cast<uint32_t>(pieces.size());
    CDebugImage image;

    uint32_t slot = image.BeginChunkList("DBGI", count);
    for (uint32_t i = 0; i < count; ++i, slot += 4) {
        // A piece without a line table keeps 0 in its slot, and the later slots still match their
        // code ids.
        if (i >= ctx.codeLines.size())
            continue;
        image.Set32(slot, image.Here());
        const std::vector<uint32_t>& lines = ctx.codeLines[i];
        // Counts words, not records: three records give 6.
        image.U32(static_cast<uint32_t>(lines.size()));
        for (const uint32_t word : lines)
            image.U32(word);
    }
    image.EndChunk();

    slot = image.BeginChunkList("SCPT", count);
    for (uint32_t i = 0; i < count; ++i, slot += 4) {
        image.Set32(slot, image.Here());
        // The text follows this word directly, so an entry at 40 holds 44.
        image.U32(image.Here() + 4);
        image.Text(pieces[i].source);
    }
    image.EndChunk();

    const auto shaders = static_cast<uint32_t>(ctx.shaderFiles.size());
    slot = image.BeginChunkList("SHDF", shaders);
    for (uint32_t i = 0; i < shaders; ++i, slot += 4) {
        image.Set32(slot, image.Here());
        // Both offset words are reserved before any text is appended; a stage without a file keeps
        // its 0.
        const uint32_t texts = image.Here();
        image.U32(0);
        image.U32(0);
        for (uint32_t stage = 0; stage < 2; ++stage) {
            if (ctx.shaderFiles[i][stage].empty())
                continue;
            image.Set32(texts + 4 * stage, image.Here());
            image.Text(ctx.shaderFiles[i][stage]);
        }
    }
    image.EndChunk();
    return image.Finish();
}

std::string Pack_DebugInfoPath(const std::string& dataFile)
{
    return Runner_DebugInfoPath(dataFile.c_str());
}

}  // namespace packgame
