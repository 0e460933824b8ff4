// Synthesised sound for tools that make sound files (the tone generator, veldora's assets): one
// voice (a sine tone that may glide, or white noise) with an attack and release envelope, and the
// 16-bit PCM WAV writer. Plain C++: no audio library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SToneVoice {
    double hertz = 440.0;
    double sweep = -1.0;  // the pitch glides linearly to this over the voice; below 0 none
    double seconds = 1.0;
    double volume = 0.5;  // peak, 0..1
    double attackMs = 0.0;
    double releaseMs = 0.0;
    bool noise = false;
    uint32_t seed = 2101988;  // of the noise, so that a file comes out the same every time
};

// The samples of one channel in -1..1 at `rate` frames a second.
std::vector<float> Tone_Synthesise(const SToneVoice& voice, int rate);

// Writes the samples (every channel the same) as a 16-bit PCM WAV file; samples are clipped to
// -1..1. False when the file cannot be written.
bool Tone_WriteWav(const std::string& path, const std::vector<float>& samples, int rate, int channels);
