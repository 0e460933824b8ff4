/*
 * Computes one channel of samples in memory, shaping a sine or noise with an envelope, and writes
 * such samples as a WAV file with the channel repeated. The two steps share no state, so the
 * caller must give both the same rate, or the sound plays at the wrong speed.
 */
#include "ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

std::vector<float> Tone_Synthesise(const SToneVoice& voice, int rate)
{
    const size_t frames = static_cast<size_t>(voice.seconds * rate);
    std::vector<float> out(frames);
    std::mt19937 random(voice.seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    const double attack = voice.attackMs * rate / 1000.0;
    const double release = voice.releaseMs * rate / 1000.0;
    const double endHz = voice.sweep >= 0 ? voice.sweep : voice.hertz;
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        // The phase is summed step by step, so a glide has no jumps. From 440 to 880 Hz, the
        // middle sample advances at 660 Hz.
        phase += 2.0 * M_PI * (voice.hertz + (endHz - voice.hertz) * t) / rate;
        double env = 1.0;
        if (attack > 0 && i < attack)
            env = i / attack;
        // Counts down to the end. Where attack and release overlap, the lower level wins.
        if (release > 0 && frames - i < release)
            env = std::min(env, (frames - i) / release);
        const double v = voice.noise ? white(random) : std::sin(phase);
        out[i] = static_cast<float>(v * env * voice.volume);
    }
    return out;
}

namespace {

// Writes the low byte first, as WAV requires, whatever the machine's byte order.
void Put(std::FILE* f, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

}  // namespace

bool Tone_WriteWav(const std::string& path, const std::vector<float>& samples, int rate, int channels)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const uint32_t data = static_cast<uint32_t>(samples.size() * channels * 2);
    std::fputs("RIFF", f);
    // 36 is the header after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's head.
    Put(f, 36 + data, 4);
    std::fputs("WAVEfmt ", f);
    Put(f, 16, 4);
    Put(f, 1, 2);
    Put(f, static_cast<uint32_t>(channels), 2);
    Put(f, static_cast<uint32_t>(rate), 4);
    Put(f, static_cast<uint32_t>(rate * channels * 2), 4);
    Put(f, static_cast<uint32_t>(channels * 2), 2);
    Put(f, 16, 2);
    std::fputs("data", f);
    Put(f, data, 4);
    for (float v : samples) {
        const auto sample = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels; ++c)
            Put(f, static_cast<uint16_t>(sample), 2);
    }
    return std::fclose(f) == 0;
}
