// The maps of the in-app purchase layer: requests and events are ds_maps built from key, real and
// text triples, kept outside the script pool until an event reaches the game.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "Support/Support_DSMap.h"

// A new map with one entry per pair: a copy of the text when given, else the real.
std::unique_ptr<CDS_Map> IAP_MakeMap(std::initializer_list<DsMapPair> pairs);

// The value of a text key; nullptr when absent.
const ScriptValue* IAP_MapValue(const CDS_Map& map, const char* key);
// The text of a string value under the key; nullptr when absent or not a string.
const char* IAP_MapText(const CDS_Map& map, const char* key);
// The number under the key (a real or an integer); `fallback` when absent or not a number.
double IAP_MapReal(const CDS_Map& map, const char* key, double fallback);
// Removes the key's entry, if any.
void IAP_MapRemove(CDS_Map* map, const char* key);
