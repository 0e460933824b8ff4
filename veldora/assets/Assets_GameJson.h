// game.json of veldora: the window, the resources in index order, the objects with their events
// given by code id, the scripts by code id and the three rooms.
#pragma once

#include <string>

// The text of game.json; file names are relative to the game folder as Assets_GameFolder lays it
// out (sprites/<name>_<frame>.png, backgrounds/, sounds/<name>.wav, fonts/).
std::string Assets_GameJson();
// The file name of frame `frame` of a sprite in the game folder.
std::string Assets_SpriteFrameFile(const char* sprite, int frame);
