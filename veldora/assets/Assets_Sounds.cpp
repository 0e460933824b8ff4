/*
 * Synthesises the sound effects from a table of recipes and saves them as WAV files. A recipe is a
 * list of tone and noise voices, each with a start time; Mix renders the voices one by one and
 * adds them into one sample buffer. Assets_WriteSounds walks the game's sound list, finds each
 * recipe by name, mixes it and writes the file, stopping at the first failure.
 */
#include "Assets_Sounds.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Veldora_Assets.h"
#include "tonesynth/ToneSynth.h"

namespace {

// One voice of a sound, starting `start` seconds in.
struct SSoundPart {
    double start;
    SToneVoice voice;
};

// A named sound; its parts may overlap in time, and their order does not change where they are
// heard, as each carries its own start.
struct SSoundRecipe {
    const char* name;
    std::vector<SSoundPart> parts;
};

SToneVoice Tone(double hertz, double sweep, double seconds, double volume, double attackMs = 5, double releaseMs = 40)
{
    SToneVoice v;
    v.hertz = hertz;
    v.sweep = sweep;
    v.seconds = seconds;
    v.volume = volume;
    v.attackMs = attackMs;
    v.releaseMs = releaseMs;
    return v;
}

// Starts from Tone with 0 hertz and then switches the voice to noise. The seed is passed in rather
// than drawn at random, so a rerun gives the same samples; the recipes use a different seed for
// each noise voice, 1 to 21.
SToneVoice Noise(double seconds, double volume, uint32_t seed, double attackMs = 2, double releaseMs = 60)
{
    SToneVoice v = Tone(0, -1, seconds, volume, attackMs, releaseMs);
    v.noise = true;
    v.seed = seed;
    return v;
}

// Names must match the sound list letter for letter, including snd_shildtoss. The order is free
// because recipes are looked up by name.
std::vector<SSoundRecipe> Recipes()
{
    return {
        {"snd_arrow", {{0, Noise(0.12, 0.25, 1, 1, 100)}, {0, Tone(1400, 500, 0.12, 0.2)}}},
        {"snd_chain_lightning",
         {{0, Noise(0.05, 0.5, 2)},
          {0.07, Noise(0.05, 0.45, 3)},
          {0.14, Noise(0.08, 0.4, 4)},
          {0, Tone(1800, 300, 0.25, 0.2)}}},
        {"snd_death", {{0, Tone(440, 110, 0.9, 0.45, 10, 300)}, {0.1, Tone(330, 80, 0.8, 0.3, 10, 300)}}},
        {"snd_enemy_death", {{0, Tone(300, 60, 0.35, 0.45, 5, 150)}, {0, Noise(0.2, 0.2, 5)}}},
        {"snd_enemy_hit", {{0, Noise(0.06, 0.45, 6, 1, 40)}, {0, Tone(220, 150, 0.08, 0.35)}}},
        {"snd_exploshot", {{0, Tone(900, 300, 0.12, 0.3)}, {0.1, Noise(0.25, 0.5, 7, 2, 180)}}},
        {"snd_explosion", {{0, Noise(0.6, 0.6, 8, 2, 450)}, {0, Tone(90, 40, 0.5, 0.5, 2, 300)}}},
        {"snd_frostblitz",
         {{0, Tone(2400, 3200, 0.3, 0.18, 5, 200)},
          {0.05, Tone(3000, 2000, 0.3, 0.15, 5, 200)},
          {0, Noise(0.2, 0.12, 9)}}},
        {"snd_good_drop",
         {{0, Tone(660, -1, 0.12, 0.35)}, {0.1, Tone(880, -1, 0.12, 0.35)}, {0.2, Tone(1320, -1, 0.3, 0.35, 5, 200)}}},
        {"snd_hurt", {{0, Tone(260, 180, 0.18, 0.5, 2, 80)}, {0, Noise(0.08, 0.25, 10)}}},
        {"snd_loot", {{0, Tone(520, 780, 0.15, 0.35, 5, 80)}}},
        {"snd_magic_missile", {{0, Tone(600, 1500, 0.25, 0.3, 10, 120)}, {0, Tone(1200, 3000, 0.25, 0.12, 10, 120)}}},
        {"snd_magic", {{0, Tone(800, 1100, 0.18, 0.3, 10, 100)}}},
        {"snd_menublip", {{0, Tone(1000, -1, 0.05, 0.3, 2, 20)}}},
        {"snd_titleblam",
         {{0, Tone(110, 55, 1.2, 0.55, 2, 900)},
          {0, Noise(0.4, 0.35, 11, 2, 350)},
          {0, Tone(220, 110, 1.0, 0.25, 2, 800)}}},
        {"snd_multishot",
         {{0, Noise(0.08, 0.3, 12)},
          {0.05, Noise(0.08, 0.3, 13)},
          {0.1, Noise(0.08, 0.3, 14)},
          {0, Tone(1200, 600, 0.18, 0.15)}}},
        {"snd_pickup", {{0, Tone(880, 1320, 0.1, 0.35, 2, 50)}}},
        {"snd_portal", {{0, Tone(200, 800, 0.8, 0.35, 50, 300)}, {0, Tone(300, 1200, 0.8, 0.2, 50, 300)}}},
        {"snd_powershot", {{0, Tone(200, 1600, 0.15, 0.35)}, {0, Noise(0.2, 0.3, 15, 1, 150)}}},
        {"snd_rainbow",
         {{0, Tone(500, 1000, 0.5, 0.2, 20, 200)},
          {0, Tone(750, 1500, 0.5, 0.15, 20, 200)},
          {0, Tone(1000, 2000, 0.5, 0.1, 20, 200)}}},
        {"snd_shildtoss", {{0, Noise(0.25, 0.3, 16, 20, 150)}, {0, Tone(400, 300, 0.25, 0.2)}}},
        {"snd_slam", {{0, Tone(80, 40, 0.4, 0.6, 1, 300)}, {0, Noise(0.3, 0.45, 17, 1, 250)}}},
        {"snd_strike", {{0, Noise(0.1, 0.35, 18, 5, 80)}, {0, Tone(700, 300, 0.1, 0.2)}}},
        {"snd_thunderstrike",
         {{0, Noise(0.7, 0.6, 19, 1, 550)}, {0, Tone(60, 30, 0.7, 0.5, 1, 500)}, {0, Tone(2000, 200, 0.1, 0.25)}}},
        {"snd_menublam", {{0, Tone(160, 80, 0.5, 0.5, 2, 350)}, {0, Noise(0.15, 0.3, 20)}}},
        {"snd_whirlwind", {{0, Noise(0.8, 0.3, 21, 200, 300)}, {0, Tone(300, 600, 0.8, 0.12, 200, 300)}}},
        {"snd_win",
         {{0, Tone(523, -1, 0.15, 0.35)},
          {0.15, Tone(659, -1, 0.15, 0.35)},
          {0.3, Tone(784, -1, 0.15, 0.35)},
          {0.45, Tone(1047, -1, 0.5, 0.35, 5, 300)}}},
    };
}

std::vector<float> Mix(const SSoundRecipe& recipe)
{
    std::vector<float> out;
    for (const SSoundPart& part : recipe.parts) {
        const std::vector<float> voice = Tone_Synthesise(part.voice, kAssetSoundRate);
        // Converts seconds to a sample index, cutting off the fraction: a start of 0.07 gives
        // 1543.5 and so sample 1543.
        const size_t at = static_cast<size_t>(part.start * kAssetSoundRate);
        // Grows the buffer with silence when this voice ends later than those before it. Taking
        // the larger size keeps a short voice from cutting off a longer one.
        out.resize(std::max(out.size(), at + voice.size()), 0.0f);
        // Voices are summed, so the volumes of overlapping parts add up and have to be balanced
        // within the recipe.
        for (size_t i = 0; i < voice.size(); ++i)
            out[at + i] += voice[i];
    }
    return out;
}

}  // namespace

bool Assets_WriteSounds(const std::string& folder, std::string& error)
{
    const std::vector<SSoundRecipe> recipes = Recipes();
    for (const char* name : kVeldoraSounds) {
        // strcmp compares the text; == on two const char* would compare addresses.
        const auto recipe = std::find_if(recipes.begin(), recipes.end(),
                                         [name](const SSoundRecipe& r) { return std::strcmp(r.name, name) == 0; });
        // A sound in the list without a recipe ends the run here, while the files written before
        // it remain.
        if (recipe == recipes.end()) {
            error = std::string("no recipe for the sound ") + name;
            return false;
        }
        const std::string path = folder + "/" + name + ".wav";
        if (!Tone_WriteWav(path, Mix(*recipe), kAssetSoundRate, 1)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
