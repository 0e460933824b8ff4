// Event keys of game.json objects: "type" or "type:subtype" with the engine's event type names.
#pragma once

#include <string>

namespace packgame {

class CPackContext;

struct SPackEventId {
    int type = 0;
    int subtype = 0;
};

// The event types an object can hold (0..11).
constexpr int kPackEventTypes = 12;

// Parses one key of an "events" object; `where` is that object's key path. A collision subtype
// is an object name. Records an error naming the key on failure.
bool Pack_ParseEventKey(CPackContext& ctx, const std::string& where, const std::string& key, SPackEventId& out);

}  // namespace packgame
