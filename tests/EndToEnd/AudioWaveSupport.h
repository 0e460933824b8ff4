// Games that make sound, run by the built runner into OpenAL Soft's wave-file writer, and what the
// written samples say: a tone's level per 100 ms window (a Goertzel filter), its pitch by zero
// crossings, gaps of silence. OpenAL Soft reads its configuration once per process, so these runs
// are child processes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"

constexpr int kWaveRate = 22050;
constexpr size_t kWaveWindow = kWaveRate / 10;

// The strength of one frequency in a window of samples (a full-scale sine gives about 16384).
inline double Goertzel(const int16_t* samples, size_t count, double hertz)
{
    const double k = 2.0 * std::cos(2.0 * M_PI * hertz / kWaveRate);
    double a = 0.0, b = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double next = samples[i] + k * a - b;
        b = a;
        a = next;
    }
    return std::sqrt(std::max(a * a + b * b - k * a * b, 0.0)) / static_cast<double>(count);
}

// The frequency of a single tone in a window, from its upward zero crossings.
inline double ZeroCrossingHertz(const int16_t* samples, size_t count)
{
    int crossings = 0;
    for (size_t i = 1; i < count; ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    return crossings * static_cast<double>(kWaveRate) / static_cast<double>(count);
}

// The longest run of samples quieter than `below`.
inline size_t LongestQuietRun(const int16_t* samples, size_t count, int below)
{
    size_t longest = 0, run = 0;
    for (size_t i = 0; i < count; ++i) {
        run = std::abs(static_cast<int>(samples[i])) < below ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// One sound of a game written by a test: its resource name, a file of tests/fixtures/audio and the
// packgame kind ("" for the file's default).
struct SAudioGameSound {
    const char* name;
    const char* file;
    const char* kind;
};

class RunnerAudioTest : public RunnerRunGameTest {
protected:
    // The wave writer, mono 16-bit at 22050 Hz, into wave.wav of the test folder.
    void UseWaveWriter()
    {
        std::ofstream conf(m_dir + "/alsoft.conf");
        conf << "[general]\nchannels=mono\nsample-type=int16\nfrequency=22050\n[wave]\nfile=" << m_dir
             << "/wave.wav\n";
        m_environment = {{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", m_dir + "/alsoft.conf"}};
    }
    // The written samples (none when nothing was written).
    std::vector<int16_t> Samples()
    {
        const std::string wave = ReadWhole(m_dir + "/wave.wav");
        const size_t data = wave.find("data");
        if (data == std::string::npos || wave.size() < data + 8)
            return {};
        std::vector<int16_t> samples((wave.size() - data - 8) / 2);
        std::memcpy(samples.data(), wave.data() + data + 8, samples.size() * 2);
        return samples;
    }
    // Per 100 ms window of the written samples: the level of each frequency.
    std::vector<std::vector<double>> Levels(const std::vector<double>& frequencies)
    {
        const std::vector<int16_t> samples = Samples();
        std::vector<std::vector<double>> windows;
        for (size_t at = 0; at + kWaveWindow <= samples.size(); at += kWaveWindow) {
            std::vector<double> row;
            for (double f : frequencies)
                row.push_back(Goertzel(samples.data() + at, kWaveWindow, f));
            windows.push_back(row);
        }
        return windows;
    }
    // Per 100 ms window of the written samples: whether each frequency sounds.
    std::vector<std::vector<bool>> Heard(const std::vector<double>& frequencies)
    {
        std::vector<std::vector<bool>> windows;
        for (const std::vector<double>& levels : Levels(frequencies)) {
            std::vector<bool> row;
            for (double level : levels)
                row.push_back(level > 1000.0);
            windows.push_back(row);
        }
        return windows;
    }
    static int Count(const std::vector<std::vector<bool>>& windows, size_t column)
    {
        int n = 0;
        for (const auto& row : windows)
            n += row[column] ? 1 : 0;
        return n;
    }

    // Writes a game of one object in one room at speed 30 into the test folder, with its sounds
    // copied from tests/fixtures/audio, and packs it: the data file's path, "" when packgame failed.
    // Its create event runs `create`; from its first step it counts its steps in `frames`.
    std::string PackAudioGame(const std::vector<SAudioGameSound>& sounds, const std::string& create,
                              const std::string& step)
    {
        const std::string folder = m_dir + "/game";
        std::filesystem::create_directories(folder);
        std::string list;
        for (const SAudioGameSound& sound : sounds) {
            std::filesystem::copy_file(std::string(TestPath_Fixtures()) + "/audio/" + sound.file,
                                       folder + "/" + sound.file,
                                       std::filesystem::copy_options::overwrite_existing);
            list += std::string(list.empty() ? "" : ", ") + "{\"name\": \"" + sound.name + "\", \"file\": \"" +
                    sound.file + "\"" + (*sound.kind != '\0' ? std::string(", \"kind\": \"") + sound.kind + "\"" : "") +
                    "}";
        }
        std::ofstream json(folder + "/game.json");
        json << "{\"name\": \"audiocase\", \"sounds\": [" << list << "],\n"
             << "\"objects\": [{\"name\": \"obj_control\", \"events\": {\"create\": \"frames = 0; "
             << JsonText(create) << "\", \"step\": \"frames += 1; " << JsonText(step) << "\"}}],\n"
             << "\"rooms\": [{\"name\": \"rm_audio\", \"width\": 64, \"height\": 64, \"speed\": 30,"
             << " \"instances\": [{\"object\": \"obj_control\", \"x\": 0, \"y\": 0}]}]}\n";
        json.close();
        const std::string game = m_dir + "/game.win";
        const std::string pack = ShellQuote(TestPath_Packgame()) + " " + ShellQuote(folder) + " -o " + ShellQuote(game);
        return std::system(pack.c_str()) == 0 ? game : "";
    }

private:
    static std::string JsonText(const std::string& text)
    {
        std::string out;
        for (const char c : text) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out;
    }
};
