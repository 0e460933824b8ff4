// The check that no object of game.json gives a key twice. The JSON reader keeps only the last
// value of a key given twice, so the first would be lost without a word (two "create" events of one
// object, a second top-level "name").
#pragma once

#include <cstddef>
#include <string>

namespace packgame {

class CPackContext;

struct SPackRepeatedKey {
    std::string path;      // the key path, as errors name it: "objects[0].events.create"
    size_t line = 0;       // the line of the second giving, counted from 1
    size_t firstLine = 0;  // the line of the first
};

// The first key (in the order of the text) given a second time in its object, found in `text`,
// which the JSON reader has taken (its comments, single-quoted texts and trailing commas
// included). Keys are compared as the reader stores them: escapes decoded, up to a zero
// character. False when every key is given once.
bool Pack_FindRepeatedKey(const std::string& text, SPackRepeatedKey& out);

// The line of `key` in the object at `path` ("objects[0].events", "" for the top level) of `text`,
// counted from 1, with the key compared as Pack_FindRepeatedKey compares it; 0 when it is not there.
size_t Pack_KeyLine(const std::string& text, const std::string& path, const std::string& key);

// Records "game.json: <path>: key given twice (line L, first at line F)" for the first repeated
// key of `text`, and answers false; true when there is none.
bool Pack_CheckKeysGivenOnce(CPackContext& ctx, const std::string& text);

}  // namespace packgame
