// game.json reading shared by the media writers: the resource arrays, fixed-length integer lists
// and the PNG files they name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "packgame/Pack_Context.h"
#include "packgame/Pack_Image.h"
#include "packgame/Pack_Json.h"

namespace packgame {

// `list` must be a json array; its length goes to `count`. Records "<where>: expected an array".
bool Pack_MediaList(CPackContext& ctx, json_object* list, const char* where, size_t& count);
// Reads key as an array of exactly `count` integers in [minValue, maxValue]; leaves `out` as it
// is when the key is absent and not required.
bool Pack_IntList(CPackContext& ctx, const CPackObject& obj, const char* key, int32_t* out, size_t count,
                  int32_t minValue, int32_t maxValue, bool required = false);
// Reads and decodes the PNG file `name` (relative to the game folder); errors name `key` and the file.
bool Pack_LoadPng(CPackContext& ctx, const std::string& key, const std::string& name, SPackImage& image);

}  // namespace packgame
