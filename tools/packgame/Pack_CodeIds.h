// Compiled games: a game whose scripts and object events (and room and instance creation codes)
// are functions built into the program gives each of them as {"code_id": N} instead of source. The ids go where code ids stand in a
// bytecode file; the code, variable and function chunks are written empty. Source code and code
// ids in one game cannot work together (the program binds every id, nothing compiles the source),
// so mixing them is an error.
#pragma once

#include <cstdint>
#include <string>

struct json_object;

namespace packgame {

class CPackContext;
class CPackObject;

// Looks through game.json before anything is written and sets ctx.codeIds when any script or
// event is given by code id. False, with an error naming the first piece of the other form, when
// the game mixes code ids with source code (scripts, events, timeline moments, creation code).
bool Pack_DetectCodeIds(CPackContext& ctx, CPackObject& top);

// True when `value` is an object holding "code_id".
bool Pack_IsCodeIdValue(json_object* value);
// Reads {"code_id": N} (N from 0); records an error naming `key` otherwise.
bool Pack_ReadCodeId(CPackContext& ctx, json_object* value, const std::string& key, int32_t& codeId);

// The empty "CODE", "VARI" and "FUNC" chunks of a compiled game.
void Pack_WriteEmptyCodeChunks(CPackContext& ctx);

}  // namespace packgame
