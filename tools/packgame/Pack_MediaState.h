// What the media writers share during one packing run: the images gathered for the texture pages
// and the places in other chunks that must point at their page entries once the pages exist.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "packgame/Pack_Atlas.h"
#include "packgame/Pack_Context.h"

namespace packgame {

class CPackMediaState {
public:
    struct SEntryRef {
        CPackChunk* chunk;
        uint32_t pos;
        int item;
    };

    CPackAtlas& Atlas() { return m_atlas; }
    // Adds an image for the texture pages; records an error for `key` and returns -1 when it is
    // too large for a page.
    int AddImage(CPackContext& ctx, const std::string& key, SPackImage image);
    // Appends a u32 to `chunk` that will hold the file offset of the page entry of `item`.
    void ReferenceEntry(CPackChunk& chunk, int item);
    const std::vector<SEntryRef>& EntryRefs() const { return m_refs; }

private:
    CPackAtlas m_atlas;
    std::vector<SEntryRef> m_refs;
};

// The run's media state, made on first use.
CPackMediaState& Pack_GetMediaState(CPackContext& ctx);
// The run's media state, or null when no writer made one.
CPackMediaState* Pack_FindMediaState(CPackContext& ctx);

}  // namespace packgame
