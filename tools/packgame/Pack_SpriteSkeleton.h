// A skeleton sprite of game.json: `"skeleton": {"json": FILE, "atlas": FILE, "page": PNG}` read,
// checked with the run-time's own skeleton reader, and written as the SPRT entry's skeleton payload.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "packgame/Pack_Chunk.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Json.h"

namespace packgame {

struct SPackSkeleton {
    std::string json;   // the texts as read; scrambled when written
    std::string atlas;
    std::vector<uint8_t> page;  // the page PNG as it is
    int32_t pageWidth = 0, pageHeight = 0;
    int32_t width = 0, height = 0;  // the skeleton's size from its JSON, 0 when not given
};

// Reads the object at `key`: the JSON must read as a skeleton over the atlas, and the atlas must
// have one page whose file line names the PNG and whose size line is the PNG's size.
bool Pack_ReadSkeleton(CPackContext& ctx, json_object* value, const std::string& key, SPackSkeleton& out);
// The payload after the entry's header: a skipped word, kind 2, a skipped word, the lengths of
// the scrambled JSON and atlas texts and of the PNG, the page's size, then the three blocks.
void Pack_WriteSkeletonPayload(CPackChunk& chunk, const SPackSkeleton& skeleton);

}  // namespace packgame
