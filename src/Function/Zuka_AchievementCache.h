// The achievement cache file's record format (see Zuka_Achievement.h): the list as bytes and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "Function/Zuka_Achievement.h"

// The requests head to tail, back to back; no bytes for an empty list.
std::vector<uint8_t> ZukaCache_Encode(const std::list<AchievementRequest>& requests);
// The whole records of `bytes`, at most `limit` of them. Every field is checked against the bytes
// left: a record that does not fit (a truncated file, a name without its terminator) ends the
// reading and is dropped.
std::vector<AchievementRequest> ZukaCache_Decode(const uint8_t* bytes, size_t size, size_t limit);
