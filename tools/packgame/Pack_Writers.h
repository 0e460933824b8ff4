// The writers of the game chunks (everything but the media). Each reads its part of game.json,
// checks every key and reference, and appends its chunk to ctx; false after recording an error.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "packgame/Pack_Context.h"
#include "packgame/Pack_Json.h"

namespace packgame {

// What the general-information chunk takes from the rest of the game.
struct SPackGeneral {
    std::string name;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    uint32_t windowFlags = 0;
    bool debugger = false;
    int32_t gameId = 0;
    int32_t steamAppId = 0;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    uint32_t roomCount = 0;
};

// "options" and "constants" of game.json.
struct SPackGameOptions {
    bool fullscreen = false;
    bool showCursor = true;
    uint32_t windowColour = 0xFFFFFF;
    bool altEnterFullscreen = true;
    bool freezeOnLostFocus = false;
    bool abortOnError = false;
    std::vector<std::pair<std::string, std::string>> constants;
};

// Instance and tile ids of placed things start above these, as the runner's counters expect.
constexpr int32_t kFirstInstanceId = 100000;
constexpr int32_t kFirstTileId = 10000000;

bool Pack_ReadGameOptions(CPackContext& ctx, CPackObject& top, SPackGameOptions& options);
bool Pack_WriteOptions(CPackContext& ctx, const SPackGameOptions& options);  // "OPTN"

// "name", "window", "debugger", "game_id"; the window defaults to the size of the first room.
bool Pack_ReadGeneral(CPackContext& ctx, CPackObject& top, const SPackGameOptions& options, SPackGeneral& general);
bool Pack_WriteGeneral(CPackContext& ctx, const SPackGeneral& general);  // "GEN8" with the room order

bool Pack_WritePaths(CPackContext& ctx, json_object* paths);          // "PATH"
bool Pack_WriteScripts(CPackContext& ctx, json_object* scripts);      // "SCPT"
bool Pack_WriteShaders(CPackContext& ctx, json_object* shaders);      // "SHDR"
bool Pack_WriteTimelines(CPackContext& ctx, json_object* timelines);  // "TMLN"
// The scale a physics body's points are judged at: the smallest pixels_to_metres of the rooms
// with physics (where an object's points are smallest in metres), with that room's name; the
// default 0.1 and no name when no room has physics.
// A room's pixels_to_metres when game.json gives none.
constexpr double kPackDefaultPixelsToMetres = 0.1;
struct SPackPhysicsScale {
    double metresPerPixel = kPackDefaultPixelsToMetres;
    std::string room;
};
SPackPhysicsScale Pack_PhysicsScale(json_object* rooms);
bool Pack_WriteObjects(CPackContext& ctx, json_object* objects, const SPackPhysicsScale& scale);  // "OBJT"
// "ROOM"; hands out the instance and tile ids and reports the last of each in `general`.
bool Pack_WriteRooms(CPackContext& ctx, json_object* rooms, SPackGeneral& general);

}  // namespace packgame
