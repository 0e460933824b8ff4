// The game's sounds, synthesised: 16-bit PCM mono WAV files at 22,050 Hz, one short sound of its
// own for each role.
#pragma once

#include <string>

constexpr int kAssetSoundRate = 22050;

// Writes <folder>/<name>.wav for every sound of the game; false (with the file's name in `error`)
// when one cannot be written, or when the list names a sound without a recipe.
bool Assets_WriteSounds(const std::string& folder, std::string& error);
