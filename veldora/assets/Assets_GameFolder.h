// Writes veldora's game folder for packgame: game.json and every file it names (sprite frames,
// the tile set, the sounds and the two font files). Everything comes from the resource list
// (Veldora_Assets.h) and fixed recipes, so two runs write the same bytes.
#pragma once

#include <string>

// `folder` is made when missing; `fontFolder` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf. False,
// with the reason in `error`, when a file cannot be written or read.
bool Assets_WriteGameFolder(const std::string& folder, const std::string& fontFolder, std::string& error);
// Where the build found the DejaVu fonts.
const char* Assets_DefaultFontFolder();
