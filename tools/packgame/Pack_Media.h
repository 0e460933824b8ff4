// The media writers: sounds, sprites, backgrounds, fonts and the texture pages they share.
// The core calls them in this order, each only when its game.json key is present (already checked
// to be an array whose elements are objects with a unique, non-empty "name"; their other keys are
// the writer's to check), then Pack_WriteTextures always:
//   Pack_WriteSounds, Pack_WriteSprites, Pack_WriteBackgrounds, Pack_WriteFonts, Pack_WriteTextures.
// Entry i of a writer's chunk is element i of its array; the core has already put every name in
// ctx (ctx.Find(EPackKind::Sprite, name) etc.) and checked names are present and unique, so other
// chunks can refer to them by index. Chunks are fetched with ctx.Chunk("SPRT") etc.; their place
// in the file is fixed by the core (TPAG before TXTR). Errors go through ctx.Fail(key, message)
// with keys like "sprites[0].file"; a writer returns false after recording one.
#pragma once

#include "packgame/Pack_Context.h"
#include "packgame/Pack_Json.h"

namespace packgame {

bool Pack_WriteSounds(CPackContext& ctx, json_object* sounds);            // "SOND", "AUDO"
bool Pack_WriteSprites(CPackContext& ctx, json_object* sprites);          // "SPRT"
bool Pack_WriteBackgrounds(CPackContext& ctx, json_object* backgrounds);  // "BGND"
bool Pack_WriteFonts(CPackContext& ctx, json_object* fonts);              // "FONT"
// "TPAG" and "TXTR" from the pages the three above collected in ctx.mediaState; writes nothing
// when none were collected.
bool Pack_WriteTextures(CPackContext& ctx);

}  // namespace packgame
