// Script code in the data file. By default every piece is compiled to bytecode: the "CODE" chunk
// holds one entry per piece, "VARI" and "FUNC" the names it uses, and every code reference is a
// code id. With source text ("--source") the runner compiles the code when it loads the game: the
// file has no code chunks and every code reference is the offset of a text.
#pragma once

#include <string>

#include "packgame/Pack_Chunk.h"

struct json_object;

namespace packgame {

class CPackContext;
class CPackObject;

// A code value: a text, or {"file": "name"} naming a text file in the game folder; in a compiled
// game (ctx.codeIds) {"code_id": N} instead, read into `codeId`.
bool Pack_ReadCode(CPackContext& ctx, json_object* value, const std::string& key, std::string& source,
                   int32_t* codeId = nullptr);
// The "source" or "file" key of an object (scripts, timeline moments); exactly one is required.
bool Pack_ReadSourceKeys(CPackContext& ctx, CPackObject& obj, std::string& source);

// A piece of code to write: its text, the code unit's name and where game.json gives it; in a
// compiled game its code id instead of the text.
struct SPackCodeText {
    const std::string& source;
    std::string name;
    std::string key;
    int32_t codeId = -1;
};

// Each writer below warns of code that writes ++ or -- (Pack_Increments.h).

// An action list with its one action record, as events and timeline moments carry them:
// {u32 1, u32 offset of the record}, then the 64-byte record whose word at 32 is the code id
// (-1 with source text) and whose word at 60 is the source text (0 with bytecode or code ids).
void Pack_WriteActionList(CPackContext& ctx, CPackChunk& chunk, const SPackCodeText& code);
// The code field of a room or a placed instance: the code id (-1 for no code), or with source
// text the text (0 for no code).
void Pack_WriteCodeRef(CPackContext& ctx, CPackChunk& chunk, const SPackCodeText& code);
// The code field of a script: its code id, or its text (even an empty one).
void Pack_WriteScriptCode(CPackContext& ctx, CPackChunk& chunk, const SPackCodeText& code);

}  // namespace packgame
