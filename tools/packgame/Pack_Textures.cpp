// "TPAG" and "TXTR": the gathered images placed on texture pages, one page entry per image, and
// each page as a PNG file image.
#include <vector>

#include "packgame/Pack_Media.h"
#include "packgame/Pack_MediaState.h"
#include "packgame/Pack_Png.h"

namespace packgame {

namespace {

// One entry per item: the whole image, untrimmed, on its page.
std::vector<SPackLabel> WritePageEntries(CPackChunk& tpag, const CPackAtlas& atlas)
{
    // Indexed by atlas item number, which Pack_WriteTextures relies on to look up references.
    std::vector<SPackLabel> labels;
    const uint32_t first = tpag.BeginList(static_cast<uint32_t>(atlas.Count()));
    for (size_t i = 0; i < atlas.Count(); ++i) {
        const SPackImage& image = atlas.Image(static_cast<int>(i));
        const SPackPlace& place = atlas.Place(static_cast<int>(i));
        tpag.SetListEntry(first, static_cast<uint32_t>(i));
        // Taken before the first field, so the label marks the start of the entry.
        labels.push_back(tpag.Here());
        // Positions, sizes and the page number must fit a signed 16-bit value. The eleven fields
        // take 22 bytes, which the alignment below rounds to 24 for an entry starting on a
        // multiple of four.
        const int16_t fields[11] = {static_cast<int16_t>(place.x),
                                    static_cast<int16_t>(place.y),  // on the page
                                    static_cast<int16_t>(image.width),
                                    static_cast<int16_t>(image.height),  // size on the page
                                    0,
                                    0,  // offset in the frame
                                    static_cast<int16_t>(image.width),
                                    static_cast<int16_t>(image.height),  // drawn size
                                    static_cast<int16_t>(image.width),
                                    static_cast<int16_t>(image.height),  // frame size
                                    static_cast<int16_t>(place.page)};
        for (int16_t field : fields)
            tpag.I16(field);
        tpag.Align(4);
    }
    return labels;
}

// Works in two passes: first a small header for each page with a reserved offset, then the PNG
// data, whose positions are known only as it is written.
bool WritePages(CPackContext& ctx, CPackChunk& txtr, const std::vector<SPackImage>& pages)
{
    const uint32_t first = txtr.BeginList(static_cast<uint32_t>(pages.size()));
    std::vector<uint32_t> dataSlots;
    for (size_t i = 0; i < pages.size(); ++i) {
        txtr.SetListEntry(first, static_cast<uint32_t>(i));
        txtr.U32(0);  // flags
        dataSlots.push_back(txtr.Reserve32());
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        std::vector<uint8_t> png;
        if (!Pack_EncodePng(pages[i], png))
            return ctx.FailText("cannot encode texture page " + std::to_string(i) + " as PNG");
        // Fills the page's reserved slot just before its bytes go out, so the offset is that of
        // the first PNG byte.
        txtr.SetOffset(dataSlots[i], txtr.Here());
        txtr.Bytes(png.data(), png.size());
        txtr.Align(4);
    }
    return true;
}

}  // namespace

bool Pack_WriteTextures(CPackContext& ctx)
{
    CPackMediaState* media = Pack_FindMediaState(ctx);
    // Without any images neither of the two chunks is started, and that counts as success.
    if (media == nullptr || media->Atlas().Count() == 0)
        return true;
    CPackAtlas& atlas = media->Atlas();
    // Must come before the entries and pages are written, as both use the placement it makes.
    atlas.Build();
    CPackChunk& tpag = ctx.Chunk("TPAG");
    const std::vector<SPackLabel> labels = WritePageEntries(tpag, atlas);
    // Fills the slots that other chunks left for their images. A sprite whose frames are items 5,
    // 6 and 7 gets the labels of those three entries.
    for (const CPackMediaState::SEntryRef& ref : media->EntryRefs())
        ref.chunk->SetOffset(ref.pos, labels[ref.item]);
    return WritePages(ctx, ctx.Chunk("TXTR"), atlas.Pages());
}

}  // namespace packgame
