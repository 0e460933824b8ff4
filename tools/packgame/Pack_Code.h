// Script code in the data file. There is no compiler yet, so every piece of code is stored as
// its source text, which the runner compiles when it loads the game; the file then has no
// "CODE", "VARI" or "FUNC" chunk, and every code reference is the offset of a text.
#pragma once

#include <string>

#include "packgame/Pack_Chunk.h"

struct json_object;

namespace packgame {

class CPackContext;
class CPackObject;

// A code value: a text, or {"file": "name"} naming a text file in the game folder.
bool Pack_ReadCode(CPackContext& ctx, json_object* value, const std::string& key, std::string& source);
// The "source" or "file" key of an object (scripts, timeline moments); exactly one is required.
bool Pack_ReadSourceKeys(CPackContext& ctx, CPackObject& obj, std::string& source);

// An action list with its one action record, as events and timeline moments carry them:
// {u32 1, u32 offset of the record}, then the 64-byte record whose word at 32 is the code id
// (-1: none) and whose word at 60 is the source text.
void Pack_WriteActionList(CPackChunk& chunk, const std::string& source);
// The code field of a room or a placed instance: the source text, or 0 when there is none.
void Pack_WriteCodeRef(CPackChunk& chunk, const std::string& source);

}  // namespace packgame
